#include "ArticleWriter.h"

#include "ArticleTexts.h"
#include "Encoders.h"
#include "Record.h"

#include <cmath>

namespace ruvo::ArticleWriter {

namespace {

// Positions of the article columns: F1 is position 0.
constexpr int column(int f)
{
    return f - 1;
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

QString columnName(int f)
{
    return QStringLiteral("F%1").arg(f);
}

// The whole number of column f for a field of digits characters, or the fault that keeps it out.
FieldFault wholeValue(const RowCursor& row, int f, int digits, double& value)
{
    bool ok = true;
    value = std::round(row.number(column(f), &ok)); // halves away from zero
    if (!ok) // the cursor reads text that is no number as 0; blank text is 0 indeed
        return row.text(column(f)).trimmed().isEmpty() ? FieldFault::None : FieldFault::NotNumber;
    return Encoders::wholeFault(value, digits);
}

// Appends column f as a whole number of at least digits digits. Null is 0 in
// the field's full width: leaving it out would move every later field.
void appendWhole(WriterContext& context, QString& out, const RowCursor& row, int f, int digits,
                 const QString& key)
{
    if (row.isNull(column(f))) {
        out.resize(out.size() + digits, u'0');
        return;
    }
    double value = 0;
    const FieldFault fault = wholeValue(row, f, digits, value);
    if (fault == FieldFault::None)
        Encoders::appendWholeNumber(out, value, digits);
    else
        context.problem(key, columnName(f), fault, digits);
}

// Appends column f as a single-line text field.
void appendText(WriterContext& context, QString& out, const RowCursor& row, int f, int width,
                const QString& key, QString& buffer)
{
    const qsizetype start = out.size();
    Encoders::appendTextField(out, row.textInto(column(f), buffer), width, true, context.format.oem);
    if (Encoders::hasControlCharacter(QStringView(out).mid(start)))
        context.problem(key, columnName(f), FieldFault::ControlCharacter);
}

void writeArticle(WriterContext& context, Record& record, const RowCursor& row, const QString& number,
                  const QString& key)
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
    appendWhole(context, n, row, 6, 3, key);
    // Scratch buffers kept across articles: a dozen texts per article are read and converted.
    static thread_local QString raw;
    static thread_local QString converted;
    appendText(context, n, row, 2, 24, key, raw);
    appendText(context, n, row, 3, 24, key, raw);
    n.resize(n.size() + 24, u' ');
    bool numeric = true;
    const double price = Encoders::hundredthsEven(row.number(column(4), &numeric));
    const FieldFault priceFault = numeric ? Encoders::wholeFault(price, 8) : FieldFault::NotNumber;
    if (priceFault == FieldFault::None)
        Encoders::appendWholeNumber(n, price, 8);
    else
        context.problem(key, columnName(4), priceFault, 8);
    context.write(name, key);

    Record& values = record;
    values.restart(f, L300);
    QString& v = values.buffer();
    const auto zeros = [&v](int count) { v.resize(v.size() + count, u'0'); };
    const auto whole = [&](int f, int digits) { appendWhole(context, v, row, f, digits, key); };
    v += number;
    whole(5, 1);
    whole(9, 6);
    whole(10, 6);
    zeros(6);
    whole(8, 5);
    zeros(2);
    whole(30, 2);
    whole(12, 2);
    zeros(17);
    whole(7, 4);
    zeros(1);
    whole(25, 3);
    whole(26, 3);
    whole(11, 6);
    zeros(1);
    whole(27, 3);
    whole(28, 3);
    whole(29, 3);
    zeros(19);
    whole(32, 6);
    whole(33, 6);
    context.write(values, key);

    const bool noComma = context.hasOption(Option::TextCodesNoComma);
    const bool unbound = context.hasOption(Option::TextCodesUnbound);
    const auto appendLine = [&](QString& out, int f) {
        const QStringView source = row.textInto(column(f), raw);
        // Line breaks are part of these texts; other control characters are not.
        if (Encoders::hasControlCharacter(source, true))
            context.problem(key, columnName(f), FieldFault::ControlCharacter);
        Encoders::appendTextField(out, ArticleTexts::ConvIng2Into(source, noComma, unbound, converted), 48,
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
        context.write(lines, key);
    }

    Record& extra = record;
    extra.restart(f, LU00);
    extra.buffer() += number;
    appendText(context, extra.buffer(), row, 13, 48, key, raw);
    context.write(extra, key);

    static thread_local QString longText;
    row.textInto(column(24), longText);
    if (Encoders::hasControlCharacter(longText, true))
        context.problem(key, columnName(24), FieldFault::ControlCharacter);
    writeLongText(context, record, number, longText, key);
}

} // namespace

void writeLongText(WriterContext& context, Record& record, const QString& number, QString& text,
                   const QString& key)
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
        if (!context.write(record, key))
            return;
    } while (!rest.isEmpty());
}

bool OutputD05(WriterContext& context, SourceRows& rows)
{
    qint64 done = 0;
    Record record(context.format, QString()); // one buffer for all records
    while (rows.cursor.next()) {
        ++done;
        // The article number leads every record and keys the article on the printer.
        double number = 0;
        FieldFault fault = wholeValue(rows.cursor, 1, 6, number);
        QString key;
        if (fault == FieldFault::None && !rows.cursor.isNull(column(1))) {
            key = QString::number(qint64(number));
        } else {
            key = rows.cursor.text(column(1));
            if (key.trimmed().isEmpty())
                fault = FieldFault::Empty;
            context.problem(key, columnName(1), fault, 6);
            number = 0;
        }
        // The price cannot be guessed; the row's other faults are named with it.
        if (rows.cursor.isNull(column(4)))
            context.problems.add(key, context.text(3210, {columnName(4)}));
        writeArticle(context, record, rows.cursor, Encoders::WholeNumber(number, 6), key);
        if (context.out.failed() || !context.progress(done, rows.count))
            return false;
    }
    return context.finish();
}

} // namespace ruvo::ArticleWriter
