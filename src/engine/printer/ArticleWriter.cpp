#include "ArticleWriter.h"

#include "ArticleTexts.h"
#include "Encoders.h"
#include "Record.h"

namespace ruvo::ArticleWriter {

namespace {

// Positions of the article columns: F1 is position 0.
constexpr int column(int f)
{
    return f - 1;
}

// A whole number with at least digits digits; Null gives no characters.
QString whole(const RowCursor& row, int f, int digits)
{
    const QVariant value = row.value(column(f));
    return value.isNull() ? QString() : Encoders::WholeNumber(value.toDouble(), digits);
}

QString text(const RowCursor& row, int f)
{
    const QVariant value = row.value(column(f));
    return value.isNull() ? QString() : value.toString();
}

constexpr char16_t EndMark = 27;

// A piece of the long text and what stays for the next record.
QString takePiece(WriterContext& context, QString& rest)
{
    if (rest.size() > 115) {
        const QString piece = rest.left(116);
        rest.remove(0, 116);
        return Encoders::TextField(piece, 116, true, context.format.oem);
    }
    QString piece = Encoders::TextField(rest, int(rest.size()), true, context.format.oem);
    if (rest.size() < 116)
        piece += QChar(EndMark);
    rest.clear();
    return piece;
}

void writeArticle(WriterContext& context, const RowCursor& row, const QString& number, double price)
{
    const RecordFormat& f = context.format;
    const OemConverter* oem = f.oem;

    Record name(f, f.withAddress ? QStringLiteral("L200M") : QStringLiteral("X100M"));
    name << number << whole(row, 6, 3) << Encoders::TextField(text(row, 2), 24, true, oem)
         << Encoders::TextField(text(row, 3), 24, true, oem) << QString(24, u' ')
         << Encoders::ZeroFillNumber(Encoders::hundredthsEven(price), 8);
    context.write(name, number);

    Record values(f, QStringLiteral("L300"));
    values << number << whole(row, 5, 1) << whole(row, 9, 6) << whole(row, 10, 6) << QStringLiteral("000000")
           << whole(row, 8, 5) << QStringLiteral("00") << whole(row, 30, 2) << whole(row, 12, 2) << QString(17, u'0')
           << whole(row, 7, 4) << QStringLiteral("0") << whole(row, 25, 3) << whole(row, 26, 3) << whole(row, 11, 6)
           << QStringLiteral("0") << whole(row, 27, 3) << whole(row, 28, 3) << whole(row, 29, 3) << QString(19, u'0')
           << whole(row, 32, 6) << whole(row, 33, 6);
    context.write(values, number);

    const bool noComma = context.hasOption(4);
    const bool unbound = context.hasOption(2);
    for (int pair = 0; pair < 5; ++pair) {
        const int first = 14 + 2 * pair;
        Record lines(f, QStringLiteral("L400"));
        lines << number << QString::number(2 * pair)
              << Encoders::TextField(ArticleTexts::ConvIng2(text(row, first), noComma, unbound), 48, false, oem)
              << number << QString::number(2 * pair + 1)
              << Encoders::TextField(ArticleTexts::ConvIng2(text(row, first + 1), noComma, unbound), 48, false, oem);
        context.write(lines, number);
    }

    Record extra(f, QStringLiteral("LU00"));
    extra << number << Encoders::TextField(text(row, 13), 48, true, oem);
    context.write(extra, number);

    writeLongText(context, number, row.value(column(24)));
}

} // namespace

void writeLongText(WriterContext& context, const QString& number, const QVariant& value)
{
    QString rest = value.isNull() ? QString() : value.toString();
    rest.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    int sequence = 1;
    do {
        Record record(context.format, QStringLiteral("X400"));
        record << number << Encoders::WholeNumber(sequence++, 2) << takePiece(context, rest);
        if (!context.write(record, number))
            return;
    } while (!rest.isEmpty());
}

bool OutputD05(WriterContext& context, SourceRows& rows)
{
    QStringList withoutPrice;
    qint64 done = 0;
    while (rows.cursor.next()) {
        ++done;
        const QVariant number = rows.cursor.value(column(1));
        const QVariant price = rows.cursor.value(column(4));
        if (price.isNull() || !withoutPrice.isEmpty()) {
            // Keep looking, so the message names every article to fix at once.
            if (price.isNull())
                withoutPrice << number.toString();
            continue;
        }
        writeArticle(context, rows.cursor, Encoders::WholeNumber(number.toDouble(), 6), price.toDouble());
        if (context.out.failed() || !context.progress(done, rows.count))
            return false;
    }
    if (!withoutPrice.isEmpty()) {
        context.out.fail(QStringLiteral("%1: these articles have no price and cannot be sent: %2")
                             .arg(context.action, withoutPrice.join(QLatin1String(", "))));
        return false;
    }
    return !context.out.failed();
}

} // namespace ruvo::ArticleWriter
