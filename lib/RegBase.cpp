/*
 * Maps registry calls onto an ini file that QSettings reads and writes, and passes file
 * associations to FileAssociation. Each registry call resolves its root and key path, then opens a
 * fresh QSettings on storeFile_. It enters the key's groups and names the value, reusing any
 * spelling already in the store, so names that differ only by case share one entry.
 */
#include "RegBase.h"

#include <QDir>
#include <QSettings>

#include "FileAssociation.h"

namespace {

const QString kDefaultValueName = QStringLiteral("@");

// The existing spelling of `name` among `names`, ignoring case; `name` itself when there is none.
QString Spelled(const QString& name, const QStringList& names) {
    // E.g. "SOFTWARE" among {"Software"} gives "Software"; the first match wins.
    for (const QString& n : names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    }
    return name;
}

// Opens the group of a key, following the spelling already in the store.
void EnterKey(QSettings& store, const QString& root, const QStringList& path) {
    store.beginGroup(Spelled(root, store.childGroups()));
    for (const QString& part : path) store.beginGroup(Spelled(part, store.childGroups()));
}

std::optional<QString> ValueKey(const QSettings& store, const QString& valueName) {
    // QSettings treats a slash in a key as a path of groups, so a value name holding either slash
    // is refused, as KeyPath refuses a slash in a key.
    if (valueName.contains(u'/') || valueName.contains(u'\\'))
        return std::nullopt;
    return Spelled(valueName.isEmpty() ? kDefaultValueName : valueName, store.childKeys());
}

}  // namespace

RegBase::RegBase(QString storeFile) : storeFile_(std::move(storeFile)) {}

QString RegBase::UserStorePath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // When unset, the variable reads as an empty string, which is not absolute, so the fallback
    // under the home folder applies.
    if (!QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/tavo/registry.ini");
}

std::optional<QString> RegBase::RootGroup(int32_t root) {
    if (root == HKEY_CURRENT_USER)
        return QStringLiteral("HKEY_CURRENT_USER");
    return std::nullopt;
}

// The parts of a key "a\b\c"; empty parts are skipped. A "/" cannot stand in a part of the store.
std::optional<QStringList> RegBase::KeyPath(const QString& key) {
    // E.g. "\Software\\X\" gives {"Software", "X"}; an empty key gives an empty list, meaning the
    // root group itself.
    if (key.contains(u'/'))
        return std::nullopt;
    return key.split(u'\\', Qt::SkipEmptyParts);
}

bool RegBase::SetRegKey(int32_t lRootID, const QString& sKey, const QString& sValue,
                        const QString& sValueName) {
    const auto root = RootGroup(lRootID);
    const auto path = KeyPath(sKey);
    if (!root || !path)
        return true;
    QSettings store(storeFile_, QSettings::IniFormat);
    EnterKey(store, *root, *path);
    const auto name = ValueKey(store, sValueName);
    if (!name)
        return true;
    store.setValue(*name, sValue);
    store.sync();
    // sync writes the file now; a write or format error leaves a status other than NoError, which
    // is reported as true.
    return store.status() != QSettings::NoError;
}

QString RegBase::GetRegKey(int32_t lRootID, const QString& sKey, const QString& sValueName) {
    const auto root = RootGroup(lRootID);
    const auto path = KeyPath(sKey);
    if (!root || !path)
        return {};
    QSettings store(storeFile_, QSettings::IniFormat);
    EnterKey(store, *root, *path);
    const auto name = ValueKey(store, sValueName);
    if (!name || !store.contains(*name))
        return {};
    const QString value = store.value(*name).toString();
    // A missing value returns a null string, while a stored one that converts to null returns "",
    // so callers can tell them apart.
    return value.isNull() ? QStringLiteral("") : value;
}

void RegBase::DelRegKey(int32_t lRootID, const QString& sKey) {
    const auto root = RootGroup(lRootID);
    const auto path = KeyPath(sKey);
    if (!root || !path || path->isEmpty())
        return;
    QSettings store(storeFile_, QSettings::IniFormat);
    // Only the parent groups are entered, so remove drops the last group with its values and
    // subgroups.
    EnterKey(store, *root, path->mid(0, path->size() - 1));
    store.remove(Spelled(path->last(), store.childGroups()));
    store.sync();
}

bool RegBase::SetRegExtAssociation(const QString& sAppPath, const QString& sExt, const QString& sCmd,
                                   const QString& sTypeDesc, int IconRank) {
    (void)IconRank;
    return FileAssociation().Register(sAppPath, sExt, sCmd, sTypeDesc);
}

RegBase& RegBaseInstance() {
    static RegBase instance;
    return instance;
}
