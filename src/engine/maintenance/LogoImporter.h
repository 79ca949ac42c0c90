#pragma once

#include "TableImporter.h"

#include <QImage>
#include <array>

namespace ruvo {

// D20, the logo pictures: "L0" records give a slot's size, "LD" records its
// picture as hexadecimal digits. At the end every slot with a size becomes
// the picture of the existing logo row 11 + slot / 2; no row is added.
class LogoImporter : public TableImporter
{
public:
    // The user's logos, rows 11 to 20: the writer sends each to the even
    // slot 2 x (row - 11) and again to the slot after it.
    static constexpr int Buffers = 10;

    explicit LogoImporter(const ImportContext& context);

    bool wants(const QString& line) const override;
    bool begin() override;
    bool record(const QString& line) override;
    bool finish() override;

    // The picture of a header ("032096": 32 bytes a row, 96 rows) and its
    // digits; a null image when the size is 0. error says what is missing.
    static QImage picture(QStringView header, QStringView digits, int buffer, const MessageText& text,
                          QString& error);
    // The picture as the logo rows keep it: a monochrome bitmap file.
    static QByteArray bitmapFile(const QImage& picture);

private:
    struct Buffer
    {
        QString header;
        QString digits;
    };

    SqliteStatement m_update;
    Stamp m_stamp;
    std::array<Buffer, Buffers> m_buffers;
};

} // namespace ruvo
