/*
 * Turns a report column's source value into the HTML text of its cell, choosing the format by the
 * column's field type: plain values, trimmed texts, units, times, bit strings, fixed decimals,
 * Blank for zero, message texts, character-set names and cells of several lines. Two prepared
 * queries look up character-set names and ingredient texts, each behind a cache keyed by number
 * that is cleared whole when it is full. ingredientLine resolves '#' codes in an article's text
 * line through the ingredient lookup.
 */
#include "ReportCell.h"

#include "ReportDefinition.h"
#include "ReportOutput.h"
#include "base/NumberFormat.h"
#include "masterdata/IngredientText.h"
#include "store/RowCursor.h"
#include "store/Sql.h"

#include <QDateTime>
#include <QTime>

namespace ruvo {

namespace {

// Character sets are numbered 0 to 99 and ingredient codes have four digits;
// the caches never hold more than these.
constexpr int MaxCharacterSets = 1000;
// Reaching a cap clears the whole cache rather than evicting single entries.
constexpr int MaxIngredientCodes = 10000;

// A time of day is tried first, then an ISO date-time, then the "yyyy-MM-dd HH:mm:ss" form, so
// "14:05:30" gives "14:05". Text that matches none of them is shown escaped, as it stands.
QString timeOf(const QString& text)
{
    for (const char* format : {"HH:mm:ss", "HH:mm"}) {
        const QTime time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return time.toString(QStringLiteral("HH:mm"));
    }
    QDateTime stamp = QDateTime::fromString(text, Qt::ISODate);
    if (!stamp.isValid())
        stamp = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return stamp.isValid() ? stamp.toString(QStringLiteral("HH:mm")) : ReportOutput::escape(text);
}

// Any code without a name here, 2 among them, gives an empty cell.
QString unitOf(qint64 value)
{
    switch (value) {
    case 0:
        return QStringLiteral("kg");
    case 1:
        return QStringLiteral("Stck");
    case 3:
        return QStringLiteral("Minus");
    case 4:
        return QStringLiteral("F-kg");
    default:
        return {};
    }
}

} // namespace

ReportCell::ReportCell(const QSqlDatabase& master, const QSqlDatabase& system, MessageText texts)
    : m_texts(std::move(texts)),
      m_characterSets(Sql::prepare(system, QStringLiteral("select F1 from D16X where F0 = ?"))),
      m_ingredients(Sql::prepare(master, QStringLiteral("select F2 from D99 where F1 = ?")))
{}

// Only the end is trimmed, so leading spaces in texts stay.
QString ReportCell::rightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}

QString ReportCell::value(const RowCursor& row, int column) const
{
    const QVariant v = row.value(column);
    // Doubles use 15 significant digits, so a stored 0.1 shows as 0.1 rather than with rounding
    // noise; any other value is shown as its escaped string.
    if (v.typeId() == QMetaType::Double) {
        const double number = v.toDouble();
        return QString::number(number, 'g', 15);
    }
    return ReportOutput::escape(v.toString());
}

