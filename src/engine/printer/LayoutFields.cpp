/*
 * Turns a source row into the text fields of a printer record, as a layout describes them. append
 * walks the layout rows in field order and checks each mode against the writer. encode builds the
 * text of each field, and append then adds the row's separator to the record, or for D13 to the
 * output stream. When the FieldContext carries a writerContext, a value that does not fit is noted
 * there and replaced by zeros, so the record goes on. Without one the field fails with a message.
 */
#include "LayoutFields.h"

#include "store/Sql.h"

#include "Encoders.h"
#include "RecordStream.h"

#include <QSqlRecord>
#include <cmath>
#include <limits>

namespace ruvo::LayoutFields {

namespace {

// A null value counts as zero and succeeds; otherwise this is true only when the variant converts,
// e.g. "12.5" gives 12.5 and "abc" fails.
bool number(const QVariant& value, double& result)
{
    if (value.isNull()) {
        result = 0;
        return true;
    }
    bool ok = false;
    result = value.toDouble(&ok);
    return ok;
}

QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// Mode 1 gives width spaces, mode 10 a plus sign ahead of width zeros (width 3 gives "+000", four
// characters), and any other mode width zeros.
QString constantField(const LayoutRow& field)
{
    switch (field.mode) {
    case 1:
        return QString(field.width, u' ');
    case 10:
        return u'+' + QString(field.width, u'0');
    default:
        return QString(field.width, u'0');
    }
}

// The value is truncated toward zero first, so 2.7 picks index 2 and -0.5 index 0; anything
// outside 0 to 4 gives "0".
QString statusCode(double value)
{
    static const char codes[] = {'0', 'N', 'H', 'A', 'D'};
    const int i = int(value);
    return i >= 0 && i <= 4 ? QString(QLatin1Char(codes[i])) : QStringLiteral("0");
}

} // namespace

bool encode(const LayoutRow& field, const QVariantList& row, const FieldContext& context, QString& result,
            QString& error)
{
    if (field.constant) {
        result = constantField(field);
        return true;
    }
    const int position = field.source + context.sourceOffset;
    if (position < 0 || position >= row.size()) {
        error = QStringLiteral("field %1 names column %2, which the table does not have")
                    .arg(field.fieldnr)
                    .arg(position);
        return false;
    }
    const QVariant& value = row[position];
    double n = 0;
    // A value the field cannot take is noted for the writer's message; the
    // record goes on with a stand-in, since nothing will be written.
    const auto refuse = [&](FieldFault fault) {
        // With a writer context the fault is noted under the row key and the column name, or "F"
        // plus the one-based position when no name is known (position 4 gives "F5"). The field
        // then becomes width zeros, and returning true lets the record go on.
        if (context.writerContext) {
            const QString column = context.columns.value(position, QStringLiteral("F%1").arg(position + 1));
            context.writerContext->problem(context.rowKey, column, fault, field.width);
            result = QString(field.width, u'0');
            return true;
        }
        error = QStringLiteral("field %1: \"%2\" cannot go into %3 characters")
                    .arg(field.fieldnr)
                    .arg(value.toString())
                    .arg(field.width);
        return false;
    };
    const auto needNumber = [&]() { return number(value, n); };
    const auto notNumber = [&]() {
        if (context.writerContext)
            return refuse(FieldFault::NotNumber);
        error = QStringLiteral("field %1: \"%2\" is not a number").arg(field.fieldnr).arg(value.toString());
        return false;
    };
    // Numbers of these fields are digits alone: no sign, no more than the width.
    const auto checked = [&](double v) {
        // This is called once result holds the encoded text, since the width test measures that
        // text and not the number.
        if (!std::isfinite(v))
            return refuse(FieldFault::NotFinite);
        if (v < 0)
            return refuse(FieldFault::Negative);
        if (result.size() > field.width)
            return refuse(FieldFault::TooWide);
        return true;
    };
    // Only D05L's mode 1 passes its text to TextField untrimmed.
    const bool trim = !(context.writer == LayoutWriter::D05L && field.mode == 1);
    switch (field.mode) {
    case 0:
    case 32:
    case 34: {
        // Mode 34 takes the entry number the caller set; mode 32 takes the source number less one,
        // with null kept at 0: 5 gives 4, null gives 0.
        if (field.mode == 34) {
            n = context.entryNumber;
        } else {
            if (!needNumber())
                return notNumber();
            if (field.mode == 32 && !value.isNull())
                n -= 1;
        }
        if (!std::isfinite(n))
            return refuse(FieldFault::NotFinite);
        // The test is written negated so that a value outside qint16 is refused before the cast,
        // e.g. 40000 never reaches qint16(n).
        if (!(n >= std::numeric_limits<qint16>::min() && n <= std::numeric_limits<qint16>::max())) {
            if (context.writerContext)
                return refuse(FieldFault::OutOfRange);
            error = QStringLiteral("field %1: %2 is too large for the printer").arg(field.fieldnr).arg(n);
            return false;
        }
        result = Encoders::ZeroFillInteger(qint16(n), field.width);
        return checked(n);
    }
    case 1:
    case 21:
        result = value.isNull() ? QString(field.width, u' ')
                                : Encoders::TextField(text(value), field.width, trim, context.format.oem);
        if (Encoders::hasControlCharacter(result))
            return refuse(FieldFault::ControlCharacter);
        return true;
    case 2:
    case 3:
        if (!needNumber())
            return notNumber();
        // Mode 3 passes the value through Encoders::hundredthsEven first. A non-finite value
        // leaves the text empty, and checked then reports it as NotFinite.
        if (field.mode == 3)
            n = Encoders::hundredthsEven(n);
        result = std::isfinite(n) ? Encoders::ZeroFillNumber(n, field.width) : QString();
        return checked(n);
    case 29:
        // A negative count, the FieldContext default, gives "XX"; otherwise the count is written
        // in two digits.
        result = context.labelFieldCount < 0 ? QStringLiteral("XX")
                                             : Encoders::WholeNumber(context.labelFieldCount, 2);
        return true;
    case 30:
        result = Encoders::ZeroFillInteger(qint16(context.runningNumber), 1);
        return true;
    case 31:
        if (!needNumber())
            return notNumber();
        result = statusCode(n);
        return true;
    default:
        error = QStringLiteral("field %1: format %2 is not known to this record")
                    .arg(field.fieldnr)
                    .arg(field.mode);
        return false;
    }
}

bool append(Record& record, const Layout& layout, const QVariantList& row, const FieldContext& context,
            RecordStream& out, QString& error)
{
    // D05X and D05Y records take no separators. For other writers a blank separator is skipped,
    // "NL" becomes CR LF, and any other text goes in trimmed.
    const bool separators = context.writer != LayoutWriter::D05X && context.writer != LayoutWriter::D05Y;
    QString field;
    for (const LayoutRow& layoutRow : layout.rows) {
        if (!acceptsMode(context.writer, layoutRow.mode, layoutRow.constant)) {
            error = QStringLiteral("field %1: format %2 is not allowed in this record")
                        .arg(layoutRow.fieldnr)
                        .arg(layoutRow.mode);
            return false;
        }
        if (!encode(layoutRow, row, context, field, error))
            return false;
        record << field;
        if (!separators || layoutRow.separator.trimmed().isEmpty())
            continue;
        const QString separator = layoutRow.separator == QLatin1String("NL") ? QStringLiteral("\r\n")
                                                                             : layoutRow.separator.trimmed();
        if (context.writer == LayoutWriter::D13)
            out.write(separator); // lands ahead of the record being built
        else
            record << separator;
    }
    return true;
}

QStringList columnNames(const QSqlDatabase& db, const QString& table)
{
    // From the catalog: Qt's record() of a server looks for the name in lower case.
    return Sql::columnNames(db, table);
}

// QList::value gives empty text for a missing column, so a short row still gets a key: a D01 row
// without column 2 gives text ending in "/".
QString rowKey(const QString& table, const QVariantList& row)
{
    // D01: keyboard, key; D12 and D22 keep the row's number in their second column.
    if (table == QLatin1String("D01"))
        return row.value(1).toString() + u'/' + row.value(2).toString();
    if (table == QLatin1String("D12") || table == QLatin1String("D22"))
        return row.value(1).toString();
    return row.value(0).toString();
}

} // namespace ruvo::LayoutFields
