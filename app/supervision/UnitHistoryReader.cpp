/*
 * Reads the unit's history under the link's claim. A status read gives the number of stored
 * events, and blocks of six-word events are then read until all are in, a block fails or a stop is
 * asked for. LineOf turns each event into a row of list columns. Progress is reported once before
 * the first block and after each block.
 */
#include "UnitHistoryReader.h"

#include <algorithm>

#include "CommFunctions.h"
#include "ErrorHandling.h"
#include "EventTime.h"
#include "Naming.h"
#include "TavoComCtrl.h"

namespace {

uint8_t highByte(uint16_t word) {
    return uint8_t(word >> 8);
}

uint8_t lowByte(uint16_t word) {
    return uint8_t(word & 0xFF);
}

// Zero gives an empty text, 7 gives "07" and 123 stays "123".
QString twoDigitsOrEmpty(int value) {
    return value == 0 ? QString() : QString::number(value).rightJustified(2, '0');
}

// The date and time of the words as the unit stored them, valid or not.
QString dateText(const EventWords& w) {
    // Word 3 holds the day (high byte) and month (low byte), word 2 the year, word 4 the hour
    // (low) and minute (high), and the low byte of word 5 the seconds: word 3 = 0x0C05 shows as
    // 12/05.
    return QString::asprintf("%02d/%02d/%04d %02d:%02d:%02d", highByte(w[3]), lowByte(w[3]), int(w[2]),
                             lowByte(w[4]), highByte(w[4]), lowByte(w[5]));
}

// The link result of a failed status read (VigilGetStatus gives it negated; a status word with bit
// 15 set is no answer the unit gives).
int32_t statusResult(int16_t status) {
    return status >= -eCommErrBusy ? -status : int32_t(eCommErrAnormalReply);
}

}  // namespace

UnitHistoryReader::UnitHistoryReader(TavoComCtrl& link, int16_t unit, const VigilMemClass* conf,
                                     const EventColumns::TextSource& texts)
    : link_(link), unit_(unit), lines_(conf, texts) {}

void UnitHistoryReader::RequestStop() {
    stop_ = true;
    link_.Abort();
}

UnitHistoryRead UnitHistoryReader::Read(const Progress& progress) {
    UnitHistoryRead r;
    TavoComCtrl::Claim claim(link_);
    // A stop asked for before the read takes the failed-status path with the abort result.
    const int16_t status = stop_ ? int16_t(-eCommErrAbort) : VigilGetStatus(link_, unit_);
    if (status < 0) {
        r.statusFailed = true;
        r.result = statusResult(status);
        return r;
    }
    r.stored = status & VigilStatus::EventCountMask;
    r.lines.reserve(size_t(r.stored));
    if (progress)
        progress(0, r.stored);
    try {
        while (r.Read() < r.stored) {
            if (stop_) {
                r.result = eCommErrAbort;
                break;
            }
            const int b = std::min(BlockEvents, r.stored - r.Read());
            std::vector<int32_t> block;
            // The address grows with the events read: 256, then 276 after a block of 20.
            r.result = link_.ReadWords(unit_, EventBuffer + r.Read(), 6 * b, block);
            if (r.result != eCommErrNone)
                break;
            for (const EventWords& w : SplitEventWords(block)) r.lines.push_back(LineOf(w, lines_));
            if (progress)
                progress(r.Read(), r.stored);
        }
    } catch (const std::exception& e) {
        // A serial-port error under the link: the unit is taken as not answering.
        r.result = eCommErrTimeOut;
        r.errorNumber = ErrorNumberOf(e);
    }
    return r;
}

EventRow::Columns UnitHistoryReader::LineOf(const EventWords& w, const EventLineBuilder& lines) {
    EventRow::Columns c;
    const int module = highByte(w[0]);
    const int channel = lowByte(w[1]);
    c[EventColumns::DateTime] = dateText(w);
    c[EventColumns::ModuleType] = ModuleTypeName(lowByte(w[0]));
    c[EventColumns::Module] = twoDigitsOrEmpty(module);
    c[EventColumns::Channel] = twoDigitsOrEmpty(channel);
    c[EventColumns::Event] = lines.EventText(highByte(w[1]));
    // The scribe column is filled only when ChannelTexts gives a value.
    if (const std::optional<EventLineBuilder::ScribeTexts> texts = lines.ChannelTexts(module, channel))
        c[EventColumns::Scribe] = texts->library + (texts->library.isEmpty() ? "" : " - ") + texts->special;
    c[EventColumns::SortKey] = EventTime::SortKeyOfText(c[EventColumns::DateTime]);
    return c;
}
