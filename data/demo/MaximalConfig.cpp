/*
 * Builds a fully populated configuration image in code. It sets fixed global settings and printer
 * codes, fills every library and special text to its length, and gives every channel of every
 * module its flags, texts and all its mirror entries. Values are derived from the module, channel
 * and entry numbers, so neighbouring entries differ.
 */
#include "MaximalConfig.h"

#include "VigilMemLayout.h"

namespace L = VigilMemLayout;

namespace {

// A text of exactly `length` code page 1252 characters, all of them present in the unit's code page.
QByteArray filler(const char* head, int number, int length) {
    static const QByteArray alphabet(
        "abcdefghijklmnopqrstuvwxyz \xe9\xe8\xea\xe0\xe7\xf4\xfb\xee\xef\xeb\xfc"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // Each text starts with the head and the number, then takes alphabet characters at a stride of
    // 13 from an offset set by the number. left() cuts the result to length when the head and
    // number alone are already longer.
    QByteArray text = QByteArray(head) + QByteArray::number(number) + ' ';
    for (int i = 0; text.size() < length; ++i) text.append(alphabet[(number * 7 + i * 13) % alphabet.size()]);
    return text.left(length);
}

void fillChannel(VigilMemClass& img, int m, int c) {
    const int n = L::channelIndex(m, c);
    // The low bits alternate between 1 and 2, and the kind cycles through 0..2 in bits 2 and up:
    // channel index 5 gives (2 << 2) | 1 = 9.
    img.setVoieConfig(m, c, ((n % 3) << 2) | (n % 2 ? 1 : 2));
    img.setScribStdText(m, c, n % L::LibraryTextCount + 1);
    img.setScribPrint(m, c, true);
    img.setScribCdg(m, c, n % 2 == 1);
    img.setScribSpeText(m, c, n % L::MaxScribSpeText + 1);
    for (int k = 0; k < L::MirrorCount; ++k) {
        const int type = (n + k) % 3;
        img.setMiroirModule(m, c, k, (m + k + 1) % L::ModuleCount + 1);
        // Mirrors of type 2 always point at channel 1, while the other types cycle through the
        // channels.
        img.setMiroirVoie(m, c, k, type == 2 ? 1 : (c + k) % L::ChannelCount + 1);
        img.setMiroirType(m, c, k, type);
    }
}

}  // namespace

VigilMemClass MaximalConfig::Make() {
    VigilMemClass img;
    img.setValidationAlerion(true);
    img.setVitesseModbusE(19200);
    img.setVitesseModbusM(19200);
    img.setVitesseImp(2400);
    img.setImpGestion(true);
    img.setImp80Cols(false);
    img.setImpCodeChgt("\x1b\x40\x1b\x45\x1b\x34\x1b\x2d\x01\x1b\x47\x1b\x21\x30\x1b\x52\x01\x0d\x0a");
    img.setImpCodeRetN("\x1b\x46\x1b\x35\x1b\x2d\x02\x1b\x48\x1b\x21\x02\x1b\x52\x02\x0d\x0a\x0c\x07");
    for (int i = 0; i < L::LibraryTextCount; ++i)
        img.setTexteStandard(i, filler("T", i + 1, L::LibraryTextSize - 1));
    // Special texts are numbered from 1, while library texts are numbered from 0.
    for (int i = 1; i <= L::MaxScribSpeText; ++i)
        img.setScribTexte(i, filler("Texte sp\xe9"
                                    "cial ",
                                    i, 60));
    for (int m = 0; m < L::ModuleCount; ++m) {
        img.setModuleType(m, static_cast<int16_t>(m % 9 + 1));
        for (int c = 0; c < L::ChannelCount; ++c) fillChannel(img, m, c);
    }
    // Runs after every setter has been called.
    img.setModified(false);
    return img;
}
