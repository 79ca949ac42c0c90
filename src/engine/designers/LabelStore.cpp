/*
 * Reads and writes a label format kept as one D14 row and a set of D16 rows, all keyed by the
 * format number in F1. readHeader and readFields load a format for editing. The change stamp that
 * readHeader returns can later be compared with currentStamp to notice a save made elsewhere.
 * writeRows stores the format back in three steps: it updates the D14 row, replaces all D16 rows
 * of the number, then raises the change flag of D14. Each function reports a database fault
 * through its DbError and returns false; an absent row is not a fault.
 */
#include "LabelStore.h"

#include "masterdata/ChangeFlags.h"
#include "store/ChangeStamp.h"
#include "store/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace ruvo::LabelStore {

namespace {

// An empty optional becomes a null QVariant, so the column is stored as NULL, which readFields
// reads back as no parameter.
QVariant parameterValue(const std::optional<int>& value)
{
    return value ? QVariant(*value) : QVariant();
}

QString stampOf(const QSqlQuery& row)
{
    // Columns are looked up by name, so a missing ChangeDate or ChangeTime gives an empty part
    // instead of a fault; the result is the date text, one blank, then the time text.
    const QSqlRecord record = row.record();
    const int date = record.indexOf(QStringLiteral("ChangeDate"));
    const int time = record.indexOf(QStringLiteral("ChangeTime"));
    return (date >= 0 ? row.value(date).toString() : QString()) + u' ' +
           (time >= 0 ? row.value(time).toString() : QString());
}

} // namespace

bool readHeader(const QSqlDatabase& master, int number, LabelHeader& header, bool& hasRow, QString& stamp,
                DbError& error)
{
    // Header and stamp are reset first, so a missing row leaves the defaults and an empty stamp.
    header = LabelHeader{};
    stamp.clear();
    QSqlQuery row = Sql::select(master, QStringLiteral("select * from D14 where F1 = ?"), {number}, &error);
    if (error.isError())
        return false;
    hasRow = row.next();
    if (!hasRow)
        return true;
    stamp = stampOf(row);
    // Name, width and height by position, as the format always kept them.
    header.name = row.value(1).toString();
    // A stored 0 keeps the default width or height from the reset above.
    if (const int width = row.value(2).toInt(); width != 0)
        header.width = Dots(width);
    if (const int height = row.value(3).toInt(); height != 0)
        header.height = Dots(height);
    return true;
}

bool readFields(const QSqlDatabase& master, int number,
                const std::function<void(int, const LabelField&)>& take, DbError& error)
{
    QSqlQuery rows =
        Sql::select(master, QStringLiteral("select * from D16 where F1 = ? order by F2"), {number}, &error);
    if (error.isError())
        return false;
    while (rows.next()) {
        // Columns are read by position; index 2 is not read here.
        const int fieldNumber = rows.value(1).toInt();
        // Rows whose field number has no slot are skipped without a fault.
        if (!LabelField::isInRange(fieldNumber))
            continue;
        LabelField field;
        field.x = rows.value(3).toInt();
        field.y = rows.value(4).toInt();
        field.rotation = rows.value(5).toInt();
        if (!rows.isNull(6))
            field.parameter = rows.value(6).toInt();
        // Only the value 1 counts as present; writeRows stores 1 in every row it inserts.
        field.present = rows.value(7).toInt() == 1;
        field.f9 = rows.value(8).toInt();
        field.f10 = rows.value(9).toInt();
        field.f11 = rows.value(10).toInt();
        take(fieldNumber, field);
    }
    return true;
}

bool currentStamp(const QSqlDatabase& master, int number, QString& stamp, DbError& error)
{
    QSqlQuery row = Sql::select(master, QStringLiteral("select * from D14 where F1 = ?"), {number}, &error);
    if (error.isError())
        return false;
    stamp = row.next() ? stampOf(row) : QString();
    return true;
}

bool writeRows(const QSqlDatabase& master, int number, const LabelHeader& header,
               const LabelCatalogue& catalogue, const std::function<const LabelField&(int)>& fieldOf,
               const QDateTime& now, DbError& error)
{
    const QVariantMap stamp = changeStampValues({}, now);
    // A format without its row is not created here: only its fields are stored.
    if (!Sql::exec(
            master,
            QStringLiteral("update D14 set F2 = ?, F3 = ?, F4 = ?, %1 = 1, ChangeDate = ?, ChangeTime = ?, "
                           "ChangeUser = ? where F1 = ?")
                .arg(Sql::quoteIdentifier(QStringLiteral("Update"))),
            {header.name.left(LabelHeader::NameLength), header.width.value(), header.height.value(),
             stamp.value(QStringLiteral("ChangeDate")), stamp.value(QStringLiteral("ChangeTime")),
             stamp.value(QStringLiteral("ChangeUser")), number},
            &error))
        return false;
    // All D16 rows of the number go before the inserts, so a field that is no longer present
    // leaves no old row behind.
    if (!Sql::exec(master, QStringLiteral("delete from D16 where F1 = ?"), {number}, &error))
        return false;
    // One prepared statement is reused for every row; its ten placeholders take the ten values
    // below in order, with F8 fixed at 1.
    QSqlQuery insert = Sql::prepare(master,
                                    QStringLiteral("insert into D16 (F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11) "
                                                   "values (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
                                    &error);
    if (error.isError())
        return false;
    for (const LabelFieldDefinition& def : catalogue.definitions()) {
        const LabelField& field = fieldOf(def.number);
        // Absent fields are not stored, so each row written has F8 = 1.
        if (!field.present)
            continue;
        const QVariantList values{number,
                                  def.number,
                                  def.nameText,
                                  field.x,
                                  field.y,
                                  field.rotation,
                                  parameterValue(field.parameter),
                                  field.f9,
                                  field.f10,
                                  field.f11};
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values[i]);
        // A failing insert stops the loop with earlier rows already changed; undoing them is left
        // to the caller's transaction.
        if (!insert.exec()) {
            error = DbError::fromSql(insert.lastError());
            return false;
        }
    }
    return ChangeFlags::raise(master, QStringLiteral("D14"), true, false, now.date(), &error);
}

} // namespace ruvo::LabelStore
