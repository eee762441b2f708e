#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Argument checks shared by the commands. Every failure throws CliError with exit status 64.

// An integer written in decimal (with an optional sign) or in hexadecimal after "0x", within
// [min, max]. `what` names the argument in the message ("ADDR").
int64_t ParseInteger(const QString& text, int64_t min, int64_t max, const QString& what);

// Checks the number of arguments of a command; `usage` is the command's synopsis.
void RequireArgCount(const QStringList& args, int min, int max, const QString& usage);

// Removes every occurrence of a flag ("--wait") from args and tells whether there was one.
bool TakeFlag(QStringList& args, const QString& flag);

// Removes an option given as "--name VALUE" or "--name=VALUE" from args and returns its value (the last
// one when it is given twice); nothing when it is absent. A name without its value is a usage error.
std::optional<QString> TakeOption(QStringList& args, const QString& name, const QString& usage);

// A usage error for the first argument left that looks like an option ("--x").
void RefuseUnknownOptions(const QStringList& args, const QString& usage);
