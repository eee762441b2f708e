/*
 * Finds the first value in a configuration image that a write to the unit must not send.
 * FirstFault runs three passes in a fixed order: the three speed positions, then the scribe record
 * of every channel, then the mirror lists of every channel. The channel passes go module by module
 * and, inside each module, channel by channel. Each pass stops at its first fault, so only one
 * ImageFault is ever returned, named with its indices as in "ScribSpeText[5][3]".
 */
#include "ImageCheck.h"

#include "ConfigObjects.h"
#include "VigilMemClass.h"
#include "VigilMemLayout.h"

namespace L = VigilMemLayout;

namespace {

// Appends each index in brackets, so "MiroirVoie" with {2, 7, 0} gives "MiroirVoie[2][7][0]".
QString indexed(const char* name, std::initializer_list<int> indices) {
    QString text = QString::fromLatin1(name);
    for (int i : indices) text += QString("[%1]").arg(i);
    return text;
}

// A fault when value lies outside low..high.
std::optional<ImageFault> outside(const QString& field, long value, long low, long high) {
    // Both ends are inclusive, so a value equal to high passes.
    if (value >= low && value <= high)
        return std::nullopt;
    return ImageFault{field, value, QString("%1..%2").arg(low).arg(high)};
}

std::optional<ImageFault> speedPosition(const char* field, long position) {
    // The last valid position is one below the table size; with 19 speeds, 18.
    const long last = L::SpeedCount - 1;
    if (position >= 0 && position <= last)
        return std::nullopt;
    return ImageFault{QString::fromLatin1(field), position,
                      QString("a position of the speed table (0..%1)").arg(last)};
}

std::optional<ImageFault> checkSpeeds(const VigilMemClass& img) {
    if (auto f = speedPosition("VitesseModbusE", ConfigObjects::SpeedEWord(img)))
        return f;
    if (auto f = speedPosition("VitesseModbusM", ConfigObjects::SpeedMWord(img)))
        return f;
    // The printer speed is only the low byte of the printer word, because the high byte holds the
    // ImpGestion flag.
    return speedPosition("VitesseImp", ConfigObjects::PrinterWordValue(img) & 0xFF);
}

std::optional<ImageFault> checkScribe(const VigilMemClass& img, int m, int c) {
    // A record with neither the print flag nor the watchdog flag is not sent, so whatever its text
    // numbers hold is accepted.
    if (!img.ScribPrint(m, c) && !img.ScribCdg(m, c))
        return std::nullopt;
    if (auto f = outside(indexed("ScribStdText", {m, c}), img.ScribStdText(m, c), 0, L::LibraryTextCount))
        return f;
    return outside(indexed("ScribSpeText", {m, c}), img.ScribSpeText(m, c), 0, L::MaxScribSpeText);
}

std::optional<ImageFault> checkMirrors(const VigilMemClass& img, int m, int c) {
    // A target of 0 in entry 0 means the channel's mirror list is not sent; otherwise all
    // MirrorCount entries are checked, free ones included.
    if (img.MiroirModule(m, c, 0) == 0)
        return std::nullopt;
    for (int k = 0; k < L::MirrorCount; ++k) {
        if (auto f =
                outside(indexed("MiroirModule", {m, c, k}), img.MiroirModule(m, c, k), 0, L::ModuleCount))
            return f;
        if (auto f = outside(indexed("MiroirVoie", {m, c, k}), img.MiroirVoie(m, c, k), 0, L::ChannelCount))
            return f;
    }
    return std::nullopt;
}

template <class Check>
std::optional<ImageFault> everyChannel(const VigilMemClass& img, Check check) {
    // Module-major order matches the order the write sends channels, so the fault reported is the
    // first one the write would meet.
    for (int m = 0; m < L::ModuleCount; ++m)
        for (int c = 0; c < L::ChannelCount; ++c)
            if (auto f = check(img, m, c))
                return f;
    return std::nullopt;
}

}  // namespace

QString ImageFault::Text() const {
    return QString("%1 holds %2; allowed: %3").arg(field).arg(value).arg(allowed);
}

std::optional<ImageFault> ImageCheck::FirstFault(const VigilMemClass& img) {
    if (auto f = checkSpeeds(img))
        return f;
    if (auto f = everyChannel(img, checkScribe))
        return f;
    return everyChannel(img, checkMirrors);
}
