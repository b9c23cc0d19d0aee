#include "app/imagefile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QSaveFile>
#include <array>

namespace {

// The colour table being built, with an open-addressing index over it: a lookup per colour
// change stays short however many of the 256 colours the image has.
class ColorIndex {
  public:
    // The colour's index, adding it when new; -1 when the table is full.
    int indexOf(QRgb color) {
        std::size_t slot = hash(color);
        for (;; slot = (slot + 1) % kSlots) {
            if (used_[slot] == 0) break;
            if (colors_[slot] == color) return used_[slot] - 1;
        }
        if (table_.size() == 256) return -1;
        colors_[slot] = color;
        table_.append(color);
        used_[slot] = std::uint16_t(table_.size());
        return int(table_.size()) - 1;
    }
    const QList<QRgb>& table() const { return table_; }

  private:
    static constexpr std::size_t kSlots = 1024;  // at most a quarter full
    static std::size_t hash(QRgb color) { return (color * 2654435761u) >> 22; }
    std::array<QRgb, kSlots> colors_{};
    std::array<std::uint16_t, kSlots> used_{};  // index + 1, 0 for a free slot
    QList<QRgb> table_;
};

}  // namespace

QImage ToExactIndexed8(const QImage& image) {
    // RGB32 ignores its top byte, which the PNG encoder leaves out as well.
    const bool opaque = !image.hasAlphaChannel();
    const QImage source =
        image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    const QRgb ignored = opaque ? 0xff000000u : 0u;
    QImage indexed(source.size(), QImage::Format_Indexed8);
    ColorIndex colors;
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        QRgb last = 0;
        int lastIndex = -1;
        for (int x = 0; x < source.width(); ++x) {
            const QRgb color = in[x] | ignored;
            if (color != last || lastIndex < 0) {
                lastIndex = colors.indexOf(color);
                if (lastIndex < 0) return QImage();
                last = color;
            }
            out[x] = uchar(lastIndex);
        }
    }
    indexed.setColorTable(colors.table());
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    indexed.setDevicePixelRatio(image.devicePixelRatio());
    return indexed;
}

QByteArray EncodeMapPng(const QImage& image) {
    const QImage indexed = ToExactIndexed8(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(indexed.isNull() ? image : indexed)) return QByteArray();
    return bytes;
}

QString WriteFileWhole(const QString& file, const QByteArray& data) {
    QSaveFile out(file);
    // Unbuffered, so a failing write is seen here: the commit does not report a failure of the
    // last buffered write, and would put an empty file in place of the old one.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return out.errorString();
    if (out.write(data) != data.size()) {
        const QString error = out.errorString();
        out.cancelWriting();
        return error;
    }
    if (!out.commit()) return out.errorString();
    return QString();
}

QString WriteMapPng(const QImage& image, const QString& file) {
    const QByteArray png = EncodeMapPng(image);
    if (png.isEmpty()) return QStringLiteral("the image cannot be encoded");
    return WriteFileWhole(file, png);
}
