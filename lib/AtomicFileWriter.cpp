/*
 * Writes a file so that readers see either the old content or the complete new one. Calls go Open,
 * then any number of Write, then Commit. Fail and Refuse record the failure and call Abandon,
 * which removes any temporary name and closes both descriptors; the destructor calls Abandon too.
 * Open follows links to the real target, checks it, opens its folder and creates the content
 * either as an unnamed O_TMPFILE file or under a hidden random name held with flock. Commit
 * flushes the data, links or renames it over the target, then syncs the folder.
 */
#include "AtomicFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FileError.h"

namespace {

// The loop below resolves a chain of up to 40 links; a 41st link gives ELOOP.
constexpr int kMaxLinks = 40;  // as the kernel's own limit on links followed
constexpr int kRandomLength = 12;
// A temporary name is a dot, up to 200 bytes of the target name, ".tmp-" and 12 random characters,
// which is at most 218 bytes.
constexpr qsizetype kNameKept = 200;  // of the target's name in a temporary name (names stop at 255)

QByteArray DirectoryOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    // "a" gives ".", "/a" gives "/" and "/x/y" gives "/x".
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray NameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray RandomSuffix() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray s(kRandomLength, '\0');
    // Twelve characters, each drawn from 36, make a clash with an existing name unlikely, and
    // creators still retry on EEXIST.
    for (char& c : s) c = kAlphabet[QRandomGenerator::global()->bounded(36)];
    return s;
}

