#pragma once

#include <vector>

#include "ErrorHandling.h"

// Collects the error reports made while it lives, instead of printing them.
class ReportRecorder {
public:
    ReportRecorder() {
        previous_ = SetErrorSink([this](const ErrorReport& r) { reports_.push_back(r); });
    }
    ~ReportRecorder() { SetErrorSink(previous_); }
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    const std::vector<ErrorReport>& reports() const { return reports_; }
    bool empty() const { return reports_.empty(); }

private:
    ErrorSink previous_;
    std::vector<ErrorReport> reports_;
};
