#include "FixedWriters.h"

#include "Encoders.h"
#include "LayoutFields.h"
#include "Record.h"

#include <cmath>

namespace ruvo::FixedWriters {

namespace {

QString text(const RowCursor& row, int position)
{
    const QVariant value = row.value(position);
    return value.isNull() ? QString() : value.toString();
}

// The number in value: Null and empty text count as 0, other text that is no
// number is a fault (it used to go out as 0).
FieldFault numberOf(const QVariant& value, double& number)
{
    number = 0;
    if (value.isNull())
        return FieldFault::None;
    if (value.typeId() != QMetaType::QString) {
        number = value.toDouble();
        return std::isfinite(number) ? FieldFault::None : FieldFault::NotFinite;
    }
    const QString text = value.toString().trimmed();
    bool ok = text.isEmpty();
    if (!ok)
        number = text.toDouble(&ok);
    return !ok ? FieldFault::NotNumber : std::isfinite(number) ? FieldFault::None : FieldFault::NotFinite;
}

// The fields of one source row: values that do not fit are noted on the
// writer under the row's key and the column's name.
class RowFields
{
public:
    RowFields(WriterContext& context, const QString& table)
        : m_context(context), m_names(LayoutFields::columnNames(context.master, table))
    {}

    void setRow(const RowCursor& row, int keyPosition = 0)
    {
        m_row = &row;
        m_key = row.value(keyPosition).toString();
    }
    const QString& key() const { return m_key; }

    void problem(int position, FieldFault fault, int width = 0)
    {
        m_context.problem(m_key, m_names.value(position, QStringLiteral("F%1").arg(position + 1)), fault,
                          width);
    }

    // A whole number with at least digits digits. Null is 0 in the field's
    // full width: leaving it out would move every later field.
    QString whole(int position, int digits)
    {
        const QVariant value = m_row->value(position);
        if (value.isNull())
            return QString(digits, u'0');
        double number = 0;
        FieldFault fault = numberOf(value, number);
        if (fault == FieldFault::None)
            fault = Encoders::wholeFault(std::round(number), digits);
        if (fault == FieldFault::None)
            return Encoders::WholeNumber(number, digits);
        problem(position, fault, digits);
        return QString(digits, u'0');
    }

    // Text of width characters, trimmed, in the printer's code page; a
    // control character in it would break the record.
    QString textField(int position, int width)
    {
        const QString field = Encoders::TextField(text(*m_row, position), width, true, m_context.format.oem);
        if (Encoders::hasControlCharacter(field))
            problem(position, FieldFault::ControlCharacter);
        return field;
    }

