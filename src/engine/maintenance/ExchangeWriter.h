#pragma once

#include "printer/CodePage.h"

#include <QIODevice>
#include <QSqlDatabase>
#include <QVariantList>

namespace ruvo {

class MessageText;

// Writes table rows into an exchange file, one line per row. The database
// code says where a row belongs (1 system, 2 master, 3 sales, 4 resource).
class ExchangeWriter
{
public:
    ExchangeWriter(QIODevice& out, const CodePage& ansi, const MessageText& text);

    bool writeHeader();
    // All rows of a table ("DB1" .. "DB4").
    bool writeTable(const QSqlDatabase& db, int databaseCode, const QString& table);
    // The rows of a query on the master database, written as rows of table
    // ("DBX"); sql selects the table's columns.
    bool writeQuery(const QSqlDatabase& db, const QString& table, const QString& sql,
                    const QVariantList& params);

    int lines() const { return m_lines; }
    const QString& error() const { return m_error; }
    // True when the error is the output's (a full disk), not the data's.
    bool outputFailed() const { return m_outputFailed; }

private:
    bool writeRows(const QSqlDatabase& db, int databaseCode, const QString& table, const QString& sql,
                   const QVariantList& params);
    bool writeLine(const QString& line);

    QIODevice& m_out;
    CodePage m_ansi;
    const MessageText& m_text;
    int m_lines = 0;
    QString m_error;
    bool m_outputFailed = false;
};

} // namespace ruvo
