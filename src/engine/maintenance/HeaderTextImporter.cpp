/*
 * Imports the header texts into D02: begin prepares the insert and empties the table, then each LS
 * record gives up to four entries of a two-digit number and a 24-character text, each stored as
 * one row. A number already stored is refused, and the list closes once the second entry of a
 * record carries a number above 49.
 */
#include "HeaderTextImporter.h"

#include "DataFileTexts.h"

namespace ruvo {

HeaderTextImporter::HeaderTextImporter(const ImportContext& context) : TableImporter(context) {}

bool HeaderTextImporter::wants(const QString& line) const
{
    return QStringView(line).mid(2, 2) == QLatin1String("LS");
}

bool HeaderTextImporter::begin()
{
    m_stamp = stampFor(QStringLiteral("D02"));
    m_insert = prepare(insertStatement(
        QStringLiteral("D02"),
        QStringList{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("Update")} + m_stamp.columns));
    return m_error.isEmpty() && exec(QStringLiteral("delete from D02"));
}

bool HeaderTextImporter::record(const QString& line)
{
    RecordFields fields(line);
    static constexpr int Entries[] = {7, 33, 59, 85};
    // Entries lie 26 characters apart, the number first and the text right after it; once the list
    // is complete the loop stops, and later records store nothing.
    for (int entry = 0; entry < 4 && !m_complete; ++entry) {
        const int at = Entries[entry];
        fields.require(at + 25);
        const qint64 number = fields.number(at, 2);
        if (!readable(fields))
            return false;
        if (m_numbers.contains(number))
            return fail(m_context.text(DataFileText::NumberRepeated, {QString::number(number)}));
        m_numbers.insert(number);
        QString text = fields.text(at + 2, 24).toString();
        // Tabs are taken out before the trailing blanks are cut.
        text.remove(u'\t');
        if (!run(m_insert, QVariantList{number, rightTrimmed(text), 0} + m_stamp.values))
            return false;
        ++m_rows;
        // The printer keeps 50 lines; the number after the 49th closes the list.
        m_complete = entry == 1 && number > 49;
    }
    return true;
}

} // namespace ruvo
