#pragma once

#include <QString>

// The ini file of the data directory (tavo.ini) and its access through the function library's
// IniParam: a key absent from the file reads as the caller's default. The typed settings of each
// section (Settings.h) are built on these.
QString IniFileName();
QString GetIniParam(const QString& section, const QString& key, const QString& defaultValue);
void SetIniParam(const QString& section, const QString& key, const QString& value);
void DelIniSection(const QString& section);