    // A text that goes whole into the record; lineBreaks lets CR and LF through.
    void checkText(const QString& text, int position, bool lineBreaks = false)
    {
        if (Encoders::hasControlCharacter(text, lineBreaks))
            problem(position, FieldFault::ControlCharacter);
    }

private:
    WriterContext& m_context;
    QStringList m_names;
    const RowCursor* m_row = nullptr;
    QString m_key;
};

QString rightTrimmed(QString value)
{
    while (!value.isEmpty() && value.back() == u' ')
        value.chop(1);
    return value;
}

constexpr char16_t EndMark = 27;

} // namespace

bool OutputD02(WriterContext& context, SourceRows& rows)
{
    Record record(context.format,
                  context.format.withAddress ? QStringLiteral("LS00") : QStringLiteral("2800"));
    RowFields fields(context, QStringLiteral("D02"));
    int index = 0;
    while (index < 50 && rows.cursor.next()) {
        fields.setRow(rows.cursor);
        if (index % 4 == 0)
            record = Record(context.format,
                            context.format.withAddress ? QStringLiteral("LS00") : QStringLiteral("2800"));
        record << fields.whole(0, 2) << fields.textField(1, 24);
        // Rows 49 and 50 close the last record; a group of four closes the others.
        if (index == 49)
            record << QString(72, u'0');
        else if (index % 4 == 3)
            record << QString(20, u'0');
        if ((index == 49 || (index % 4 == 3 && index < 48)) && !context.write(record, rows.cursor.value(0)))
            return false;
        ++index;
        if (!context.progress(index, rows.count))
            return false;
    }
    return context.finish();
}

bool OutputD08(WriterContext& context, SourceRows& rows)
{
    RowFields f(context, QStringLiteral("D08"));
    qint64 done = 0;
    while (rows.cursor.next()) {
        ++done;
        const RowCursor& r = rows.cursor;
        f.setRow(r);
        // Columns: F1 position 0 ... F14 position 13.
        Record first(context.format, QStringLiteral("C100M"));
        first << f.whole(0, 5) << f.textField(10, 2) << f.textField(1, 24) << f.textField(2, 24)
              << f.textField(4, 24) << f.textField(5, 24) << f.textField(3, 8);
        Record second(context.format, QStringLiteral("C200"));
        second << f.whole(0, 5) << f.textField(7, 12) << f.textField(8, 12) << f.textField(9, 24)
               << f.textField(11, 24) << f.textField(6, 20) << f.whole(12, 2) << f.textField(13, 12);
        if (!context.write(first, r.value(0)) || !context.write(second, r.value(0)) ||
            !context.progress(done, rows.count))
            return false;
    }
    return context.finish();
}

bool OutputD22(WriterContext& context, SourceRows& rows)
{
    RowFields fields(context, QStringLiteral("D22"));
    qint64 done = 0;
    while (rows.cursor.next()) {
        ++done;
        // The slot number is the second column, the text the third.
        fields.setRow(rows.cursor, 1);
        const int n = rows.cursor.value(1).toInt();
        const QString source = rightTrimmed(text(rows.cursor, 2));
        // Control characters come only from the marks "|0" .. "|8", on purpose.
        fields.checkText(source, 2);
        const QString barcode = Encoders::ExpandControlCodes(source, true);
        Record textRecord(context.format, QStringLiteral("Z800"));
        Record attributes(context.format, QStringLiteral("Z800"));
        if (n >= 1 && n <= 4) {
            textRecord << QStringLiteral("0") << QString::number(n) << QStringLiteral("00") << barcode
                       << QStringLiteral(" ");
            attributes << QStringLiteral("1") << QString::number(n) << QStringLiteral("00")
                       << QStringLiteral(" ");
        } else if (n >= 10 && n <= 19) {
            const QString slot = Encoders::WholeNumber(n - 9, 2);
            textRecord << QStringLiteral("00") << slot << barcode << QStringLiteral(" ");
            attributes << QStringLiteral("10") << slot << QString(9, u' ');
        } else {
            continue;
        }
        // The text record is filled with blanks, not zeros.
        if (!textRecord.isOverlong())
            textRecord << QString(context.format.length() - textRecord.size(), u' ');
        if (!context.write(textRecord, rows.cursor.value(0)) ||
            !context.write(attributes, rows.cursor.value(0)) || !context.progress(done, rows.count))
            return false;
    }
    return context.finish();
}

bool OutputD30(WriterContext& context, SourceRows& rows, QChar kind)
{
    const QString code = QStringLiteral("R100") + kind;
    RowFields fields(context, context.action);
    qint64 done = 0;
    while (rows.cursor.next()) {
        ++done;
        fields.setRow(rows.cursor);
        QString rest = text(rows.cursor, 2);
        // The text runs over several lines; its line breaks are part of it.
        fields.checkText(rest, 2, true);
        rest.remove(u'\r');
        const QString number = fields.whole(0, 3);
        int sequence = 1;
        int room = 94;
        do {
            Record record(context.format, code);
            record << number << Encoders::WholeNumber(sequence, 2);
            if (sequence == 1)
                record << fields.textField(1, 24);
            // The first record holds 94 characters of text, every further one 118.
            const bool last = sequence == 1 ? rest.size() <= room : rest.size() < room;
            if (last) {
                record << Encoders::TextField(rest, int(rest.size()), false, context.format.oem);
                if (rest.size() < room)
                    record << QChar(EndMark);
                rest.clear();
            } else {
                record << Encoders::TextField(rest.left(room), room, false, context.format.oem);
                rest.remove(0, room);
            }
            if (!context.write(record, rows.cursor.value(0)))
                return false;
            ++sequence;
            room = 118;
        } while (!rest.isEmpty());
        if (!context.progress(done, rows.count))
            return false;
    }
    return context.finish();
}

bool OutputD45(WriterContext& context, SourceRows& rows, const QDateTime& now)
{
    // Widths of F2 .. F42 in column order; F7 goes after F39.
    static const QList<QPair<int, int>> fields{
        {2, 2},  {3, 2},  {4, 2},  {5, 2},  {6, 2},  {8, 2},  {9, 2},  {10, 2}, {11, 6}, {12, 1}, {13, 1},
        {14, 2}, {15, 2}, {16, 3}, {17, 1}, {18, 1}, {19, 2}, {20, 2}, {21, 1}, {22, 1}, {23, 6}, {24, 6},
        {25, 6}, {26, 1}, {27, 6}, {28, 6}, {29, 6}, {30, 1}, {31, 6}, {32, 6}, {33, 1}, {34, 1}, {35, 1},
        {36, 1}, {37, 1}, {38, 4}, {39, 6}, {7, 2},  {40, 1}, {41, 1}, {42, 1},
    };
    const QString date = now.date().toString(QStringLiteral("dd.MM.yyyy"));
    const QString time = now.time().toString(QStringLiteral("HH:mm:ss"));
    const QString stamp = QStringLiteral("00000") + date.mid(8, 2) + date.mid(3, 2) + date.mid(0, 2) +
                          time.mid(0, 2) + time.mid(3, 2);
    RowFields values(context, QStringLiteral("D45"));
    qint64 done = 0;
    while (rows.cursor.next()) {
        ++done;
        values.setRow(rows.cursor);
        Record record(context.format, QStringLiteral("2L00"));
        for (const auto& [f, width] : fields) {
            const int position = f - 1;
            if (f == 11) {
                // The decimal text of the number, sign and all, left-aligned in six
                // characters and blank-filled; an empty value is the number 0.
                double number = 0;
                const FieldFault fault = numberOf(rows.cursor.value(position), number);
                const QString text = QString::number(number, 'g', 15);
                if (fault != FieldFault::None || text.size() > width)
                    values.problem(position, fault != FieldFault::None ? fault : FieldFault::TooWide, width);
                record << text.leftJustified(width, u' ', true);
            } else {
                record << values.whole(position, width);
            }
        }
        record << stamp;
        if (!context.write(record, rows.cursor.value(0)) || !context.progress(done, rows.count))
            return false;
    }
    return context.finish();
}

bool OutputD99(WriterContext& context, SourceRows& rows)
{
    QString stream;
    RowFields fields(context, QStringLiteral("D99"));
    qint64 done = 0;
    while (rows.cursor.next()) {
        ++done;
        fields.setRow(rows.cursor);
        QString value = rightTrimmed(text(rows.cursor, 1));
        // The character 1 ends every text of the stream; no text may hold one of its own.
        fields.checkText(value, 1);
        if (value == QLatin1String("?"))
            value.clear();
        stream += value + QChar(1);
        if (!context.progress(done, rows.count))
            return false;
    }
    int sequence = 1;
    qsizetype at = 0;
    while (true) {
        const bool last = stream.size() - at < 120;
        Record record(context.format, QStringLiteral("X900"));
        record << Encoders::WholeNumber(sequence, 3)
               << (last            ? QStringLiteral("2")
                   : sequence == 1 ? QStringLiteral("1")
                                   : QStringLiteral("0"))
               << Encoders::TextField(stream.mid(at, 120), 120, false, context.format.oem);
        if (!context.write(record, sequence))
            return false;
        if (last)
            return context.finish();
        at += 120;
        ++sequence;
    }
}

} // namespace ruvo::FixedWriters
