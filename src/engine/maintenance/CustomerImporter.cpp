/*
 * Reads fixed-position customer records into D08. begin prepares an insert for "C1" records and an
 * update keyed by F1 for "C2" records, then empties D08. record dispatches on the two-character
 * code after the first two characters. A "C1" inserts the customer with blanks and zeros in the
 * columns the "C2" fills; the "C2" then updates the row with the same number. m_numbers carries
 * the numbers inserted so far across the whole run.
 */
#include "CustomerImporter.h"

#include "DataFileTexts.h"

#include <array>

namespace ruvo {

namespace {

// Where a text column's value stands in the record line and how many characters it takes.
struct TextField
{
    const char* column;
    int position;
    int length;
};

// The order here must match both the column list built in begin and the values built in
// addCustomer.
constexpr std::array<TextField, 5> FirstRecord{{
    {"F2", 15, 24},
    {"F3", 39, 24},
    {"F4", 111, 8},
    {"F5", 63, 24},
    {"F6", 87, 24},
}};

constexpr std::array<TextField, 5> SecondRecord{{
    {"F7", 84, 20},
    {"F8", 12, 12},
    {"F9", 24, 12},
    {"F10", 36, 24},
    {"F12", 60, 24},
}};

// The named columns come first, then the fields' columns in array order.
QStringList names(std::initializer_list<const char*> first, const auto& fields)
{
    QStringList list;
    for (const char* name : first)
        list << QLatin1String(name);
    for (const TextField& field : fields)
        list << QLatin1String(field.column);
    return list;
}

} // namespace

CustomerImporter::CustomerImporter(const ImportContext& context) : TableImporter(context) {}

bool CustomerImporter::wants(const QString& line) const
{
    const QStringView code = QStringView(line).mid(2, 2);
    return code == QLatin1String("C1") || code == QLatin1String("C2");
}

bool CustomerImporter::begin()
{
    QStringList first = names({"F1", "F11"}, FirstRecord);
    // The C2 columns follow the C1 columns here so the insert can give them blanks: F7 to F12 and
    // F14 get empty strings, F13 and Update get 0.
    first << QStringLiteral("F7") << QStringLiteral("F8") << QStringLiteral("F9") << QStringLiteral("F10")
          << QStringLiteral("F12") << QStringLiteral("F14") << QStringLiteral("F13")
          << QStringLiteral("Update");
    m_stamp = stampFor(QStringLiteral("D08"));
    m_insert = prepare(insertStatement(QStringLiteral("D08"), first + m_stamp.columns));
    QStringList second = names({}, SecondRecord);
    second << QStringLiteral("F13") << QStringLiteral("F14") << m_stamp.columns;
    m_update = prepare(updateStatement(QStringLiteral("D08"), second, QStringLiteral("F1")));
    // The table is emptied only when both statements were prepared without error.
    return m_error.isEmpty() && exec(QStringLiteral("delete from D08"));
}

bool CustomerImporter::record(const QString& line)
{
    return QStringView(line).mid(2, 2) == QLatin1String("C1") ? addCustomer(line) : completeCustomer(line);
}

bool CustomerImporter::addCustomer(const QString& line)
{
    RecordFields fields(line);
    fields.require(118);
    const qint64 number = fields.number(8, 5);
    // Values in column order: number, F11, the five texts of FirstRecord, then the blanks for the
    // C2 columns and the stamp.
    QVariantList values{number, fields.number(13, 2)};
    for (const TextField& field : FirstRecord)
        values << fields.trimmed(field.position, field.length);
    values << QString() << QString() << QString() << QString() << QString() << QString() << 0 << 0
           << m_stamp.values;
    // All fields are read first and judged together before anything is written.
    if (!readable(fields))
        return false;
    // A repeated number fails the import instead of adding a second customer.
    if (m_numbers.contains(number))
        return fail(m_context.text(DataFileText::NumberRepeated, {QString::number(number)}));
    m_numbers.insert(number);
    if (!run(m_insert, values))
        return false;
    // Only C1 records count as rows.
    ++m_rows;
    return true;
}

bool CustomerImporter::completeCustomer(const QString& line)
{
    RecordFields fields(line);
    fields.require(117);
    // The customer number stands right after the record code, at 7.
    const qint64 number = fields.number(7, 5);
    QVariantList values;
    for (const TextField& field : SecondRecord)
        values << fields.trimmed(field.position, field.length);
    // F13 comes from 104 and F14 from 106 here, in the order of the update's columns; the number
    // comes last for the F1 key.
    values << fields.number(104, 2) << fields.trimmed(106, 12) << m_stamp.values << number;
    return readable(fields) && run(m_update, values);
}

} // namespace ruvo
