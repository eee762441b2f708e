/*
 * Fills a hash once from a lookup for the numbers asked for, and answers any number not collected
 * with a visible marker rather than an empty string.
 */
#include "ReportTexts.h"

#include "Global.h"

ReportTexts ReportTexts::Collect(const std::vector<int>& numbers, const Lookup& lookup) {
    ReportTexts texts;
    for (const int number : numbers) texts.texts_.insert(number, lookup(number));
    return texts;
}

ReportTexts ReportTexts::FromStore(const std::vector<int>& numbers) {
    return Collect(numbers, [](int number) { return GetText(QString::number(number)); });
}

QString ReportTexts::Text(int number) const {
    const auto it = texts_.constFind(number);
    return it != texts_.constEnd() ? it.value() : QStringLiteral("#%1#").arg(number);
}
