/*
 * Fills the main window with a view that imports printer data tables from a chosen file. The list
 * shows the tables the service offers; the user ticks some, picks a file, and PrinterDataImportRun
 * reads them while its signals drive the view. onImport checks the file, asks before replacing
 * tables, and starts the run. The table and progress handlers mark the current entry in red bold,
 * add up rows and summaries, and move the bar. onRunFinished writes the summary, warns on failure
 * and closes any window waiting for the end, while Cancel either stops a run or leaves the view.
 */
#include "ImportView.h"

#include "base/ProposedFile.h"
#include "frame/AppContext.h"
#include "gui/frame/ViewHost.h"
#include "maintenance/DataFileTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ruvo {

namespace {

// Item data role holding the bare table code of each row, used to match the run's table names to
// their rows.
constexpr int TableRole = Qt::UserRole + 1;

} // namespace

ImportView::ImportView(AppContext& context, ViewHost& host, QWidget* parent)
    : QWidget(parent), m_context(context), m_host(host), m_service(context), m_run(context)
{
    setObjectName(QStringLiteral("frmImport"));
    setProperty("helpTopic", QStringLiteral("import"));
    setWindowTitle(text(DataFileText::ImportWindowCaption));
    setAccessibleName(windowTitle());
    // The file dialog and the yes/no question are called through these members. If either is
    // empty, onImport stops, the missing question counting as No.
    m_chooseFile = &FileDialog::open;
    m_ask = [](QWidget* parent, const QString& caption, const QString& question) {
        // No is the default button, so pressing Enter does not replace tables.
        return QMessageBox::question(parent, caption, question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    build();
    // The window is taken over before the service opens, so after a failed open the view still has
    // to be left through onCancel.
    m_host.SetTopForm(1);
    QString error;
    // If the service cannot open, the error goes to the status bar and Import is disabled. The
    // list stays empty, leaving only Cancel.
    if (!m_service.open(error)) {
        m_host.ShowStatus(error);
        m_import->setEnabled(false);
        return;
    }
    loadList();
}

QString ImportView::text(int number) const
{
    return m_context.LoadText(number);
}

void ImportView::build()
{
    auto* outer = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstTables"));
    m_list->setAccessibleName(text(DataFileText::TableColumn));
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({text(DataFileText::TableColumn)});
    m_list->setRootIsDecorated(false);
    m_list->header()->setStretchLastSection(true);
    outer->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(text(DataFileText::Cancel), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setToolTip(text(DataFileText::CancelTip));
    m_cancel->setAccessibleName(m_cancel->text().remove(u'&'));
    m_import = new QPushButton(text(DataFileText::ImportButton), this);
    m_import->setObjectName(QStringLiteral("cmdImport"));
    m_import->setAccessibleName(m_import->text());
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_import);
    outer->addLayout(buttons);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setAccessibleName(text(DataFileText::ImportButton));
    // The bar counts per mille of the current table, matching onProgress.
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    outer->addWidget(m_progress);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("lblCounter"));
    m_counter->setAccessibleName(text(DataFileText::TableColumn));
    outer->addWidget(m_counter);

    connect(m_import, &QPushButton::clicked, this, &ImportView::onImport);
    connect(m_cancel, &QPushButton::clicked, this, &ImportView::onCancel);
    // The run reports by signals; the handlers below keep the view in step with it.
    connect(&m_run, &PrinterDataImportRun::tableStarted, this, &ImportView::onTableStarted);
    connect(&m_run, &PrinterDataImportRun::tableFinished, this, &ImportView::onTableFinished);
    connect(&m_run, &PrinterDataImportRun::progressChanged, this, &ImportView::onProgress);
    connect(&m_run, &PrinterDataImportRun::finished, this, &ImportView::onRunFinished);
}

void ImportView::loadList()
{
    QString error;
    const QList<DataFileService::ListEntry> entries = m_service.importList(error);
    // The error is shown, but any entries returned with it are still listed.
    if (!error.isEmpty())
        m_host.ShowStatus(error);
    for (const DataFileService::ListEntry& entry : entries) {
        auto* item =
            new QTreeWidgetItem(m_list, {entry.table + QLatin1String(" - ") + text(entry.description)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        // The table is the part of the entry before the first "-", without blanks.
        item->setData(0, TableRole, item->text(0).section(u'-', 0, 0).remove(u' '));
    }
}

void ImportView::onImport()
{
    if (isBusy())
        return;
    // Only the part of the loaded filter text before the first "|" is used.
    const QString filter = text(DataFileText::FileFilter).section(u'|', 0, 0).trimmed();
    // The file export writes into this folder; the import starts there.
    const QString folder = ProposedFile::folder(m_context.home(), ProposedFile::Kind::PrinterData);
    const QString chosen =
        m_chooseFile ? m_chooseFile(this, text(DataFileText::ImportTitle), folder, filter) : QString();
    if (chosen.isEmpty())
        return;
    m_file = chosen;
    // The caption names the chosen file before any checks, so the messages below carry that name.
    setWindowTitle(text(DataFileText::ImportCaption).arg(QFileInfo(chosen).fileName()));
    const PrinterDataImport import = m_service.printerDataImport();
    // Earlier results are dropped as soon as a file is chosen, even if the import is then refused.
    m_results.clear();
    if (const QString refused = import.refusal(m_file); !refused.isEmpty()) {
        m_host.ShowStatus(refused);
        m_context.showMessage({UserMessage::Icon::Warning, windowTitle(), refused});
        return;
    }
    const QList<QTreeWidgetItem*> entries = tickedEntries();
    // If the user declines to replace tables, nothing is started and the button stays enabled.
    if (!confirmReplacing(import, entries))
        return;
    // m_tables holds the bare codes of the ticked rows for this run, in list order.
    m_tables.clear();
    for (const QTreeWidgetItem* item : entries)
        m_tables << item->data(0, TableRole).toString();
    m_summary.clear();
    // Import stays disabled during the run; onRunFinished enables it again.
    m_import->setEnabled(false);
    // The list stays enabled, so the entry being read shows in red, not greyed.
    m_list->clearSelection();
    m_list->setCurrentItem(nullptr);
    // Nothing of the run before stays in sight while this one reads.
    m_rowsDone = 0;
    m_counter->clear();
    m_progress->setValue(0);
    m_run.start(m_file, m_tables);
}

void ImportView::onTableStarted(const QString& table)
{
    markRunning(entryOf(table), true);
    // The ingredient codes are one long text; the status bar says it is being read.
    m_host.ShowStatus(table == QLatin1String("D99") ? QLatin1Char(' ') + text(DataFileText::ReadingData)
                                                    : QString());
    // The bar starts again for each table.
    m_progress->setValue(0);
    Q_EMIT tableStarted(table);
}

void ImportView::onTableFinished(const TableImport& result)
{
    // m_rowsDone adds up rows over the whole run. Tables of 10 and then 5 rows show 10, then 15,
    // beside each table's own line count.
    m_rowsDone += result.rows;
    m_results << result;
    m_summary << m_service.summary(result);
    markRunning(entryOf(result.table), false);
    m_counter->setText(text(DataFileText::Counter).arg(result.lines).arg(m_rowsDone));
}

void ImportView::onRunFinished()
{
    m_import->setEnabled(true);
    // The bar is set full at the end, whether or not every table was read.
    m_progress->setValue(m_progress->maximum());
    const PrinterDataImport import = m_service.printerDataImport();
    // A file that could not be opened said so for every table already.
    QFile file(m_file);
    QStringList started;
    for (const TableImport& result : m_results)
        started << result.table;
    // nothingFound is asked only when some table started and the file opens for reading. QFile
    // closes the file when it goes out of scope.
    const QString nothing = !started.isEmpty() && file.open(QIODevice::ReadOnly)
                                ? import.nothingFound(m_file, started, m_results)
                                : QString();
    if (!nothing.isEmpty())
        m_summary << nothing;
    m_host.ShowStatus(m_summary.join(QLatin1String("; ")));
    // The run counts as failed when the file gave nothing for the tables or any table failed. The
    // summary is then shown again as a warning, one entry per line.
    const bool failed =
        !nothing.isEmpty() || std::any_of(m_results.begin(), m_results.end(), [](const TableImport& r) {
            return r.status == TableImport::Status::Failed;
        });
    if (failed)
        m_context.showMessage({UserMessage::Icon::Warning, windowTitle(), m_summary.join(u'\n')});
    Q_EMIT importFinished();
    // A window that asked to end the program during the run is closed now. The zero-delay timer
    // does it after this handler has returned.
    if (m_closeWhenDone)
        QTimer::singleShot(0, m_closeWhenDone.data(), &QWidget::close);
}

// Searches the rows by stored code and returns null when none matches, which markRunning ignores.
QTreeWidgetItem* ImportView::entryOf(const QString& table) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (m_list->topLevelItem(i)->data(0, TableRole).toString() == table)
            return m_list->topLevelItem(i);
    }
    return nullptr;
}

QList<QTreeWidgetItem*> ImportView::tickedEntries() const
{
    QList<QTreeWidgetItem*> ticked;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked << m_list->topLevelItem(i);
    }
    return ticked;
}

