/*
 * Label export and import for the data console. Each action asks for a file through a replaceable
 * chooser, then run() opens a fresh DataFileService, lends its exchange files to one job under the
 * wait cursor, and returns the job's outcome. report() sends the outcome's message to the host's
 * status line on success, or to a warning box otherwise. After an import, the console's tables
 * named in the outcome are reloaded.
 */
#include "LabelFileActions.h"

#include "base/ProposedFile.h"
#include "frame/AppContext.h"
#include "gui/frame/ViewHost.h"
#include "gui/masterdata/ConsoleView.h"
#include "maintenance/DataFileTexts.h"
#include "services/DataFileService.h"

#include <QApplication>
#include <QDir>

namespace ruvo {

namespace {

// "Name (*.dat) | *.dat": the dialog takes the part before the bar.
QString dialogFilter(const QString& filter)
{
    // Everything before the first bar, trimmed: "Name (*.dat) | *.dat" gives "Name (*.dat)". A
    // filter without a bar comes back whole.
    return filter.section(u'|', 0, 0).trimmed();
}

} // namespace

LabelFileActions::LabelFileActions(AppContext& context, ViewHost& host, ConsoleView* console)
    : QObject(console), m_context(context), m_host(host), m_console(console)
{
    // Real dialogs by default; setSaveChooser and setOpenChooser can replace them.
    m_chooseSave = &FileDialog::save;
    m_chooseOpen = &FileDialog::open;
}

QString LabelFileActions::text(int number) const
{
    return m_context.LoadText(number);
}

void LabelFileActions::exportLabel(int format)
{
    const QString proposed = ProposedFile::path(m_context.home(), ProposedFile::Kind::LabelExchange,
                                                ExchangeFiles::proposedName(format));
    const QString chosen = m_chooseSave(m_console, text(DataFileText::ExportTitle), proposed,
                                        dialogFilter(text(DataFileText::FileFilter)));
    if (chosen.isEmpty())
        return;
    const auto outcome = run([&](const ExchangeFiles& files) {
        return files.exportLabel(ExchangeFiles::exchangePath(chosen), format);
    });
    if (outcome)
        report(outcome->ok, outcome->message);
}

void LabelFileActions::importLabel()
{
    // Where the label export writes, the label files only.
    const QString proposed = QDir(ProposedFile::folder(m_context.home(), ProposedFile::Kind::LabelExchange))
                                 .filePath(QStringLiteral("Label*.dat"));
    const QString chosen = m_chooseOpen(m_console, QString(), QDir::toNativeSeparators(proposed),
                                        dialogFilter(text(DataFileText::LabelFilter)));
    if (chosen.isEmpty())
        return;
    // run() returns nothing when the databases cannot be opened, and it has already reported that.
    const auto outcome = run([&](const ExchangeFiles& files) { return files.importLabel(chosen); });
    if (!outcome)
        return;
    // A file of another kind is passed over without a word.
    if (outcome->exchangeFile)
        report(outcome->ok, outcome->message);
    // m_console is a QPointer, so a console that is already gone is skipped. The reload follows
    // every import that ran, reported or not.
    if (m_console)
        m_console->reloadTables(TableChanges(outcome->tables));
}

std::optional<ExchangeFiles::Outcome>
LabelFileActions::run(const std::function<ExchangeFiles::Outcome(const ExchangeFiles&)>& job)
{
    // A new service is opened for each job, so no connection is held between actions.
    DataFileService service(m_context);
    QString error;
    if (!service.open(error)) {
        report(false, error);
        return std::nullopt;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ExchangeFiles::Outcome outcome = job(service.exchangeFiles());
    QApplication::restoreOverrideCursor();
    return outcome;
}

void LabelFileActions::report(bool ok, const QString& message)
{
    if (ok) {
        m_host.ShowStatus(message);
        return;
    }
    // Failures of both export and import appear under the same caption.
    m_context.showMessage({UserMessage::Icon::Warning, text(DataFileText::ImportWindowCaption), message});
}

} // namespace ruvo
