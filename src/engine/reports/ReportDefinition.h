#pragma once

#include "store/DbError.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace ruvo {

// One column of a list report as the system table "report" lays it out.
struct ReportColumn
{
    int fieldnr = 0;
    bool display = true;
    int width = 0;
    // 0: the column has a header cell.
    int start = 0;
    // 0 left, 1 center, 2 right; other values write no alignment.
    int align = 0;
    int nameText = 0;
    int fieldType = 0;
    // The column of the data row: its 0-based position or its name.
    QString flag;
    // flag resolved against the data row's columns; -1 when it names none.
    int source = -1;

    bool hasHeaderCell() const { return display && start == 0; }
    // "left", "center", "right", or empty for another value.
    QString alignment() const;
};

// The columns of one report with the style sheet of the list reports.
class ReportDefinition
{
public:
    // Reads the columns of key from the system database. Keys beginning
    // with "U" are users' own layouts and take the requested version; the
    // list reports are version 1.
    static ReportDefinition load(const QSqlDatabase& system, const QString& key, int version, DbError& error);
    // The style sheet of the list reports; empty when it is missing.
    static QString styleSheet(const QSqlDatabase& system);

    // Resolves every column's flag against the column names of the data rows.
    void resolve(const QStringList& columnNames);

    const QList<ReportColumn>& columns() const { return m_columns; }
    bool isEmpty() const { return m_columns.isEmpty(); }

private:
    QList<ReportColumn> m_columns;
};

} // namespace ruvo
