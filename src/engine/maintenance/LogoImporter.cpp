/*
 * Imports logo pictures: L0 records give a slot's six-digit size header and LD records append 110
 * hexadecimal digits, both into the buffer of slot / 2, while odd and out-of-range slots are
 * passed over. finish turns every buffer that got a header into a monochrome image, saves it as a
 * BMP file and updates, with picture, height and width, the D20 row of the logo that slot holds. A
 * slot's digits are joined in the order its records come.
 */
#include "LogoImporter.h"

#include "DataFileTexts.h"
#include "masterdata/PrinterLogo.h"

#include <QBuffer>

namespace ruvo {

namespace {

constexpr int DataLength = 110;
// Only the even slots are read: the odd one after each carries the same picture.
constexpr int LastSlot = 2 * (LogoImporter::Buffers - 1);

} // namespace

LogoImporter::LogoImporter(const ImportContext& context) : TableImporter(context) {}

bool LogoImporter::wants(const QString& line) const
{
    const QStringView code = QStringView(line).mid(2, 2);
    return code == QLatin1String("L0") || code == QLatin1String("LD");
}

bool LogoImporter::begin()
{
    m_stamp = stampFor(QStringLiteral("D20"));
    m_update = prepare(updateStatement(
        QStringLiteral("D20"),
        QStringList{QStringLiteral("F3"), QStringLiteral("F4"), QStringLiteral("F5")} + m_stamp.columns,
        QStringLiteral("F1")));
    return m_error.isEmpty();
}

bool LogoImporter::record(const QString& line)
{
    RecordFields fields(line);
    const bool size = QStringView(line).mid(2, 2) == QLatin1String("L0");
    // A size record must reach the end of its header (9 + 6 − 1 = 14), a data record only the
    // start of its data.
    fields.require(size ? 14 : 12);
    const qint64 slot = fields.number(7, 2);
    if (!readable(fields))
        return false;
    // Slots 0, 2, … up to LastSlot are read; any other slot is accepted and ignored.
    if (slot < 0 || slot > LastSlot || slot % 2 != 0)
        return true;
    Buffer& buffer = m_buffers[slot / 2];
    if (size) {
        const QString header = fields.text(9, 6).toString();
        // The list of slots at the end of the logos names each slot with size 0;
        // it must not take back the size of a picture sent before.
        if (header != QLatin1String("000000") || buffer.header.isEmpty())
            buffer.header = header;
        return true;
    }
    const QStringView data = fields.text(13, DataLength);
    for (const QChar c : data) {
        // Every data digit is checked here, so picture can decode them without checking again.
        if (hexDigit(c) < 0)
            return fail(m_context.text(DataFileText::NotHexadecimal));
    }
    buffer.digits += data;
    return true;
}

bool LogoImporter::finish()
{
    for (int i = 0; i < Buffers; ++i) {
        const Buffer& buffer = m_buffers[i];
        // A slot with data but no L0 record is skipped.
        if (buffer.header.isEmpty())
            continue;
        const QImage image = picture(buffer.header, buffer.digits, i, m_context.text, m_error);
        if (!m_error.isEmpty())
            return false;
        // A zero size gives a null image without an error, and the slot's row is left as it is.
        if (image.isNull())
            continue;
        if (!run(m_update, QVariantList{bitmapFile(image), image.height(), image.width()} + m_stamp.values +
                               QVariantList{PrinterLogo::logoInSlot(2 * i)}))
            return false;
        m_rows += m_update.changes() > 0 ? 1 : 0;
    }
    return true;
}

QImage LogoImporter::picture(QStringView header, QStringView digits, int buffer, const MessageText& text,
                             QString& error)
{
    // The header is read as decimal although each character passes through hexDigit: only 0 to 9
    // are accepted. E.g. "001008" gives 1 byte a row and 8 rows, an image 8 pixels wide.
    bool ok = header.size() == 6;
    qint64 widthBytes = 0, height = 0;
    for (int i = 0; ok && i < 6; ++i) {
        const int digit = hexDigit(header[i]);
        ok = digit >= 0 && digit <= 9;
        (i < 3 ? widthBytes : height) = (i < 3 ? widthBytes : height) * 10 + digit;
    }
    if (!ok || widthBytes == 0 || height == 0)
        return {};
    // Two digits a byte: 32 bytes by 96 rows need 6144 digits; digits beyond that are ignored.
    const qint64 needed = 2 * widthBytes * height;
    if (digits.size() < needed) {
        error = text(DataFileText::LogoShort,
                     {QString::number(buffer * 2), QString::number(needed), QString::number(digits.size())});
        return {};
    }
    QImage image(int(8 * widthBytes), int(height), QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // The image starts white, palette entry 1, before its rows are written.
    image.fill(1);
    const QChar* digit = digits.data();
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int byte = 0; byte < widthBytes; ++byte) {
            // digit[0] is the high half of the byte, so "F0" turns the four leftmost pixels of the
            // byte black after the inversion.
            const int value = hexDigit(digit[0]) << 4 | hexDigit(digit[1]);
            digit += 2;
            // A set bit is a black pixel, palette entry 0.
            line[byte] = uchar(~value);
        }
    }
    return image;
}

QByteArray LogoImporter::bitmapFile(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

} // namespace ruvo
