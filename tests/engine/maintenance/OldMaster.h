/*
 * Helpers that turn a freshly created master database back into the shape of an older schema
 * version. make applies its undo steps in descending order, each guarded by "version <= n".
 * Several steps rebuild the same table, so the order decides the final layout. freshLayout,
 * retyped and columns build the table definitions those rebuilds aim at. make returns false at the
 * first failing step, and error holds that step's message.
 */
#pragma once

#include "store/InstallationData.h"
#include "store/Sql.h"
#include "store/TableData.h"
#include "store/TableRebuild.h"
#include "store/SchemaVersion.h"

// A master database as an older release left it: the current layout with the
// layout update's steps undone from the newest down to `version`. The values
// of the rows that stay are kept; what a step would fill is left as it was.
namespace OldMaster {

using namespace ruvo;

// Reads the table definition from the installation data for the master database; the error text is
// not examined.
inline TableDef freshLayout(const QString& table)
{
    TableData data;
    QString error;
    InstallationData::table(QStringLiteral("master"), table, data, error);
    return data.definition;
}

// The fresh layout with one column of another type.
inline TableDef retyped(const TableDef& layout, const QString& column, FieldType type)
{
    // Copies every field, giving the named column the new type with its size reset to 0, and
    // copies every index with the same primary, unique, required and ignore-nulls settings.
    TableDef old(layout.name());
    for (FieldDef field : layout.fields()) {
        if (field.name == column) {
            field.type = type;
            field.size = 0;
        }
        old.addField(field);
    }
    for (const IndexDef& index : layout.indexes())
        old.AddIndex(index.name, index.fields.join(u';'), index.primary, index.unique, index.required,
                     index.ignoreNulls);
    return old;
}

// Builds a run of names, e.g. columns("F", 32, 33) gives {"F32", "F33"}. If from > to, the list is
// empty.
inline QStringList columns(const char* first, int from, int to)
{
    QStringList names;
    for (int n = from; n <= to; ++n)
        names << QLatin1String(first) + QString::number(n);
    return names;
}

inline bool make(const QSqlDatabase& db, int version, QString& error)
{
    DbError failure;
    // Only the first failure's description is kept, because later steps are skipped once one of
    // them returns false.
    const auto ok = [&](bool done) {
        if (!done && error.isEmpty())
            error = failure.description;
        return done;
    };
    const auto exec = [&](const QString& sql) { return ok(Sql::exec(db, sql, {}, &failure)); };
    const auto rebuild = [&](const TableDef& layout) { return ok(TableRebuild{}.run(db, layout, &failure)); };

    const TableDef d05 = freshLayout(QStringLiteral("D05"));
    const TableDef d45 = freshLayout(QStringLiteral("D45"));
    if (version <= 12 && !exec(QStringLiteral("drop table PND")))
        return false;
    // D45 loses F36 to F42 here. Step 8 below then removes the wider range F29 to F42, so versions
    // 8 and below end without all of those columns.
    if (version <= 11 && !(rebuild(d05.without(columns("F", 32, 33))) && rebuild(d45.without(columns("F", 36, 42)))))
        return false;
    if (version <= 10 && !(exec(QStringLiteral("drop table D22")) && exec(QStringLiteral("drop table D23"))))
        return false;
    // Before the rebuild the configuration could hold a second row.
    if (version <= 9 && !exec(QStringLiteral("insert into D45 (F1, F2) select F1 + 1, 77 from D45 limit 1")))
        return false;
    if (version <= 8 && !rebuild(d45.without(columns("F", 29, 42))))
        return false;
    // Replaces D03 with a three-column table holding two fixed rows with the same F2 text.
    if (version <= 7) {
        TableDef d03(QStringLiteral("D03"));
        d03.AddField(QStringLiteral("F1"), int(FieldType::Long), 0, false, true);
        d03.AddField(QStringLiteral("F2"), int(FieldType::Text), 20, false, true);
        d03.AddField(QStringLiteral("F3"), int(FieldType::Long), 0, false, true);
        if (!(exec(QStringLiteral("drop table D03")) && ok(d03.create(db, &failure))
              && exec(QStringLiteral("insert into D03 (F1, F2, F3) values (1, 'alt', 5), (2, 'alt', 6)"))))
            return false;
    }
    // D12.F2 is rebuilt as a Long column and filled with 3 in every row.
    if (version <= 6
        && !(rebuild(retyped(freshLayout(QStringLiteral("D12")), QStringLiteral("F2"), FieldType::Long))
             && exec(QStringLiteral("update D12 set F2 = 3"))))
        return false;
    if (version <= 5 && !exec(QStringLiteral("drop table D17")))
        return false;
    if (version <= 4 && !exec(QStringLiteral("drop index D21_Main")))
        return false;
    if (version <= 3 && !exec(QStringLiteral("drop table D04")))
        return false;
    if (version <= 1 && !rebuild(freshLayout(QStringLiteral("XUP")).without({QStringLiteral("MDate")})))
        return false;
    // Version 0 drops XUP entirely and removes F12 from D05 as well. It returns here, so no
    // version number is written.
    if (version == 0)
        return exec(QStringLiteral("drop table XUP")) && rebuild(d05.without(columns("F", 32, 33) << QStringLiteral("F12")));
    // Every other version records its number in the XUP table.
    return exec(QStringLiteral("update XUP set Version = %1").arg(version));
}

} // namespace OldMaster
