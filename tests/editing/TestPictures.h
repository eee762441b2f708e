#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

// Bytes that start like a picture of each kind the logo may be, and like none.
inline QByteArray PngBytes(char tail = 'a') {
    return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(32, tail);
}
inline QByteArray JpegBytes() {
    return QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0", 11) + QByteArray(20, 'j');
}
inline QByteArray BmpBytes() {
    return QByteArray("BM", 2) + QByteArray(40, '\0');
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
