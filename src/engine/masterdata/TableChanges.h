#pragma once

#include <QSet>
#include <QStringList>

namespace ruvo {

// The master tables a job wrote: a send that cleared change marks, an
// import, a cleanup. A grid showing rows of one of them is out of date and
// is read again; a grid of any other table is left alone.
class TableChanges
{
public:
    TableChanges() = default;
    explicit TableChanges(const QStringList& tables);

    void add(const QString& table);
    void add(const TableChanges& other);
    bool isEmpty() const { return m_tables.isEmpty(); }
    // The tables in name order, in upper case.
    QStringList tables() const;

    // Whether the console's grid of gridTable (a table, or one of the views
    // the console offers of it, "D05A") shows rows of a changed table.
    bool touches(const QString& gridTable) const;

private:
    QSet<QString> m_tables;
};

} // namespace ruvo
