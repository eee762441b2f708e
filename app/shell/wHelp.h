#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QTextBrowser;
class QToolButton;

// The help window: the user guide (an HTML file named by text 1 of the text database, in the data
// directory) in a browser with three entry points: its contents, its index and a search. The guide
// marks its table of contents with the anchor "contents" and its index with the anchor "index".
// Button captions are the captions of the help menu items (mnuHelpSummary, mnuHelpIndex, mnuHelpFind).
class wHelp : public QWidget {
    Q_OBJECT

public:
    explicit wHelp(const QString& helpFile, QWidget* parent = nullptr);

    void ShowContents();
    void ShowIndex();
    // Shows the window with the search box ready for a word.
    void ShowSearch();
    // Selects the next place of the text after the current selection (from the top again at the end);
    // false when the guide does not hold it.
    bool FindNext(const QString& text);

    QTextBrowser* Browser() const { return txtHelp; }

private:
    void showAt(const QString& anchor);
    void applyTexts();

    QTextBrowser* txtHelp = nullptr;
    QToolButton* cmdContents = nullptr;
    QToolButton* cmdIndex = nullptr;
    QLineEdit* txtFind = nullptr;
    QToolButton* cmdFind = nullptr;
};
