#pragma once

#include <QList>
#include <QString>
#include <utility>

// The ini file of the data directory (tavo.ini) and its access through the function library's
// IniParam: a key absent from the file reads as the caller's default. The typed settings of each
// section (Settings.h) are built on these.
QString IniFileName();
QString GetIniParam(const QString& section, const QString& key, const QString& defaultValue);
void SetIniParam(const QString& section, const QString& key, const QString& value);
// Several keys of one section in one rewrite of the file.
void SetIniParams(const QString& section, const QList<std::pair<QString, QString>>& items);
void DelIniSection(const QString& section);
