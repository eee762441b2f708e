#pragma once

#include <QString>

// The integer an ini value stands for, read as the program has always read them: the number formed
// by the value's leading part ("2", " 9600", "3 ", "2.7" gives 2), 0 when it starts with no number.
// A number outside min..max raises the overflow error (6): a setting that cannot be held is never
// cut silently into another one.
long long IniInteger(const QString& text, long long min, long long max);
