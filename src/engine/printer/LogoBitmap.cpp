/*
 * Validates and decodes logo pictures and writes them back as Windows bitmaps. A BMP is first
 * checked by checkBmp against its own bytes. Every format then goes through QImageReader in read,
 * which checks the reported size, optionally scales, checks the palette indices of the decoded
 * picture and flattens transparency onto white. toBmp uses Qt's BMP writer, toMonoBmp builds a
 * 1-bit file byte by byte, and valueFault applies read to pictures imported for the logo table.
 */
#include "LogoBitmap.h"

#include "PictureEnd.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

namespace ruvo::LogoBitmap {

namespace {

constexpr int FileHeaderSize = 14;

// These are little-endian reads at a byte offset; callers check the length before calling.
quint32 u32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 u16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// What the header of a bitmap says about its pixels.
struct BmpHeader
{
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
    quint32 compression = 0;
    qint64 paletteEntries = 0;
    int paletteEntrySize = 4;
    qint64 headerSize = 0;
};

// The first length test covers the core header's fields, and the info header needs 54 bytes before
// any of its fields are read. Both forms fail when planes is not 1. The signed reads keep a
// negative height, which marks rows stored top down.
bool parseHeader(const QByteArray& bytes, BmpHeader& header)
{
    if (bytes.size() < FileHeaderSize + 12)
        return false;
    header.headerSize = u32(bytes, FileHeaderSize);
    if (header.headerSize == 12) {
        // The old core header: 16-bit sizes, three-byte palette entries.
        header.width = u16(bytes, 18);
        header.height = qint16(u16(bytes, 20));
        header.bitsPerPixel = u16(bytes, 24);
        header.paletteEntrySize = 3;
        header.paletteEntries = header.bitsPerPixel <= 8 ? (qint64(1) << header.bitsPerPixel) : 0;
        return u16(bytes, 22) == 1;
    }
    if (header.headerSize < 40 || header.headerSize > 124 || bytes.size() < FileHeaderSize + 40)
        return false;
    header.width = qint32(u32(bytes, 18));
    header.height = qint32(u32(bytes, 22));
    header.bitsPerPixel = u16(bytes, 28);
    header.compression = u32(bytes, 30);
    const qint64 used = u32(bytes, 46);
    // A colour count of 0 in a header of up to 8 bits means the full table, e.g. 256 entries at 8
    // bits.
    if (header.bitsPerPixel <= 8)
        header.paletteEntries = used == 0 ? (qint64(1) << header.bitsPerPixel) : used;
    else
        header.paletteEntries = used;
    return u16(bytes, 26) == 1;
}

bool depthFits(const BmpHeader& header)
{
    switch (header.compression) {
    case 0: // plain rows
        return QList<int>{1, 4, 8, 16, 24, 32}.contains(header.bitsPerPixel);
    case 1: // run lengths of 8-bit pixels
        return header.bitsPerPixel == 8;
    case 2: // run lengths of 4-bit pixels
        return header.bitsPerPixel == 4;
    case 3: // bit fields
        return header.bitsPerPixel == 16 || header.bitsPerPixel == 32;
    default:
        return false;
    }
}

// Whether every dot of an indexed picture names a colour of its table. A
// run-length bitmap may name colours its palette lacks; Qt would read past
// the table when it converts or scales such a picture.
bool indicesFit(const QImage& image)
{
    int bits = 0;
    switch (image.format()) {
    case QImage::Format_Indexed8:
        bits = 8;
        break;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        bits = 1;
        break;
    default:
        return true;
    }
    const int colours = image.colorCount();
    // A full table covers every index; a shorter one, e.g. 3 colours in an 8-bit picture, means
    // checking each pixel.
    if (colours >= (1 << bits))
        return true;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelIndex(x, y) >= colours)
                return false;
        }
    }
    return true;
}

QImage onWhite(const QImage& image)
{
    // Transparent pixels are painted over white, and a picture without alpha is only converted.
    // Both paths give Format_RGB32, which toMonoBmp reads as QRgb.
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

} // namespace

Fault readFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fault::CannotOpen;
    if (file.size() > MaxFileBytes)
        return Fault::TooLarge;
    // Reading one byte past the limit catches a file that grew after the size check.
    bytes = file.read(MaxFileBytes + 1);
    return bytes.size() > MaxFileBytes ? Fault::TooLarge : Fault::None;
}

bool looksLikeBmp(const QByteArray& bytes)
{
    return bytes.startsWith("BM");
}

Fault checkBmp(const QByteArray& bytes)
{
    if (!looksLikeBmp(bytes))
        return Fault::UnknownFormat;
    BmpHeader header;
    if (!parseHeader(bytes, header))
        return bytes.size() < FileHeaderSize + 40 ? Fault::Truncated : Fault::Damaged;
    if (!depthFits(header))
        return Fault::UnknownFormat;
    const qint64 rows = header.height < 0 ? -header.height : header.height;
    if (header.width <= 0 || rows == 0)
        return Fault::BadSize;
    // Width and rows are tested against MaxSide first, so their product cannot overflow before the
    // MaxPixels test.
    if (header.width > MaxSide || rows > MaxSide || header.width * rows > MaxPixels)
        return Fault::TooLarge;
    if (header.bitsPerPixel <= 8 && header.paletteEntries > (qint64(1) << header.bitsPerPixel))
        return Fault::Damaged;
    const qint64 offset = u32(bytes, 10);
    // Bit-field bitmaps with a 40-byte header carry three 4-byte masks after it, which is the
    // extra 12. The palette must end inside the file, and the pixel data must not start inside the
    // headers.
    const qint64 paletteEnd = FileHeaderSize + header.headerSize +
                              (header.compression == 3 && header.headerSize == 40 ? 12 : 0) +
                              header.paletteEntries * header.paletteEntrySize;
    if (offset < FileHeaderSize + header.headerSize || offset > bytes.size() || paletteEnd > bytes.size())
        return Fault::Truncated;
    if (header.compression == 1 || header.compression == 2)
        return offset < bytes.size() ? Fault::None : Fault::Truncated;
    // Rows are padded to whole 4-byte words: 10 pixels at 24 bits are 240 bits, and (240 + 31) /
    // 32 * 4 gives 32 bytes a row.
    const qint64 stride = (header.width * header.bitsPerPixel + 31) / 32 * 4;
    return offset + stride * rows <= bytes.size() ? Fault::None : Fault::Truncated;
}

