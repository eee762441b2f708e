#pragma once

#include <QString>
#include <optional>

class VigilMemClass;

// A value of an image that a write to the unit must not send: a field (named as dump-config and
// config-set name it, indices from 0: "ScribSpeText[5][3]") and what is wrong with it.
struct ImageFault {
    QString field;
    long value = 0;
    QString allowed;  // "0..319", "a position of the speed table (0..18)"

    // "ScribSpeText[5][3] holds 400; allowed: 0..319"
    QString Text() const;
};

// The check a configuration write makes before its first request: every value it will send and every
// index it will use must follow the image's own rules (those its setters apply), so that a refused
// image sends nothing at all rather than stopping half way with the unit's configuration erased.
//
// Checked, for what the write sends: the three speed positions (VitesseModbusE, VitesseModbusM, the
// printer speed VitesseImp) in the speed table; for every channel whose scribe record is sent (print
// or watchdog flag set) its library text number (0..25) and special text number (0..319); for every
// channel whose mirrors are sent (entry 0 has a target) the target module (0..64) and channel (0..24)
// of all its 20 entries. Texts, printer codes, module types and channel bytes take any value.
class ImageCheck {
public:
    // The first refused value in the order the write would send it; none when the image can be written.
    static std::optional<ImageFault> FirstFault(const VigilMemClass& image);
};
