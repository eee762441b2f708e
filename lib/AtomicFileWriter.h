#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>

// Writes a file whole or not at all. The bytes go to a temporary file in the target's folder, which is
// flushed to the disk and then renamed over the target: a failed, interrupted or killed write leaves
// the old file as it was.
//
// - The temporary file is a nameless one (O_TMPFILE) where the file system allows it: a process killed
//   while it writes leaves nothing behind. At commit it is linked under a unique temporary name and
//   renamed over the target (a link never replaces an existing name), so only a kill between those two
//   calls can leave a name. Elsewhere a named temporary file ".<name>.tmp-<12 random characters>" is
//   used. Either way, every save first removes the temporary files of the same target that are ours
//   (our user's regular files of that pattern) and that no living writer holds: a writer keeps an
//   exclusive flock on its temporary file until it is renamed.
// - A symbolic link is followed, through several links if need be: the file it names is written and
//   the link kept. A dangling link creates the file it names.
// - An existing target keeps its permissions (and its owner and group where the system lets us); a
//   new one gets 0666 less the umask.
// - A target that exists and is not a regular file (a folder, a named pipe, a device, a socket) is
//   refused before anything is written.
//
// One writer writes one file once: Open, Write as often as needed, Commit. Destroying a writer that
// was not committed abandons the write.
class AtomicFileWriter {
public:
    // What to do when the target exists: replace it, or keep it and fail with EEXIST (a file that
    // appears while we write wins as well).
    enum class Existing { Replace, Keep };
    // The kind of temporary file; Named is forced where O_TMPFILE is missing, and by tests.
    enum class Temporary { Unnamed, Named };

    struct Failure {
        enum class Kind { None, NotRegularFile, System };
        Kind kind = Kind::None;
        int error = 0;        // the errno of the failed step (Kind::System)
        QString path;         // the file concerned (the target after following links)
        QString description;  // "is a folder", "is a named pipe"... or the system's text of `error`

        bool Failed() const { return kind != Kind::None; }
    };

    explicit AtomicFileWriter(const QString& path, Existing existing = Existing::Replace);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Before Open: asks for a named temporary file even where a nameless one could be had.
    void SetTemporary(Temporary temporary) { temporary_ = temporary; }

    // Follows the links, checks the target and creates the temporary file. False on failure (Error()).
    bool Open();
    // Appends bytes to the temporary file. False on failure; every later call fails as well.
    bool Write(const QByteArray& bytes);
    bool Write(const char* data, size_t size);
    // Flushes the temporary file to the disk and puts it in the target's place. False on failure, the
    // target then untouched and the temporary file gone.
    bool Commit();
    // Gives the write up: the temporary file is removed and the target untouched.
    void Abandon();

    const Failure& Error() const { return failure_; }
    // The file written: the target after following links (known once Open has run).
    QString TargetPath() const;
    // The kind of temporary file in use after Open.
    Temporary TemporaryInUse() const { return temporary_; }

    // Open, Write and Commit in one call; the result says what failed, if anything.
    static Failure WriteFile(const QString& path, const QByteArray& bytes,
                             Existing existing = Existing::Replace);

    // The names of this target's temporary files begin with this (bytes of the file name).
    static QByteArray TemporaryPrefix(const QByteArray& targetName);

private:
    bool Fail(int error);
    bool Refuse(mode_t mode);
    bool ResolveTarget();
    bool CheckTarget();
    bool OpenFolder();
    bool CreateUnnamed();
    bool CreateNamed();
    void KeepOwnership();
    bool PlaceUnnamed();
    bool PlaceNamed();
    bool RenameIntoPlace(const QByteArray& from);
    void SyncFolder();
    void CloseFile();

    QString requested_;
    Existing existing_;
    Temporary temporary_ = Temporary::Unnamed;
    Failure failure_;

    QByteArray target_;  // after following links
    QByteArray folder_;
    QByteArray name_;      // the target's name in its folder
    QByteArray tempName_;  // the named temporary file, when there is one
    int folderFd_ = -1;    // O_PATH handle on the folder
    int fd_ = -1;          // the temporary file
    bool existed_ = false;
    mode_t mode_ = 0;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool done_ = false;
};
