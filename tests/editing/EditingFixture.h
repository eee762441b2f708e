#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DataDirectory.h"
#include "Global.h"
#include "ReportRecorder.h"
#include "TestPictures.h"

// A private data directory with the delivered settings database (every tag present) and the fixture
// texts, another folder for files chosen "elsewhere", and every error report recorded.
class EditingStores : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data_.isValid() && elsewhere_.isValid());
        ASSERT_TRUE(QFile::copy(FIXTURE_TEXT_DB, DataFile("tavo1.dat")));
        UseSettings(DELIVERED_SETTINGS_DB);
        DataDirectory::SetOverride(data_.path());
    }
    void TearDown() override {
        CloseStores();
        DataDirectory::SetOverride(QString());
    }

    // Puts a copy of `database` in place of the settings database.
    void UseSettings(const char* database) {
        CloseStores();
        QFile::remove(DataFile("tavo2.dat"));
        ASSERT_TRUE(QFile::copy(database, DataFile("tavo2.dat")));
        QFile::setPermissions(DataFile("tavo2.dat"), QFile::ReadOwner | QFile::WriteOwner);
    }

    QString DataDir() const { return data_.path(); }
    QString DataFile(const QString& name) const { return data_.filePath(name); }
    QString Elsewhere(const QString& name) const { return elsewhere_.filePath(name); }

    QTemporaryDir data_;
    QTemporaryDir elsewhere_;
    ReportRecorder recorder_;
};
