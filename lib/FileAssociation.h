#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Associates a file extension with a program for the current user of an XDG desktop (what the
// registry's file classes do elsewhere). For the program /opt/tavo/tavo and the extension "cfg":
//   - the type name is "tavo.cfg" (the program's file name up to its first dot, a dot, the extension)
//     and its MIME type "application/x-tavo-cfg";
//   - a shared-mime-info package $XDG_DATA_HOME/mime/packages/tavo-cfg.xml defines that type, with the
//     description as its comment and "*.cfg" as its glob;
//   - a desktop entry $XDG_DATA_HOME/applications/tavo-cfg.desktop opens it: Exec is the program, the
//     arguments of the command, then the file (%f); it is not shown in menus;
//   - update-mime-database and update-desktop-database bring the user's databases up to date, and
//     "xdg-mime default tavo-cfg.desktop application/x-tavo-cfg" makes the program the type's default.
// Nothing is written when a value is refused: an extension other than 1 to 32 letters, digits, "_",
// "+", "-"; a control character in any value; a program whose name cannot make a MIME type. Nothing
// is written either when the MIME databases already give the extension to another type. The type is
// written before the desktop entry that maps it to the program, and a desktop entry that cannot be
// written takes the type away again: a failure never leaves half an association. Each value is
// escaped for the file it goes into ("%" doubled, quotes where the Exec key needs them).
class FileAssociation {
public:
    // The XDG folders used: $XDG_DATA_HOME, $XDG_CONFIG_HOME (for mimeapps.list) and $XDG_DATA_DIRS.
    struct Places {
        QString dataHome;
        QString configHome;
        QStringList dataDirs;
    };
    // This process's places, with the XDG defaults for variables that are unset or not absolute.
    static Places CurrentPlaces();

    enum class Outcome { Done, Failed, Missing };
    // Runs an external command; Missing when the program is not installed.
    using CommandRunner = std::function<Outcome(const QString& program, const QStringList& arguments)>;
    // Runs the installed program with the places' folders as its XDG variables, waiting up to 30 s.
    static CommandRunner InstalledCommands(const Places& places);

    explicit FileAssociation(Places places = CurrentPlaces());
    FileAssociation(Places places, CommandRunner runner);

    // True when the association is made (commands that are not installed are skipped).
    bool Register(const QString& appPath, const QString& ext, const QString& cmd, const QString& typeDesc);

    // "tavo.cfg" for /opt/tavo/tavo and "cfg"; empty when the program's name cannot make one.
    static QString TypeName(const QString& appPath, const QString& ext);
    // "application/x-tavo-cfg" for "tavo.cfg".
    static QString MimeType(const QString& typeName);
    QString PackageFile(const QString& typeName) const;
    QString DesktopFile(const QString& typeName) const;
    static QString DesktopId(const QString& typeName);

    // The MIME type the databases (globs2 of $XDG_DATA_HOME, then of each of $XDG_DATA_DIRS) give to
    // "*.ext"; empty when none does.
    QString OwnerOf(const QString& ext) const;

    // The files' contents.
    static QByteArray PackageText(const QString& mimeType, const QString& ext, const QString& typeDesc);
    static QByteArray DesktopEntryText(const QString& appPath, const QString& cmd, const QString& typeDesc,
                                       const QString& programName, const QString& mimeType);

private:
    bool Acceptable(const QString& appPath, const QString& ext, const QString& cmd,
                    const QString& typeDesc) const;
    bool WriteFiles(const QString& typeName, const QByteArray& package, const QByteArray& entry) const;
    bool UpdateDatabases(const QString& typeName) const;

    Places places_;
    CommandRunner run_;
};
