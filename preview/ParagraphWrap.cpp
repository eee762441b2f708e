#include "ParagraphWrap.h"

#include <stdexcept>

namespace {

bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

// Length of the line end at the start of `rest` (CR LF counts as one line end).
qsizetype lineEndLength(QStringView rest) {
    return rest.size() > 1 && rest[0] == u'\r' && rest[1] == u'\n' ? 2 : 1;
}

// Where a line cut by the width ends: just after its last space, the first position aside.
qsizetype cutAfterSpace(QStringView collected) {
    for (qsizetype j = collected.size() - 1; j >= 1; --j)
        if (collected[j] == u' ')
            return j + 1;
    return collected.size();
}

}  // namespace

std::vector<QStringView> WrapParagraph(QStringView text, double firstWidth, double width,
                                       const std::function<double(QChar)>& advance) {
    std::vector<QStringView> lines;
    QStringView rest = text;
    double available = firstWidth;
    do {
        if (!(available > 0.0))
            throw std::invalid_argument("no width for a paragraph");
        qsizetype n = 0;
        double measured = 0.0;
        while (measured < available && n < rest.size() && !isLineEnd(rest[n])) measured += advance(rest[n++]);

        if (n < rest.size() && isLineEnd(rest[n]) && measured <= available) {
            lines.push_back(rest.first(n));
            rest = rest.sliced(n + lineEndLength(rest.sliced(n)));
        } else if (n == rest.size() && measured <= available) {
            lines.push_back(rest);
            rest = {};
        } else {
            const qsizetype cut = cutAfterSpace(rest.first(n));
            lines.push_back(rest.first(cut));
            rest = rest.sliced(cut);
        }
        available = width;
    } while (!rest.isEmpty());
    return lines;
}
