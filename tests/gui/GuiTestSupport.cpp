/*
 * Gives the window tests their own writable copy of the two delivered data files in a folder of
 * their own, and points DataDirectory at it until destruction, when the previous path comes back.
 * Stores are closed at both ends so that none stays open on the other folder.
 */
#include "GuiTestSupport.h"

#include <QFile>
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
