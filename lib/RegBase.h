#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The registry's root keys, with their system values.
enum KeyTypesEnum : int32_t {
    HKEY_CLASSES_ROOT = INT32_MIN,
    HKEY_CURRENT_USER = INT32_MIN + 1,
    HKEY_LOCAL_MACHINE = INT32_MIN + 2,
    HKEY_USERS = INT32_MIN + 3,
    HKEY_PERFORMANCE_DATA = INT32_MIN + 4,
    HKEY_CURRENT_CONFIG = INT32_MIN + 5,
    HKEY_DYN_DATA = INT32_MIN + 6,
};

// String values kept per user, where programs elsewhere use the registry, and the association of a
// file extension with a program. RegBaseInstance() is the one instance the process shares.
//
// The store is a QSettings file in ini format, $XDG_CONFIG_HOME/tavo/registry.ini (~/.config when the
// variable is unset or not absolute). A root key is a group named after it ("HKEY_CURRENT_USER"); a
// key "Software\Orlan\Tavo" is the group path below it; a value is a key of that group, the key's
// default value (empty value name) being "@". Key and value names compare without regard to case, as
// in the registry: an existing spelling is kept.
//
// Only HKEY_CURRENT_USER is kept. The other roots are the machine's, other users', the system's
// counters and hardware, or (HKEY_CLASSES_ROOT) the file types, which the desktop keeps in its own
// databases (SetRegExtAssociation): for them every call fails as for a key that cannot be opened.
class RegBase {
public:
    explicit RegBase(QString storeFile = UserStorePath());

    static QString UserStorePath();
    const QString& StoreFile() const { return storeFile_; }

    // Sets the value sValueName (the key's default value when empty) of sKey to sValue, creating the
    // key as needed. Keeps the registry function's result convention: TRUE WHEN IT FAILED (a refused
    // root, key or value name, or a store that cannot be written), false on success.
    bool SetRegKey(int32_t lRootID, const QString& sKey, const QString& sValue,
                   const QString& sValueName = QString());
    // The value sValueName of sKey; a null string when the root, the key or the value is not there.
    QString GetRegKey(int32_t lRootID, const QString& sKey, const QString& sValueName = QString());
    // Deletes sKey with its values and the keys below it. A key with an empty name is refused (it
    // would delete the whole root), as is a key of a root that is not kept.
    void DelRegKey(int32_t lRootID, const QString& sKey);

    // Associates extension sExt (without its dot) with the program sAppPath for the current user of
    // the desktop: FileAssociation (its rules, its refusals) in this process's XDG folders. The file
    // is given to the program after the arguments of sCmd. IconRank picks an icon inside a Windows
    // program file; it has no meaning here and is not used. True when the association is made; false
    // when a value is refused, when the extension belongs to another type, or when a step fails.
    bool SetRegExtAssociation(const QString& sAppPath, const QString& sExt, const QString& sCmd,
                              const QString& sTypeDesc, int IconRank = 0);

private:
    static std::optional<QString> RootGroup(int32_t root);
    static std::optional<QStringList> KeyPath(const QString& key);

    QString storeFile_;
};

RegBase& RegBaseInstance();
