#pragma once

#include <QString>

#include "RunTimeError.h"

// The numbered error the function library raises to its caller. Its source is always the library's
// title, its text comes from the library's own string table (French, as the library has always
// spoken), or the standard description for the standard errors it raises (5, 6, 9).
class LibError : public RunTimeError {
public:
    explicit LibError(long number);

    // The library's title, the source of every error it raises.
    static QString Title();
    // The text of an error number in the library's table; empty for a number it does not know.
    static QString Text(long number);
};
