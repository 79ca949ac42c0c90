/*
 * Copies an SQLite database with the online backup into target plus ".part", checks that copy,
 * then puts it in target's place by renaming it. Connection closes each sqlite3 handle when its
 * scope ends. Any failure before the rename removes the work file and leaves target as it was.
 */
#include "DatabaseCopy.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace ruvo {

namespace {

// Pages copied under one read lock; a writer elsewhere waits at most for one such step.
constexpr int PagesPerStep = 4096;

// An SQLite connection that closes itself.
class Connection
{
public:
    Connection(const QString& path, int flags)
    {
        // The busy timeout of 5000 ms makes a locked database wait instead of failing at once.
        m_status = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (m_status == SQLITE_OK)
            sqlite3_busy_timeout(m_db, 5000);
    }
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return m_status == SQLITE_OK; }
    sqlite3* handle() const { return m_db; }
    QString error() const
    {
        // When the open left no handle, the text of the status code is used instead.
        return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(m_status));
    }

private:
    sqlite3* m_db = nullptr;
    int m_status = SQLITE_ERROR;
};

} // namespace

DatabaseCopy::Result DatabaseCopy::copy(const QString& source, const QString& target, Verify verify)
{
    Result result;
    if (!QFileInfo(source).isFile()) {
        result.error = QStringLiteral("%1: no such database").arg(source);
        return result;
    }
    // A target backup.db, for example, becomes backup.db.part in the same folder, so the final
    // rename stays inside one folder.
    const QString work = target + QStringLiteral(".part");
    // A work file left behind by an earlier broken copy is removed first.
    QFile::remove(work);
    {
        Connection from(source, SQLITE_OPEN_READONLY);
        Connection to(work, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!from.isOpen() || !to.isOpen()) {
            result.error = from.isOpen() ? to.error() : from.error();
            QFile::remove(work);
            return result;
        }
        // The work file is checked before it counts: it needs no journal of its own.
        sqlite3_exec(to.handle(), "pragma journal_mode = off; pragma synchronous = off", nullptr, nullptr, nullptr);
        sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
        if (!backup) {
            result.error = to.error();
            QFile::remove(work);
            return result;
        }
        // Pages in steps, so a writer elsewhere is not locked out for the whole copy.
        int status = SQLITE_OK;
        // SQLITE_OK means more pages remain, and BUSY or LOCKED are retried after 20 ms; DONE or
        // any other status ends the loop.
        do {
            status = sqlite3_backup_step(backup, PagesPerStep);
            if (status == SQLITE_BUSY || status == SQLITE_LOCKED)
                sqlite3_sleep(20);
        } while (status == SQLITE_OK || status == SQLITE_BUSY || status == SQLITE_LOCKED);
        // Finish is called on every path so the backup is released before the status is judged.
        sqlite3_backup_finish(backup);
        if (status != SQLITE_DONE) {
            result.error = QString::fromUtf8(sqlite3_errstr(status));
            QFile::remove(work);
            return result;
        }
    }
    // The connections have already closed at the end of the block above, so the check and the
    // rename find the work file free.
    if (verify == Verify::Yes)
        result.error = check(work);
    if (!result.error.isEmpty()) {
        QFile::remove(work);
        return result;
    }
    // The old target is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(target);
    if (!QFile::rename(work, target)) {
        result.error = QStringLiteral("%1: cannot be renamed to %2").arg(work, target);
        QFile::remove(work);
        return result;
    }
    result.ok = true;
    return result;
}

QString DatabaseCopy::check(const QString& path)
{
    Connection db(path, SQLITE_OPEN_READONLY);
    if (!db.isOpen())
        return db.error();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.handle(), "pragma integrity_check", -1, &statement, nullptr) != SQLITE_OK)
        return db.error();
    QString complaint;
    const int status = sqlite3_step(statement);
    if (status == SQLITE_ROW) {
        const QString first = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // A sound database answers with a single "ok" row; otherwise the first row is the first
        // problem found.
        if (first != QLatin1String("ok"))
            complaint = first;
    } else {
        // No row at all means the step itself failed, so the connection's error is returned.
        complaint = db.error();
    }
    sqlite3_finalize(statement);
    return complaint;
}

} // namespace ruvo
