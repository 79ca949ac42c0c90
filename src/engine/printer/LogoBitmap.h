#pragma once

#include "base/MessageText.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariant>

namespace ruvo {

// Reading and writing the pictures of logos. Every file from outside goes
// through read(): a malformed, truncated or lying file gives a fault, never a
// crash, a half-read picture or an allocation the size its header claims.
namespace LogoBitmap {

// Why a picture was refused; each value is the number of the text that says it.
enum class Fault
{
    None = 0,
    UnknownFormat = 5201,
    Truncated = 5202,
    BadSize = 5203,
    TooLarge = 5204,
    Damaged = 5205,
    CannotOpen = 5206
};

// Loading takes any size a printer could be given after scaling; larger
// headers are refused before a pixel is decoded.
constexpr int MaxSide = 10000;
// ... and at most a camera picture's worth of dots, to be scaled down.
constexpr qint64 MaxPixels = 25'000'000;

// One pixel is one printer dot, 8 dots a millimetre: 8000 dots a metre.
constexpr int DotsPerMetre = 8000;

// A pixel is black when any of red, green and blue is below 250.
inline bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 250 || qGreen(pixel) < 250 || qBlue(pixel) < 250;
}

// No logo file comes near this; a larger one is refused unread.
constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

// The bytes of a picture file.
Fault readFile(const QString& path, QByteArray& bytes);

bool looksLikeBmp(const QByteArray& bytes);

// The header of a Windows bitmap against the bytes that follow it: sizes,
// planes, depth, compression, palette and pixel data that fits the file.
Fault checkBmp(const QByteArray& bytes);

// Decodes bytes in any format Qt's image readers take (BMP, PNG, JPEG, GIF,
// SVG ...). With a width > 0 the picture is scaled to it on decoding (the
// height in proportion). Transparent parts become white, as on paper.
Fault read(const QByteArray& bytes, QImage& image, int scaledWidth = 0);

// A picture in a form with no transparency and 32-bit pixels, ready for
// single-pixel edits.
QImage editable(const QImage& image);

// A 24-bit Windows bitmap of the picture, its colours kept.
QByteArray toBmp(const QImage& image);

// A 1-bit Windows bitmap (palette 0 black, 1 white) with the black rule
// applied: the smallest form the printer's records read alike.
QByteArray toMonoBmp(const QImage& image);

// Why a value read from outside (an exchange file) cannot become column of
// a row of table, as a text; empty when it can, and for every other table.
// A picture of the logo table (D20, F3) must be one the logo writer can send.
QString valueFault(const QString& table, const QString& column, const QVariant& value,
                   const MessageText& text);

} // namespace LogoBitmap

} // namespace ruvo
