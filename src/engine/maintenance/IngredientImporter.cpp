/*
 * Imports the ingredient texts into D99 from the X9 records. record checks each record's
 * three-digit sequence number and end mark, then splits its 120 characters of text at the
 * character 1; each finished text goes to store, which numbers it and updates the row with that F1
 * or inserts one. Text not yet ended by a separator carries over into the next record.
 */
#include "IngredientImporter.h"

#include "DataFileTexts.h"

namespace ruvo {

namespace {

constexpr char16_t Separator = 1;

} // namespace

IngredientImporter::IngredientImporter(const ImportContext& context) : TableImporter(context) {}

bool IngredientImporter::wants(const QString& line) const
{
    return QStringView(line).mid(2, 2) == QLatin1String("X9");
}

bool IngredientImporter::begin()
{
    const QString table = QStringLiteral("D99");
    m_stamp = stampFor(table);
    // Both statements take the text, F3, the stamp and the code, in this order.
    const QStringList columns = QStringList{QStringLiteral("F2"), QStringLiteral("F3")} + m_stamp.columns;
    // m_find decides for each text whether store runs the update or the insert; both take F1 last,
    // so one value list serves either.
    m_find = prepare(QStringLiteral("select 1 from D99 where F1 = ?"));
    m_update = prepare(updateStatement(table, columns, QStringLiteral("F1")));
    m_insert = prepare(insertStatement(table, columns + QStringList{QStringLiteral("F1")}));
    return m_error.isEmpty();
}

bool IngredientImporter::record(const QString& line)
{
    RecordFields fields(line);
    fields.require(11);
    const qint64 sequence = fields.number(7, 3);
    if (!readable(fields))
        return false;
    // A record after the one marked last is refused before its number is checked.
    if (m_ended)
        return fail(m_context.text(DataFileText::IngredientSecondRun));
    if (sequence != m_sequence) {
        return fail(m_context.text(DataFileText::IngredientSequence,
                                   {QString::number(sequence), QString::number(m_sequence)}));
    }
    ++m_sequence;
    // E.g. records 1, 2 and 3, the third with "2" at position 10, end the run, and a fourth record
    // then fails.
    m_ended = fields.text(10, 1) == QLatin1String("2"); // the mark of the last record
    for (const QChar c : fields.text(11, 120)) {
        if (c != QChar(Separator)) {
            m_pending += c;
            continue;
        }
        if (!store(m_pending))
            return false;
        m_pending.clear();
    }
    return true;
}

bool IngredientImporter::store(const QString& text)
{
    // Codes count across records, so a text split over two records is still one code.
    const qint64 number = m_next++;
    if (!run(m_find, {number}))
        return false;
    const bool exists = m_find.hasRow();
    QVariantList values{text, 0};
    values << m_stamp.values << number;
    if (!run(exists ? m_update : m_insert, values))
        return false;
    ++m_rows;
    return true;
}

} // namespace ruvo
