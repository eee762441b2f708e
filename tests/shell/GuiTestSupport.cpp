#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <memory>
#include <stdexcept>

#include "DataDirectory.h"
#include "Global.h"

PrivateDataDirectory::PrivateDataDirectory() : previous_(DataDirectory::Path()) {
    for (const char* name : {"tavo1.dat", "tavo2.dat"}) {
        const QString copy = dir_.filePath(name);
        if (!QFile::copy(QString(DELIVERED_DATA_DIR) + "/" + name, copy))
            throw std::runtime_error(std::string("cannot copy the delivered ") + name);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    CloseStores();
    DataDirectory::SetOverride(dir_.path());
    DataDirectory::Reset();
}

PrivateDataDirectory::~PrivateDataDirectory() {
    CloseStores();
    DataDirectory::SetOverride(previous_);
    DataDirectory::Reset();
}

namespace {

// The dialog tests that do not make their own data directory share one for the whole run, so that
// nothing they write reaches the build's own folder.
class SharedDataDirectory : public ::testing::Environment {
public:
    void SetUp() override { data_ = std::make_unique<PrivateDataDirectory>(); }
    void TearDown() override { data_.reset(); }

private:
    std::unique_ptr<PrivateDataDirectory> data_;
};

[[maybe_unused]] ::testing::Environment* const sharedDataDirectory =
    ::testing::AddGlobalTestEnvironment(new SharedDataDirectory);

}  // namespace
