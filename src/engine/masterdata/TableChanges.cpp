/*
 * Keeps the changed master tables as a set of trimmed, upper-case names, so a grid's table matches
 * whatever case it was written in.
 */
#include "TableChanges.h"

#include "RecordForm.h"

#include <algorithm>

namespace ruvo {

TableChanges::TableChanges(const QStringList& tables)
{
    for (const QString& table : tables)
        add(table);
}

void TableChanges::add(const QString& table)
{
    // Blank names are dropped, and " d05 " and "D05" count once.
    const QString name = table.trimmed().toUpper();
    if (!name.isEmpty())
        m_tables.insert(name);
}

void TableChanges::add(const TableChanges& other)
{
    m_tables.unite(other.m_tables);
}

QStringList TableChanges::tables() const
{
    // The set has no order, so the list is sorted.
    QStringList names(m_tables.cbegin(), m_tables.cend());
    std::sort(names.begin(), names.end());
    return names;
}

bool TableChanges::touches(const QString& gridTable) const
{
    const QString shown = gridTable.trimmed().toUpper();
    // Also matches the name RecordForm::editedTable gives for the grid's table, so a view's grid
    // counts as changed when its table was written.
    return !shown.isEmpty() &&
           (m_tables.contains(shown) || m_tables.contains(RecordForm::editedTable(shown)));
}

} // namespace ruvo