Fault read(const QByteArray& bytes, QImage& image, int scaledWidth)
{
    if (looksLikeBmp(bytes)) {
        if (const Fault fault = checkBmp(bytes); fault != Fault::None)
            return fault;
    }
    // QBuffer needs a non-const array, so the bytes are copied.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return Fault::UnknownFormat;
    if (const Fault fault = PictureEnd::check(bytes); fault != Fault::None)
        return fault;
    // The size comes from the header without decoding. Readers that cannot tell give an invalid
    // size and skip these checks, leaving only the checks after decoding.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > MaxSide || size.height() > MaxSide ||
                           qint64(size.width()) * size.height() > MaxPixels))
        return Fault::TooLarge;
    if (size.isValid() && size.isEmpty())
        return Fault::BadSize;
    QSize scaled;
    if (scaledWidth > 0 && size.isValid()) {
        // The height is rounded to the nearest whole number and kept at least 1: 1000 x 500 scaled
        // to 384 gives (500 * 384 + 500) / 1000 = 192.
        const qint64 height = (qint64(size.height()) * scaledWidth + size.width() / 2) / size.width();
        if (height > MaxSide)
            return Fault::TooLarge;
        scaled = QSize(scaledWidth, int(std::max<qint64>(1, height)));
        // A reader that decodes at the smaller size (JPEG, SVG) saves the
        // memory of a camera picture; the others would only scale what they
        // read, before the dots could be checked.
        if (reader.supportsOption(QImageIOHandler::ScaledSize))
            reader.setScaledSize(scaled);
    }
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull() || !indicesFit(decoded))
        return Fault::Damaged;
    // Readers without scaled decoding return the full size, which is scaled here only after
    // indicesFit has passed.
    if (scaled.isValid() && decoded.size() != scaled)
        decoded = decoded.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (decoded.width() > MaxSide || decoded.height() > MaxSide)
        return Fault::TooLarge;
    image = onWhite(decoded);
    return Fault::None;
}

QImage editable(const QImage& image)
{
    return onWhite(image);
}

QByteArray toBmp(const QImage& image)
{
    QImage flat = onWhite(image);
    flat.setDotsPerMeterX(DotsPerMetre);
    flat.setDotsPerMeterY(DotsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    flat.save(&buffer, "BMP");
    return bytes;
}

QByteArray toMonoBmp(const QImage& image)
{
    const QImage flat = onWhite(image);
    const int width = flat.width();
    const int height = flat.height();
    const qint64 stride = (qint64(width) + 31) / 32 * 4;
    // The 14 file header bytes, a 40-byte info header and two 4-byte palette entries put the
    // pixels at byte 62.
    constexpr quint32 offset = FileHeaderSize + 40 + 8;
    const qint64 total = offset + stride * height;
    QByteArray bytes(total, '\0');
    char* out = bytes.data();
    const auto put32 = [out](int at, quint32 value) { qToLittleEndian<quint32>(value, out + at); };
    const auto put16 = [out](int at, quint16 value) { qToLittleEndian<quint16>(value, out + at); };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, quint32(total));
    put32(10, offset);
    put32(14, 40);
    put32(18, quint32(width));
    // A positive height means rows are stored bottom up; compression at offset 30 stays zero from
    // the fill.
    put32(22, quint32(height));
    put16(26, 1);
    put16(28, 1);
    put32(34, quint32(stride * height));
    put32(38, DotsPerMetre);
    put32(42, DotsPerMetre);
    put32(46, 2);
    put32(50, 2);
    // Palette entry 0 black, entry 1 white (blue, green, red, reserved).
    out[58] = out[59] = out[60] = char(0xFF);
    // Rows from the bottom up; a set bit is white.
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uchar*>(out + offset + stride * (height - 1 - y));
        const auto* line = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // Bits go most significant first: pixel 0 is 0x80 of byte 0, and pixel 9 is 0x40 of
            // byte 1.
            if (!isBlack(line[x]))
                row[x / 8] |= uchar(0x80 >> (x % 8));
        }
        // The padding bits at the end of a row are white too.
        for (qint64 x = width; x < stride * 8; ++x)
            row[x / 8] |= uchar(0x80 >> (x % 8));
    }
    return bytes;
}

QString valueFault(const QString& table, const QString& column, const QVariant& value,
                   const MessageText& text)
{
    // Only column F3 of D20 is checked, with names in any case, and an empty value passes. Any
    // other fault gives message 5260 with the column and the fault's own text.
    if (table.compare(QLatin1String("D20"), Qt::CaseInsensitive) != 0 ||
        column.compare(QLatin1String("F3"), Qt::CaseInsensitive) != 0)
        return {};
    const QByteArray picture = value.toByteArray();
    if (picture.isEmpty())
        return {};
    QImage image;
    const Fault fault = read(picture, image);
    return fault == Fault::None ? QString() : text(5260, {column, text(int(fault))});
}

} // namespace ruvo::LogoBitmap
