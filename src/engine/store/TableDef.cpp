/*
 * Builds a table definition field by field and index by index, then turns it into SQL for SQLite
 * or for the server dialect. AddField checks the type code and hands on to addField, which rejects
 * empty or repeated names; AddIndex accepts an index only when all its fields are already defined,
 * so fields must be added before the indexes over them. Each failure is returned, copied into the
 * optional error and kept as the first field or index error. createStatements puts the columns and
 * primary keys into one CREATE TABLE and each other index into its own CREATE INDEX; create runs
 * them, or hands a server connection to ServerSchema.
 */
#include "TableDef.h"

#include "ServerSchema.h"
#include "Sql.h"

#include <algorithm>

namespace ruvo {

namespace {

// Writes a default as an SQL literal: a value that parses as a number stays bare unless the column
// is text (or a date on a server), and anything else is quoted with its inner quotes doubled; e.g.
// "0" on a number column gives 0, on a text column '0', and O'Neil gives 'O''Neil'.
QString defaultLiteral(const QString& value, FieldType type, Sql::Dialect dialect)
{
    bool numeric = false;
    value.toDouble(&numeric);
    // A server keeps dates as text and takes no number as a text's default.
    const bool quoted = isTextType(type) || (dialect == Sql::Dialect::Server && type == FieldType::DateTime);
    if (numeric && !quoted)
        return value;
    QString text = value;
    text.replace(u'\'', QLatin1String("''"));
    return u'\'' + text + u'\'';
}

} // namespace

TableDef::TableDef(QString name) : m_name(std::move(name)) {}

bool TableDef::hasField(const QString& name) const
{
    for (const FieldDef& field : m_fields) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool TableDef::AddField(const QString& name, int type, int size, bool required, bool allowZeroLength,
                        const QString& defaultValue, const QString& validationRule,
                        const QString& validationText, DbError* error)
{
    // The code is checked before a FieldDef is built, so FieldType is only ever made from a known
    // code.
    if (!isKnownFieldType(type)) {
        const DbError failure{3259,
                              QStringLiteral("Invalid field data type %1 for '%2'.").arg(type).arg(name)};
        // Only the first failure is kept in m_fieldError; later ones still reach error but leave
        // it as it is.
        if (!m_fieldError.isError())
            m_fieldError = failure;
        if (error)
            *error = failure;
        return false;
    }
    return addField({name, FieldType(type), size, required, allowZeroLength, defaultValue, validationRule,
                     validationText},
                    error);
}

bool TableDef::addField(const FieldDef& field, DbError* error)
{
    // A name of only spaces counts as empty, and hasField compares without case, so "Price" after
    // "price" fails too.
    if (field.name.trimmed().isEmpty() || hasField(field.name)) {
        const DbError failure{3191,
                              QStringLiteral("Cannot define field '%1' more than once.").arg(field.name)};
        if (!m_fieldError.isError())
            m_fieldError = failure;
        if (error)
            *error = failure;
        return false;
    }
    m_fields << field;
    return true;
}

bool TableDef::AddIndex(const QString& name, const QString& fields, bool primary, bool unique, bool required,
                        bool ignoreNulls, DbError* error)
{
    // Empty parts are skipped, so "a;;b" names two fields; an empty list leaves known false, so an
    // index must name at least one field, and every field must already have been added.
    const QStringList names = fields.split(u';', Qt::SkipEmptyParts);
    bool known = !names.isEmpty();
    for (const QString& field : names)
        known = known && hasField(field.trimmed());
    if (!known) {
        const DbError failure{
            3265, QStringLiteral("Index '%1' names a field that is not in '%2'.").arg(name, m_name)};
        if (!m_indexError.isError())
            m_indexError = failure;
        if (error)
            *error = failure;
        return false;
    }
    IndexDef index{name, {}, primary, unique, required, ignoreNulls};
    // Names are stored trimmed, in the order given, which is the key order of the index.
    for (const QString& field : names)
        index.fields << field.trimmed();
    m_indexes << index;
    return true;
}

TableDef TableDef::renamed(const QString& name) const
{
    TableDef copy = *this;
    copy.m_name = name;
    return copy;
}

TableDef TableDef::without(const QStringList& columns) const
{
    TableDef copy = *this;
    // Columns go by name without case, and an index is dropped whole as soon as any one of its
    // fields is dropped, even if its other fields stay.
    copy.m_fields.removeIf(
        [&columns](const FieldDef& field) { return columns.contains(field.name, Qt::CaseInsensitive); });
    copy.m_indexes.removeIf([&columns](const IndexDef& index) {
        return std::any_of(index.fields.begin(), index.fields.end(), [&columns](const QString& field) {
            return columns.contains(field, Qt::CaseInsensitive);
        });
    });
    return copy;
}

QString TableDef::columnDefinition(const FieldDef& field, Sql::Dialect dialect) const
{
    const QString column = Sql::quoteIdentifier(field.name);
    QString definition = column + u' ';
    // On a server the type comes from ServerSchema and an auto-increment column becomes the
    // primary key itself; on SQLite the declared type is built from the type and size.
    if (dialect == Sql::Dialect::Server)
        definition += ServerSchema::columnType(field) +
                      (field.type == FieldType::AutoIncrement ? QStringLiteral(" PRIMARY KEY") : QString());
    else
        definition += declaredType(field.type, field.size);
    // A column is NOT NULL when the field requires it or when any index marked required covers it.
    bool required = field.required;
    for (const IndexDef& index : m_indexes) {
        if (index.required && index.fields.contains(field.name, Qt::CaseInsensitive))
            required = true;
    }
    if (required)
        definition += QLatin1String(" NOT NULL");
    if (!field.defaultValue.isEmpty())
        definition += QLatin1String(" DEFAULT ") + defaultLiteral(field.defaultValue, field.type, dialect);
    // A text column that disallows zero length gets a CHECK rejecting ''; a NULL still passes,
    // since a CHECK whose result is unknown does not fail.
    if (isTextType(field.type) && !field.allowZeroLength)
        definition += QStringLiteral(" CHECK (%1 <> '')").arg(column);
    if (!field.validationRule.isEmpty()) {
        // The constraint is named after the validation text, or after the field when there is
        // none, so the error of a failed rule carries that name.
        const QString name = field.validationText.isEmpty() ? field.name : field.validationText;
        definition +=
            QStringLiteral(" CONSTRAINT %1 CHECK (%2)").arg(Sql::quoteIdentifier(name), field.validationRule);
    }
    return definition;
}

QStringList TableDef::createStatements(Sql::Dialect dialect) const
{
    QStringList columns;
    for (const FieldDef& field : m_fields)
        columns << columnDefinition(field, dialect);
    if (dialect == Sql::Dialect::Server)
        columns << ServerSchema::rowIdDefinition();
    // Primary indexes become table constraints inside CREATE TABLE, so the first statement is
    // always the CREATE TABLE and the rest are the other indexes; TableRebuild relies on that
    // order.
    for (const IndexDef& index : m_indexes) {
        if (!index.primary)
            continue;
        QStringList keys;
        for (const QString& field : index.fields)
            keys << Sql::quoteIdentifier(field);
        columns << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QLatin1String(", ")));
    }
    QStringList statements{QStringLiteral("CREATE TABLE %1 (%2)")
                               .arg(Sql::quoteIdentifier(m_name), columns.join(QLatin1String(", ")))};

