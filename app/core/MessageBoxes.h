#pragma once

#include <QString>
#include <functional>
#include <optional>

// The questions, input and file boxes of the program. Windows ask through MsgBox, InputBox and
// GetFileName; where a box appears is a handler: the real modal boxes in the program
// (InstallQtMessageBoxes, QtMessageBoxes.h), scripted answers in the tests. Without a handler a box is
// written to stderr and answered with its default button (an input or file box as cancelled), so
// nothing ever waits for a user who is not there.
//
// A plain message (MsgBox with the OK button alone) reaches the handler like a question; the program's
// handler shows it through ShowMessage (UserMessage.h), the one way every window tells the user
// something. Without a handler it goes to stderr.

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OkOnly, OkCancel, YesNo, RetryCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

struct MsgBoxRequest {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OkOnly;
    MsgAnswer defaultAnswer = MsgAnswer::Ok;
};

struct InputBoxRequest {
    QString prompt;
    QString title;
    QString proposal;
    // When maximum > minimum the answer is a whole number between them (a spin box in the program).
    int minimum = 0;
    int maximum = 0;
};

struct FileBoxRequest {
    QString filter;  // description and pattern pairs, all separated by "|"
    bool save = false;
    QString fileName;
    QString initialDirectory;
    QString title;
    int filterIndex = 1;    // 1-based
    QString defaultSuffix;  // added to a name typed without one when saving ("cfg"); "" for none
};

using MsgBoxHandler = std::function<MsgAnswer(const MsgBoxRequest&)>;
// The typed text, or no value when the user cancelled.
using InputBoxHandler = std::function<std::optional<QString>(const InputBoxRequest&)>;
// The chosen path, or "" when the user cancelled.
using FileBoxHandler = std::function<QString(const FileBoxRequest&)>;

// Replace the handler and return the previous one; an empty handler restores the stderr fallback.
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);
InputBoxHandler SetInputBoxHandler(InputBoxHandler handler);
FileBoxHandler SetFileBoxHandler(FileBoxHandler handler);

// The title every box of the program carries.
QString ProgramTitle();

// An input box for a whole number from minimum to maximum, proposing `proposal`; "" when cancelled.
QString InputNumberBox(const QString& prompt, int proposal, int minimum, int maximum);

// A modal box titled with the program's title.
MsgAnswer MsgBox(const QString& text, MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::OkOnly,
                 MsgAnswer defaultAnswer = MsgAnswer::Ok);

// A modal input box; the typed text, or "" when the user cancelled.
QString InputBox(const QString& prompt, const QString& proposal = QString());

// The file dialog for opening (the file must exist) or saving (asks before overwriting a file): the
// chosen path, or "" when the user cancelled. Saving, a name typed without a suffix gets the one of
// the chosen filter ("unit1" becomes "unit1.cfg" under "*.cfg"). Without an initial directory the
// dialog starts in the folder of the last file chosen (kept in the ini file). Errors are reported as
// "Global.GetFileName" and give "".
QString GetFileName(const QString& filter, bool save, const QString& fileName,
                    const QString& initialDirectory, const QString& title, int filterIndex);

// The suffix of the filterIndex-th pattern of a filter ("cfg" for "Files (*.cfg)|*.cfg"), "" when it
// names none ("*.*").
QString FilterSuffix(const QString& filter, int filterIndex);
