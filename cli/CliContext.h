#pragma once

#include <QTextStream>
#include <functional>

#include "CliOptions.h"

class TavoComCtrl;

// Opens the link of a run from the global options. The link must stay valid until the run ends.
using LinkOpener = std::function<TavoComCtrl&(const GlobalOptions&)>;

// What a command gets: the global options, the three streams, and the link, which is opened only when
// a command first asks for it (commands that work on files never touch the serial port).
class CliContext {
public:
    CliContext(GlobalOptions options, QTextStream& out, QTextStream& err, QTextStream& in, LinkOpener opener);

    const GlobalOptions& options() const { return options_; }
    int16_t unit() const { return options_.unit; }
    QTextStream& out() { return out_; }
    QTextStream& err() { return err_; }
    QTextStream& in() { return in_; }

    // The link, opened on first use. Throws CliError (exit status 74) when the port cannot be opened.
    TavoComCtrl& link();

    // For a non-zero link or command result: writes one line naming the failure and returns the
    // result as the exit status. 0 passes through silently.
    int commResult(const QString& command, int32_t result);

private:
    GlobalOptions options_;
    QTextStream& out_;
    QTextStream& err_;
    QTextStream& in_;
    LinkOpener opener_;
    TavoComCtrl* link_ = nullptr;
};

// What a link or command result means, in a few words ("no answer from the unit").
QString CommResultText(int32_t result);