bool IsOurSuffix(const char* rest) {
    int n = 0;
    for (; rest[n] != '\0'; ++n) {
        const char c = rest[n];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    // Requires exactly 12 lowercase letters or digits, so files that only share the prefix are
    // never swept.
    return n == kRandomLength;
}

QString KindText(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("is a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("is a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("is a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("is a socket");
    return QStringLiteral("is not a regular file");
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporary file `entry` when it is ours and nobody holds it: a writer keeps an exclusive
// flock on its temporary file until the file is renamed, so a lock we can take is a dead writer's.
void RemoveIfStale(int folderFd, const char* entry) {
    // O_NONBLOCK keeps an open of a named pipe from hanging, and O_NOFOLLOW refuses links.
    const int fd = ::openat(folderFd, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat held {};
    struct stat named {};
    // Only a regular file owned by our user, whose lock we win, is removed. It is removed only
    // while the name still refers to the file we locked, so a file put under that name after the
    // open is left alone.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(folderFd, entry, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(held, named))
        ::unlinkat(folderFd, entry, 0);
    ::close(fd);
}

// The temporary files of `targetName` left in the folder by writers that were killed.
void RemoveStaleTemporaries(const QByteArray& folder, int folderFd, const QByteArray& targetName) {
    // Entries are read through the folder path, while removal goes through folderFd.
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const QByteArray prefix = AtomicFileWriter::TemporaryPrefix(targetName);
    while (const dirent* e = ::readdir(dir)) {
        if (std::strncmp(e->d_name, prefix.constData(), static_cast<size_t>(prefix.size())) == 0 &&
            IsOurSuffix(e->d_name + prefix.size()))
            RemoveIfStale(folderFd, e->d_name);
    }
    ::closedir(dir);
}

// Whether /proc gives us a name for a nameless file, which linkat needs.
bool CanNameUnnamedFiles() {
    // linkat with AT_SYMLINK_FOLLOW gives an O_TMPFILE file a name through its /proc/self/fd
    // entry.
    return ::access("/proc/self/fd", X_OK) == 0;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const QString& path, Existing existing)
    : requested_(path), existing_(existing) {}

AtomicFileWriter::~AtomicFileWriter() {
    Abandon();
}

QByteArray AtomicFileWriter::TemporaryPrefix(const QByteArray& targetName) {
    // "demo.cfg" gives ".demo.cfg.tmp-", and the leading dot hides temporaries from plain
    // listings.
    return '.' + targetName.left(kNameKept) + ".tmp-";
}

QString AtomicFileWriter::TargetPath() const {
    return QFile::decodeName(target_);
}

bool AtomicFileWriter::Fail(int error) {
    failure_.kind = Failure::Kind::System;
    failure_.error = error;
    // Until ResolveTarget sets target_, the reported path is the one given to the constructor.
    failure_.path = target_.isEmpty() ? requested_ : TargetPath();
    failure_.description = FileError::SystemText(error);
    // Returns false after cleaning up, so a caller can end with return Fail(...).
    Abandon();
    return false;
}

bool AtomicFileWriter::Refuse(mode_t mode) {
    failure_.kind = Failure::Kind::NotRegularFile;
    failure_.error = 0;
    failure_.path = TargetPath();
    failure_.description = KindText(mode);
    Abandon();
    return false;
}

bool AtomicFileWriter::ResolveTarget() {
    if (requested_.isEmpty())
        return Fail(ENOENT);
    // A relative request is made absolute first, so every later path has a folder part.
    QByteArray path = QFile::encodeName(QFileInfo(requested_).absoluteFilePath());
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        // A name that does not exist, or that is not a link, ends the walk; CheckTarget then
        // handles both cases.
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target_ = path;
            folder_ = DirectoryOf(path);
            name_ = NameOf(path);
            return true;
        }
        // A link reports its length in st_size. Some links, such as those under /proc, report 0,
        // and PATH_MAX bytes are then allowed.
        QByteArray link(static_cast<qsizetype>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(path.constData(), link.data(), static_cast<size_t>(link.size()));
        if (n < 0)
            return Fail(errno);
        link.truncate(n);
        // A relative link is resolved against the folder that holds the link, not against the
        // working directory.
        path = link.startsWith('/') ? link : DirectoryOf(path) + '/' + link;
    }
    return Fail(ELOOP);
}

bool AtomicFileWriter::CheckTarget() {
    struct stat st {};
    if (::stat(target_.constData(), &st) != 0) {
        // A missing target is created as a new file. existed_ stays false, so KeepOwnership leaves
        // the new file's mode alone.
        if (errno == ENOENT)
            return true;
        return Fail(errno);
    }
    if (!S_ISREG(st.st_mode))
        return Refuse(st.st_mode);
    if (existing_ == Existing::Keep)
        return Fail(EEXIST);
    existed_ = true;
    // Keeps the permission bits together with the set-id and sticky bits; KeepOwnership copies
    // them onto the new file.
    mode_ = st.st_mode & 07777;
    uid_ = st.st_uid;
    gid_ = st.st_gid;
    return true;
}

bool AtomicFileWriter::OpenFolder() {
    // An O_PATH descriptor is enough for the *at calls that create, link and rename inside the
    // folder.
    folderFd_ = ::open(folder_.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return folderFd_ >= 0 || Fail(errno);
}

bool AtomicFileWriter::CreateUnnamed() {
    fd_ = ::openat(folderFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // Returns false without recording a failure, so Open can fall back to a named temporary.
    if (fd_ < 0)
        return false;
    ::flock(fd_, LOCK_EX | LOCK_NB);  // a fresh file nobody else can reach yet: taken at once
    return true;
}

bool AtomicFileWriter::CreateNamed() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName_ = TemporaryPrefix(name_) + RandomSuffix();
        // O_EXCL makes a name clash fail with EEXIST, which simply draws a new suffix. After 100
        // clashes the writer gives up with EEXIST.
        fd_ = ::openat(folderFd_, tempName_.constData(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd_ < 0) {
            if (errno == EEXIST)
                continue;
            const int error = errno;
            tempName_.clear();
            return Fail(error);
        }
        // Another writer's sweep may have seen the name before we locked it: then start again.
        struct stat held {};
        struct stat named {};
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd_, &held) == 0 &&
            ::fstatat(folderFd_, tempName_.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(held, named))
            return true;
        CloseFile();
    }
    tempName_.clear();
    return Fail(EEXIST);
}

void AtomicFileWriter::KeepOwnership() {
    if (!existed_)
        return;
    struct stat st {};
    // Replacing a file keeps its owner and permissions: the original owner and mode are put on the
    // new file, and a failed fchown is ignored.
    if (::fstat(fd_, &st) == 0 && (st.st_uid != uid_ || st.st_gid != gid_))
        (void)::fchown(fd_, uid_, gid_);  // allowed for root, or a group we belong to
    ::fchmod(fd_, mode_);                 // after fchown, which may clear the set-id bits
}

bool AtomicFileWriter::Open() {
    // A writer opens only once: a second Open, an Open after Commit, or an Open after a failure is
    // refused with EINVAL.
    if (fd_ >= 0 || done_ || failure_.Failed())
        return Fail(EINVAL);
    if (!ResolveTarget() || !CheckTarget() || !OpenFolder())
        return false;
    // The sweep runs before this writer's own temporary exists.
    RemoveStaleTemporaries(folder_, folderFd_, name_);
    // The unnamed form needs /proc and O_TMPFILE support. Without either, the writer switches to a
    // named temporary for the rest of its life.
    if (temporary_ == Temporary::Unnamed && !(CanNameUnnamedFiles() && CreateUnnamed()))
        temporary_ = Temporary::Named;
    if (temporary_ == Temporary::Named && !CreateNamed())
        return false;
    KeepOwnership();
    return true;
}

bool AtomicFileWriter::Write(const QByteArray& bytes) {
    return Write(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool AtomicFileWriter::Write(const char* data, size_t size) {
    if (fd_ < 0)
        return failure_.Failed() ? false : Fail(EBADF);
    // write may take fewer bytes than asked, so the loop continues from where it stopped and
    // retries calls interrupted by a signal.
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail(errno);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Renames the named file `from` over the target, or, to keep an existing target, moves it there only
// when the target name is free.
bool AtomicFileWriter::RenameIntoPlace(const QByteArray& from) {
    if (existing_ == Existing::Replace) {
        // renameat replaces an existing target in one step, so readers never find the name
        // missing.
        if (::renameat(folderFd_, from.constData(), folderFd_, name_.constData()) == 0)
            return true;
        return Fail(errno);
    }
    if (::renameat2(folderFd_, from.constData(), folderFd_, name_.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only EINVAL and ENOSYS mean the flag is unsupported; any other error, including EEXIST,
    // fails the commit.
    if (errno != EINVAL && errno != ENOSYS)
        return Fail(errno);
    // A file system without RENAME_NOREPLACE: a hard link refuses an existing name as well.
    if (::linkat(folderFd_, from.constData(), folderFd_, name_.constData(), 0) != 0)
        return Fail(errno);
    ::unlinkat(folderFd_, from.constData(), 0);
    // Cleared so that Abandon does not act on the old name again.
    tempName_.clear();
    return true;
}

bool AtomicFileWriter::PlaceUnnamed() {
    // The /proc entry of our descriptor lets linkat give the nameless file a name.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
    if (existing_ == Existing::Keep) {
        // With Keep, linking straight to the target fails with EEXIST when a file has appeared
        // there since Open.
        if (::linkat(AT_FDCWD, self.constData(), folderFd_, name_.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        return Fail(errno);
    }
    // A link never replaces a name: link under a free temporary name, then rename that over the target.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName_ = TemporaryPrefix(name_) + RandomSuffix();
        if (::linkat(AT_FDCWD, self.constData(), folderFd_, tempName_.constData(), AT_SYMLINK_FOLLOW) == 0)
            return PlaceNamed();
        if (errno != EEXIST) {
            const int error = errno;
            tempName_.clear();
            return Fail(error);
        }
    }
    tempName_.clear();
    return Fail(EEXIST);
}

bool AtomicFileWriter::PlaceNamed() {
    if (!RenameIntoPlace(tempName_))
        return false;
    // After the rename the temporary name no longer exists. Clearing it keeps Abandon from
    // unlinking whatever later takes that name.
    tempName_.clear();
    return true;
}

void AtomicFileWriter::SyncFolder() {
    // Opens a separate read descriptor, because the O_PATH one cannot be synced.
    const int dir = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    ::fsync(dir);  // best effort: the file is in place already
    ::close(dir);
}

bool AtomicFileWriter::Commit() {
    if (fd_ < 0)
        return failure_.Failed() ? false : Fail(EBADF);
    // The data reaches the disk before the name points at it, so after a crash the target holds
    // either the old content or the new.
    if (::fsync(fd_) != 0)
        return Fail(errno);
    const bool placed = temporary_ == Temporary::Unnamed ? PlaceUnnamed() : PlaceNamed();
    if (!placed)
        return false;
    // Closing the descriptor also releases the flock.
    CloseFile();
    SyncFolder();
    // done_ makes any later Open refuse, and the following Abandon finds no temporary name to
    // remove.
    done_ = true;
    Abandon();
    return true;
}

void AtomicFileWriter::CloseFile() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void AtomicFileWriter::Abandon() {
    // An unnamed temporary has no name to remove; it disappears when its descriptor closes.
    if (!tempName_.isEmpty() && folderFd_ >= 0)
        ::unlinkat(folderFd_, tempName_.constData(), 0);
    tempName_.clear();
    CloseFile();
    if (folderFd_ >= 0)
        ::close(folderFd_);
    folderFd_ = -1;
}

AtomicFileWriter::Failure AtomicFileWriter::WriteFile(const QString& path, const QByteArray& bytes,
                                                      Existing existing) {
    AtomicFileWriter writer(path, existing);
    // Each step leaves its outcome in the writer's recorded failure, which is returned whether or
    // not Commit ran.
    if (writer.Open() && writer.Write(bytes))
        writer.Commit();
    return writer.Error();
}
