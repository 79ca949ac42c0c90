#pragma once

#include "base/MessageText.h"
#include "store/DbError.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ruvo {

class ReportOutput;
class RowCursor;

// Writes a report's rows as tab-separated text for a spreadsheet: every
// column the catalogue lists for the table, under its caption.
class TsvReportWriter
{
public:
    // Reads the catalogue's columns of table from the system database.
    TsvReportWriter(ReportOutput& out, const QSqlDatabase& system, const QString& table, DbError& error);

    void writeHeader(const MessageText& texts);
    void writeRow(const RowCursor& row);

    qint64 rows() const { return m_rows; }

private:
    struct Column
    {
        int position = 0; // in the data row
        int type = 0;
        int nameText = 0;
    };

    ReportOutput& m_out;
    QList<Column> m_columns;
    QString m_line;
    qint64 m_rows = 0;
};

} // namespace ruvo
