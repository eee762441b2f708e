/*
 * Helpers that commands use to read their own arguments. Each one either edits the argument list
 * in place or only checks it, and every problem is thrown as a CliError usage error that carries
 * the synopsis. Flags and options are taken out of the list before the count is checked, as
 * send-command does.
 */
#include "CliArgs.h"

#include "CliError.h"

int64_t ParseInteger(const QString& text, int64_t min, int64_t max, const QString& what) {
    bool ok = false;
    qlonglong value = 0;
    const QString t = text.trimmed();
    // A hexadecimal number is parsed from the digits after the prefix and then negated, so "-0x1F"
    // gives -31. The range check below sees that signed value.
    if (t.startsWith("0x", Qt::CaseInsensitive) || t.startsWith("-0x", Qt::CaseInsensitive)) {
        const bool negative = t.startsWith('-');
        value = t.mid(negative ? 3 : 2).toLongLong(&ok, 16);
        if (negative)
            value = -value;
    } else {
        value = t.toLongLong(&ok, 10);
    }
    if (!ok || t.isEmpty() || value < min || value > max)
        throw CliError::usage(
            QString("%1 must be a number from %2 to %3, not '%4'").arg(what).arg(min).arg(max).arg(text));
    return value;
}

void RequireArgCount(const QStringList& args, int min, int max, const QString& usage) {
    if (args.size() < min || args.size() > max)
        throw CliError::usage("usage: " + usage);
}

bool TakeFlag(QStringList& args, const QString& flag) {
    return args.removeAll(flag) > 0;
}

std::optional<QString> TakeOption(QStringList& args, const QString& name, const QString& usage) {
    std::optional<QString> value;
    // The index stays put after a removal, so the word that slides into place i is examined too. A
    // later occurrence overwrites value, which is why the last one wins.
    for (qsizetype i = 0; i < args.size();) {
        if (args[i] == name) {
            if (i + 1 >= args.size())
                throw CliError::usage(name + " expects a value (usage: " + usage + ")");
            value = args[i + 1];
            args.remove(i, 2);
        } else if (args[i].startsWith(name + "=")) {
            value = args[i].mid(name.size() + 1);
            args.remove(i);
        } else {
            ++i;
        }
    }
    return value;
}

void RefuseUnknownOptions(const QStringList& args, const QString& usage) {
    for (const QString& arg : args)
        if (arg.startsWith("--"))
            throw CliError::usage("unknown option '" + arg + "' (usage: " + usage + ")");
}
