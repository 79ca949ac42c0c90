/*
 * Prepares an installation for writing transfer files. open() builds the application context,
 * opens the master and system databases, and resolves the two code pages from the settings. The
 * other methods then use that state: job() builds a TransferJob from both databases, the settings'
 * flags and the code pages. run() adjusts the request before running that job, txPath() finds the
 * exchange file, and clearMarks() clears the change marks of what a transfer delivered. Everything
 * except parseActions dereferences the context, so open() must have run first. Messages are
 * written in English directly to the error stream.
 */
#include "TransferSetup.h"

#include "printer/ChangeMarks.h"

#include <QDir>

namespace ruvo::cli {

bool TransferSetup::open(CliEnvironment& env)
{
    // The context is created even when a later check fails, so context() can still be called after
    // a failed open().
    m_context = std::make_unique<AppContext>(env.home, env.customer);
    WorkstationSettings& settings = m_context->settings();
    Databases& databases = m_context->databases();
    // The checks stop at the first failure, so the system database is not opened when the master
    // cannot be opened.
    if (!settings.dataPathValid || !databases.openMaster() || !databases.system().open()) {
        env.err << "ruvo-cli: no usable installation in " << env.home << " (run ruvo-cli init)" << Qt::endl;
        return false;
    }
    m_ansi = CodePage::byNumber(settings.ansiCodePage);
    m_oem = CodePage::byNumber(settings.oemCodePage);
    if (!m_ansi.isValid() || !m_oem.isValid()) {
        env.err << "ruvo-cli: the code pages " << settings.ansiCodePage << " and " << settings.oemCodePage
                << " are not supported (1252 and 850 are)" << Qt::endl;
        return false;
    }
    return true;
}

TransferJob TransferSetup::job() const
{
    Databases& databases = m_context->databases();
    return TransferJob(databases.master().db(), databases.system().db(), qint64(m_context->settings().flags),
                       m_ansi, m_oem);
}

TransferResult TransferSetup::run(TransferRequest& request) const
{
    // The request is changed in place: the OEM flag for a file export is set only when the
    // settings' stdPort is 2.
    request.fileExportOem = m_context->settings().stdPort == 2;
    return job().run(request);
}

QString TransferSetup::txPath(CliEnvironment& env) const
{
    const QString folder = m_context->settings().ostracomPath;
    // An empty folder, or one starting with "?", is taken as not set up. Any other folder is
    // created if needed before the path of tx.txt inside it is returned.
    if (folder.isEmpty() || folder.startsWith(u'?')) {
        env.err << "ruvo-cli: no exchange folder of the communication program is set up" << Qt::endl;
        return {};
    }
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("tx.txt"));
}

bool TransferSetup::clearMarks(const TransferResult& result, CliEnvironment& env) const
{
    // Each key is printed as the table whose rows are cleared, and its list of rows is passed to
    // ChangeMarks. The first failure stops the loop, and tables already cleared stay cleared.
    for (auto it = result.deliveredKeys.cbegin(); it != result.deliveredKeys.cend(); ++it) {
        DbError error;
        if (!ChangeMarks::ClearUPDFlag(m_context->databases().master().db(), it.key(), it.value(), &error)) {
            env.err << "ruvo-cli: the change marks of " << it.key()
                    << " could not be cleared: " << error.description << Qt::endl;
            return false;
        }
        env.out << "Cleared the change marks of " << it.value().size() << " rows of " << it.key() << Qt::endl;
    }
    return true;
}

bool TransferSetup::parseActions(const QString& text, QStringList& actions, CliEnvironment& env)
{
    // Empty parts are skipped and each name is trimmed, so "D05;;D12 " gives D05 and D12.
    for (const QString& action : text.split(u';', Qt::SkipEmptyParts)) {
        if (!TransferJob::isKnownAction(action.trimmed())) {
            env.err << "ruvo-cli: unknown action " << action << Qt::endl;
            return false;
        }
        actions << action.trimmed();
    }
    if (actions.isEmpty()) {
        env.err << "ruvo-cli: --actions names at least one action, e.g. --actions \"D05;D12\"" << Qt::endl;
        return false;
    }
    return true;
}

} // namespace ruvo::cli
