#pragma once

#include <vector>

#include "ErrorHandling.h"

// Collects the error reports made while it lives, in place of the current sink.
class ReportRecorder {
public:
    ReportRecorder() : previous_(SetErrorSink([this](const ErrorReport& r) { reports.push_back(r); })) {}
    ~ReportRecorder() { SetErrorSink(previous_); }
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    std::vector<ErrorReport> reports;

private:
    ErrorSink previous_;
};
