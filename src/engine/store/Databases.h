#pragma once

#include "DatabaseHandle.h"
#include "base/UserMessage.h"

namespace ruvo {

class MessageText;

// The four database files of an installation and their shared handles.
class Databases
{
public:
    static constexpr char MasterFile[] = "ruvodat.db";
    static constexpr char SystemFile[] = "ruvosys.db";
    static constexpr char SalesFile[] = "ruvoums.db";
    static constexpr char ResourceFile[] = "ruvorx.db";

    Databases();

    // A customer folder is one plain folder name below the data folder.
    static bool isPlainFolderName(const QString& name);
    // A name no workstation can use as a folder, wherever the data folder is
    // shared: a device name (CON, NUL, COM1, LPT1 ..., with any extension), a
    // control character, or a character Windows refuses in a name.
    static bool isReservedFolderName(const QString& name);

    // Sets the four paths: master and sales in the customer folder when one
    // is given, system and resource always in the data folder itself.
    void setPaths(const QString& dataFolder, const QString& customerFolder = {});
    const QString& customerFolder() const { return m_customer; }

    // The system, master and sales databases on a PostgreSQL server instead
    // of the files (the resource database stays a file); empty: the files.
    // An entry that is not valid is kept as such: the databases then do not
    // open, and nothing falls back to a file.
    void setServer(const QString& entry);
    bool usesServer() const { return m_usesServer; }
    // Why work on the database files (backup, restore, cleanup, layout
    // update) is refused: they are not the data when a server holds it, and a
    // copy of stale files must not pass for a backup. Empty for files.
    QString fileWorkRefusal(const MessageText& texts) const;
    const ServerAddress& server() const { return m_server; }
    // Seconds a write on the server waits for rows another workstation
    // holds, for every database opened after this.
    void setLockTimeout(int seconds);

    DatabaseHandle& master() { return m_master; }
    DatabaseHandle& system() { return m_system; }
    DatabaseHandle& sales() { return m_sales; }
    DatabaseHandle& resource() { return m_resource; }

    // Opens the sales database, creating it with its tables when missing.
    bool OpenDB3(const MessageSink& sink);
    // Opens the sales and the system database; false when the system
    // database cannot be opened (the data path is then not usable).
    bool OpenDatabases(const MessageSink& sink);
    // The master database opens on first use; it is never created here.
    bool openMaster();

    void closeAll();

private:
    DatabaseHandle m_master{QStringLiteral("master")};
    DatabaseHandle m_system{QStringLiteral("system")};
    DatabaseHandle m_sales{QStringLiteral("sales")};
    DatabaseHandle m_resource{QStringLiteral("resource")};
    QString m_customer;
    ServerAddress m_server;
    bool m_usesServer = false;
};

// The data folder with its separator, to which file names are appended.
QString dataFolderPrefix(const QString& dataFolder);

} // namespace ruvo
