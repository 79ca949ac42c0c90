#pragma once

#include <QHash>
#include <QMultiHash>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

namespace ruvo {

// The engine writes its statements as SQLite reads them: names in any case,
// quoted or not ("select F1 from D05", "field where \"table\" = ?"). A
// server keeps the names of the SQLite file exactly and folds a bare name
// to lower case, so neither would be found there. Before a statement goes to
// a server, each name of a table or column of the connection's schema is put
// in double quotes in its stored spelling, found without regard to case as
// SQLite finds it. Text in quotes, parameters, numbers, comments, function
// names (a name before "(") and SQL words are left as they are.
class ServerNames
{
public:
    // The names of the connection's schema, read once per connection and
    // read again after a statement that may change them.
    static QString adapt(const QSqlDatabase& db, const QString& sql);
    // Forget what is known of the connection (its schema or tables changed);
    // a statement that creates, drops, alters or sets does so by itself and is
    // passed on as written.
    static void forget(const QSqlDatabase& db);

    // The tables and columns of a schema. Columns of different tables may
    // share a name in different spellings ("table" of one, "Table" of
    // another): the tables the statement names then decide.
    struct Catalog
    {
        QHash<QString, QString> tables;                       // by lower case name
        QMultiHash<QString, QPair<QString, QString>> columns; // by lower case name: table, column
        void add(const QString& table, const QString& column);
        // The stored spelling of name, or empty when it is none or unclear.
        QString spelling(const QString& lower, const QSet<QString>& mentioned) const;
    };

    // The statement with the names of the catalog.
    static QString adapt(const QString& sql, const Catalog& names);
};

} // namespace ruvo
