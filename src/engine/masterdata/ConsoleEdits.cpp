/*
 * Copies and deletes master rows for the console. Each public function checks its numbers and the
 * table's columns, opens a Transaction, checks rows with rowExists, and writes. Copies are written
 * as one insert … select built by planCopy and insertCopy; updates are set lists that addStamp
 * extends. Only the last step, commit, calls Transaction::commit. Every earlier return leaves
 * without committing, with an Outcome naming the reason.
 */
#include "ConsoleEdits.h"

#include "PrinterLabelFormat.h"
#include "TableDescriptor.h"
#include "TableNames.h"

#include "store/ChangeStamp.h"
#include "store/Sql.h"
#include "store/Transaction.h"

namespace ruvo::ConsoleEdits {

namespace {

// Compared without regard to case. A change column that neither fixed nor the stamp sets is left
// out of a copy and takes the column's default.
const QStringList ChangeColumns{QStringLiteral("Update"), QStringLiteral("ChangeDate"),
                                QStringLiteral("ChangeTime"), QStringLiteral("ChangeUser")};

bool isChangeColumn(const QString& column)
{
    return ChangeColumns.contains(column, Qt::CaseInsensitive);
}

QString q(const QString& name)
{
    return Sql::quoteIdentifier(name);
}

Outcome failed(const DbError& error)
{
    return {Result::Failed, error};
}

// Where a copy sets a column of its own: the new key, fixed values and the
// change stamp. Every other data column comes from the source row.
struct CopyPlan
{
    QStringList targets;
    QStringList sources; // "?" or a quoted source column
    QVariantList params;
};

// Decides each column in a fixed order: column 0 always gets key, then a fixed value, then a stamp
// value; a remaining change column is dropped and any other column is copied. fixed and stamp keys
// must match the column's case, unlike isChangeColumn. Example: with columns Nr, Name, Update and
// fixed {Update: 0}, targets are Nr, Name, Update, sources are ?, "Name", ?, and params are key,
// 0.
CopyPlan planCopy(const QStringList& columns, const QVariant& key, const QVariantMap& fixed,
                  const QString& user)
{
    CopyPlan plan;
    const QVariantMap stamp = changeStampValues(user);
    for (int i = 0; i < columns.size(); ++i) {
        const QString& column = columns[i];
        QVariant value;
        bool bound = true;
        if (i == 0)
            value = key;
        else if (fixed.contains(column))
            value = fixed.value(column);
        else if (stamp.contains(column))
            value = stamp.value(column);
        else if (isChangeColumn(column))
            bound = false; // takes its default
        else {
            plan.targets << q(column);
            plan.sources << q(column);
            continue;
        }
        if (!bound)
            continue;
        plan.targets << q(column);
        plan.sources << QStringLiteral("?");
        plan.params << value;
    }
    return plan;
}

// "insert into table (...) select ... from table where key = source".
bool insertCopy(const QSqlDatabase& master, const QString& table, const QStringList& columns,
                const CopyPlan& plan, const QVariant& source, DbError& error)
{
    // The placeholders come in column order and the where clause's comes last, so source is
    // appended after the plan's values.
    QVariantList params = plan.params;
    params << source;
    // %1 stands twice: the rows are read from and written to the same table, every row whose first
    // column equals source.
    return Sql::exec(master,
                     QStringLiteral("insert into %1 (%2) select %3 from %1 where %4 = ?")
                         .arg(q(table), plan.targets.join(QStringLiteral(", ")),
                              plan.sources.join(QStringLiteral(", ")), q(columns.first())),
                     params, &error);
}

bool rowExists(const QSqlDatabase& master, const QString& table, const QString& keyColumn,
               const QVariant& key, DbError& error)
{
    const QVariant found = Sql::scalar(
        master, QStringLiteral("select count(*) from %1 where %2 = ?").arg(q(table), q(keyColumn)), {key},
        &error);
    // Callers test error as well as the result, because false alone does not tell a missing row
    // from a failed count.
    return found.toLongLong() > 0;
}

// A set list "a = ?, b = ?" with the stamp columns the table has.
void addStamp(const QStringList& columns, const QString& user, QStringList& sets, QVariantList& params)
{
    // Adds only the stamp entries whose key names a column of the table (case ignored), in the
    // map's key order, with their values in the same order as the placeholders.
    const QVariantMap stamp = changeStampValues(user);
    for (auto it = stamp.begin(); it != stamp.end(); ++it) {
        if (!columns.contains(it.key(), Qt::CaseInsensitive))
            continue;
        sets << q(it.key()) + QStringLiteral(" = ?");
        params << it.value();
    }
}

Outcome commit(Transaction& transaction)
{
    if (!transaction.commit())
        return failed(transaction.error());
    return {Result::Done, {}};
}

} // namespace

// Every user format in order but source; a source outside the range excludes nothing.
QList<int> labelTargets(int source)
{
    QList<int> targets;
    for (int n = PrinterLabelFormat::FirstUserFormat; n <= PrinterLabelFormat::LastUserFormat; ++n) {
        if (n != source)
            targets << n;
    }
    return targets;
}

Outcome copyLabelFormat(const QSqlDatabase& master, int source, int target, const QString& user)
{
    // A 0 on either side gives the default Outcome, NothingToDo.
    if (source == 0 || target == 0)
        return {};
    if (target < PrinterLabelFormat::FirstUserFormat || target > PrinterLabelFormat::LastUserFormat ||
        target == source)
        return {Result::InvalidTarget, {}};
    const QStringList fields = Sql::columnNames(master, Tables::LabelFields);
    const QStringList formats = Sql::columnNames(master, Tables::LabelFormats);
    // Columns 2 and 3 of D14 are read below, so it needs at least four; D16 needs its first column
    // as the format key.
    if (fields.isEmpty() || formats.size() < 4)
        return failed({1, QStringLiteral("D16 / D14")});

    Transaction transaction(master);
    if (!transaction.isActive())
        return failed(transaction.error());
    DbError error;
    // A source without a D14 row still has its fields copied, but no size is taken over.
    const bool sourceFormat = rowExists(master, Tables::LabelFormats, formats.first(), source, error);
    if (error.isError())
        return failed(error);
    // The size goes to the target's own row; without one the copied fields
    // would belong to no format, so nothing is copied.
    if (sourceFormat && !rowExists(master, Tables::LabelFormats, formats.first(), target, error))
        return {error.isError() ? Result::Failed : Result::MissingTarget, error};

    // The target's fields are deleted first, so the copy replaces them instead of adding to them.
    if (!Sql::exec(master, QStringLiteral("delete from D16 where %1 = ?").arg(q(fields.first())), {target},
                   &error))
        return failed(error);
    // The copy is not yet on the printer: it is sent when the format is saved.
    const CopyPlan plan = planCopy(fields, target, {{QStringLiteral("Update"), 0}}, user);
    // Copies every D16 row of source, with the first column set to target and Update to 0.
    if (!insertCopy(master, Tables::LabelFields, fields, plan, source, error))
        return failed(error);

    if (sourceFormat) {
        // The label's width and height: the third and fourth column.
        QStringList sets;
        QVariantList params;
        // Each column gets its own subselect with its own source placeholder, so source is bound
        // twice.
        for (int i : {2, 3}) {
            sets
                << QStringLiteral("%1 = (select %1 from D14 where %2 = ?)").arg(q(formats[i]), q(formats[0]));
            params << source;
        }
        addStamp(formats, user, sets, params);
        // target goes last, for the where clause after the set list and the stamp values.
        params << target;
        if (!Sql::exec(master,
                       QStringLiteral("update D14 set %1 where %2 = ?")
                           .arg(sets.join(QStringLiteral(", ")), q(formats.first())),
                       params, &error))
            return failed(error);
    }
    return commit(transaction);
}

bool canCopyRecord(const QString& table)
{
    return TableDescriptor::of(table).copy == TableDescriptor::Copy::Record;
}

Outcome copyRecord(const QSqlDatabase& master, const QString& table, double source, double target,
                   const QString& user)
{
    // Tables that do not copy records, and a 0 number, give NothingToDo.
    if (!canCopyRecord(table) || source == 0 || target == 0)
        return {};
    const QStringList columns = Sql::columnNames(master, table);
    if (columns.isEmpty())
        return failed({1, table});

    Transaction transaction(master);
    if (!transaction.isActive())
        return failed(transaction.error());
    DbError error;
    // A missing source gives MissingSource, or Failed when the count itself failed.
    if (!rowExists(master, table, columns.first(), source, error))
        return {error.isError() ? Result::Failed : Result::MissingSource, error};
    // An existing target gives TargetExists and a failed check gives Failed; in both cases nothing
    // is written.
    if (rowExists(master, table, columns.first(), target, error) || error.isError())
        return {error.isError() ? Result::Failed : Result::TargetExists, error};

    // Two articles cannot share a key of the printer's keyboard; recipes and
    // notes are marked for sending.
    const QLatin1StringView clears = TableDescriptor::of(table).copyClears;
    // The column named by copyClears is set to 0 in the copy; only tables without one set Update
    // to 1.
    QVariantMap fixed;
    if (!clears.isEmpty())
        fixed.insert(clears, 0);
    else
        fixed.insert(QStringLiteral("Update"), 1);
    const CopyPlan plan = planCopy(columns, target, fixed, user);
    if (!insertCopy(master, table, columns, plan, source, error))
        return failed(error);
    return commit(transaction);
}

bool canDelete(const QString& table)
{
    return TableDescriptor::of(table).remove != TableDescriptor::Delete::None;
}

Outcome DeleteRecord(const QSqlDatabase& master, const QString& table, double key, const QString& user)
{
    const TableDescriptor::Delete remove = TableDescriptor::of(table).remove;
    if (remove == TableDescriptor::Delete::None)
        return {};
    const bool picture = remove == TableDescriptor::Delete::Picture;
    const QStringList columns = Sql::columnNames(master, table);
    // The picture branch writes columns 2 to 4, so it needs five columns; a plain delete needs
    // only the key.
    if (columns.size() < (picture ? 5 : 1))
        return failed({1, table});

    Transaction transaction(master);
    if (!transaction.isActive())
        return failed(transaction.error());
    DbError error;
    if (!picture) {
        if (!Sql::exec(master, QStringLiteral("delete from %1 where %2 = ?").arg(q(table), q(columns.first())),
                       {key}, &error))
            return failed(error);
    } else {
        // The printer keeps its logo numbers: the row stays, the picture and
        // its size go.
        QStringList sets{q(columns[2]) + QStringLiteral(" = x''"), q(columns[3]) + QStringLiteral(" = 0"),
                         q(columns[4]) + QStringLiteral(" = 0")};
        QVariantList params;
        addStamp(columns, user, sets, params);
        params << key;
        if (!Sql::exec(master,
                       QStringLiteral("update %1 set %2 where %3 = ?")
                           .arg(q(table), sets.join(QStringLiteral(", ")), q(columns.first())),
                       params, &error))
            return failed(error);
    }
    return commit(transaction);
}

} // namespace ruvo::ConsoleEdits