QString ReportCell::render(const ReportColumn& column, const RowCursor& row)
{
    const int v = column.source;
    // A column without a source renders empty whatever its type.
    if (v < 0)
        return {};
    const auto number = [&] { return row.number(v); };
    // integer rounds to the nearest whole number, so a stored 2.6 is used as 3.
    const auto integer = [&] { return qint64(std::llround(row.number(v))); };
    const QString blank = QString::fromLatin1(Blank);
    switch (column.fieldType) {
    case 0:
    case 3:
        return value(row, v);
    case 1:
        return row.isNull(v) ? QString() : rightTrimmed(ReportOutput::escape(row.text(v)));
    case 2:
        return unitOf(integer());
    case 4:
        return row.isNull(v) ? QString() : timeOf(row.text(v));
    case 5: {
        const qint64 bits = integer();
        QString flags;
        // The low seven bits are written lowest first: 5, binary 101, gives "1010000".
        for (int bit = 0; bit < 7; ++bit)
            flags += (bits >> bit) & 1 ? u'1' : u'0';
        return flags;
    }
    case 6:
        return formatNumber(number(), QStringLiteral("0.000"));
    case 7:
        return formatNumber(number(), QStringLiteral("0.00"));
    case 11:
        // The value is in hundredths: 1234 is divided to 12.34 before being formatted with two
        // decimals.
        return formatNumber(number() / 100.0, QStringLiteral("0.00"));
    case 20:
    case 23:
        return number() == 0 ? blank : value(row, v);
    case 21:
        return number() == 0 ? blank : formatNumber(number() / 100.0, QStringLiteral("0.00"));
    case 22:
        return formatNumber(number(), QStringLiteral("0000"));
    case 24:
        return integer() == 0 ? blank : ReportOutput::escape(m_texts(int(integer())));
    case 25:
        return characterSet(integer());
    case 26:
        return number() == 0 ? blank : formatNumber(number(), QStringLiteral("0.000"));
    case 27:
        return number() == 0 ? blank : formatNumber(number(), QStringLiteral("0.00"));
    case 50:
        // Types 50 to 52 also read the source columns that follow: 50 and 51 stack two values, 52
        // stacks ten, joined by <br>.
        return value(row, v) + QStringLiteral("<br>") + value(row, v + 1);
    case 51:
        if (row.isNull(v))
            return {};
        return rightTrimmed(ReportOutput::escape(row.text(v))) + QStringLiteral("<br>") +
               rightTrimmed(ReportOutput::escape(row.text(v + 1)));
    case 52: {
        QString lines;
        for (int i = 0; i < 10; ++i) {
            if (i > 0)
                lines += QStringLiteral("<br>");
            lines += value(row, v + i);
        }
        return lines;
    }
    case 99:
        return QStringLiteral("____________");
    default:
        return {};
    }
}

QString ReportCell::characterSet(qint64 number)
{
    // A number with no row is cached as an empty text too, so it queries the database only once
    // until the cache is cleared.
    const auto cached = m_characterSetCache.constFind(number);
    if (cached != m_characterSetCache.cend())
        return *cached;
    QString text;
    m_characterSets.bindValue(0, number);
    if (m_characterSets.exec() && m_characterSets.next())
        text = ReportOutput::escape(m_characterSets.value(0).toString());
    // finish releases the result, so the prepared query can be bound and run again on the next
    // miss.
    m_characterSets.finish();
    if (m_characterSetCache.size() >= MaxCharacterSets)
        m_characterSetCache.clear();
    m_characterSetCache.insert(number, text);
    return text;
}

std::optional<QString> ReportCell::ingredient(int code)
{
    const auto cached = m_ingredientCache.constFind(code);
    if (cached != m_ingredientCache.cend())
        return *cached;
    // A missing ingredient is cached as an empty optional, which stays distinct from a found text
    // that happens to be empty.
    std::optional<QString> text;
    m_ingredients.bindValue(0, code);
    if (m_ingredients.exec() && m_ingredients.next())
        text = m_ingredients.value(0).toString();
    m_ingredients.finish();
    if (m_ingredientCache.size() >= MaxIngredientCodes)
        m_ingredientCache.clear();
    m_ingredientCache.insert(code, text);
    return text;
}

QString ReportCell::ingredientLine(const QString& line)
{
    // A line without '#' skips the resolver. Otherwise escaping comes only after resolution, so
    // characters in the looked-up ingredient texts are escaped as well.
    if (!line.contains(u'#'))
        return rightTrimmed(ReportOutput::escape(line));
    const IngredientText::Resolved resolved =
        IngredientText::resolve(line, [this](int code) { return ingredient(code); });
    return rightTrimmed(ReportOutput::escape(resolved.text));
}

} // namespace ruvo
