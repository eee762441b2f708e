#pragma once

#include <QDialog>

class QFileDialog;
class QLabel;

// The folder dialog: the prompt above a folder browser that offers only directories, and below it the
// path currently selected, updated at every change of selection. It opens on the given directory;
// Choose returns the selected directory (the one open when none is selected).
class DirectoryDialog : public QDialog {
    Q_OBJECT
public:
    DirectoryDialog(QWidget* parent, const QString& prompt, const QString& startPath);

    QString ChosenDirectory() const;
    QFileDialog* Browser() const { return browser_; }
    QString StatusText() const;

private:
    void ShowSelection(const QString& path);

    QFileDialog* browser_;
    QLabel* status_;
};