bool ImportView::confirmReplacing(const PrinterDataImport& import, const QList<QTreeWidgetItem*>& entries)
{
    QStringList tables;
    for (const QTreeWidgetItem* item : entries)
        tables << item->data(0, TableRole).toString();
    const QList<ReplacedTable> replaced = import.replacedTables(m_file, tables);
    // If replacedTables reports nothing, no question is asked.
    if (replaced.isEmpty())
        return true;
    // Without a question function the answer counts as No.
    return m_ask && m_ask(this, windowTitle(), import.replaceQuestion(replaced));
}

void ImportView::onProgress(qint64 done, qint64 total)
{
    // A total of zero or less leaves the bar unchanged. For example, 250 of 1000 gives 250; the
    // result is capped at 1000 and computed in qint64 so the multiplication cannot overflow int.
    if (total > 0)
        m_progress->setValue(int(std::min<qint64>(1000, done * 1000 / total)));
}

void ImportView::markRunning(QTreeWidgetItem* item, bool running)
{
    if (!item)
        return;
    QFont font = item->font(0);
    font.setBold(running);
    item->setFont(0, font);
    // Rows that are no longer running are set to black explicitly, not back to the palette
    // default.
    item->setForeground(0, running ? QBrush(Qt::red) : QBrush(Qt::black));
}

// Takes the window that wants to close. When nothing is running it returns true. Otherwise it asks
// the run to stop, remembers the window for onRunFinished to close, and returns false so the
// caller waits.
bool ImportView::mayEndProgram(QWidget* window)
{
    // The databases must not close under the table being imported: the
    // import stops at its next row and closes the window then.
    if (!isBusy())
        return true;
    m_run.cancel();
    m_closeWhenDone = window;
    return false;
}

void ImportView::onCancel()
{
    // During an import the button stops it; the table being read stays as it was.
    if (isBusy()) {
        m_run.cancel();
        return;
    }
    // When no run is busy, gives back the main window, tells listeners and leaves the view.
    m_host.SetTopForm(0);
    Q_EMIT closed();
    m_host.closeView(this);
}

} // namespace ruvo
