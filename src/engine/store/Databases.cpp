/*
 * Works out where the four databases of an installation live and opens them on demand. setPaths
 * puts master and sales in the optional customer folder and system and resource in the data
 * folder. setServer then moves system, master and sales onto a server schema, leaving the resource
 * database a file. The open methods read only the state these two calls left on the handles, so
 * both must come before any open. A lock timeout reaches only the three server-capable handles.
 */
#include "Databases.h"

#include "base/MessageText.h"

#include "SalesDatabase.h"
#include "ServerSchema.h"

#include <QDir>
#include <QRegularExpression>

namespace ruvo {

QString dataFolderPrefix(const QString& dataFolder)
{
    // An empty folder stays empty, so the file names become relative paths. A folder that already
    // ends in a separator is kept, and one without gets the native separator: "C:/data" becomes
    // "C:/data\" on Windows.
    if (dataFolder.isEmpty() || dataFolder.endsWith(u'/') || dataFolder.endsWith(QDir::separator()))
        return dataFolder;
    return dataFolder + QDir::separator();
}

Databases::Databases() = default;

bool Databases::isPlainFolderName(const QString& name)
{
    // "." would name the data folder itself and ".." the folder above it.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Any separator would reach a folder deeper down or elsewhere, so the name must be a single
    // path component.
    if (name.contains(u'/') || name.contains(u'\\') || isReservedFolderName(name))
        return false;
    // Leading or trailing whitespace is refused: " Meier" and "Meier " fail, "Meier" passes.
    return !QDir::isAbsolutePath(name) && name.trimmed() == name;
}

bool Databases::isReservedFolderName(const QString& name)
{
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || QStringView(u"<>:\"|?*").contains(c))
            return true;
    }
    // Windows drops a trailing dot, so "CON." and "Meier." are not what they seem.
    if (name.endsWith(u'.') && name != QLatin1String(".") && name != QLatin1String(".."))
        return true;
    // Static, so the pattern is compiled only once. Whitespace and any extension may follow the
    // device name: "com1.txt", "NUL " and "Con.x" match, but "CONSOLE" and "COM0" do not.
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])\\s*(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

void Databases::setPaths(const QString& dataFolder, const QString& customerFolder)
{
    m_customer = customerFolder;
    const QString base = dataFolderPrefix(dataFolder);
    // With data folder "/d/" and customer "Meier", master becomes "/d/Meier/ruvodat.db" while
    // system stays "/d/ruvosys.db". Without a customer, all four share the data folder.
    const QString customerBase = customerFolder.isEmpty() ? base : base + customerFolder + QDir::separator();
    m_master.setPath(customerBase + QLatin1String(MasterFile));
    m_sales.setPath(customerBase + QLatin1String(SalesFile));
    m_system.setPath(base + QLatin1String(SystemFile));
    m_resource.setPath(base + QLatin1String(ResourceFile));
}

void Databases::setServer(const QString& entry)
{
    // A blank or whitespace-only entry counts as no server. Any other text is parsed, even text
    // that does not parse well.
    m_usesServer = !entry.trimmed().isEmpty();
    m_server = m_usesServer ? ServerAddress::parse(entry) : ServerAddress();
    // Without a server each handle gets an empty schema. Each call resets all three handles, so a
    // later call with an empty entry turns them back to files.
    const auto place = [this](DatabaseHandle& handle, const char* schema) {
        handle.setServer(m_server, m_usesServer ? QLatin1String(schema) : QString());
    };
    place(m_system, ServerSchema::SystemSchema);
    place(m_master, ServerSchema::MasterSchema);
    place(m_sales, ServerSchema::SalesSchema);
}

void Databases::setLockTimeout(int seconds)
{
    for (DatabaseHandle* handle : {&m_system, &m_master, &m_sales})
        handle->setLockTimeout(seconds);
}

bool Databases::OpenDB3(const MessageSink& sink)
{
    // The server's sales tables are made with the installation, by init --server.
    if (m_sales.isServer())
        return m_sales.isOpen() || m_sales.open();
    // A file handle with no path gets no creation attempt and reports whether it happens to be
    // open already.
    if (m_sales.isOpen() || m_sales.path().isEmpty())
        return m_sales.isOpen();
    // Only a missing file leads to creation. A locked or damaged file returns false and is left
    // untouched. The creation's own result is not checked; the second open decides.
    if (!m_sales.open() && m_sales.lastError().number == DbError::FileNotFound) {
        SalesDatabase::Create_Sales_Database(m_sales.path(), sink);
        m_sales.open();
    }
    return m_sales.isOpen();
}

bool Databases::OpenDatabases(const MessageSink& sink)
{
    // The sales result does not count: only the system database decides whether the data path is
    // usable.
    OpenDB3(sink);
    return m_system.isOpen() || m_system.open();
}

bool Databases::openMaster()
{
    return m_master.isOpen() || m_master.open();
}

void Databases::closeAll()
{
    m_system.close();
    m_master.close();
    m_resource.close();
}

QString Databases::fileWorkRefusal(const MessageText& texts) const
{
    // Message 3691, with the server entry as its argument.
    return m_usesServer ? texts(3691, {m_server.entry()}) : QString();
}

} // namespace ruvo
