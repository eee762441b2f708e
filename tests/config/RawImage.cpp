/*
 * Builds images that hold bytes no setter would store. RawImage starts from a new image's file
 * bytes, lets the caller edit them, writes them to a temporary file and loads that file through
 * ReadFromFile, so the image has passed through the same read path as a damaged file on disk.
 * PutRawWord stores a signed 16-bit value low byte first.
 */
#include "RawImage.h"

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

VigilMemClass RawImage(const std::function<void(std::vector<uint8_t>& bytes)>& edit) {
    std::vector<uint8_t> bytes = VigilMemClass().FileBytes();
    edit(bytes);
    // The directory and its file are removed when `dir` goes out of scope, which happens only
    // after ReadFromFile has read the file.
    QTemporaryDir dir;
    const QString path = dir.filePath("raw.cfg");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the raw image");
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file.close();
    VigilMemClass image;
    if (image.ReadFromFile(path) != 0)
        throw std::runtime_error("cannot read the raw image");
    return image;
}

void PutRawWord(std::vector<uint8_t>& bytes, int offset, int16_t value) {
    // A negative value wraps in the cast: -1 becomes 0xFFFF and is stored as FF FF. at() throws if
    // the word would run past the end.
    const auto u = static_cast<uint16_t>(value);
    bytes.at(offset) = static_cast<uint8_t>(u & 0xFF);
    bytes.at(offset + 1) = static_cast<uint8_t>(u >> 8);
}
