/*
 * Judges files proposed as the company logo and copies an accepted one into the data directory.
 * Choose and Named return a Plan whose verdict says whether the file is taken; Choose also decides
 * whether a copy is needed and whether it would replace a different picture. Install carries a
 * plan out through the atomic writer and turns a failure into a RunTimeError.
 */
#include "LogoFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "AtomicFileWriter.h"
#include "FileError.h"
#include "RunTimeError.h"

namespace {

const char* const kSource = "LogoFile";

// The first bytes of the picture formats a logo may have.
bool startsLikeAPicture(const QByteArray& head) {
    static const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    static const QByteArray jpeg("\xff\xd8\xff", 3);
    static const QByteArray bmp("BM", 2);
    // The format is judged by its leading bytes only; a BMP must also have at least 14 bytes read,
    // while the other two need only their signature.
    return head.startsWith(png) || head.startsWith(jpeg) || (head.size() >= 14 && head.startsWith(bmp));
}

bool sameBytes(const QString& a, const QString& b) {
    QFile first(a);
    QFile second(b);
    // The sizes are compared first, so files of different length are never read; a file that
    // cannot be opened counts as different.
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) ||
        !second.open(QIODevice::ReadOnly))
        return false;
    return first.readAll() == second.readAll();
}

bool isBareName(const QString& name) {
    // Refuses a separator of either kind and the two directory entries, so the name cannot lead
    // out of the data directory.
    return !name.contains('/') && !name.contains('\\') && name != "." && name != "..";
}

LogoFile::Plan refused(LogoFile::Verdict verdict) {
    LogoFile::Plan plan;
    plan.verdict = verdict;
    return plan;
}

[[noreturn]] void failRead(const QFile& file) {
    // A permission error, then an existing file that cannot be read, then a missing file decide
    // the error number, in that order.
    const long number = file.error() == QFileDevice::PermissionsError ? ErrNo::PermissionDenied
                        : file.exists()                               ? ErrNo::PathFileAccess
                                                                      : ErrNo::FileNotFound;
    throw RunTimeError(number, kSource, (file.fileName() + ": " + file.errorString()).toStdString());
}

}  // namespace

bool LogoFile::IsPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return startsLikeAPicture(file.read(16));
}

bool LogoFile::IsProgramFileName(const QString& name) {
    static const QStringList ownFiles = {"tavo1.dat", "tavo2.dat", "tavo.ini", "tavo-help.html"};
    const QString lower = name.toLower();
    // Refused are the empty name, a path, a hidden name, any of the four own files in any case
    // ("Tavo.INI" is caught through the lowered copy) and any .his file.
    return name.isEmpty() || !isBareName(name) || name.startsWith('.') || ownFiles.contains(lower) ||
           lower.endsWith(".his");
}

LogoFile::Plan LogoFile::Choose(const QString& path, const QString& dataDirectory) {
    if (path.trimmed().isEmpty())
        return {};
    const QFileInfo source(path);
    const QString name = source.fileName();
    // The name is checked before the file's existence, so a program's name is refused even for a
    // missing file.
    if (IsProgramFileName(name))
        return refused(Verdict::ProgramFile);
    if (!source.isFile())
        return refused(Verdict::NotFound);
    if (!IsPicture(source.absoluteFilePath()))
        return refused(Verdict::NotAPicture);

    Plan plan;
    plan.name = name;
    plan.source = source.absoluteFilePath();
    const QFileInfo target(QDir(dataDirectory), name);
    // Canonical paths show when the chosen file is the data directory's own, even when it is
    // reached through another path.
    const bool sameFile = target.exists() && target.canonicalFilePath() == source.canonicalFilePath();
    // A link of that name, even a dangling one, would have the copy land where it points.
    if (target.isSymLink() && !sameFile)
        return refused(Verdict::ProgramFile);
    if (!target.exists()) {
        plan.copy = true;
        return plan;
    }
    if (!target.isFile())
        return refused(Verdict::ProgramFile);  // a folder or a device of that name
    // A file already in place, or one with the same bytes, needs no copy: the plan is accepted
    // with copy false.
    if (sameFile || sameBytes(target.absoluteFilePath(), plan.source))
        return plan;
    if (!IsPicture(target.absoluteFilePath()))
        return refused(Verdict::ProgramFile);  // something of the program's keeps its name
    // Only a different picture under that name can be replaced, and the caller must ask before
    // applying.
    plan.copy = true;
    plan.replacesOther = true;
    return plan;
}

LogoFile::Plan LogoFile::Named(const QString& name, const QString& dataDirectory) {
    if (name.trimmed().isEmpty())
        return {};
    // A typed name must be bare; a path counts as not found here, whereas Choose keeps only the
    // file name.
    if (!isBareName(name))
        return refused(Verdict::NotFound);
    if (IsProgramFileName(name))
        return refused(Verdict::ProgramFile);
    const QFileInfo file(QDir(dataDirectory), name);
    if (!file.isFile())
        return refused(Verdict::NotFound);
    if (!IsPicture(file.absoluteFilePath()))
        return refused(Verdict::NotAPicture);
    Plan plan;
    plan.name = name;
    return plan;
}

void LogoFile::Install(const Plan& plan, const QString& dataDirectory) {
    // Refused plans and plans with nothing to copy return without touching the disk.
    if (plan.verdict != Verdict::Accepted || !plan.copy)
        return;
    QFile source(plan.source);
    if (!source.open(QIODevice::ReadOnly))
        failRead(source);
    const QByteArray bytes = source.readAll();
    // A read error after opening is raised too, so a partial read never reaches the writer.
    if (source.error() != QFileDevice::NoError)
        failRead(source);
    const QString target = QDir(dataDirectory).filePath(plan.name);
    const AtomicFileWriter::Failure failure = AtomicFileWriter::WriteFile(target, bytes);
    if (!failure.Failed())
        return;
    // A system failure gets its number from FileError::Number; any other writer failure is
    // reported as a path or file access error.
    const long number = failure.kind == AtomicFileWriter::Failure::Kind::System
                            ? FileError::Number(failure.error, failure.path, false)
                            : ErrNo::PathFileAccess;
    throw RunTimeError(number, kSource, (failure.path + ": " + failure.description).toStdString());
}

int LogoFile::RefusalText(Verdict verdict) {
    switch (verdict) {
        case Verdict::NotFound:
            return 1429;
        case Verdict::NotAPicture:
            return 1426;
        case Verdict::ProgramFile:
            return 1427;
        case Verdict::Accepted:
            break;
    }
    return 0;
}

QString LogoFile::RefusalReason(Verdict verdict) {
    switch (verdict) {
        case Verdict::NotFound:
            return "no such file";
        case Verdict::NotAPicture:
            return "not a picture (PNG, JPEG or BMP)";
        case Verdict::ProgramFile:
            return "the name belongs to one of the program's own files";
        case Verdict::Accepted:
            break;
    }
    return {};
}
