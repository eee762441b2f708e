#pragma once

#include <QString>
#include <functional>

// The error report of the program. Every procedure that traps a run-time error hands its where-text
// ("wMain.mnuFileNew_Click", "Global.GetText") and the error number to ReportError, which builds the
// message and shows it through the current sink: a message box in the program, stderr in the tools,
// a recorder in the tests.

// The message of one report:
//   "Error Nr " + number + " : " + description + "\n" + "\n" + "Module : " + ...
// With a detail (the file or device involved and what the system said of it), the detail comes as a
// line of its own after the description, so the user sees what to act on.
QString BuildErrorMessage(const QString& where, long number, const QString& detail = {});

// The system's description of an error number ("Overflow" for 6); empty for a number it does not know.
QString ErrorDescription(long number);

struct ErrorReport {
    QString where;
    long number = 0;
    QString message;
    QString detail;  // "" when the error named nothing more than its number
};

// Where reports go. The sink is called synchronously on the reporting thread.
using ErrorSink = std::function<void(const ErrorReport&)>;

// Replaces the sink and returns the previous one. The default sink writes the message to stderr.
ErrorSink SetErrorSink(ErrorSink sink);

// Builds the report and hands it to the sink. Also puts the mouse pointer back to the default
// through the hook below, when one is set.
void ReportError(const QString& where, long number, const QString& detail = {});

// Called by ReportError before the sink; the program sets it to restore the mouse pointer.
void SetRestoreCursorHook(std::function<void()> hook);

// Runs body; a RunTimeError (or any other exception) it throws is reported under `where` and the
// fallback value is returned instead.
template <class T, class Body>
T Trapped(const QString& where, T fallback, Body&& body);

long ErrorNumberOf(const std::exception& e);
// What an error says beyond its number's description: a numbered error's own text when it names more
// (the file, the device, the system's reason), "" otherwise.
QString ErrorDetailOf(const std::exception& e);

template <class T, class Body>
T Trapped(const QString& where, T fallback, Body&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        ReportError(where, ErrorNumberOf(e), ErrorDetailOf(e));
    }
    return fallback;
}

// The same for procedures without a result.
template <class Body>
void TrappedCall(const QString& where, Body&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        ReportError(where, ErrorNumberOf(e), ErrorDetailOf(e));
    }
}
