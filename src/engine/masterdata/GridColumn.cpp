/*
 * Turns stored database values into the texts a grid column shows. Every lookup goes through
 * valueKey, so a value list from setValueList and group texts set from outside match a cell
 * whatever type the database handed back. displayText tries the value list first, then the date or
 * number format, then a plain rendering with the caller's decimal separator; groupText prefers a
 * group text and falls back to displayText.
 */
#include "GridColumn.h"

#include "base/NumberFormat.h"

#include <QDate>
#include <QLocale>

namespace ruvo {

namespace {

// Bool counts as a number, so true keys as "1" and matches a list entry stored as 1.
bool isNumberType(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Shortest round-trip form, so 1, 1.0 and 1.0f all give "1", while 2.5 gives "2.5".
QString numberKey(double number)
{
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

} // namespace

void GridColumn::setValueList(const QList<ValueText>& list)
{
    m_valueTexts.clear();
    for (const ValueText& entry : list) {
        const QString key = valueKey(entry.value);
        // The first of two equal values wins, as a lookup in the list would.
        if (!m_valueTexts.contains(key))
            m_valueTexts.insert(key, entry.text);
    }
}

QString GridColumn::valueKey(const QVariant& value)
{
    // A null value gets the empty key; text that parses as a number after trimming keys like that
    // number, so " 7 " and 7 match, and any other text keys trimmed.
    if (value.isNull())
        return {};
    if (isNumberType(value))
        return numberKey(value.toDouble());
    const QString text = value.toString().trimmed();
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok ? numberKey(number) : text;
}

Qt::Alignment GridColumn::alignmentFromCatalogue(int colalign)
{
    switch (colalign) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

QString GridColumn::displayText(const QVariant& value, QChar decimal) const
{
    if (value.isNull())
        return {};
    // A value found in the list is shown by its text, before any date or number format is applied.
    if (!m_valueTexts.isEmpty()) {
        const auto found = m_valueTexts.constFind(valueKey(value));
        if (found != m_valueTexts.constEnd())
            return *found;
    }
    if (format == QLatin1String(DateFormat)) {
        // Dates are stored as ISO text; the grid shows them as the editor does.
        const QDate date = QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
        // A value that does not start with a valid ISO date falls through to the plain rendering
        // below.
        if (date.isValid())
            return date.toString(QLatin1String(DateFormat));
    } else if (!format.isEmpty()) {
        // A number format applies to numbers and to text that parses as one; text such as "abc"
        // falls through and is shown as it is.
        bool ok = isNumberType(value);
        const double number = ok ? value.toDouble() : value.toString().trimmed().toDouble(&ok);
        if (ok)
            return formatNumber(number, format, decimal);
    }
    // An unformatted double gets the shortest form with the given separator: 2.5 with ',' shows
    // "2,5".
    if (value.typeId() == QMetaType::Double) {
        QString text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        text.replace(u'.', decimal);
        return text;
    }
    return value.toString();
}

QString GridColumn::groupText(const QVariant& value, QChar decimal) const
{
    const auto found = m_groupTexts.constFind(valueKey(value));
    return found != m_groupTexts.constEnd() ? *found : displayText(value, decimal);
}

QVariant GridColumn::headerData(int role, int widthRole) const
{
    // The caption doubles as the tooltip; the header is always centred vertically, whatever the
    // column's own alignment.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return caption;
    if (role == Qt::TextAlignmentRole)
        return int(alignment | Qt::AlignVCenter);
    if (role == widthRole)
        return width.value();
    return {};
}

} // namespace ruvo
