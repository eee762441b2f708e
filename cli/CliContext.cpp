/*
 * Holds what each command receives and opens the serial link lazily through the injected opener.
 * The reference the opener returns is cached, so later calls reuse the same link. Non-zero link
 * results are turned into one stderr line.
 */
#include "CliContext.h"

#include "CliError.h"

CliContext::CliContext(GlobalOptions options, QTextStream& out, QTextStream& err, QTextStream& in,
                       LinkOpener opener)
    : options_(std::move(options)), out_(out), err_(err), in_(in), opener_(std::move(opener)) {}

TavoComCtrl& CliContext::link() {
    // link_ is set only after the opener returns, so if the opener throws, link_ stays null and
    // the next call tries again.
    if (!link_)
        link_ = &opener_(options_);
    return *link_;
}

// For result 1 on unit 3, this writes "tavo-cli: status: no answer from the unit (time-out) (unit
// 3, result 1)" and returns 1 as the exit status.
int CliContext::commResult(const QString& command, int32_t result) {
    if (result != 0)
        err_ << "tavo-cli: " << command << ": " << CommResultText(result) << " (unit " << options_.unit
             << ", result " << result << ")" << Qt::endl;
    return result;
}

QString CommResultText(int32_t result) {
    switch (result) {
        case 0:
            return "done";
        case 1:
            return "no answer from the unit (time-out)";
        case 2:
            return "register address outside 0..65535";
        case 3:
            return "register count outside 0..125";
        case 4:
            return "the link reaches unit numbers up to 64 only";
        case 5:
            return "the unit's reply is not the one expected";
        case 6:
            return "the exchange was aborted";
        case 7:
            return "the unit stayed busy and did not finish the command";
        default:
            // Any other value, such as 9, gives "unknown link result 9".
            return QString("unknown link result %1").arg(result);
    }
}
