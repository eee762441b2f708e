#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

// Whole-file reads and writes of configuration files. Failures are raised as RunTimeError with the
// numbers the error report knows: 53 file not found, 76 path not found, 70 permission denied, 61 disk
// full, 57 device I/O error, 75 any other access error, 321 a file that is not exactly the expected size.
class ConfigFileIo {
public:
    // The file's bytes, which must be exactly `size` long (checked on the bytes actually read, so a
    // file that grows or shrinks meanwhile is refused as well).
    static std::vector<uint8_t> ReadExact(const QString& path, size_t size);

    // Writes through the library's AtomicFileWriter (a temporary file in the same folder, flushed to
    // the disk and renamed over `path`): a failed, interrupted or killed write leaves the old file as
    // it was. A symbolic link is followed (its target is replaced, the link kept); an existing file
    // keeps its permissions; a target that is not a regular file is refused with 75.
    static void WriteAtomically(const QString& path, const std::vector<uint8_t>& bytes);
};
