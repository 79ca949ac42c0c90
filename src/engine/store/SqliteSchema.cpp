#include "SqliteSchema.h"

#include "Sql.h"

#include <QRegularExpression>

namespace ruvo::SqliteSchema {

namespace {

// A default as SQLite keeps it, the literal of its CREATE TABLE: 0, 'text'.
QString unquotedDefault(const QVariant& value)
{
    if (value.isNull())
        return {};
    QString text = value.toString();
    // Only a literal quoted at both ends is unwrapped and its doubled quotes undone: 'O''Brien'
    // gives O'Brien, while 0 stays as written.
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\'')) {
        text = text.mid(1, text.size() - 2);
        text.replace(QLatin1String("''"), QLatin1String("'"));
    }
    return text;
}

} // namespace

QStringList tables(const QSqlDatabase& db, DbError* error)
{
    QStringList names;
    QSqlQuery query = Sql::select(
        db,
        // A full-text index and the tables beneath it are the program's own
        // and are made again from their table; they are not data to copy.
        QStringLiteral("select name from pragma_table_list where schema = 'main' and type = 'table' "
                       "and name not like 'sqlite\\_%' escape '\\' order by name"),
        {}, error);
    while (query.next())
        names << query.value(0).toString();
    return names;
}

bool read(const QSqlDatabase& db, const QString& table, TableDef& out, QString& error)
{
    DbError failure;
    const QString sql =
        Sql::scalar(db, QStringLiteral("select sql from sqlite_master where type = 'table' and name = ?"),
                    {table}, &failure)
            .toString();
    // An empty text means sqlite_master holds no table of that exact name.
    if (failure.isError() || sql.isEmpty()) {
        error = QStringLiteral("%1: %2").arg(table, failure.isError() ? failure.description
                                                                      : QStringLiteral("no such table"));
        return false;
    }
    // out is replaced at once, so on a later failure it holds whatever was read so far.
    out = TableDef(table);
    QStringList primary;
    QSqlQuery columns = Sql::select(db,
                                    QStringLiteral("select name, type, \"notnull\", dflt_value, pk from "
                                                   "pragma_table_info(?) order by cid"),
                                    {table}, &failure);
    QList<FieldDef> fields;
    QList<int> keyOrder;
    while (columns.next()) {
        FieldDef field;
        field.name = columns.value(0).toString();
        const QString declared = columns.value(1).toString();
        field.type = fieldTypeFromDeclared(declared);
        // The first run of digits closed by a parenthesis is the size: VARCHAR(50) gives 50; a
        // type without one leaves size as FieldDef has it.
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("\\((\\d+)\\)")).match(declared);
        if (size.hasMatch())
            field.size = size.captured(1).toInt();
        field.required = columns.value(2).toInt() != 0;
        field.defaultValue = unquotedDefault(columns.value(3));
        // The table's text, as TableDef writes it, holds what the columns' list does not.
        field.allowZeroLength =
            !sql.contains(QStringLiteral("CHECK (%1 <> '')").arg(Sql::quoteIdentifier(field.name)));
        // pk is 0 for a column outside the key and its 1-based place in the key otherwise.
        if (columns.value(4).toInt() > 0) {
            primary << field.name;
            keyOrder << columns.value(4).toInt();
        }
        fields << field;
    }
    if (failure.isError()) {
        error = QStringLiteral("%1: %2").arg(table, failure.description);
        return false;
    }
    // The one column of INTEGER PRIMARY KEY AUTOINCREMENT reads as INTEGER.
    const bool autoIncrement =
        primary.size() == 1 && sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    for (FieldDef& field : fields) {
        if (autoIncrement && field.name == primary.first())
            field.type = FieldType::AutoIncrement;
        if (!out.addField(field, &failure)) {
            error = QStringLiteral("%1: %2").arg(table, failure.description);
            return false;
        }
    }
    // An AutoIncrement column is the key by itself, so only other keys become a PrimaryKey index.
    if (!primary.isEmpty() && !autoIncrement) {
        QStringList ordered = primary;
        for (qsizetype i = 0; i < primary.size(); ++i)
            ordered[keyOrder[i] - 1] = primary[i];
        out.AddIndex(QStringLiteral("PrimaryKey"), ordered.join(u';'), true, true, false, false);
    }

    // Indexes made by CREATE INDEX carry the table's name in front of their own.
    QSqlQuery indexes = Sql::select(
        db,
        QStringLiteral(
            "select name, \"unique\", partial from pragma_index_list(?) where origin = 'c' order by name"),
        {table}, &failure);
    struct Found
    {
        QString name;
        bool unique;
        bool partial;
    };
    QList<Found> found;
    while (indexes.next())
        found << Found{indexes.value(0).toString(), indexes.value(1).toInt() != 0,
                       indexes.value(2).toInt() != 0};
    for (const Found& index : found) {
        QStringList keys;
        QSqlQuery info =
            Sql::select(db, QStringLiteral("select name from pragma_index_info(?) order by seqno"),
                        {index.name}, &failure);
        while (info.next())
            keys << info.value(0).toString();
        const QString prefix = table + u'_';
        // Only a leading table name and underscore is cut: Orders_ByDate on table Orders becomes
        // ByDate, and other names are kept whole.
        const QString name = index.name.startsWith(prefix) ? index.name.mid(prefix.size()) : index.name;
        // An index whose columns cannot be listed, or that the definition refuses, ends the read.
        if (keys.isEmpty() ||
            !out.AddIndex(name, keys.join(u';'), false, index.unique, false, index.partial, &failure)) {
            error = QStringLiteral("%1: index %2 cannot be read").arg(table, index.name);
            return false;
        }
    }
    return true;
}

} // namespace ruvo::SqliteSchema
