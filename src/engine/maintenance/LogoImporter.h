#pragma once

#include "TableImporter.h"
#include "masterdata/PrinterLogo.h"

#include <QImage>
#include <array>

namespace ruvo {

// D20, the logo pictures: "L0" records give a slot's size, "LD" records its
// picture as hexadecimal digits. At the end every slot with a size becomes
// the picture of the existing logo row that the slot holds; no row is added.
class LogoImporter : public TableImporter
{
public:
    // One for each logo the printer holds; only its even slot is read.
    static constexpr int Buffers = PrinterLogo::SentLogos;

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

    PreparedStatement m_update;
    Stamp m_stamp;
    std::array<Buffer, Buffers> m_buffers;
};

} // namespace ruvo
