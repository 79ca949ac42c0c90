/*
 * Loads the D99 codes that have a text into entries, with the number formatted as the code.
 * findNext searches them for a text, going round the end of the list.
 */
#include "CodeList.h"

#include "base/NumberFormat.h"
#include "store/Sql.h"

namespace ruvo {

bool CodeList::load(const QSqlDatabase& master, DbError* error)
{
    // The list is cleared first, so after a failed load it is empty.
    m_entries.clear();
    DbError failure;
    QSqlQuery rows = Sql::select(master, QStringLiteral("select F1, F2 from D99 order by F1"), {}, &failure);
    if (failure.isError()) {
        if (error)
            *error = failure;
        return false;
    }
    while (rows.next()) {
        const QString text = rows.value(1).toString();
        // Unused codes keep their row for the printer's numbering.
        if (text.trimmed().isEmpty() || text.trimmed() == QLatin1String("?"))
            continue;
        m_entries << Entry{formatNumber(rows.value(0).toDouble(), QStringLiteral("0000")), text};
    }
    return true;
}

int CodeList::findNext(const QList<Entry>& entries, int from, const QString& text)
{
    const int count = int(entries.size());
    if (text.isEmpty() || count == 0)
        return -1;
    // Example with 5 entries: from -1 gives start 0; from 2 scans 3, 4, 0, 1, 2; from 4 (the last)
    // starts again at 0. Any from below -1 also starts at 0. The entry at from is checked last.
    const int start = (from + 1 >= count || from < -1) ? 0 : from + 1;
    for (int n = 0; n < count; ++n) {
        const Entry& entry = entries[(start + n) % count];
        if (entry.code.contains(text, Qt::CaseInsensitive) || entry.text.contains(text, Qt::CaseInsensitive))
            return (start + n) % count;
    }
    return -1;
}

} // namespace ruvo
