/*
 * Builds a folder picker by embedding Qt's own file dialog as a child widget that shows and
 * chooses folders only. The prompt sits above it, and a selectable status label below echoes the
 * browser's current path in native separators. When the browser finishes, it ends this dialog with
 * the same result, and ChosenDirectory then reads its selection.
 */
#include "DirectoryDialog.h"

#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

DirectoryDialog::DirectoryDialog(QWidget* parent, const QString& prompt, const QString& startPath)
    : QDialog(parent), browser_(new QFileDialog(this, QString(), startPath)), status_(new QLabel(this)) {
    auto* promptLabel = new QLabel(prompt, this);
    promptLabel->setObjectName(QStringLiteral("lblPrompt"));
    promptLabel->setWordWrap(true);
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The browser is a widget of this dialog, so it must be Qt's own, never the desktop's.
    browser_->setOption(QFileDialog::DontUseNativeDialog);
    // Without Qt::Widget the browser would stay a separate top-level window instead of sitting in
    // this layout.
    browser_->setWindowFlags(Qt::Widget);
    browser_->setFileMode(QFileDialog::Directory);
    browser_->setOption(QFileDialog::ShowDirsOnly);
    browser_->setDirectory(startPath);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel);
    layout->addWidget(browser_, 1);
    layout->addWidget(status_);

    connect(browser_, &QFileDialog::currentChanged, this, &DirectoryDialog::ShowSelection);
    connect(browser_, &QFileDialog::directoryEntered, this, &DirectoryDialog::ShowSelection);
    // Accepting or rejecting in the browser closes this dialog with that result code.
    connect(browser_, &QFileDialog::finished, this, &QDialog::done);
    setWindowTitle(browser_->windowTitle());
    ShowSelection(browser_->directory().absolutePath());
}

void DirectoryDialog::ShowSelection(const QString& path) {
    status_->setText(QDir::toNativeSeparators(path));
}

QString DirectoryDialog::StatusText() const {
    return status_->text();
}

QString DirectoryDialog::ChosenDirectory() const {
    const QStringList chosen = browser_->selectedFiles();
    // With nothing selected, the folder the browser is showing is the answer.
    return chosen.isEmpty() ? browser_->directory().absolutePath() : QDir(chosen.first()).absolutePath();
}