    for (const IndexDef& index : m_indexes) {
        if (index.primary)
            continue;
        QStringList keys;
        QStringList notNull;
        for (const QString& field : index.fields) {
            keys << Sql::quoteIdentifier(field);
            notNull << Sql::quoteIdentifier(field) + QLatin1String(" IS NOT NULL");
        }
        // Index names are per table here but per file in SQLite.
        QString statement = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
                                     Sql::quoteIdentifier(m_name + u'_' + index.name),
                                     Sql::quoteIdentifier(m_name), keys.join(QLatin1String(", ")));
        // With ignoreNulls the index is partial, ending WHERE each key field IS NOT NULL joined by
        // AND, so rows with a null key are left out and do not clash under UNIQUE.
        if (index.ignoreNulls)
            statement += QLatin1String(" WHERE ") + notNull.join(QLatin1String(" AND "));
        statements << statement;
    }
    return statements;
}

bool TableDef::create(const QSqlDatabase& db, DbError* error) const
{
    // The SQLite statements run in order and stop at the first failure, leaving any earlier ones
    // for the caller's transaction to undo.
    if (Sql::isServer(db))
        return ServerSchema::create(db, *this, error);
    for (const QString& statement : createStatements()) {
        if (!Sql::exec(db, statement, {}, error))
            return false;
    }
    return true;
}

} // namespace ruvo
