/*
 * Registers a file extension for a program the freedesktop way. Register checks the inputs and
 * that no other type already claims the extension. It then writes a shared-mime-info package and a
 * hidden desktop entry under the user's data folder, runs the update tools, and makes the entry
 * the default. Places holds the XDG folders, and the command runner runs each tool with those
 * folders in its environment. All names come from one type name "program.ext": if XdgText accepts
 * "Foo", then "/opt/Foo.bin" with "txt" gives "Foo.txt", "application/x-foo-txt" and
 * "foo-txt.desktop".
 */
#include "FileAssociation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <optional>

#include "AtomicFileWriter.h"
#include "XdgText.h"

namespace {

// The limit on each tool run: a tool still running after 30 s is killed and counted as failed.
constexpr int kCommandTimeoutMs = 30000;

// An empty or relative value is replaced by the fallback.
QString AbsoluteOr(const QString& value, const QString& fallback) {
    return QDir::isAbsolutePath(value) ? value : fallback;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program's file name up to its first dot, when it can stand in a MIME type.
QString ProgramName(const QString& appPath) {
    // Only the part before the first dot is kept, so "my.app.sh" gives "my". A name XdgText
    // rejects gives an empty string, and Acceptable then refuses the program.
    const QString name = QFileInfo(appPath).fileName().section(u'.', 0, 0);
    return XdgText::IsValidExtension(name) ? name : QString();
}

// The type of pattern "*.ext" in one globs2 file ("weight:type:pattern[:flags]" lines).
std::optional<QString> OwnerIn(const QString& globs2, const QString& ext) {
    QFile f(globs2);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const QString pattern = QStringLiteral("*.") + ext;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(u'#'))
            continue;
        // The pattern is matched on the third field, ignoring case. The first matching line wins
        // without comparing weights. A blank line has one field and is skipped by the size check.
        const QStringList fields = line.split(u':');
        if (fields.size() >= 3 && fields[2].compare(pattern, Qt::CaseInsensitive) == 0)
            return fields[1];
    }
    return std::nullopt;
}

// A file put back as it was before we wrote it: its old bytes, or no file.
void PutBack(const QString& path, const std::optional<QByteArray>& before) {
    // Restoring is best effort; a failure to put the file back is ignored.
    if (before)
        (void)AtomicFileWriter::WriteFile(path, *before);
    else
        QFile::remove(path);
}

std::optional<QByteArray> Previous(const QString& path) {
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return ReadAll(path);
}

bool WriteMakingFolder(const QString& path, const QByteArray& bytes) {
    // The result of mkpath is ignored: a folder that cannot be made shows up as a failed write.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return !AtomicFileWriter::WriteFile(path, bytes).Failed();
}

}  // namespace

