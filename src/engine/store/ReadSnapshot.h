#pragma once

#include <QSqlDatabase>

namespace ruvo {

// On a server, one state of the data for a long read (a transfer file): the
// reader sees the rows as they were when it began whatever other
// workstations write meanwhile, writers never wait for it, and its cursors
// read rows as they are asked for. The temporary tables it makes stay after
// it ends. On an SQLite file it does nothing: a read transaction there would
// keep every writer out until it ends.
class ReadSnapshot
{
public:
    explicit ReadSnapshot(QSqlDatabase db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    QSqlDatabase m_db;
    bool m_active = false;
};

} // namespace ruvo
