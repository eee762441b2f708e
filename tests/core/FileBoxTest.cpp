/*
 * Tests the file dialog wrapper GetFileName without a window. The fixture points the data
 * directory at a temporary folder. It also installs a FileBoxHandler that records each
 * FileBoxRequest and returns whatever answer holds, so each test scripts the user's choice by
 * setting answer before the call. TearDown puts back the previous handler and clears the override.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DataDirectory.h"
#include "MessageBoxes.h"

namespace {

class FileBox : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data_.isValid());
        DataDirectory::SetOverride(data_.path());
        DataDirectory::Reset();
        // The handler captures this; the handler it replaces is kept in previous_ and put back in
        // TearDown.
        previous_ = SetFileBoxHandler([this](const FileBoxRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    void TearDown() override {
        SetFileBoxHandler(previous_);
        DataDirectory::SetOverride(QString());
        DataDirectory::Reset();
    }

    QTemporaryDir data_;
    FileBoxHandler previous_;
    std::vector<FileBoxRequest> requests;
    QString answer;
};

// Descriptions and patterns alternate, and the filter index counts pairs from 1: index 1 is *.cfg,
// 2 is *.his and 3 is *.*.
const QString kFilter = "Configuration (*.cfg)|*.cfg|History (*.his)|*.his|All files|*.*";

TEST_F(FileBox, ANameTypedWithoutSuffixGetsTheChosenFiltersOne) {
    struct Case {
        bool save;
        int filterIndex;
        const char* typed;
        const char* chosen;
    };
    const Case cases[] = {
        {true, 1, "/sites/unit1", "/sites/unit1.cfg"},
        {true, 2, "/sites/march", "/sites/march.his"},
        {true, 1, "/sites/unit1.old", "/sites/unit1.old"},
        {true, 3, "/sites/notes", "/sites/notes"},   // "*.*" names no suffix
        {false, 1, "/sites/unit1", "/sites/unit1"},  // opening takes the file as it is
    };
    for (const Case& c : cases) {
        answer = c.typed;
        EXPECT_EQ(GetFileName(kFilter, c.save, "", "/start", "Title", c.filterIndex), c.chosen) << c.typed;
        // Only a save request carries a default suffix, namely the one of the chosen filter.
        EXPECT_EQ(requests.back().defaultSuffix, c.save ? FilterSuffix(kFilter, c.filterIndex) : QString());
    }
    answer = "";
    // An empty answer is a cancel, and no suffix is added to it.
    EXPECT_EQ(GetFileName(kFilter, true, "", "/start", "Title", 1), "") << "cancelled stays cancelled";
}

TEST_F(FileBox, TheLastFolderIsWhereTheNextDialogStarts) {
    answer = "/sites/north/unit1.cfg";
    // The first dialog, with no folder given, starts nowhere. The folder of the file chosen here,
    // /sites/north, is where the next dialog opens, even though that next one is cancelled.
    GetFileName(kFilter, false, "", "", "Title", 1);
    EXPECT_EQ(requests.back().initialDirectory, "");
    answer = "";
    GetFileName(kFilter, false, "", "", "Title", 1);
    EXPECT_EQ(requests.back().initialDirectory, "/sites/north");
    GetFileName(kFilter, false, "", "/given", "Title", 1);
    EXPECT_EQ(requests.back().initialDirectory, "/given") << "a folder given by the caller wins";
}

}  // namespace
