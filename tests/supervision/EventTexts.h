#pragma once

#include <QString>

#include "EventColumns.h"

// Texts by number for the tests: "text <n>" for every number.
inline EventColumns::TextSource NumberedTexts() {
    return [](int number) { return QString("text %1").arg(number); };
}
