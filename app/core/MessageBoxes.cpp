/*
 * Routes every message, input and file box through a replaceable handler, falling back to stderr
 * when none is set. Each handler sits in a function-local static guarded by one mutex. The
 * exchange and current helpers copy a handler under the lock, and the caller invokes the copy
 * outside it, so a handler may itself replace handlers. GetFileName adds the filter's suffix when
 * saving and keeps the chosen folder in the ini file for the next dialog.
 */
#include "MessageBoxes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <mutex>

#include "ErrorHandling.h"
#include "GeneralSettings.h"

namespace {

std::mutex& handlerMutex() {
    static std::mutex m;
    return m;
}
MsgBoxHandler& msgBoxHandler() {
    static MsgBoxHandler handler;
    return handler;
}
InputBoxHandler& inputBoxHandler() {
    static InputBoxHandler handler;
    return handler;
}
FileBoxHandler& fileBoxHandler() {
    static FileBoxHandler handler;
    return handler;
}

// Answers at once with the request's default, as if the user had pressed the default button.
MsgAnswer stderrMsgBox(const MsgBoxRequest& request) {
    QTextStream(stderr) << request.title << ": " << request.text << Qt::endl;
    return request.defaultAnswer;
}

// No value means cancelled, which askInput turns into an empty text.
std::optional<QString> stderrInputBox(const InputBoxRequest& request) {
    QTextStream(stderr) << request.title << ": " << request.prompt << " (no answer)" << Qt::endl;
    return std::nullopt;
}

QString stderrFileBox(const FileBoxRequest& request) {
    QTextStream(stderr) << request.title << " (no file chosen)" << Qt::endl;
    return {};
}

// Moves the old handler out and the new one in under the lock, so a reader that takes the same
// lock sees either the old or the new handler, never a half-moved slot.
template <class Handler>
Handler exchange(Handler& slot, Handler replacement) {
    std::lock_guard lock(handlerMutex());
    Handler previous = std::move(slot);
    slot = std::move(replacement);
    return previous;
}

// Returns a copy so the handler can run after the lock is released.
template <class Handler>
Handler current(const Handler& slot) {
    std::lock_guard lock(handlerMutex());
    return slot;
}

}  // namespace

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler) {
    return exchange(msgBoxHandler(), std::move(handler));
}

InputBoxHandler SetInputBoxHandler(InputBoxHandler handler) {
    return exchange(inputBoxHandler(), std::move(handler));
}

FileBoxHandler SetFileBoxHandler(FileBoxHandler handler) {
    return exchange(fileBoxHandler(), std::move(handler));
}

QString ProgramTitle() {
    const QString name = QCoreApplication::applicationName();
    // An application without a name set still gets a title.
    return name.isEmpty() ? QStringLiteral("Tavo") : name;
}

MsgAnswer MsgBox(const QString& text, MsgIcon icon, MsgButtons buttons, MsgAnswer defaultAnswer) {
    const MsgBoxRequest request{text, ProgramTitle(), icon, buttons, defaultAnswer};
    const MsgBoxHandler handler = current(msgBoxHandler());
    return handler ? handler(request) : stderrMsgBox(request);
}

namespace {

// A cancel and an empty typed answer both come back as "", so callers cannot tell them apart.
QString askInput(const InputBoxRequest& request) {
    const InputBoxHandler handler = current(inputBoxHandler());
    const std::optional<QString> answer = handler ? handler(request) : stderrInputBox(request);
    return answer.value_or(QString());
}

}  // namespace

QString InputBox(const QString& prompt, const QString& proposal) {
    return askInput({prompt, ProgramTitle(), proposal});
}

// The proposal goes in as text; the minimum and maximum mark the request as a number input when
// the maximum exceeds the minimum.
QString InputNumberBox(const QString& prompt, int proposal, int minimum, int maximum) {
    return askInput({prompt, ProgramTitle(), QString::number(proposal), minimum, maximum});
}

// Patterns sit at the odd places of the split filter. For "Config (*.cfg)|*.cfg|All (*.*)|*.*",
// index 1 reads place 1, "*.cfg", giving "cfg", and index 2 reads place 3, "*.*", giving "". Of
// "*.cfg;*.txt" only the first pattern counts. An index below 1 or past the last pair gives "".
QString FilterSuffix(const QString& filter, int filterIndex) {
    const QStringList parts = filter.split('|');
    const qsizetype patternAt = 2 * qsizetype(filterIndex) - 1;
    if (filterIndex < 1 || patternAt >= parts.size())
        return {};
    const QString first = parts[patternAt].split(';').first().trimmed();
    static const QRegularExpression suffixPattern(R"(^\*\.([A-Za-z0-9_]+)$)");
    const QRegularExpressionMatch match = suffixPattern.match(first);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString GetFileName(const QString& filter, bool save, const QString& fileName,
                    const QString& initialDirectory, const QString& title, int filterIndex) {
    return Trapped("Global.GetFileName", QString(), [&] {
        // An empty initial directory means the dialog starts in the folder of the last chosen
        // file.
        const QString start =
            initialDirectory.isEmpty() ? GeneralSettings::ReadLastFolder() : initialDirectory;
        const FileBoxRequest request{filter,
                                     save,
                                     fileName,
                                     start,
                                     title,
                                     filterIndex,
                                     save ? FilterSuffix(filter, filterIndex) : QString()};
        const FileBoxHandler handler = current(fileBoxHandler());
        QString chosen = handler ? handler(request) : stderrFileBox(request);
        // A cancelled dialog leaves the stored last folder unchanged.
        if (chosen.isEmpty())
            return chosen;
        // Only a name without any suffix gets the default: "unit1" becomes "unit1.cfg", while
        // "unit1.txt" stays as typed.
        if (!request.defaultSuffix.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
            chosen += '.' + request.defaultSuffix;
        // The folder is stored as an absolute path, so a relative answer still gives a usable
        // start next time.
        GeneralSettings::WriteLastFolder(QFileInfo(chosen).absolutePath());
        return chosen;
    });
}
