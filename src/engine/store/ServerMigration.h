#pragma once

#include "ServerAddress.h"
#include "base/MessageText.h"

#include <QStringList>

namespace ruvo {

// Copies an installation's system, master and sales databases between the
// SQLite files of a home and a PostgreSQL server, in either direction: every
// table with its layout, its rows and their row numbers (with the change
// stamps and marks they hold). A copy counts only when every table has as
// many rows on both sides and the same checksum (TableChecksum); otherwise
// nothing is changed. The caller holds the home and the exchange folder, so
// that no editor or transfer writes meanwhile.
class ServerMigration
{
public:
    struct Copied
    {
        QString database; // system, master, sales
        int tables = 0;
        qint64 rows = 0;
    };

    struct Result
    {
        bool ok = false;
        QList<Copied> copied;
        QString error;
    };

    explicit ServerMigration(ServerAddress address) : m_address(std::move(address)) {}

    void setMessageText(MessageText text) { m_text = std::move(text); }
    // The home's files, as Databases names them.
    void setLocalFiles(const QString& system, const QString& master, const QString& sales);

    // Into the server in one transaction. A server that holds the
    // installation's schemas already is refused unless replace is set; then
    // they are dropped in the same transaction.
    Result toServer(bool replace);

    // From one consistent state of the server into new files beside the
    // home's; when all three are verified the home's files are moved into
    // backupFolder and the new ones take their place.
    Result fromServer(const QString& backupFolder);

private:
    struct Local
    {
        QString schema;
        QString path;
    };

    ServerAddress m_address;
    MessageText m_text;
    QList<Local> m_locals;
};

} // namespace ruvo
