/*
 * Supplies the event lists' column keys and builds their titles from text numbers through a
 * lookup.
 */
#include "EventColumns.h"

#include "Global.h"

namespace EventColumns {

const std::array<QString, Count>& Keys() {
    static const std::array<QString, Count> keys = {"DateEvt", "DateHeure", "TypeModule", "Module",
                                                    "Voie",    "Evenement", "TexteScribe"};
    return keys;
}

TextSource StoreTexts() {
    // The number is passed to GetText as its decimal text.
    return [](int number) { return GetText(QString::number(number)); };
}

QStringList Titles(const std::array<int, Fields>& numbers, const TextSource& texts) {
    QStringList titles;
    for (int n : numbers) titles << texts(n);
    return titles;
}

}  // namespace EventColumns
