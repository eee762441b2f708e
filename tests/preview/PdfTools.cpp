/*
 * Runs poppler's pdfinfo and pdftotext, found through the PDFINFO and PDFTOTEXT macros, and parses
 * their standard output with regular expressions. Each call starts a fresh process, limited to one
 * page with -f and -l where a page is given. A result that does not match gives -1, an empty size
 * or an empty list.
 */
#include "PdfTools.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QString run(const char* program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Waits up to 30 s and parses whatever was printed by then; a tool that printed nothing simply
    // gives no match.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList pageRange(int page) {
    return {"-f", QString::number(page), "-l", QString::number(page)};
}

}  // namespace

int PdfPageCount(const QString& path) {
    const QRegularExpressionMatch m = QRegularExpression(R"(Pages:\s+(\d+))").match(run(PDFINFO, {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QSizeF PdfPageSize(const QString& path, int page) {
    const QString info = run(PDFINFO, pageRange(page) + QStringList{path});
    const QRegularExpressionMatch m = QRegularExpression(R"(size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QString PdfText(const QString& path, int page) {
    // The trailing "-" makes pdftotext write to standard output instead of to a file.
    return run(PDFTOTEXT, QStringList{"-layout"} + pageRange(page) + QStringList{path, "-"});
}

QList<PdfWord> PdfWords(const QString& path, int page) {
    const QString html = run(PDFTOTEXT, QStringList{"-bbox"} + pageRange(page) + QStringList{path, "-"});
    static const QRegularExpression word(
        R"re(<word xMin="(-?[\d.]+)" yMin="(-?[\d.]+)" xMax="(-?[\d.]+)" yMax="(-?[\d.]+)">([^<]*)</word>)re");
    QList<PdfWord> words;
    for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}
