#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "DataDirectory.h"
#include "ErrorHandling.h"
#include "Global.h"
#include "Passwords.h"
#include "QStringPrinter.h"
#include "ReportRecorder.h"

// A private data directory holding copies of the fixture databases (built from fixtures/*.tsv), with
// the stores closed before and after and every error report recorded.
class StoresFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QFile::copy(FIXTURE_TEXT_DB, dir_.filePath("tavo1.dat")));
        ASSERT_TRUE(QFile::copy(FIXTURE_SETTINGS_DB, dir_.filePath("tavo2.dat")));
        QFile::setPermissions(dir_.filePath("tavo2.dat"), QFile::ReadOwner | QFile::WriteOwner);
        DataDirectory::SetOverride(dir_.path());
        CloseStores();
        reports_.clear();
        previousHook_ = SetConfigFatalHook([this] { ++fatalCalls_; });
    }
    void TearDown() override {
        CloseStores();
        SetConfigFatalHook(previousHook_);
        DataDirectory::SetOverride(QString());
    }

    QString DataFile(const char* name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    ReportRecorder recorder_;  // every error report of the test
    std::vector<ErrorReport>& reports_ = recorder_.reports;
    int fatalCalls_ = 0;

private:
    std::function<void()> previousHook_;
};
