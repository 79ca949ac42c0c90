/*
 * Turns label formats and logos into transfer records. For each selected format, OutputD14 writes
 * a header built from the D14 layout, then packs its printed D16 fields six to an LR00A record as
 * 19-character entries assembled by EntryBuilder. For each sent logo, OutputD20 writes a size
 * record and hexadecimal picture records into two neighbouring slots; logoDigits encodes the image
 * and WriteLogo splits it. A list of slot lines closes the output only when no problem was noted.
 * Field values that do not fit are reported on the WriterContext instead of stopping the run.
 */
#include "LabelWriters.h"

#include "Encoders.h"
#include "LayoutFields.h"
#include "LogoBitmap.h"
#include "Record.h"
#include "masterdata/PrinterLabelFormat.h"
#include "masterdata/PrinterLogo.h"
#include "store/Sql.h"

#include <cmath>

namespace ruvo::LabelWriters {

namespace {

// A null value counts as 0.
QString digits(const QVariant& value, int width)
{
    return Encoders::WholeNumber(value.isNull() ? 0.0 : value.toDouble(), width);
}

QString sizeRecordCode(const RecordFormat& format)
{
    return format.prefix(QStringLiteral("L000"));
}

} // namespace

namespace {

// The 19 characters of a field entry, built from the D16 row; a value that
// does not fit its place is noted on the writer when there is one.
class EntryBuilder
{
public:
    EntryBuilder(const QVariantList& row, WriterContext* context, const QString& key)
        : m_row(row), m_context(context), m_key(key)
    {}

