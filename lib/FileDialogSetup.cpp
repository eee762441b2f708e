/*
 * Turns "description|patterns" text into Qt name filters, maps the caller's 1-based filter number
 * onto that list, and joins a multiple selection into one NUL-separated string.
 * NameFiltersFromPairs reshapes each pattern list through QtPatterns, and the caller uses
 * FilterToSelect's result as an index into the same list.
 */
#include "FileDialogSetup.h"

#include <QFileInfo>

namespace {

QString QtPatterns(const QString& windowsPatterns) {
    QStringList patterns = windowsPatterns.split(u';', Qt::SkipEmptyParts);
    for (QString& p : patterns) {
        p = p.trimmed();
        if (p == QStringLiteral("*.*"))
            p = QStringLiteral("*");
    }
    // SkipEmptyParts runs before trimming, so a piece of blanks only becomes empty here and is
    // dropped: " ; " yields no pattern.
    patterns.removeAll(QString());
    return patterns.join(u' ');
}

}  // namespace

QStringList NameFiltersFromPairs(const QString& sFilter) {
    const QStringList parts = sFilter.split(u'|');
    QStringList filters;
    // A trailing description without a following part is never read, because i + 1 must still be a
    // valid index.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = QtPatterns(parts[i + 1]);
        if (patterns.isEmpty())
            continue;
        // shown uses the caller's own pattern text, so "Text (*.txt;*.log)|*.txt;*.log" has
        // "(*.txt;*.log)" chopped off and gets "Text (*.txt *.log)".
        const QString shown = QStringLiteral("(%1)").arg(parts[i + 1].trimmed());
        if (description.endsWith(shown)) {
            filters.append(description.chopped(shown.size()) + u'(' + patterns + u')');
        } else {
            filters.append(description + QStringLiteral(" (") + patterns + u')');
        }
    }
    return filters;
}

int FilterToSelect(int nFilterIndex, int filterCount) {
    if (filterCount <= 0)
        return -1;
    return nFilterIndex >= 1 && nFilterIndex <= filterCount ? nFilterIndex - 1 : 0;
}

QString JoinSelection(const QStringList& files) {
    if (files.size() <= 1)
        return files.value(0);
    // The folder comes from the first file alone; each file's name is appended after it, whatever
    // its own folder.
    QString joined = QFileInfo(files.first()).absolutePath();
    for (const QString& f : files) joined += QChar(u'\0') + QFileInfo(f).fileName();
    return joined;
}
