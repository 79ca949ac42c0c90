/*
 * Gathers what a transfer needs from the AppContext and checks it before anything is written. open
 * verifies that the master and system databases open and hold their required tables, then resolves
 * both code pages, which job() later hands to every TransferJob. targetPath and address turn a
 * send mode and a store number into a file to write and a printer address, and checkActions vets
 * the requested action names. Failures come back either as message text in error or as a refused
 * TransferOutcome, never as exceptions.
 */
#include "TransferSetup.h"

#include "frame/AppContext.h"
#include "printer/TransferAction.h"
#include "store/Sql.h"

#include <QDir>
#include <QFileInfo>

namespace ruvo {

namespace {

// A table each database must hold: a file without it is empty or damaged.
struct RequiredTable
{
    // A pointer to a member function of Databases, such as master or system, so that one loop can
    // check both databases the same way.
    DatabaseHandle& (Databases::*handle)();
    const char* table;
};

} // namespace

// m_ansi and m_oem are set only by a successful open, so a job built before that carries CodePage
// defaults.
TransferSetup::TransferSetup(AppContext& context) : m_context(context) {}

bool TransferSetup::open(QString& error)
{
    const MessageText text = m_context.messages();
    const WorkstationSettings& settings = m_context.settings();
    // The data path is checked before any database is touched, and the message names the home
    // folder.
    if (!settings.dataPathValid) {
        error = text(3110, {QDir::toNativeSeparators(m_context.home())});
        return false;
    }
    Databases& databases = m_context.databases();
    const RequiredTable required[] = {{&Databases::master, "UPD"}, {&Databases::system, "AKT"}};
    for (const RequiredTable& r : required) {
        // Calls the selected member through the pointer, for example databases.master() for the
        // "UPD" entry.
        DatabaseHandle& handle = (databases.*r.handle)();
        const QString file = handle.location();
        // A handle that is already open is reused as it is; only a closed one is opened here.
        if (!handle.isOpen() && !handle.open()) {
            // There are three reports: on a server, the context's own text for the handle; a
            // missing file; any other failure, with the engine's description.
            if (databases.usesServer())
                error = m_context.serverProblem(handle);
            else if (handle.lastError().number == DbError::FileNotFound)
                error = text(3111, {file});
            else
                error = text(3112, {file, handle.lastError().description});
            return false;
        }
        DbError dbError;
        const bool found = Sql::tableExists(handle.db(), QLatin1String(r.table), &dbError);
        // A failed query is reported apart from a table that is simply not there.
        if (dbError.isError()) {
            error = text(3112, {file, dbError.description});
            return false;
        }
        if (!found) {
            error = text(3113, {file, QLatin1String(r.table)});
            return false;
        }
    }
    // Both numbers must name a known code page; if either is unknown, open fails and the message
    // quotes both numbers.
    m_ansi = CodePage::byNumber(settings.ansiCodePage);
    m_oem = CodePage::byNumber(settings.oemCodePage);
    if (!m_ansi.isValid() || !m_oem.isValid()) {
        error = text(3114, {QString::number(settings.ansiCodePage), QString::number(settings.oemCodePage)});
        return false;
    }
    return true;
}

SendMode TransferSetup::standardMode() const
{
    // stdPort 2 gives LBS and 3 gives Ethernet; any other value, 1 or 0 included, falls back to
    // RS-232.
    switch (m_context.settings().stdPort) {
    case 2:
        return SendMode::Lbs;
    case 3:
        return SendMode::Ethernet;
    default:
        return SendMode::Rs232;
    }
}

QString TransferSetup::targetPath(SendMode mode, const QString& chosen, QString& error) const
{
    const MessageText text = m_context.messages();
    switch (mode) {
    case SendMode::FileExport: {
        const QFileInfo info(chosen);
        const QString path = TransferJob::exportFileName(chosen);
        // The choice is refused when it is empty, is a folder, ends in a separator, or when
        // TransferJob::exportFileName turns it into a bare ".dat".
        if (chosen.isEmpty() || info.isDir() || chosen.endsWith(u'/') || chosen.endsWith(QDir::separator()) ||
            QFileInfo(path).fileName() == QLatin1String(".dat")) {
            error = text(3126, {QDir::toNativeSeparators(chosen)});
            return {};
        }
        return path;
    }
    case SendMode::Lbs:
        // An empty choice falls back to Output.txt in the home folder; otherwise the chosen path
        // is used unchanged.
        return chosen.isEmpty() ? lbsFile() : chosen;
    case SendMode::Rs232:
    case SendMode::Ethernet: {
        const QString folder = m_context.settings().ostracomPath;
        // A folder that starts with '?' counts as unset, just as an empty one does.
        if (folder.isEmpty() || folder.startsWith(u'?')) {
            error = text(3115);
            return {};
        }
        // A folder that is not there is a wrong setting, not one to create:
        // the communication program would not be found in it either.
        if (!QFileInfo(folder).isDir()) {
            error = text(3130, {QDir::toNativeSeparators(folder)});
            return {};
        }
        // A folder C:/comm, for example, gives C:/comm/tx.txt.
        return QDir(folder).filePath(QStringLiteral("tx.txt"));
    }
    }
    // Reached only for a mode outside the cases above; the result is empty and error is left as it
    // was.
    return {};
}

QString TransferSetup::lbsFile() const
{
    return QDir(m_context.home()).filePath(QStringLiteral("Output.txt"));
}

bool TransferSetup::multiPrinter() const
{
    return m_context.settings().HasOption(Option::MultiPrinter);
}

QList<TransferSetup::Store> TransferSetup::stores(QString& error) const
{
    QList<Store> stores;
    DbError dbError;
    // Name and address by position: the second and third column of FIL.
    QSqlQuery query = Sql::select(m_context.databases().master().db(),
                                  QStringLiteral("select * from FIL order by 1"), {}, &dbError);
    // On a query error the list is empty and error is set, so a caller can tell a failure from an
    // empty FIL by checking error.
    if (dbError.isError()) {
        error = m_context.messages()(
            3102, {m_context.databases().master().location(), dbError.description});
        return {};
    }
    // The address is trimmed here; the name is trimmed later, in address().
    while (query.next())
        stores.append(
            {query.value(0).toInt(), query.value(1).toString(), query.value(2).toString().trimmed()});
    return stores;
}

TransferJob TransferSetup::job() const
{
    Databases& databases = m_context.databases();
    // Each call builds a new job over the shared connections, with the settings' flags widened to
    // qint64.
    TransferJob job(databases.master().db(), databases.system().db(), qint64(m_context.settings().flags),
                    m_ansi, m_oem);
    job.setMessageText(m_context.messages());
    return job;
}

bool TransferSetup::checkActions(const TransferRequest& request, TransferOutcome& outcome) const
{
    const MessageText text = m_context.messages();
    // The first bad action ends the check; a request with no actions passes.
    for (const QString& name : request.actions) {
        const TransferAction* action = TransferActions::find(name);
        if (!action) {
            outcome = TransferOutcome::refused(text(3101, {name}));
            return false;
        }
        // An action that has a request but no writer cannot be put into the file, so it is refused
        // by name.
        if (action->request && !action->writer) {
            outcome = TransferOutcome::refused(text(3121, {name}));
            return false;
        }
    }
    return true;
}

QString TransferSetup::address(SendMode mode, int store, TransferOutcome& outcome, QString* storeName) const
{
    const MessageText text = m_context.messages();
    // The settings' address is the start; it is replaced only on an installation with several
    // printers.
    QString address = m_context.settings().ipAddress.trimmed();
    if (multiPrinter()) {
        // Store 0 means none was chosen, which an installation with several printers refuses.
        if (store == 0) {
            outcome = TransferOutcome::refused(text(3119));
            return {};
        }
        QString error;
        const QList<Store> all = stores(error);
        if (!error.isEmpty()) {
            // A failed read of the stores counts as Failed rather than a plain refusal.
            outcome = TransferOutcome::refused(error, TransferOutcome::Status::Failed);
            return {};
        }
        const auto found =
            std::find_if(all.cbegin(), all.cend(), [store](const Store& s) { return s.number == store; });
        if (found == all.cend()) {
            outcome = TransferOutcome::refused(text(3120, {QString::number(store)}));
            return {};
        }
        // The store's address replaces the settings' address even when the store's is empty.
        address = found->address;
        if (storeName)
            *storeName = found->name.trimmed();
    }
    // Only Ethernet needs an address; RS-232 goes on without one.
    if (mode == SendMode::Ethernet && address.isEmpty()) {
        outcome =
            TransferOutcome::refused(multiPrinter() ? text(3125, {QString::number(store)}) : text(3118));
        return {};
    }
    // An empty address becomes "-", so that "" keeps its meaning of a refusal; for example an
    // RS-232 store with no address returns "-".
    return address.isEmpty() ? QStringLiteral("-") : address;
}

} // namespace ruvo
