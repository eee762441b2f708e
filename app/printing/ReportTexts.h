#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

// The texts a report prints, looked up by number once, before the report is built: a report is then
// built off the window's thread, or in tests, without asking the text database while it draws.
class ReportTexts {
public:
    using Lookup = std::function<QString(int number)>;

    ReportTexts() = default;
    // The texts of `numbers` from `lookup`.
    static ReportTexts Collect(const std::vector<int>& numbers, const Lookup& lookup);
    // The same from the text database, in the current language (GetText).
    static ReportTexts FromStore(const std::vector<int>& numbers);

    // The text of a number collected; "#number#" for one that was not (as the text database shows a
    // missing row).
    QString Text(int number) const;

private:
    QHash<int, QString> texts_;
};