    // The column at position (F1 is 0) as a whole number of width digits;
    // X keeps its sign, which the designer leaves on a field turned by 180 degrees.
    EntryBuilder& column(int position, int width, bool signedField = false)
    {
        const QVariant value = m_row.value(position);
        bool ok = true;
        // A null value counts as 0 and any other is rounded to a whole number; text that is not a
        // number becomes a NotNumber fault.
        const double number = value.isNull() ? 0.0 : std::round(value.toDouble(&ok));
        FieldFault fault = ok ? Encoders::wholeFault(number, width, signedField) : FieldFault::NotNumber;
        if (fault != FieldFault::None) {
            if (m_context)
                m_context->problem(m_key, QStringLiteral("F%1").arg(position + 1), fault, width);
            // A faulty value still takes its width in zeros, so the entry keeps its length and the
            // later parts keep their places.
            m_text += QString(width, u'0');
        } else {
            m_text += signedField ? Encoders::SignedWholeNumber(number, width)
                                  : Encoders::WholeNumber(number, width);
        }
        return *this;
    }
    EntryBuilder& operator<<(const QString& text)
    {
        m_text += text;
        return *this;
    }
    const QString& text() const { return m_text; }

private:
    // The row is held by reference, so it must outlive the builder, as it does inside entry.
    const QVariantList& m_row;
    WriterContext* m_context;
    QString m_key;
    QString m_text;
};

QString entry(const QVariantList& row, WriterContext* context, const QString& key)
{
    const int field = row.value(1).toInt();
    EntryBuilder b(row, context, key);
    constexpr int X = 3, Y = 4, Rotation = 5, Parameter = 6, F9 = 8, F10 = 9, F11 = 10;
    // Every branch adds up to 19: the default is 3 field + 3 X + 4 Y + 1 rotation + 2 parameter +
    // 6 zeros. Fields 44 and 302 to 390 all go out as field "044" with "0" in the rotation place.
    if (field == 44 || (field >= 302 && field <= 390))
        b << QStringLiteral("044");
    else
        b.column(1, 3);
    b.column(X, 3, true).column(Y, 4);
    if (field == 44 || (field >= 302 && field <= 390))
        (b << QStringLiteral("0")).column(Parameter, 2) << QStringLiteral("000000");
    else if (field == 157 || field == 159 || field == 160)
        b.column(F9, 3).column(F10, 4) << QStringLiteral("00");
    else if (field == 158)
        b.column(F10, 3).column(F9, 4).column(F11, 2);
    else
        b.column(Rotation, 1).column(Parameter, 2) << QStringLiteral("000000");
    return b.text();
}

} // namespace

QString fieldEntry(const QVariantList& row)
{
    return entry(row, nullptr, QString());
}

bool OutputD14(WriterContext& context, SourceRows& rows, const QString& layoutName)
{
    const Layout layout = Layout::load(context.system, layoutName);
    // Without a layout nothing is written and the run counts as done.
    if (layout.isEmpty())
        return true;
    FieldContext fields{LayoutWriter::D14, context.format};
    fields.writerContext = &context;
    fields.columns = LayoutFields::columnNames(context.master, QStringLiteral("D14"));
    QString error;
    qint64 done = 0;
    int formats = 0;
    while (rows.cursor.next()) {
        ++done;
        const QVariantList row = rows.cursor.values();
        const int number = row.value(0).toInt();
        // Formats the printer holds itself are skipped and do not count toward runningNumber.
        if (PrinterLabelFormat::isPrinters(number))
            continue;
        fields.runningNumber = ++formats;
        fields.rowKey = row.value(0).toString();

        QList<Record> fieldRecords;
        int present = 0;
        RowCursor d16(context.master, QStringLiteral("select * from D16 where F1 = ? order by F1, F2"),
                      {number});
        while (d16.next()) {
            const QVariantList field = d16.values();
            // Only D16 rows whose F8 is 1 are printed fields.
            if (field.value(7).toInt() != 1)
                continue;
            if (present == 60)
                break; // a format holds at most 60 printed fields
            // A new LR00A record starts at every sixth field and begins with the format number in
            // two digits, so 60 fields fill 10 records.
            if (present % 6 == 0)
                fieldRecords << (Record(context.format, QStringLiteral("LR00A")) << digits(number, 2));
            fieldRecords.last() << entry(field, &context,
                                         QStringLiteral("%1/%2").arg(number).arg(field.value(1).toString()));
            ++present;
        }
        // The count is known before the header is built, so it goes into its
        // own field only and a name holding "XX" stays as it is.
        fields.labelFieldCount = present;
        Record header(context.format, QStringLiteral("4R00A"));
        if (!LayoutFields::append(header, layout, row, fields, context.out, error))
            return context.fail(number, error);
        // The header goes first, then the field records; any failed write stops the whole run.
        if (!context.write(header, number))
            return false;
        for (const Record& record : fieldRecords) {
            if (!context.write(record, number))
                return false;
        }
        if (!context.progress(done, rows.count))
            return false;
    }
    return context.finish();
}

// Each hex digit carries four pixels, with the leftmost as its highest bit: black, white, black,
// black gives 8 + 2 + 1 = 11, "B". A width of 10 gives three digits per row, with the last two
// bits of the third left white.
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
                if (x + bit < w && LogoBitmap::isBlack(line[x + bit]))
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
        // The data goes out in 110-digit pieces with a three-digit sequence and a flag. 250 digits
        // give piece 0 flagged "1", piece 1 flagged "0", and piece 2 flagged "2" with 30 digits.
        // Data of 110 digits or fewer, even empty data, goes as one record flagged "2".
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
    // A size field that fails is reported and left out of the record.
    const auto sizeRecord = [&context](int slot, const QVariantList& row) {
        Record record(context.format.length(), sizeRecordCode(context.format));
        record << Encoders::WholeNumber(slot, 2);
        // Bytes of a picture row from the width F5, then the rows F4: three digits each.
        for (const auto& [position, divisor] : {std::pair{4, 8}, std::pair{3, 1}}) {
            const QVariant value = row.value(position);
            bool ok = true;
            // F5 is divided by 8 and floored, so 100 gives 12; F4 is taken as it is.
            const double number = value.isNull() ? 0.0 : std::floor(value.toDouble(&ok) / divisor);
            const FieldFault fault = ok ? Encoders::wholeFault(number, 3) : FieldFault::NotNumber;
            if (fault == FieldFault::None)
                record << Encoders::WholeNumber(number, 3);
            else
                context.problem(row.value(0).toString(), QStringLiteral("F%1").arg(position + 1), fault, 3);
        }
        record << QStringLiteral("0");
        return record;
    };
    while (rows.next()) {
        const QVariantList row = rows.values();
        const int number = row.value(0).toInt();
        if (!PrinterLogo::isSent(number))
            continue;
        const int slot = PrinterLogo::slotOf(number);
        if (!context.write(sizeRecord(slot, row), number))
            return false;
        // Both slots are listed for every sent logo, even one whose picture is skipped afterwards.
        for (int s : {slot, slot + 1})
            listLines << sizeRecordCode(context.format) + Encoders::WholeNumber(s, 2) +
                             QStringLiteral("0000001\r\n");
        const QByteArray picture = row.value(2).toByteArray();
        // Without a picture, or with a zero width or height, only the first size record is sent.
        if (picture.isEmpty() || row.value(3).toInt() == 0 || row.value(4).toInt() == 0)
            continue;
        QImage image;
        // A picture that cannot be printed is named, never left out: the
        // printer would go on printing the old one.
        if (const LogoBitmap::Fault fault = LogoBitmap::read(picture, image);
            fault != LogoBitmap::Fault::None) {
            context.problems.add(row.value(0).toString(),
                                 context.text(5260, {QStringLiteral("F3"), context.text(int(fault))}));
            continue;
        }
        const QString data = logoDigits(image);
        // The same data goes into slot and slot + 1, each after its own size record.
        if (!WriteLogo(context, data, slot) || !context.write(sizeRecord(slot + 1, row), number) ||
            !WriteLogo(context, data, slot + 1))
            return false;
    }
    // The list lines are written directly with out.write, and only when no problem was noted
    // during the run.
    if (!context.hasProblems()) {
        for (const QString& line : listLines)
            context.out.write(line);
    }
    return context.finish();
}

} // namespace ruvo::LabelWriters
