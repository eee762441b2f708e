#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// One ini file held as its lines, each with its own line ending, so that a change touches only the
// lines it must and everything else (comments, blank lines, lines outside any section, the order and
// the line-ending style) is written back as it was read.
//
// Reading rules: a line "[name]" (leading blanks allowed) starts a section; in a section a line holding
// "=" is a key, its name the blank-trimmed text before the first "=", its value the blank-trimmed text
// after it; a line whose first non-blank character is ";" is a comment; any other line is kept and
// ignored. Section and key names compare without regard to case. A section that appears several times
// in the file acts as one section made of all its parts, in file order; of two keys of the same name
// the first one counts.
class IniDocument {
public:
    static IniDocument Parse(const QString& text);
    QString ToText() const;

    std::optional<QString> Value(const QString& section, const QString& key) const;
    // Names of the keys of the section in file order, each name once.
    QStringList Keys(const QString& section) const;

    // Each returns true when the document changed. SetValue replaces the first key of that name or
    // adds "key=value" at the end of the section (the section is added at the end of the file when
    // it is missing); it refuses names that cannot be written as one line of their kind.
    bool SetValue(const QString& section, const QString& key, const QString& value);
    bool RemoveKey(const QString& section, const QString& key);
    bool RemoveSection(const QString& section);

private:
    struct Line {
        QString text;
        QString eol;  // "\r\n", "\n", or "" for a last line without one
    };
    struct KeyLine {
        QString key;
        QString value;
    };

    static std::optional<QString> SectionName(const QString& line);
    static std::optional<KeyLine> KeyOf(const QString& line);
    // Calls visit(line index, key) for every key line of the section in file order, while it returns true.
    void ForEachKey(const QString& section, const std::function<bool(size_t, const KeyLine&)>& visit) const;
    std::optional<size_t> FindKey(const QString& section, const QString& key) const;
    void InsertLine(size_t at, const QString& text);
    std::optional<size_t> FirstHeader(const QString& section) const;
    size_t EndOfPart(size_t header) const;

    std::vector<Line> lines_;
    QString newline_ = QStringLiteral("\n");
};
