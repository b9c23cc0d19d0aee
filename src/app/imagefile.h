#pragma once

#include <QByteArray>
#include <QString>

class QImage;

// The image with exactly its own colours in an 8-bit colour table (first seen, first in the
// table), pixel for pixel; a null image when it has more than 256 colours.
QImage ToExactIndexed8(const QImage& image);

// The image as PNG bytes. A map has few colours: with at most 256 it is encoded as an 8-bit
// indexed image, the same pixels in a third of the bytes to compress. Empty when the encoder
// fails.
QByteArray EncodeMapPng(const QImage& image);

// Writes data to file through a temporary file in the file's folder that replaces the file
// only once it is complete, so a failure (a full disk, say) leaves an old file as it was and
// no new one. Returns the system's error text, empty on success.
QString WriteFileWhole(const QString& file, const QByteArray& data);

// The map image as a PNG file, encoded and written as above; the reason it failed, empty on
// success. Shows nothing, so it may run on a worker thread.
QString WriteMapPng(const QImage& image, const QString& file);
