#include "FixedWriters.h"

#include "Encoders.h"
#include "Record.h"

namespace ruvo::FixedWriters {

namespace {

QString text(const RowCursor& row, int position)
{
    const QVariant value = row.value(position);
    return value.isNull() ? QString() : value.toString();
}

// A whole number with at least digits digits; Null gives no characters.
QString whole(const RowCursor& row, int position, int digits)
{
    const QVariant value = row.value(position);
    return value.isNull() ? QString() : Encoders::WholeNumber(value.toDouble(), digits);
}

QString textField(const WriterContext& context, const RowCursor& row, int position, int width)
{
    return Encoders::TextField(text(row, position), width, true, context.format.oem);
}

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
    int index = 0;
    while (index < 50 && rows.cursor.next()) {
        if (index % 4 == 0)
            record = Record(context.format,
                            context.format.withAddress ? QStringLiteral("LS00") : QStringLiteral("2800"));
        record << whole(rows.cursor, 0, 2) << textField(context, rows.cursor, 1, 24);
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
    return true;
}

bool OutputD08(WriterContext& context, SourceRows& rows)
{
    qint64 done = 0;
    while (rows.cursor.next()) {
        ++done;
        const RowCursor& r = rows.cursor;
        // Columns: F1 position 0 ... F14 position 13.
        Record first(context.format, QStringLiteral("C100M"));
        first << whole(r, 0, 5) << textField(context, r, 10, 2) << textField(context, r, 1, 24)
              << textField(context, r, 2, 24) << textField(context, r, 4, 24) << textField(context, r, 5, 24)
              << textField(context, r, 3, 8);
        Record second(context.format, QStringLiteral("C200"));
        second << whole(r, 0, 5) << textField(context, r, 7, 12) << textField(context, r, 8, 12)
               << textField(context, r, 9, 24) << textField(context, r, 11, 24)
               << textField(context, r, 6, 20) << whole(r, 12, 2) << textField(context, r, 13, 12);
        if (!context.write(first, r.value(0)) || !context.write(second, r.value(0)) ||
            !context.progress(done, rows.count))
            return false;
    }
    return true;
}

bool OutputD22(WriterContext& context, SourceRows& rows)
{
    qint64 done = 0;
    while (rows.cursor.next()) {
        ++done;
        // The slot number is the second column, the text the third.
        const int n = rows.cursor.value(1).toInt();
        const QString barcode = Encoders::ExpandControlCodes(rightTrimmed(text(rows.cursor, 2)), true);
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
    return true;
}

bool OutputD30(WriterContext& context, SourceRows& rows, QChar kind)
{
    const QString code = QStringLiteral("R100") + kind;
    qint64 done = 0;
    while (rows.cursor.next()) {
        ++done;
        QString rest = text(rows.cursor, 2);
        rest.remove(u'\r');
        const QString number = whole(rows.cursor, 0, 3);
        int sequence = 1;
        int room = 94;
        do {
            Record record(context.format, code);
            record << number << Encoders::WholeNumber(sequence, 2);
            if (sequence == 1)
                record << textField(context, rows.cursor, 1, 24);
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
    return true;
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
    qint64 done = 0;
    while (rows.cursor.next()) {
        ++done;
        Record record(context.format, QStringLiteral("2L00"));
        for (const auto& [f, width] : fields) {
            const int position = f - 1;
            if (f == 11) {
                // Left-aligned in six characters, blank-filled.
                const QVariant value = rows.cursor.value(position);
                const QString number =
                    value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 15);
                record << number.leftJustified(6, u' ', true);
            } else {
                record << whole(rows.cursor, position, width);
            }
        }
        record << stamp;
        if (!context.write(record, rows.cursor.value(0)) || !context.progress(done, rows.count))
            return false;
    }
    return true;
}

bool OutputD99(WriterContext& context, SourceRows& rows)
{
    QString stream;
    qint64 done = 0;
    while (rows.cursor.next()) {
        ++done;
        QString value = rightTrimmed(text(rows.cursor, 1));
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
            return true;
        at += 120;
        ++sequence;
    }
}

} // namespace ruvo::FixedWriters
