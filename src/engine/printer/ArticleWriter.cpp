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

QString text(const RowCursor& row, int f)
{
    return row.text(column(f));
}

constexpr char16_t EndMark = 27;

// Appends the next piece of the long text; rest moves past it.
void appendPiece(WriterContext& context, QString& out, QStringView& rest)
{
    if (rest.size() > 115) {
        Encoders::appendTextField(out, rest.left(116), 116, true, context.format.oem);
        rest = rest.mid(116);
        return;
    }
    Encoders::appendTextField(out, rest, int(rest.size()), true, context.format.oem);
    if (rest.size() < 116)
        out += QChar(EndMark);
    rest = {};
}

// Appends column f as a whole number of at least digits digits; Null adds nothing.
void appendWhole(QString& out, const RowCursor& row, int f, int digits)
{
    if (!row.isNull(column(f)))
        Encoders::appendWholeNumber(out, row.number(column(f)), digits);
}

void writeArticle(WriterContext& context, Record& record, const RowCursor& row, const QString& number,
                  double price)
{
    static const QString L200M = QStringLiteral("L200M");
    static const QString X100M = QStringLiteral("X100M");
    static const QString L300 = QStringLiteral("L300");
    static const QString L400 = QStringLiteral("L400");
    static const QString LU00 = QStringLiteral("LU00");
    const RecordFormat& f = context.format;
    const OemConverter* oem = f.oem;

    Record& name = record;
    name.restart(f, f.withAddress ? L200M : X100M);
    QString& n = name.buffer();
    n += number;
    appendWhole(n, row, 6, 3);
    Encoders::appendTextField(n, text(row, 2), 24, true, oem);
    Encoders::appendTextField(n, text(row, 3), 24, true, oem);
    n.resize(n.size() + 24, u' ');
    Encoders::appendWholeNumber(n, Encoders::hundredthsEven(price), 8);
    context.write(name, number);

    Record& values = record;
    values.restart(f, L300);
    QString& v = values.buffer();
    const auto zeros = [&v](int count) { v.resize(v.size() + count, u'0'); };
    v += number;
    appendWhole(v, row, 5, 1);
    appendWhole(v, row, 9, 6);
    appendWhole(v, row, 10, 6);
    zeros(6);
    appendWhole(v, row, 8, 5);
    zeros(2);
    appendWhole(v, row, 30, 2);
    appendWhole(v, row, 12, 2);
    zeros(17);
    appendWhole(v, row, 7, 4);
    zeros(1);
    appendWhole(v, row, 25, 3);
    appendWhole(v, row, 26, 3);
    appendWhole(v, row, 11, 6);
    zeros(1);
    appendWhole(v, row, 27, 3);
    appendWhole(v, row, 28, 3);
    appendWhole(v, row, 29, 3);
    zeros(19);
    appendWhole(v, row, 32, 6);
    appendWhole(v, row, 33, 6);
    context.write(values, number);

    const bool noComma = context.hasOption(Option::TextCodesNoComma);
    const bool unbound = context.hasOption(Option::TextCodesUnbound);
    // Scratch buffers kept across articles: ten texts per article are read and converted.
    static thread_local QString raw;
    static thread_local QString converted;
    const auto appendLine = [&](QString& out, int f) {
        Encoders::appendTextField(
            out, ArticleTexts::ConvIng2Into(row.textInto(column(f), raw), noComma, unbound, converted), 48,
            false, oem);
    };
    for (int pair = 0; pair < 5; ++pair) {
        const int first = 14 + 2 * pair;
        Record& lines = record;
        lines.restart(f, L400);
        QString& l = lines.buffer();
        l += number;
        l += QChar(u'0' + 2 * pair);
        appendLine(l, first);
        l += number;
        l += QChar(u'0' + 2 * pair + 1);
        appendLine(l, first + 1);
        context.write(lines, number);
    }

    Record& extra = record;
    extra.restart(f, LU00);
    extra.buffer() += number;
    Encoders::appendTextField(extra.buffer(), text(row, 13), 48, true, oem);
    context.write(extra, number);

    static thread_local QString longText;
    row.textInto(column(24), longText);
    writeLongText(context, record, number, longText);
}

} // namespace

void writeLongText(WriterContext& context, Record& record, const QString& number, QString& text)
{
    if (text.contains(u'\r'))
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringView rest(text);
    int sequence = 1;
    static const QString X400 = QStringLiteral("X400");
    do {
        record.restart(context.format, X400);
        record << number;
        Encoders::appendWholeNumber(record.buffer(), sequence++, 2);
        appendPiece(context, record.buffer(), rest);
        if (!context.write(record, number))
            return;
    } while (!rest.isEmpty());
}

bool OutputD05(WriterContext& context, SourceRows& rows)
{
    QStringList withoutPrice;
    qint64 done = 0;
    Record record(context.format, QString()); // one buffer for all records
    while (rows.cursor.next()) {
        ++done;
        const bool noPrice = rows.cursor.isNull(column(4));
        if (noPrice || !withoutPrice.isEmpty()) {
            // Keep looking, so the message names every article to fix at once.
            if (noPrice)
                withoutPrice << rows.cursor.text(column(1));
            continue;
        }
        const double number = rows.cursor.number(column(1));
        writeArticle(context, record, rows.cursor, Encoders::WholeNumber(number, 6),
                     rows.cursor.number(column(4)));
        if (context.sentKeys)
            context.sentKeys->append(qlonglong(number));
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
