/*
 * Turns text from outside into the value an article column stores, judged by the catalogue's field
 * descriptions. The constructor reads the article columns from the master database, then the
 * editable fields from the catalogue, keyed by upper-case column name. For each field chosen from
 * a list, it also collects the list's entries as normalized keys. storedValue rewrites the decimal
 * mark of numeric fields, then checks required input, text acceptance, the stored-value rule and
 * list membership in that order, and names the first refusal. sameValue compares numbers with a
 * tolerance and everything else as text.
 */
#include "ArticleValueRule.h"

#include "masterdata/Catalogue.h"
#include "masterdata/FieldTypes.h"
#include "masterdata/RecordField.h"
#include "masterdata/RecordSave.h"
#include "masterdata/StoredValueRule.h"
#include "masterdata/TableNames.h"
#include "masterdata/ValueLists.h"
#include "store/Sql.h"

namespace ruvo {

namespace {

// Spreadsheets write prices with a decimal comma or point, whatever the
// workstation's own separator is.
QString withSeparator(const QString& text, QChar decimal)
{
    // The decimal mark is whichever of the last comma and the last point stands later: "1.234,50"
    // has its comma at 5 and its point at 1, so mark is 5, and with '.' as the decimal it becomes
    // "1234.50".
    const qsizetype comma = text.lastIndexOf(u',');
    const qsizetype point = text.lastIndexOf(u'.');
    const qsizetype mark = std::max(comma, point);
    // Text without a comma or point, such as "12", is returned unchanged.
    if (mark < 0)
        return text;
    // The last mark is the decimal one; any other is a thousands mark.
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == mark)
            plain += decimal;
        else if (text[i] != u',' && text[i] != u'.')
            plain += text[i];
    }
    return plain;
}

// A list entry as a number where it is one, so "1", "1.0" and 1 are one entry.
QString entryKey(const QVariant& value)
{
    bool number = false;
    // QString::number(1.0) gives "1", so numeric entries share one key; text that is not a number
    // keeps its own text as key.
    const double n = value.toDouble(&number);
    return number ? QString::number(n) : value.toString();
}

} // namespace

ArticleValueRule::ArticleValueRule(QSqlDatabase master, QSqlDatabase catalogue, LocaleSeparators separators,
                                   MessageText texts)
    : m_separators(separators), m_texts(std::move(texts))
{
    const QString articles = Tables::Articles;
    // When the columns cannot be read, no fields are read either, so m_fields stays empty: nothing
    // is mappable and storedValue passes every text through unchecked.
    m_columns = Sql::columnNames(master, articles, &m_error);
    const QList<FieldInfo> fields =
        m_error.isError() ? QList<FieldInfo>() : Catalogue::readFields(catalogue, articles, &m_error);
    for (const FieldInfo& field : fields) {
        // Fields that are not editable, or whose position is not an index into m_columns, stay out
        // of m_fields and so are not mappable.
        if (!field.isEditable() || field.position() < 0 || field.position() >= m_columns.size())
            continue;
        const QString column = m_columns[field.position()].toUpper();
        m_fields.insert(column, field);
        // Only list-chosen fields with a value table get an entry set; other fields are not
        // checked for membership.
        if (FieldTypes::info(field.type).control == FieldTypes::Control::TableList && !field.valuetable.isEmpty()) {
            QSet<QString>& entries = m_entries[column];
            for (const ValueText& entry : ValueLists::valueList(field.valuetable, master, {}))
                entries.insert(entryKey(entry.value));
        }
    }
}

QList<QPair<QString, QString>> ArticleValueRule::mappableColumns() const
{
    QList<QPair<QString, QString>> mappable;
    // The pairs follow m_columns, so the order is the table's own.
    for (const QString& column : m_columns) {
        if (isMappable(column))
            mappable << qMakePair(column, column + QStringLiteral(" – ") + caption(column));
    }
    return mappable;
}

QString ArticleValueRule::caption(const QString& column) const
{
    const auto field = m_fields.constFind(column.toUpper());
    // A column without a description is labelled with its own name; otherwise the label is the
    // message text of its nameNumber, trimmed.
    return field == m_fields.cend() ? column : m_texts(field->nameNumber).trimmed();
}

bool ArticleValueRule::storedValue(const QString& column, const QString& text, QVariant& stored,
                                   QString& reason) const
{
    const QString key = column.toUpper();
    const auto found = m_fields.constFind(key);
    // An undescribed column takes the text unchanged, with no check at all.
    if (found == m_fields.cend()) {
        stored = text;
        return true;
    }
    const FieldInfo& field = *found;
    const FieldTypes::TypeInfo& type = FieldTypes::info(field.type);
    // Only numeric types get the mark rewrite; the refusals below still quote the text as it came.
    const QString typed = type.numeric ? withSeparator(text, m_separators.decimal) : text;
    // A whitespace-only value counts as empty for a required field.
    if (RecordSave::isRequiredInput(RecordField{field, column, {}, 0, 0, 0, 0, false}) && typed.trimmed().isEmpty()) {
        reason = m_texts(3887, {caption(key)});
        return false;
    }
    if (!FieldTypes::takesText(field, typed, m_separators)) {
        reason = m_texts(3888, {caption(key), text});
        return false;
    }
    // An empty value in a numeric field that is not required stores 0 instead of being converted.
    stored = type.numeric && typed.isEmpty() ? QVariant(0) : FieldTypes::storedValue(field, typed, m_separators);
    const auto entries = m_entries.constFind(key);
    // Membership goes through entryKey, so a stored 1.0 matches a list entry "1".
    if (!StoredValueRule::fits(field, stored, m_separators)
        || (entries != m_entries.cend() && !entries->contains(entryKey(stored)))) {
        reason = m_texts(3889, {caption(key), text});
        return false;
    }
    return true;
}

bool ArticleValueRule::sameValue(const QVariant& stored, const QVariant& wanted)
{
    // Null matches only null, so null against 0 or "" is a difference.
    if (stored.isNull() || wanted.isNull())
        return stored.isNull() && wanted.isNull();
    bool storedNumber = false;
    bool wantedNumber = false;
    const double a = stored.toDouble(&storedNumber);
    const double b = wanted.toDouble(&wantedNumber);
    if (storedNumber && wantedNumber)
        return qFuzzyCompare(1.0 + a, 1.0 + b);
    return stored.toString() == wanted.toString();
}

} // namespace ruvo
