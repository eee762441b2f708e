/*
 * Builds error messages from a where-text, an error number and an optional detail, and routes each
 * report to a replaceable sink, which is stderr by default. ReportError copies the sink and the
 * cursor hook under one mutex, runs the hook, then hands the sink the built message. ErrorNumberOf
 * and ErrorDetailOf turn a caught exception into the number and detail that Trapped and
 * TrappedCall pass to ReportError.
 */
#include "ErrorHandling.h"

#include <QTextStream>
#include <cstdio>
#include <mutex>

#include "ErrorCatalogue.h"
#include "RunTimeError.h"

namespace {

// This is the default sink; SetErrorSink also falls back to it when given an empty function, so
// the current sink is never empty.
void stderrSink(const ErrorReport& report) {
    QTextStream err(stderr);
    err << report.message << Qt::endl;
}

// Function-local statics are built on first use, so a report made while another file is still
// being statically initialized still finds the mutex, sink and hook.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
ErrorSink& currentSink() {
    static ErrorSink sink = stderrSink;
    return sink;
}
std::function<void()>& restoreCursorHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

// FindError gives null for a number the catalogue lacks; such a number then reads as the generic
// application-defined text rather than as an empty one.
QString ErrorDescription(long number) {
    const ErrorEntry* entry = FindError(number);
    return entry ? QString::fromUtf8(entry->description)
                 : QString("Application-defined or object-defined error");
}

// The where-text splits at its first dot into module and rest, and the rest splits at its first
// underscore into object and event. For example, "wMain.mnuFileNew_Click" gives Module wMain,
// Object mnuFileNew and Event Click, while "Global.GetText" gives Module Global and Function
// GetText. A text without a dot is the module alone.
QString BuildErrorMessage(const QString& where, long number, const QString& detail) {
    QString msg = QString("Error Nr %1 : %2\n").arg(number).arg(ErrorDescription(number));
    if (!detail.isEmpty())
        msg += detail + "\n";
    msg += "\nModule : ";
    const qsizetype dot = where.indexOf('.');
    if (dot < 0)
        return msg + where;
    msg += where.left(dot);
    const QString rest = where.mid(dot + 1);
    const qsizetype underscore = rest.indexOf('_');
    if (underscore >= 0) {
        msg += "\nObject : " + rest.left(underscore);
        msg += "\nEvent : " + rest.mid(underscore + 1);
    } else {
        msg += "\nFunction : " + rest;
    }
    return msg;
}

ErrorSink SetErrorSink(ErrorSink sink) {
    std::lock_guard lock(sinkMutex());
    ErrorSink previous = std::move(currentSink());
    currentSink() = sink ? std::move(sink) : ErrorSink(stderrSink);
    return previous;
}

void SetRestoreCursorHook(std::function<void()> hook) {
    std::lock_guard lock(sinkMutex());
    restoreCursorHook() = std::move(hook);
}

// The sink and hook are copied under the lock and called after it is released, so a sink that
// reports again or swaps the sink does not block on the non-recursive mutex. The hook runs first
// so the pointer is back to normal while the sink's box is shown.
void ReportError(const QString& where, long number, const QString& detail) {
    ErrorSink sink;
    std::function<void()> hook;
    {
        std::lock_guard lock(sinkMutex());
        sink = currentSink();
        hook = restoreCursorHook();
    }
    if (hook)
        hook();
    sink(ErrorReport{where, number, BuildErrorMessage(where, number, detail), detail});
}

// A numbered error whose text only repeats its number's description, ignoring case and surrounding
// spaces, gives no detail, so the message does not say the same thing twice. Any other exception
// gives no detail.
QString ErrorDetailOf(const std::exception& e) {
    if (const auto* numbered = dynamic_cast<const RunTimeError*>(&e)) {
        const QString text = QString::fromStdString(numbered->description()).trimmed();
        return text.compare(ErrorDescription(numbered->number()), Qt::CaseInsensitive) == 0 ? QString()
                                                                                            : text;
    }
    return {};
}

// A numbered error keeps its own number; an allocation failure and an out-of-range access each get
// a fixed number, and any other exception gets a single fallback number.
long ErrorNumberOf(const std::exception& e) {
    if (const auto* numbered = dynamic_cast<const RunTimeError*>(&e))
        return numbered->number();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return 7;
    if (dynamic_cast<const std::out_of_range*>(&e))
        return ErrNo::SubscriptOutOfRange;
    return 5;
}
