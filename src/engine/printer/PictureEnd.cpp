#include "PictureEnd.h"

namespace ruvo::PictureEnd {

namespace {

using Fault = LogoBitmap::Fault;

quint8 at(const QByteArray& bytes, qsizetype index)
{
    return quint8(bytes[index]);
}

// After a marker segment, and after the coded data of a scan: the position
// of the next marker's first byte, or the end. Bytes before it that belong
// to no segment are passed over, as the JPEG reader does.
qsizetype nextMarker(const QByteArray& bytes, qsizetype from, bool inScan)
{
    for (qsizetype i = from; i + 1 < bytes.size(); ++i) {
        if (at(bytes, i) != 0xFF)
            continue;
        const quint8 next = at(bytes, i + 1);
        // In coded data 0xFF 0x00 is a stuffed byte and 0xFF 0xD0..0xD7 a restart.
        if (inScan && (next == 0x00 || (next >= 0xD0 && next <= 0xD7)))
            ++i;
        else if (next != 0xFF)
            return i;
    }
    return bytes.size();
}

Fault jpegEnd(const QByteArray& bytes)
{
    qsizetype pos = 2; // behind the start-of-image marker
    bool inScan = false;
    while (true) {
        pos = nextMarker(bytes, pos, inScan);
        if (pos + 1 >= bytes.size())
            return Fault::Truncated;
        const quint8 marker = at(bytes, pos + 1);
        pos += 2;
        if (marker == 0xD9)
            return Fault::None;
        // Markers without a segment: restarts, a temporary marker, a stray start.
        if ((marker >= 0xD0 && marker <= 0xD8) || marker == 0x01)
            continue;
        if (pos + 2 > bytes.size())
            return Fault::Truncated;
        const qsizetype length = (qsizetype(at(bytes, pos)) << 8) | at(bytes, pos + 1);
        pos += length;
        if (pos > bytes.size())
            return Fault::Truncated;
        inScan = marker == 0xDA;
    }
}

// Passes over a chain of data sub-blocks (a length byte, that many bytes,
// ended by a length of 0); false when the bytes end first.
bool skipSubBlocks(const QByteArray& bytes, qsizetype& pos)
{
    while (pos < bytes.size()) {
        const quint8 length = at(bytes, pos);
        pos += 1 + length;
        if (length == 0)
            return true;
    }
    return false;
}

// The size of a colour table that the flags byte announces.
qsizetype colourTable(quint8 flags)
{
    return (flags & 0x80) != 0 ? 3 * (qsizetype(2) << (flags & 0x07)) : 0;
}

Fault gifEnd(const QByteArray& bytes)
{
    constexpr qsizetype ScreenEnd = 13; // signature and logical screen descriptor
    constexpr qsizetype ImageDescriptor = 10;
    if (bytes.size() < ScreenEnd)
        return Fault::Truncated;
    qsizetype pos = ScreenEnd + colourTable(at(bytes, 10));
    while (pos < bytes.size()) {
        switch (at(bytes, pos)) {
        case 0x3B: // trailer
            return Fault::None;
        case 0x21: // extension: its label, then sub-blocks
            pos += 2;
            if (!skipSubBlocks(bytes, pos))
                return Fault::Truncated;
            break;
        case 0x2C: // image: descriptor, local colour table, code size, sub-blocks
            if (pos + ImageDescriptor > bytes.size())
                return Fault::Truncated;
            pos += ImageDescriptor + colourTable(at(bytes, pos + 9)) + 1;
            if (!skipSubBlocks(bytes, pos))
                return Fault::Truncated;
            break;
        default:
            return Fault::Damaged;
        }
    }
    return Fault::Truncated;
}

} // namespace

bool isJpeg(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xD8");
}

bool isGif(const QByteArray& bytes)
{
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

Fault check(const QByteArray& bytes)
{
    if (isJpeg(bytes))
        return jpegEnd(bytes);
    if (isGif(bytes))
        return gifEnd(bytes);
    return Fault::None;
}

} // namespace ruvo::PictureEnd
