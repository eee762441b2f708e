/*
 * Builds the fixed configuration that the header lists, using the image's setters only, and
 * returns it with the modified flag cleared. Indices here count from zero, while the header counts
 * modules and channels from one.
 */
#include "EditingTestImage.h"

VigilMemClass EditingTestImage() {
    VigilMemClass im;
    const int16_t types[] = {1, 2, 3, 8, 9, 12, 4, 6};
    for (int m = 0; m < 8; ++m) im.setModuleType(m, types[m]);
    // Going by the header's listing, a channel value reads as four times the kind plus one for NF:
    // 5 is kind 1 NF, 4 is kind 1 NO, and 1 is kind 0 NF.
    im.setVoieConfig(3, 0, 1 + 4 * 1);
    im.setVoieConfig(3, 1, 0);
    im.setVoieConfig(6, 0, 4);
    im.setVoieConfig(6, 1, 4);
    im.setVoieConfig(7, 0, 1);

    im.setTexteStandard(0, "Boiler");
    im.setTexteStandard(1, "Pump");
    im.setTexteStandard(2, "Tank");

    im.setScribStdText(3, 0, 2);
    im.setScribSpeText(3, 0, 7);
    im.setScribPrint(3, 0, true);
    im.setScribTexte(7, "Low pressure");
    im.setScribStdText(3, 1, 1);
    im.setScribSpeText(3, 1, 3);
    im.setScribCdg(3, 1, true);
    im.setScribStdText(7, 0, 3);
    im.setScribSpeText(7, 0, 300);
    im.setScribPrint(7, 0, true);
    im.setScribTexte(300, "High number");
    im.setScribTexte(9, "Orphan");

    im.setMiroirModule(3, 0, 0, 7);
    im.setMiroirVoie(3, 0, 0, 1);
    im.setMiroirType(3, 0, 0, 1);
    im.setMiroirModule(3, 0, 1, 8);
    im.setMiroirVoie(3, 0, 1, 2);
    im.setMiroirType(3, 0, 1, 0);

    im.setVitesseModbusM(19200);
    im.setVitesseImp(4800);
    im.setVitesseModbusE(9600);
    im.setImpCodeChgt("\x1B\x45");
    im.setImpCodeRetN("\x1B\x46");
    // Cleared last because the setters above mark the image modified.
    im.setModified(false);
    return im;
}
