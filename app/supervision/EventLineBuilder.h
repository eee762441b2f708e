#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "EventColumns.h"
#include "EventRecord.h"

class VigilMemClass;

// Builds the text line of an event (MakeEventToString): its fields joined by one tab each, with no
// tab at the end.
//   1  EventTime as "dd/mm/yyyy hh:mm:ss"
//   2  the module type name of ModuleTypeCode
//   3  ModuleNum as two digits, empty when 0
//   4  VoieNum as two digits, empty when 0
//   5  the event text (text 100 + class, or 120 + kind)
//   6  only when the channel's ScribSpeText in the configuration is above 0: the library text
//      TexteStandard(ScribStdText - 1), " - " when both it and the special text are not empty, and
//      the special text ScribTexte(ScribSpeText). Without it the line has five fields.
// The event texts are looked up once, when the builder is made; the configuration image is read at
// each line and must outlive the builder and stay unchanged while it builds. A builder may be used
// on another thread than the one that made it, by one thread at a time.
class EventLineBuilder {
public:
    // `conf` may be null: no line then has a sixth field.
    EventLineBuilder(const VigilMemClass* conf, const EventColumns::TextSource& texts);

    QString MakeEventToString(const EventRecord& record) const;

    // The sixth field of an event on module `module` (1-based), channel `channel` (1-based); nothing
    // when the channel has no special text.
    std::optional<QString> ScribeField(int module, int channel) const;

    // The two texts that label a channel: its library text TexteStandard(ScribStdText - 1) and its
    // special text ScribTexte(ScribSpeText); nothing when the channel has no special text (ScribSpeText
    // below 1, or no configuration).
    struct ScribeTexts {
        QString library;
        QString special;
    };
    std::optional<ScribeTexts> ChannelTexts(int module, int channel) const;

    // The event text of a code.
    QString EventText(uint8_t code) const;

private:
    const VigilMemClass* conf_;
    std::array<QString, 15> moduleTexts_;   // texts 100-114
    std::array<QString, 16> channelTexts_;  // texts 120-135
};

// The six fields of a line in columns 1-6 order: split at tab characters, each line on its own (two
// tabs in a row give an empty field; a field enclosed in double quotes loses them); missing fields
// are empty and fields beyond the sixth are dropped.
std::array<QString, EventColumns::Fields> SplitEventLine(const QString& line);
// The same fields as views into `line` (for a reader of many lines that keeps texts it has seen once).
std::array<QStringView, EventColumns::Fields> SplitEventLineViews(QStringView line);
