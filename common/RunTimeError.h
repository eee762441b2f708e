#pragma once

#include <stdexcept>
#include <string>

#include "ErrorCatalogue.h"

// A numbered run-time error: what the function library, the serial port layer and the byte helpers
// raise to their caller. The number is the one the error report shows ("Error Nr 6 : Overflow").
class RunTimeError : public std::runtime_error {
public:
    RunTimeError(long number, std::string source, std::string description);

    long number() const noexcept { return number_; }
    const std::string& source() const noexcept { return source_; }
    const std::string& description() const noexcept { return description_; }

private:
    long number_;
    std::string source_;
    std::string description_;
};
