/*
 * Asks the unit for its status once and gathers the outcome into a UnitAnswer instead of raising.
 * Link results, a negative status and thrown errors each end up in a field that the caller reads.
 */
#include "UnitCheck.h"

#include <exception>
#include <vector>

#include "CommFunctions.h"
#include "ErrorHandling.h"
#include "SerialPort.h"
#include "TavoComCtrl.h"

QString DeviceOf(const TavoComCtrl& link) {
    try {
        return QString::fromStdString(link.Port().devicePath(link.CommPort()));
    } catch (const std::exception&) {
        return {};
    }
}

UnitAnswer AskUnit(TavoComCtrl& link, int16_t unit) {
    UnitAnswer answer;
    answer.device = DeviceOf(link);
    try {
        std::vector<int32_t> words;
        // Two words are requested, but only the first one, the status, is kept.
        answer.result = link.ReadWords(unit, VigilRegisters::Status, 2, words);
        if (answer.result == eCommErrNone) {
            answer.status = static_cast<int16_t>(words[0]);
            // A status word with its top bit set is no status word: the unit is not ready to answer.
            if (answer.status < 0)
                answer.result = eCommErrAnormalReply;
        }
    } catch (const std::exception& e) {
        answer.errorNumber = ErrorNumberOf(e);
        answer.detail = ErrorDetailOf(e);
        // When an error carries no detail of its own, it is described from its number.
        if (answer.detail.isEmpty())
            answer.detail = ErrorDescription(answer.errorNumber);
    }
    return answer;
}
