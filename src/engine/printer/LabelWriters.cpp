#include "LabelWriters.h"

#include "Encoders.h"
#include "LayoutFields.h"
#include "Record.h"
#include "store/Sql.h"

namespace ruvo::LabelWriters {

namespace {

QString digits(const QVariant& value, int width)
{
    return Encoders::WholeNumber(value.isNull() ? 0.0 : value.toDouble(), width);
}

bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 250 || qGreen(pixel) < 250 || qBlue(pixel) < 250;
}

QString sizeRecordCode(const RecordFormat& format)
{
    return format.prefix(QStringLiteral("L000"));
}

} // namespace

QString fieldEntry(const QVariantList& row)
{
    const int field = row.value(1).toInt();
    const QVariant x = row.value(3);
    const QVariant y = row.value(4);
    if (field == 44 || (field >= 302 && field <= 390))
        return QStringLiteral("044") + digits(x, 3) + digits(y, 4) + QStringLiteral("0") +
               digits(row.value(6), 2) + QStringLiteral("000000");
    if (field == 157 || field == 159 || field == 160)
        return digits(field, 3) + digits(x, 3) + digits(y, 4) + digits(row.value(8), 3) +
               digits(row.value(9), 4) + QStringLiteral("00");
    if (field == 158)
        return digits(field, 3) + digits(x, 3) + digits(y, 4) + digits(row.value(9), 3) +
               digits(row.value(8), 4) + digits(row.value(10), 2);
    return digits(field, 3) + digits(x, 3) + digits(y, 4) + digits(row.value(5), 1) +
           digits(row.value(6), 2) + QStringLiteral("000000");
}

bool OutputD14(WriterContext& context, SourceRows& rows, const QString& layoutName)
{
    const Layout layout = Layout::load(context.system, layoutName);
    if (layout.isEmpty())
        return true;
    FieldContext fields{LayoutWriter::D14, context.format};
    QString error;
    qint64 done = 0;
    int formats = 0;
    while (rows.cursor.next()) {
        ++done;
        const QVariantList row = rows.cursor.values();
        const int number = row.value(0).toInt();
        if (number <= 20)
            continue;
        fields.runningNumber = ++formats;
        Record header(context.format, QStringLiteral("4R00A"));
        if (!LayoutFields::append(header, layout, row, fields, context.out, error))
            return context.fail(number, error);

        QList<Record> fieldRecords;
        int present = 0;
        RowCursor d16(context.master, QStringLiteral("select * from D16 where F1 = ? order by F1, F2"),
                      {number});
        while (d16.next()) {
            const QVariantList field = d16.values();
            if (field.value(7).toInt() != 1)
                continue;
            if (present == 60)
                break; // a format holds at most 60 printed fields
            if (present % 6 == 0)
                fieldRecords << (Record(context.format, QStringLiteral("LR00A")) << digits(number, 2));
            fieldRecords.last() << fieldEntry(field);
            ++present;
        }
        QString text = header.text();
        text.replace(QLatin1String("XX"), Encoders::WholeNumber(present, 2));
        Record finishedHeader(context.format.length(), text);
        if (!context.write(finishedHeader, number))
            return false;
        for (const Record& record : fieldRecords) {
            if (!context.write(record, number))
                return false;
        }
        if (context.sentKeys)
            context.sentKeys->append(number);
        if (!context.progress(done, rows.count))
            return false;
    }
    return true;
}

QString logoDigits(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    QString data;
    data.reserve(((w + 3) / 4) * h);
    static const char hex[] = "0123456789ABCDEF";
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; x += 4) {
            int value = 0;
            for (int bit = 0; bit < 4; ++bit) {
                if (x + bit < w && isBlack(line[x + bit]))
                    value |= 8 >> bit;
            }
            data += QLatin1Char(hex[value]);
        }
    }
    return data;
}

bool WriteLogo(WriterContext& context, const QString& data, int slot)
{
    const QString code = context.format.withAddress
                             ? QStringLiteral("00LD00") + Encoders::WholeNumber(slot, 2)
                             : QStringLiteral("4T00");
    qsizetype at = 0;
    int sequence = 0;
    while (true) {
        const bool last = data.size() - at <= 110;
        Record record(context.format.length(), code);
        record << Encoders::WholeNumber(sequence, 3)
               << (last            ? QStringLiteral("2")
                   : sequence == 0 ? QStringLiteral("1")
                                   : QStringLiteral("0"))
               << data.mid(at, 110);
        if (!context.write(record, slot))
            return false;
        if (last)
            return true;
        at += 110;
        ++sequence;
    }
}

bool OutputD20(WriterContext& context)
{
    RowCursor rows(context.master, QStringLiteral("select * from D20"));
    QStringList listLines;
    const auto sizeRecord = [&context](int slot, const QVariantList& row) {
        Record record(context.format.length(), sizeRecordCode(context.format));
        record << Encoders::WholeNumber(slot, 2)
               << Encoders::WholeNumber(std::floor(row.value(4).toDouble() / 8), 3) << digits(row.value(3), 3)
               << QStringLiteral("0");
        return record;
    };
    while (rows.next()) {
        const QVariantList row = rows.values();
        const int number = row.value(0).toInt();
        if (number < 11 || number > 20)
            continue;
        const int slot = 2 * (number - 11);
        if (!context.write(sizeRecord(slot, row), number))
            return false;
        for (int s : {slot, slot + 1})
            listLines << sizeRecordCode(context.format) + Encoders::WholeNumber(s, 2) +
                             QStringLiteral("0000001\r\n");
        const QByteArray picture = row.value(2).toByteArray();
        QImage image;
        if (picture.isEmpty() || row.value(3).toInt() == 0 || row.value(4).toInt() == 0 ||
            !image.loadFromData(picture))
            continue;
        const QString data = logoDigits(image);
        if (!WriteLogo(context, data, slot) || !context.write(sizeRecord(slot + 1, row), number) ||
            !WriteLogo(context, data, slot + 1))
            return false;
    }
    for (const QString& line : listLines)
        context.out.write(line);
    return !context.out.failed();
}

} // namespace ruvo::LabelWriters
