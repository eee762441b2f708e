/*
 * Keeps an INI file as a list of lines, each with its own line ending, so ToText returns the
 * parsed text unchanged and edits touch only the lines they change. Lookups go through ForEachKey,
 * which visits every header with the given name, ignoring case, so a section split over several
 * headers reads as one. FindKey stops at the first match. New lines get the ending of the first
 * ended line that was parsed.
 */
#include "IniDocument.h"

#include <algorithm>

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString TrimBlanks(const QString& s) {
    // Only spaces and tabs are trimmed, not other whitespace such as "\r".
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && IsBlank(s[first])) ++first;
    while (last > first && IsBlank(s[last - 1])) --last;
    return s.mid(first, last - first);
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool HasLineBreak(const QString& s) {
    return s.contains(u'\n') || s.contains(u'\r');
}

// A value stays on its own line: a line break inside it is written as a space.
QString OneLine(QString value) {
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

}  // namespace

IniDocument IniDocument::Parse(const QString& text) {
    IniDocument doc;
    // Text ending in "\n" splits into a last piece "". That piece is dropped, so ToText does not
    // add a line.
    const QStringList pieces = text.split(u'\n');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QString piece = pieces[i];
        const bool last = i + 1 == pieces.size();
        if (last) {
            if (!piece.isEmpty())
                doc.lines_.push_back({piece, QString()});
            break;
        }
        QString eol = QStringLiteral("\n");
        // A CR before the LF is kept as part of the line ending, so files that mix "\r\n" and "\n"
        // come back unchanged.
        if (piece.endsWith(u'\r')) {
            piece.chop(1);
            eol = QStringLiteral("\r\n");
        }
        doc.lines_.push_back({piece, eol});
    }
    const auto firstEnded =
        std::find_if(doc.lines_.begin(), doc.lines_.end(), [](const Line& l) { return !l.eol.isEmpty(); });
    if (firstEnded != doc.lines_.end())
        doc.newline_ = firstEnded->eol;
    return doc;
}

QString IniDocument::ToText() const {
    QString text;
    for (const Line& l : lines_) text += l.text + l.eol;
    return text;
}

std::optional<QString> IniDocument::SectionName(const QString& line) {
    const QString t = TrimBlanks(line);
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    // Text after "]" is ignored: "[Main] ; note" names "Main", and "[]" gives an empty name.
    return TrimBlanks(t.mid(1, close - 1));
}

std::optional<IniDocument::KeyLine> IniDocument::KeyOf(const QString& line) {
    const QString t = TrimBlanks(line);
    if (t.isEmpty() || t.startsWith(u';'))
        return std::nullopt;
    // The first "=" is taken, so "a=b=c" gives key "a" and value "b=c".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    KeyLine k{TrimBlanks(line.left(eq)), TrimBlanks(line.mid(eq + 1))};
    if (k.key.isEmpty())
        return std::nullopt;
    return k;
}

void IniDocument::ForEachKey(const QString& section,
                             const std::function<bool(size_t, const KeyLine&)>& visit) const {
    bool inside = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = SectionName(lines_[i].text)) {
            // Each header sets inside anew, so only keys in parts under a matching header are
            // visited. Keys before the first header are never visited.
            inside = SameName(*name, section);
            continue;
        }
        const auto k = inside ? KeyOf(lines_[i].text) : std::nullopt;
        if (k && !visit(i, *k))
            return;
    }
}

std::optional<size_t> IniDocument::FindKey(const QString& section, const QString& key) const {
    std::optional<size_t> found;
    ForEachKey(section, [&](size_t i, const KeyLine& k) {
        if (SameName(k.key, key))
            found = i;
        // Returning false stops the scan at the first matching key; later duplicates are not seen.
        return !found;
    });
    return found;
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const {
    const auto at = FindKey(section, key);
    if (!at)
        return std::nullopt;
    return KeyOf(lines_[*at].text)->value;
}

QStringList IniDocument::Keys(const QString& section) const {
    QStringList keys;
    ForEachKey(section, [&](size_t, const KeyLine& k) {
        // A key that appears twice is listed once, spelled as at its first appearance.
        if (!keys.contains(k.key, Qt::CaseInsensitive))
            keys.append(k.key);
        return true;
    });
    return keys;
}

void IniDocument::InsertLine(size_t at, const QString& text) {
    // Appending after a last line without an ending gives that line the newline first, so the two
    // lines do not run together.
    if (at == lines_.size() && !lines_.empty() && lines_.back().eol.isEmpty())
        lines_.back().eol = newline_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{text, newline_});
}

std::optional<size_t> IniDocument::FirstHeader(const QString& section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i].text);
        if (name && SameName(*name, section))
            return i;
    }
    return std::nullopt;
}

// Where a new key goes in the part that starts at `header`: after its last non-blank line, so that
// blank lines before the next section stay where they are.
size_t IniDocument::EndOfPart(size_t header) const {
    size_t end = header + 1;
    // With the header at 0, "a=1" at 1, "" at 2 and "[Next]" at 3, the result is 2, so the new key
    // goes before the blank line.
    for (size_t j = header + 1; j < lines_.size() && !SectionName(lines_[j].text); ++j) {
        if (!TrimBlanks(lines_[j].text).isEmpty())
            end = j + 1;
    }
    return end;
}

bool IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
    const QString cleanKey = TrimBlanks(key);
    // A "]" or a line break in the name would not read back as the same header.
    if (section.isEmpty() || section.contains(u']') || HasLineBreak(section))
        return false;
    // A key holding "=" or starting with "[" or ";" would read back as another key, a header or a
    // comment.
    if (cleanKey.isEmpty() || cleanKey.contains(u'=') || cleanKey.startsWith(u'[') ||
        cleanKey.startsWith(u';') || HasLineBreak(cleanKey))
        return false;
    const QString written = OneLine(value);
    if (const auto at = FindKey(section, cleanKey)) {
        // The existing spelling of the key is kept, but any spaces around "=" in the old line are
        // not.
        const QString text = KeyOf(lines_[*at].text)->key + u'=' + written;
        // false tells the caller that nothing changed.
        if (text == lines_[*at].text)
            return false;
        lines_[*at].text = text;
        return true;
    }
    const QString line = cleanKey + u'=' + written;
    if (const auto header = FirstHeader(section)) {
        InsertLine(EndOfPart(*header), line);
        return true;
    }
    // The section has no header yet, so the header and the key are both appended at the end.
    InsertLine(lines_.size(), u'[' + section + u']');
    InsertLine(lines_.size(), line);
    return true;
}

bool IniDocument::RemoveKey(const QString& section, const QString& key) {
    bool changed = false;
    // Every occurrence goes, in every part with this name, with one FindKey scan per removal.
    while (const auto at = FindKey(section, key)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
        changed = true;
    }
    return changed;
}

bool IniDocument::RemoveSection(const QString& section) {
    bool changed = false;
    size_t i = 0;
    while (i < lines_.size()) {
        const auto name = SectionName(lines_[i].text);
        if (!name || !SameName(*name, section)) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < lines_.size() && !SectionName(lines_[end].text)) ++end;
        while (end > i + 1 && TrimBlanks(lines_[end - 1].text).isEmpty()) --end;
        // i is not advanced, so the line that moves into position i is checked next, which catches
        // a later header with the same name.
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i),
                     lines_.begin() + static_cast<std::ptrdiff_t>(end));
        changed = true;
    }
    return changed;
}