FileAssociation::Places FileAssociation::CurrentPlaces() {
    const QString home = QDir::homePath();
    Places places;
    places.dataHome =
        AbsoluteOr(qEnvironmentVariable("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    places.configHome =
        AbsoluteOr(qEnvironmentVariable("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // An unset or empty XDG_DATA_DIRS falls back to the usual pair. Empty segments and relative
    // entries are then dropped.
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            places.dataDirs.append(dir);
    }
    return places;
}

FileAssociation::CommandRunner FileAssociation::InstalledCommands(const Places& places) {
    return [places](const QString& program, const QStringList& arguments) {
        // A tool not found on PATH is Missing, which UpdateDatabases does not count as failure.
        // Registration can therefore succeed on a system without the tools.
        const QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            return Outcome::Missing;
        // The tools get this object's Places rather than the process's own, so they work on the
        // same folders the files were written to.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), places.dataHome);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), places.configHome);
        env.insert(QStringLiteral("XDG_DATA_DIRS"), places.dataDirs.join(u':'));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(path, arguments);
        const bool finished = process.waitForFinished(kCommandTimeoutMs);
        if (!finished)
            process.kill();
        // Success needs a normal exit with code 0. A crash, a timeout kill or any other code gives
        // Failed.
        const bool done = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        return done ? Outcome::Done : Outcome::Failed;
    };
}

FileAssociation::FileAssociation(Places places) : FileAssociation(places, InstalledCommands(places)) {}

FileAssociation::FileAssociation(Places places, CommandRunner runner)
    : places_(std::move(places)), run_(std::move(runner)) {}

QString FileAssociation::TypeName(const QString& appPath, const QString& ext) {
    const QString program = ProgramName(appPath);
    return program.isEmpty() ? QString() : program + u'.' + ext;
}

QString FileAssociation::MimeType(const QString& typeName) {
    return QStringLiteral("application/x-") + QString(typeName).replace(u'.', u'-').toLower();
}

QString FileAssociation::DesktopId(const QString& typeName) {
    return QString(typeName).replace(u'.', u'-').toLower() + QStringLiteral(".desktop");
}

QString FileAssociation::PackageFile(const QString& typeName) const {
    return places_.dataHome + QStringLiteral("/mime/packages/") +
           QString(typeName).replace(u'.', u'-').toLower() + QStringLiteral(".xml");
}

QString FileAssociation::DesktopFile(const QString& typeName) const {
    return places_.dataHome + QStringLiteral("/applications/") + DesktopId(typeName);
}

QString FileAssociation::OwnerOf(const QString& ext) const {
    // The user's data home is searched before the system folders. The first globs2 that names the
    // pattern decides, so a user entry hides a system one.
    for (const QString& dir : QStringList{places_.dataHome} + places_.dataDirs) {
        if (const auto owner = OwnerIn(dir + QStringLiteral("/mime/globs2"), ext))
            return *owner;
    }
    return {};
}

QByteArray FileAssociation::PackageText(const QString& mimeType, const QString& ext,
                                        const QString& typeDesc) {
    // Each inserted value is XML-escaped. The glob ties "*.ext" to the new type.
    const QString text = QStringLiteral(
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                             "  <mime-type type=\"%1\">\n"
                             "    <comment>%2</comment>\n"
                             "    <glob pattern=\"*.%3\"/>\n"
                             "  </mime-type>\n"
                             "</mime-info>\n")
                             .arg(XdgText::Xml(mimeType), XdgText::Xml(typeDesc), XdgText::Xml(ext));
    return text.toUtf8();
}

QByteArray FileAssociation::DesktopEntryText(const QString& appPath, const QString& cmd,
                                             const QString& typeDesc, const QString& programName,
                                             const QString& mimeType) {
    // The Exec line is the program path, then cmd split into words with each word quoted for Exec,
    // then %f for one file. The joined line is escaped once more as a desktop value.
    QStringList exec{XdgText::ExecArgument(appPath)};
    for (const QString& argument : QProcess::splitCommand(cmd)) exec.append(XdgText::ExecArgument(argument));
    exec.append(QStringLiteral("%f"));
    const QString text = QStringLiteral(
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=%1\n"
                             "Comment=%2\n"
                             "Exec=%3\n"
                             "MimeType=%4;\n"
                             "NoDisplay=true\n"
                             "Terminal=false\n")
                             .arg(XdgText::DesktopValue(programName), XdgText::DesktopValue(typeDesc),
                                  XdgText::DesktopValue(exec.join(u' ')), XdgText::DesktopValue(mimeType));
    return text.toUtf8();
}

bool FileAssociation::Acceptable(const QString& appPath, const QString& ext, const QString& cmd,
                                 const QString& typeDesc) const {
    if (appPath.isEmpty() || !XdgText::IsValidExtension(ext) || ProgramName(appPath).isEmpty())
        return false;
    // Control characters are refused because they would break the line-based and XML files written
    // below.
    for (const QString* value : {&appPath, &cmd, &typeDesc}) {
        if (XdgText::HasControlCharacters(*value))
            return false;
    }
    const QString owner = OwnerOf(ext);
    // Passes when no type owns the extension yet, or when the owner is this very type, as on a
    // repeated registration. A different owner refuses.
    return owner.isEmpty() || owner.compare(MimeType(TypeName(appPath, ext)), Qt::CaseInsensitive) == 0;
}

// The type first, then the entry that maps it to the program; without the entry, no type either.
bool FileAssociation::WriteFiles(const QString& typeName, const QByteArray& package,
                                 const QByteArray& entry) const {
    const QString packageFile = PackageFile(typeName);
    // The package's old bytes are captured first, so a failed entry write can restore them. A
    // failed package write returns at once, and the atomic writer leaves the old file as it was.
    const std::optional<QByteArray> packageBefore = Previous(packageFile);
    if (!WriteMakingFolder(packageFile, package))
        return false;
    if (WriteMakingFolder(DesktopFile(typeName), entry))
        return true;
    PutBack(packageFile, packageBefore);
    return false;
}

bool FileAssociation::UpdateDatabases(const QString& typeName) const {
    // The two databases are refreshed first, then the entry is made the default for the type.
    const QList<std::pair<QString, QStringList>> commands = {
        {QStringLiteral("update-mime-database"), {places_.dataHome + QStringLiteral("/mime")}},
        {QStringLiteral("update-desktop-database"), {places_.dataHome + QStringLiteral("/applications")}},
        {QStringLiteral("xdg-mime"), {QStringLiteral("default"), DesktopId(typeName), MimeType(typeName)}},
    };
    for (const auto& [program, arguments] : commands) {
        // Stops at the first Failed, leaving the written files in place; Missing tools are passed
        // over.
        if (run_(program, arguments) == Outcome::Failed)
            return false;
    }
    return true;
}

bool FileAssociation::Register(const QString& appPath, const QString& ext, const QString& cmd,
                               const QString& typeDesc) {
    if (!Acceptable(appPath, ext, cmd, typeDesc))
        return false;
    const QString typeName = TypeName(appPath, ext);
    const QString mimeType = MimeType(typeName);
    const QByteArray package = PackageText(mimeType, ext, typeDesc);
    const QByteArray entry = DesktopEntryText(appPath, cmd, typeDesc, ProgramName(appPath), mimeType);
    // The databases are only updated once both files are in place.
    return WriteFiles(typeName, package, entry) && UpdateDatabases(typeName);
}
