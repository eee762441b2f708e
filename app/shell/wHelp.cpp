/*
 * Builds the help window: a browser that loads the guide file, above it a bar with the contents
 * and index buttons, a find box and a find button. The buttons scroll to the guide's anchors
 * through showAt, which first brings the window to the front. Both the find button and Enter in
 * the box call FindNext, whose search wraps from the end of the text back to the top. The window
 * title follows the guide's document title each time the source changes.
 */
#include "wHelp.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "Global.h"
#include "WindowControls.h"

wHelp::wHelp(const QString& helpFile, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("wHelp");
    // Closing the window destroys it, so any holder must expect the pointer to go away.
    setAttribute(Qt::WA_DeleteOnClose);
    txtHelp = new QTextBrowser(this);
    txtHelp->setObjectName("txtHelp");
    // Links to outside resources are opened by the system rather than replacing the guide in this
    // browser.
    txtHelp->setOpenExternalLinks(true);
    cmdContents = new QToolButton(this);
    cmdContents->setObjectName("cmdContents");
    cmdIndex = new QToolButton(this);
    cmdIndex->setObjectName("cmdIndex");
    txtFind = new QLineEdit(this);
    txtFind->setObjectName("txtFind");
    txtFind->setClearButtonEnabled(true);
    cmdFind = new QToolButton(this);
    cmdFind->setObjectName("cmdFind");

    auto* bar = new QHBoxLayout;
    bar->addWidget(cmdContents);
    bar->addWidget(cmdIndex);
    bar->addStretch(1);
    bar->addWidget(txtFind);
    bar->addWidget(cmdFind);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(txtHelp, 1);

    connect(cmdContents, &QToolButton::clicked, this, &wHelp::ShowContents);
    connect(cmdIndex, &QToolButton::clicked, this, &wHelp::ShowIndex);
    connect(cmdFind, &QToolButton::clicked, this, [this] { FindNext(txtFind->text()); });
    connect(txtFind, &QLineEdit::returnPressed, this, [this] { FindNext(txtFind->text()); });
    connect(txtHelp, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(txtHelp->documentTitle()); });

    txtHelp->setSource(QUrl::fromLocalFile(helpFile));
    applyTexts();
    resize(760, 640);
}

void wHelp::applyTexts() {
    // The help menu items' captions are reused with their '&' mnemonic markers removed.
    cmdContents->setText(MenuCaptionOr("mnuHelpSummary").remove('&'));
    cmdIndex->setText(MenuCaptionOr("mnuHelpIndex").remove('&'));
    cmdFind->setText(MenuCaptionOr("mnuHelpFind").remove('&'));
    setWindowTitle(txtHelp->documentTitle());
}

void wHelp::showAt(const QString& anchor) {
    show();
    raise();
    activateWindow();
    txtHelp->scrollToAnchor(anchor);
}

void wHelp::ShowContents() {
    showAt("contents");
}

void wHelp::ShowIndex() {
    showAt("index");
}

void wHelp::ShowSearch() {
    show();
    raise();
    activateWindow();
    txtFind->setFocus();
    txtFind->selectAll();
}

// An empty text gives false and leaves the cursor where it was. The first find searches forward
// from the current selection. When it fails, the cursor moves to the start and the search runs
// once more, so a match that lies only above the selection is still found. When that second search
// also fails, the cursor stays at the start and false is returned.
bool wHelp::FindNext(const QString& text) {
    if (text.isEmpty())
        return false;
    if (txtHelp->find(text))
        return true;
    txtHelp->moveCursor(QTextCursor::Start);
    return txtHelp->find(text);
}
