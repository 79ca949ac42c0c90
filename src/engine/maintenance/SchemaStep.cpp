/*
 * Defines the ordered steps of the master database's layout update. Each step is a function given
 * the database, the update time and an error to fill. Most steps fetch a new installation's table
 * through fresh. They then rebuild the existing table to that layout, with fill values for the
 * columns it gains, or create a missing table with its start rows. unmarked and stampParams give
 * rewritten rows Update 0 and a stamp by the user "Update".
 */
#include "SchemaStep.h"

#include "store/ChangeStamp.h"
#include "store/InstallationData.h"
#include "store/Sql.h"
#include "store/TableData.h"
#include "store/TableRebuild.h"

namespace ruvo {

namespace {

const QString UpdateUser = QStringLiteral("Update");

// The layout and start rows a new installation has for table.
bool fresh(const QString& table, TableData& data, DbError& error)
{
    QString message;
    if (InstallationData::table(QStringLiteral("master"), table, data, message))
        return true;
    // Error code 0 carries only InstallationData's message.
    error = {0, message};
    return false;
}

// Rows a step rewrites lose their marks and carry the update's stamp.
QVariantMap unmarked(const QDateTime& now, QVariantMap fills = {})
{
    // QMap::insert of a map replaces keys that are already there, so the stamp and Update 0 win
    // over a fill of the same name.
    fills.insert(changeStampValues(UpdateUser, now));
    fills.insert(QStringLiteral("Update"), 0);
    return fills;
}

// The stamp as the values of "ChangeDate = ?, ChangeTime = ?, ChangeUser = ?".
QVariantList stampParams(const QDateTime& now)
{
    // The order matches the placeholders "ChangeDate = ?, ChangeTime = ?, ChangeUser = ?" in
    // d05Touch and d03Rebuild.
    const QVariantMap stamp = changeStampValues(UpdateUser, now);
    return {stamp.value(QStringLiteral("ChangeDate")), stamp.value(QStringLiteral("ChangeTime")),
            stamp.value(QStringLiteral("ChangeUser"))};
}

bool rebuild(const QSqlDatabase& db, const TableDef& target, const QVariantMap& fills, DbError& error,
             int rowLimit = -1)
{
    // Only d45Rebuild passes a rowLimit; every other step keeps -1.
    return TableRebuild{fills, rowLimit}.run(db, target, &error);
}

// A table a step introduces, with its start rows. One already there (left by
// an update that stopped half-way in an older program) keeps its rows.
bool createWithRows(const QSqlDatabase& db, const QString& table, DbError& error)
{
    TableData data;
    if (!fresh(table, data, error))
        return false;
    // The or stops at an existing table, so start rows are applied only to a table created here.
    return Sql::tableExists(db, table) || data.apply(db, error);
}

// These are columns that later steps add. Earlier steps rebuild to the definition without them, so
// each version has its own layout.
const QStringList D05Later{QStringLiteral("F32"), QStringLiteral("F33")};
const QStringList D45Later{QStringLiteral("F36"), QStringLiteral("F37"), QStringLiteral("F38"), QStringLiteral("F39"),
                           QStringLiteral("F40"), QStringLiteral("F41"), QStringLiteral("F42")};

bool d05NewColumn(const QSqlDatabase& db, const QDateTime& now, DbError& error)
{
    TableData d05;
    // F12 is the column this step adds; existing rows get 0.
    return fresh(QStringLiteral("D05"), d05, error)
           && rebuild(db, d05.definition.without(D05Later), unmarked(now, {{QStringLiteral("F12"), 0}}), error);
}

bool versionTableColumn(const QSqlDatabase& db, const QDateTime&, DbError& error)
{
    // A table that already has MDate is left as it is, so the step can run again without a
    // rebuild.
    if (Sql::columnNames(db, QStringLiteral("XUP")).contains(QStringLiteral("MDate"), Qt::CaseInsensitive))
        return true;
    TableData xup;
    return fresh(QStringLiteral("XUP"), xup, error) && rebuild(db, xup.definition, {}, error);
}

bool d05Touch(const QSqlDatabase& db, const QDateTime& now, DbError& error)
{
    // Every row is rewritten: F12 keeps its value, while Update and the stamp are set.
    return Sql::exec(db,
                     QStringLiteral("update D05 set F12 = F12, \"Update\" = 0, ChangeDate = ?, ChangeTime = ?, "
                                    "ChangeUser = ?"),
                     stampParams(now), &error);
}

// The index the step adds is the one a new installation's D21 has.
bool updateD21(const QSqlDatabase& db, const QDateTime&, DbError& error)
{
    TableData d21;
    if (!fresh(QStringLiteral("D21"), d21, error))
        return false;
    const QString exists = QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ?");
    // The step is done when D21_Main is already in SQLite's catalog.
    if (Sql::scalar(db, exists, {QStringLiteral("D21_Main")}).toInt() > 0)
        return true;
    const QStringList statements = d21.definition.createStatements();
    // Every create statement except the first runs; the loop starts at 1.
    for (qsizetype i = 1; i < statements.size(); ++i) {
        if (!Sql::exec(db, statements[i], {}, &error))
            return false;
    }
    return true;
}

bool d12Retype(const QSqlDatabase& db, const QDateTime& now, DbError& error)
{
    TableData d12;
    // Existing rows get the real 0.0 for F2.
    return fresh(QStringLiteral("D12"), d12, error)
           && rebuild(db, d12.definition, unmarked(now, {{QStringLiteral("F2"), 0.0}}), error);
}

bool d03Rebuild(const QSqlDatabase& db, const QDateTime& now, DbError& error)
{
    TableData d03;
    // The table is dropped and made again from the start rows. Its earlier rows are not kept, and
    // the start rows then get the update's stamp.
    if (!fresh(QStringLiteral("D03"), d03, error)
        || !Sql::exec(db, QStringLiteral("drop table if exists D03"), {}, &error) || !d03.apply(db, error))
        return false;
    return Sql::exec(db, QStringLiteral("update D03 set \"Update\" = 0, ChangeDate = ?, ChangeTime = ?, ChangeUser = ?"),
                     stampParams(now), &error);
}

bool d45NewColumns(const QSqlDatabase& db, const QDateTime& now, DbError& error)
{
    TableData d45;
    if (!fresh(QStringLiteral("D45"), d45, error))
        return false;
    QVariantMap fills;
    // New number columns get 0 and new text columns an empty string.
    for (const char* number : {"F29", "F30", "F31", "F35"})
        fills.insert(QLatin1String(number), 0);
    for (const char* text : {"F32", "F33", "F34"})
        fills.insert(QLatin1String(text), QString());
    return rebuild(db, d45.definition.without(D45Later), unmarked(now, fills), error);
}

// The configuration is one row: only the first is kept, and a table without
// one stops the update here.
bool d45Rebuild(const QSqlDatabase& db, const QDateTime& now, DbError& error)
{
    TableData d45;
    if (!fresh(QStringLiteral("D45"), d45, error))
        return false;
    // When the count itself fails, its error stays; only an empty table gets the message below.
    if (Sql::scalar(db, QStringLiteral("select count(*) from D45"), {}, &error).toInt() == 0) {
        if (!error.isError())
            error = {0, QStringLiteral("D45 has no row to keep")};
        return false;
    }
    // A row limit of 1 keeps the first row only.
    return rebuild(db, d45.definition.without(D45Later), unmarked(now), error, 1);
}

bool updateD22(const QSqlDatabase& db, const QDateTime&, DbError& error)
{
    // D23 is created only after D22 succeeded.
    return createWithRows(db, QStringLiteral("D22"), error) && createWithRows(db, QStringLiteral("D23"), error);
}

// The last step ends at the layout of a new installation: D05's newest
// columns, and the configuration columns a new database has beyond F35
// (with their defaults), each in its place.
bool d05MoreColumns(const QSqlDatabase& db, const QDateTime& now, DbError& error)
{
    TableData d05;
    TableData d45;
    // D05 is rebuilt first, with its full definition; the rows get 0 in F32 and F33.
    if (!fresh(QStringLiteral("D05"), d05, error) || !fresh(QStringLiteral("D45"), d45, error)
        || !rebuild(db, d05.definition, unmarked(now, {{QStringLiteral("F32"), 0}, {QStringLiteral("F33"), 0}}),
                    error))
        return false;
    QStringList wanted;
    for (const FieldDef& field : d45.definition.fields())
        wanted << field.name;
    // Names are compared in order and in case. Any difference, such as a missing column or one in
    // another place, rebuilds D45 to the new layout.
    return Sql::columnNames(db, QStringLiteral("D45")) == wanted || rebuild(db, d45.definition, {}, error);
}

} // namespace

const QList<SchemaStep>& SchemaStep::all()
{
    // The steps are listed by from, ascending; SchemaUpdate::run goes through them in this order
    // and skips those below the stored version.
    static const QList<SchemaStep> steps{
        {0, QStringLiteral("D05 new column"), d05NewColumn},
        {1, QStringLiteral("version table column"), versionTableColumn},
        {2, QStringLiteral("D05 touch"), d05Touch},
        {3, QStringLiteral("UpdateD04"), [](const QSqlDatabase& db, const QDateTime&, DbError& error) {
             return createWithRows(db, QStringLiteral("D04"), error);
         }},
        {4, QStringLiteral("UpdateD21"), updateD21},
        {5, QStringLiteral("UpdateD17"), [](const QSqlDatabase& db, const QDateTime&, DbError& error) {
             return createWithRows(db, QStringLiteral("D17"), error);
         }},
        {6, QStringLiteral("D12 retype"), d12Retype},
        {7, QStringLiteral("D03 rebuild"), d03Rebuild},
        {8, QStringLiteral("D45 new columns"), d45NewColumns},
        {9, QStringLiteral("D45 rebuild"), d45Rebuild},
        {10, QStringLiteral("UpdateD22"), updateD22},
        {11, QStringLiteral("D05 more columns"), d05MoreColumns},
        {12, QStringLiteral("PND scheduled changes"),
         [](const QSqlDatabase& db, const QDateTime&, DbError& error) {
             return createWithRows(db, QStringLiteral("PND"), error);
         }},
    };
    return steps;
}

} // namespace ruvo
