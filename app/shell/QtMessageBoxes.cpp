/*
 * Connects the program's abstract message, input and file boxes to Qt dialogs. The handlers
 * convert request enums to Qt buttons and icons, run the dialog modally over the active window,
 * and convert the result back. InstallQtMessageBoxes registers them, sends error reports to a
 * critical message box and sets a hook that clears override cursors.
 */
#include "QtMessageBoxes.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "ErrorHandling.h"
#include "MessageBoxes.h"
#include "UserMessage.h"

namespace {

QMessageBox::StandardButton qtButton(MsgAnswer answer) {
    switch (answer) {
        case MsgAnswer::Ok:
            return QMessageBox::Ok;
        case MsgAnswer::Cancel:
            return QMessageBox::Cancel;
        case MsgAnswer::Yes:
            return QMessageBox::Yes;
        case MsgAnswer::No:
            return QMessageBox::No;
        case MsgAnswer::Retry:
            return QMessageBox::Retry;
    }
    // Reached only for a value outside the enum; OK then serves as the default button.
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons qtButtons(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
        case MsgButtons::OkOnly:
            break;
    }
    return QMessageBox::Ok;
}

// Maps the button that ended exec(). Cancel is not matched, so it falls to the negative answer
// below, which is Cancel for OkCancel and RetryCancel.
MsgAnswer answerOf(int button, MsgButtons buttons) {
    switch (button) {
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Retry:
            return MsgAnswer::Retry;
        default:
            break;
    }
    // Escape or the window's close button: the negative answer of the box.
    return buttons == MsgButtons::YesNo    ? MsgAnswer::No
           : buttons == MsgButtons::OkOnly ? MsgAnswer::Ok
                                           : MsgAnswer::Cancel;
}

MsgAnswer showMessageBox(const MsgBoxRequest& request) {
    // OK-only boxes go to ShowMessage with no parent and no title, and always answer Ok.
    if (request.buttons == MsgButtons::OkOnly) {
        ShowMessage(nullptr, request.text, QtIcon(request.icon));
        return MsgAnswer::Ok;
    }
    QMessageBox box(QtIcon(request.icon), request.title, request.text, qtButtons(request.buttons),
                    QApplication::activeWindow());
    box.setDefaultButton(qtButton(request.defaultAnswer));
    return answerOf(box.exec(), request.buttons);
}

std::optional<QString> showInputBox(const InputBoxRequest& request) {
    bool ok = false;
    // A maximum above the minimum asks for a number: with minimum 1, maximum 10 and proposal "4",
    // a spin box opens at 4 and an accepted 7 returns "7". Equal bounds ask for free text.
    if (request.maximum > request.minimum) {
        const int number =
            QInputDialog::getInt(QApplication::activeWindow(), request.title, request.prompt,
                                 request.proposal.toInt(), request.minimum, request.maximum, 1, &ok);
        return ok ? std::optional<QString>(QString::number(number)) : std::nullopt;
    }
    const QString text = QInputDialog::getText(QApplication::activeWindow(), request.title, request.prompt,
                                               QLineEdit::Normal, request.proposal, &ok);
    // Cancel gives no value, which is different from an accepted empty text.
    if (!ok)
        return std::nullopt;
    return text;
}

// "Configuration (*.cfg)|*.cfg|All files|*.*" as Qt's name filters: "Configuration (*.cfg)", "All files (*)".
QStringList qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    // The parts are taken in pairs of description and patterns; a trailing description without
    // patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Patterns separated by ';' become separated by spaces, and "*.*" becomes "*" so that
        // names without an extension also match.
        patterns.replace(';', ' ').replace("*.*", "*");
        QString description = parts[i];
        const qsizetype paren = description.lastIndexOf('(');
        // A pattern list already in parentheses in the description is cut off, because the format
        // below adds its own; a '(' at the very start is kept.
        if (paren > 0)
            description = description.left(paren).trimmed();
        filters << QString("%1 (%2)").arg(description, patterns.simplified());
    }
    return filters;
}

QString showFileBox(const FileBoxRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialDirectory);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    const QStringList filters = qtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    // filterIndex counts from 1; zero or a value out of range keeps Qt's first filter.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Cancel, or no file selected, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

}  // namespace

QMessageBox::Icon QtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Critical:
            return QMessageBox::Critical;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

void RouteErrorReportsToMsgBox() {
    // No parent here: a report may come from a transfer's worker thread, and the box finds the active
    // window itself once it is on the user-interface thread.
    SetErrorSink(
        [](const ErrorReport& report) { ShowMessage(nullptr, report.message, QMessageBox::Critical); });
}

void InstallQtMessageBoxes() {
    SetMsgBoxHandler(showMessageBox);
    SetInputBoxHandler(showInputBox);
    SetFileBoxHandler(showFileBox);
    RouteErrorReportsToMsgBox();
    // Restores every stacked override cursor, not only the top one.
    SetRestoreCursorHook([] {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    });
}
