#pragma once

#include "DbError.h"
#include "FieldType.h"
#include "Sql.h"

#include <QSqlDatabase>
#include <QStringList>

namespace ruvo {

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;
    bool required = false;
    bool allowZeroLength = true;
    QString defaultValue;   // as text, "0"; none when empty
    QString validationRule; // an SQL expression over the column
    QString validationText; // named in the error when the rule fails
};

struct IndexDef
{
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;
    bool required = false;
    bool ignoreNulls = false;
};

// A table built column by column and then created in one go.
class TableDef
{
public:
    explicit TableDef(QString name);

    const QString& name() const { return m_name; }
    const QList<FieldDef>& fields() const { return m_fields; }
    const QList<IndexDef>& indexes() const { return m_indexes; }

    // Appends a column; type is a field type code. Fails for an unknown
    // type, an empty or a repeated name.
    bool AddField(const QString& name, int type, int size, bool required, bool allowZeroLength,
                  const QString& defaultValue = {}, const QString& validationRule = {},
                  const QString& validationText = {}, DbError* error = nullptr);
    bool addField(const FieldDef& field, DbError* error = nullptr);

    // fields are column names separated by ";".
    bool AddIndex(const QString& name, const QString& fields, bool primary, bool unique, bool required,
                  bool ignoreNulls, DbError* error = nullptr);

    // The first failure of AddField and of AddIndex, kept so a table creator
    // can build its definition in one go and report afterwards.
    const DbError& fieldError() const { return m_fieldError; }
    const DbError& indexError() const { return m_indexError; }

    // The same table under another name, or without some of its columns
    // (with the indexes over them): the layouts an older database had.
    TableDef renamed(const QString& name) const;
    TableDef without(const QStringList& columns) const;

    // CREATE TABLE followed by one CREATE INDEX per index that is not primary.
    QStringList createStatements(Sql::Dialect dialect = Sql::Dialect::Sqlite) const;

    // Runs the statements of the connection's dialect; the caller owns the
    // transaction.
    bool create(const QSqlDatabase& db, DbError* error = nullptr) const;

private:
    QString columnDefinition(const FieldDef& field, Sql::Dialect dialect) const;
    bool hasField(const QString& name) const;

    QString m_name;
    QList<FieldDef> m_fields;
    QList<IndexDef> m_indexes;
    DbError m_fieldError;
    DbError m_indexError;
};

} // namespace ruvo
