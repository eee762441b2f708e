/*
 * Checks ConfigDump::ToJson on VigilMemClass images. Every property key appears exactly once and
 * in a fixed order. Each array has the image's dimensions. Values are shown in user terms:
 * booleans, printer codes as spaced hexadecimal and texts converted to UTF-8. The output keeps
 * each innermost array on one line.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ConfigDump.h"
#include "VigilMemClass.h"

namespace {

QJsonObject parse(const QByteArray& json) {
    // A parse error fails the current test, but the object, empty in that case, is still returned,
    // so the caller's checks still run and report.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

TEST(ConfigDump, EveryPropertyIsThereInOrder) {
    const QByteArray json = ConfigDump::ToJson(VigilMemClass());
    const char* keys[] = {
        "Modified",     "Filename",     "ValidationAlerion", "VitesseModbusE", "VitesseModbusM", "VitesseImp",
        "ImpGestion",   "Imp80Cols",    "ImpCodeChgt",       "ImpCodeRetN",    "TexteStandard",  "ModuleType",
        "VoieConfig",   "ScribStdText", "ScribPrint",        "ScribCdg",       "ScribSpeText",   "ScribTexte",
        "MiroirModule", "MiroirVoie",   "MiroirType"};
    const QJsonObject obj = parse(json);
    // Same size and strictly rising positions together mean no key is missing, extra or out of
    // place.
    EXPECT_EQ(obj.size(), static_cast<qsizetype>(std::size(keys)));
    // Positions are searched in the raw text because QJsonObject keeps its keys sorted and so
    // cannot show the order written.
    qsizetype previous = -1;
    for (const char* key : keys) {
        const qsizetype at = json.indexOf(QByteArray("\"") + key + "\":");
        EXPECT_GT(at, previous) << key;
        previous = at;
    }
    EXPECT_EQ(obj["TexteStandard"].toArray().size(), 25);
    EXPECT_EQ(obj["ScribTexte"].toArray().size(), 321);
    EXPECT_EQ(obj["ModuleType"].toArray().size(), 64);
    EXPECT_EQ(obj["VoieConfig"].toArray()[63].toArray().size(), 24);
    EXPECT_EQ(obj["MiroirType"].toArray()[63].toArray()[23].toArray().size(), 20);
}

TEST(ConfigDump, ValuesAreShownAsTheUserKnowsThem) {
    VigilMemClass img;
    img.setValidationAlerion(true);
    img.setVitesseModbusM(19200);
    img.setImpCodeChgt("\x1b\x45\x0d");
    // Text bytes are read as Latin-1. 0xE9 becomes é and 0x81 becomes U+0081, while the tab and
    // the quotes survive the JSON escaping intact.
    img.setTexteStandard(1, "R\xe9servoir");
    img.setScribTexte(3, "Tab\there \"quoted\" \x81");
    img.setModuleType(2, 6);
    img.setVoieConfig(2, 5, 9);
    img.setScribPrint(2, 5, true);
    img.setScribSpeText(2, 5, 3);
    img.setMiroirModule(2, 5, 1, 64);
    img.setMiroirType(2, 5, 1, 2);
    img.setFilename("/tmp/site \xc3\xa9.cfg");

    const QJsonObject obj = parse(ConfigDump::ToJson(img));
    // The setters above leave the image marked modified, and the dump reports that flag.
    EXPECT_TRUE(obj["Modified"].toBool());
    EXPECT_EQ(obj["Filename"].toString(), QString::fromUtf8("/tmp/site \xc3\xa9.cfg"));
    EXPECT_TRUE(obj["ValidationAlerion"].toBool());
    EXPECT_EQ(obj["VitesseModbusM"].toInt(), 19200);
    EXPECT_EQ(obj["ImpCodeChgt"].toString(), "1B 45 0D");
    EXPECT_EQ(obj["ImpCodeRetN"].toString(), "");
    EXPECT_EQ(obj["TexteStandard"].toArray()[1].toString(), QString::fromUtf8("Réservoir"));
    EXPECT_EQ(obj["ScribTexte"].toArray()[3].toString(), QString::fromUtf8("Tab\there \"quoted\" \xc2\x81"));
    EXPECT_EQ(obj["ModuleType"].toArray()[2].toInt(), 6);
    EXPECT_EQ(obj["VoieConfig"].toArray()[2].toArray()[5].toInt(), 9);
    EXPECT_TRUE(obj["ScribPrint"].toArray()[2].toArray()[5].toBool());
    EXPECT_FALSE(obj["ScribCdg"].toArray()[2].toArray()[5].toBool());
    EXPECT_EQ(obj["ScribSpeText"].toArray()[2].toArray()[5].toInt(), 3);
    EXPECT_EQ(obj["MiroirModule"].toArray()[2].toArray()[5].toArray()[1].toInt(), 64);
    EXPECT_EQ(obj["MiroirType"].toArray()[2].toArray()[5].toArray()[1].toInt(), 2);
}

TEST(ConfigDump, OneInnermostArrayPerLine) {
    const QByteArray json = ConfigDump::ToJson(VigilMemClass());
    // 64 modules x 24 channels of mirror entries, three properties; plus header and text lines.
    EXPECT_LT(json.count('\n'), 3 * 64 * 26 + 64 * 6 + 25 + 321 + 40);
    // A zero-filled mirror list: twenty values on one line, indented six spaces and followed by a
    // comma.
    EXPECT_TRUE(json.contains("\n      [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],\n"));
}

}  // namespace
