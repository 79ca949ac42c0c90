/*
 * Keeps the layout version in the one-row table XUP. read() answers 0 when XUP is missing. write()
 * first creates XUP from the installation's master layout when it is missing, then either inserts
 * the first row or updates the existing one.
 */
#include "SchemaVersion.h"

#include "InstallationData.h"
#include "Sql.h"
#include "TableData.h"

namespace ruvo::SchemaVersion {

namespace {

const QString Table = QStringLiteral("XUP");

} // namespace

int read(const QSqlDatabase& db)
{
    if (!Sql::tableExists(db, Table))
        return 0;
    return Sql::scalar(db, QStringLiteral("select Version from XUP limit 1")).toInt();
}

bool write(const QSqlDatabase& db, int version, DbError* error)
{
    if (!Sql::tableExists(db, Table)) {
        TableData fresh;
        QString message;
        if (!InstallationData::table(QStringLiteral("master"), Table, fresh, message)) {
            if (error)
                *error = {0, message};
            return false;
        }
        if (!fresh.definition.create(db, error))
            return false;
    }
    // An empty XUP gets its row here, so a later update has a row to change.
    if (Sql::scalar(db, QStringLiteral("select count(*) from XUP")).toInt() == 0)
        return Sql::exec(db, QStringLiteral("insert into XUP (Version) values (?)"), {version}, error);
    return Sql::exec(db, QStringLiteral("update XUP set Version = ?"), {version}, error);
}

} // namespace ruvo::SchemaVersion
