/*
 * Turns decoded events into tab-separated text lines and splits such lines back into the six list
 * columns. The builder caches the module and channel event texts when it is made; each line then
 * formats time, type, module, channel and event, and adds the scribe field from the configuration
 * image only when the channel has a special text. SplitEventLineViews splits without copying, and
 * SplitEventLine copies its views into strings.
 */
#include "EventLineBuilder.h"

#include "CodePage.h"
#include "EventTime.h"
#include "Naming.h"
#include "VigilMemClass.h"

namespace {

QString twoDigitsOrEmpty(int value) {
    // Zero gives an empty field and 7 gives "07".
    return value == 0 ? QString() : QString::number(value).rightJustified(2, '0');
}

QStringView unquoted(QStringView field) {
    // A lone double quote is too short to be enclosed and stays as it is.
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
        return field.mid(1, field.size() - 2);
    return field;
}

}  // namespace

EventLineBuilder::EventLineBuilder(const VigilMemClass* conf, const EventColumns::TextSource& texts)
    : conf_(conf) {
    // moduleTexts_ gets texts 100-114 and channelTexts_ texts 120-135, the numbers EventTextNumber
    // gives.
    for (size_t i = 0; i < moduleTexts_.size(); ++i) moduleTexts_[i] = texts(int(100 + i));
    for (size_t i = 0; i < channelTexts_.size(); ++i) channelTexts_[i] = texts(int(120 + i));
}

QString EventLineBuilder::EventText(uint8_t code) const {
    // Code 243 picks channel text 3 (text 123); code 37 picks module text 2 (text 102).
    return code >= 240 ? channelTexts_[code & 0x0F] : moduleTexts_[code / 16];
}

std::optional<EventLineBuilder::ScribeTexts> EventLineBuilder::ChannelTexts(int module, int channel) const {
    if (!conf_)
        return std::nullopt;
    // Out-of-range indices read as 0 and empty texts.
    const int special = conf_->ScribSpeText(module - 1, channel - 1);
    if (special <= 0)
        return std::nullopt;
    return ScribeTexts{
        Cp1252ToUnicode(conf_->TexteStandard(conf_->ScribStdText(module - 1, channel - 1) - 1)),
        Cp1252ToUnicode(conf_->ScribTexte(special))};
}

std::optional<QString> EventLineBuilder::ScribeField(int module, int channel) const {
    const std::optional<ScribeTexts> texts = ChannelTexts(module, channel);
    if (!texts)
        return std::nullopt;
    // The separator appears only when both texts are present: "Pump" with an empty special text
    // gives "Pump".
    return texts->library + (!texts->library.isEmpty() && !texts->special.isEmpty() ? " - " : "") +
           texts->special;
}

QString EventLineBuilder::MakeEventToString(const EventRecord& r) const {
    QString line = EventTime::Format(r.EventTime);
    line += '\t';
    line += ModuleTypeName(r.ModuleTypeCode);
    line += '\t';
    line += twoDigitsOrEmpty(r.ModuleNum);
    line += '\t';
    line += twoDigitsOrEmpty(r.VoieNum);
    line += '\t';
    line += EventText(r.EventCode);
    // Without a scribe field no tab is added, so the line ends after the event text.
    if (const std::optional<QString> scribe = ScribeField(r.ModuleNum, r.VoieNum)) {
        line += '\t';
        line += *scribe;
    }
    return line;
}

std::array<QStringView, EventColumns::Fields> SplitEventLineViews(QStringView line) {
    std::array<QStringView, EventColumns::Fields> fields;
    qsizetype start = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        const qsizetype tab = line.indexOf(u'\t', start);
        // With no tab left, the last field runs to the end of the line, the loop stops and any
        // later fields stay empty.
        fields[i] = unquoted(tab < 0 ? line.mid(start) : line.mid(start, tab - start));
        if (tab < 0)
            break;
        start = tab + 1;
    }
    return fields;
}

std::array<QString, EventColumns::Fields> SplitEventLine(const QString& line) {
    const std::array<QStringView, EventColumns::Fields> views = SplitEventLineViews(line);
    std::array<QString, EventColumns::Fields> fields;
    for (size_t i = 0; i < fields.size(); ++i) fields[i] = views[i].toString();
    return fields;
}
