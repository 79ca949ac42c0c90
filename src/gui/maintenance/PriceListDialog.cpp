/*
 * A price list import dialog. openFile() reads the first rows into a preview table; row 0 holds
 * one combo per file column that names the article column it fills. mapping() collects those
 * choices, which can be saved and loaded by name. start() runs PriceImport on a BackgroundRun, as
 * a check (dry run) or for real, using its own WorkerContext. finish() then shows the summary and
 * the refused lines. setRunning() keeps the buttons in step with whether a run is busy and whether
 * a preview and refused lines exist.
 */
#include "PriceListDialog.h"

#include "frame/AppContext.h"
#include "frame/WorkerContext.h"
#include "store/Databases.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>

namespace ruvo {

namespace {

// At most this many file rows are previewed. The table gets one more row for the combos.
constexpr int PreviewRows = 8;

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* push = new QPushButton(caption, parent);
    push->setObjectName(QLatin1String(name));
    // The accessible name drops the mnemonic marker: "&Check" becomes "Check".
    push->setAccessibleName(QString(caption).remove(u'&'));
    return push;
}

} // namespace

// m_context comes before the widgets in the header, so it is already set when text() is called in
// this initializer list.
PriceListDialog::PriceListDialog(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_file(new QLineEdit(this)),
      m_choose(button(text(3926), "cmdFile", this)), m_found(new QLabel(this)),
      m_header(new QCheckBox(text(3927), this)), m_preview(new QTableWidget(this)), m_mapName(new QComboBox(this)),
      m_saveMap(button(text(3962), "cmdSaveMapping", this)), m_addNew(new QCheckBox(text(3928), this)),
      m_allOrNothing(new QCheckBox(text(3929), this)), m_wait(new QCheckBox(text(3725), this)),
      m_waitUntil(new QDateEdit(QDate::currentDate().addDays(1), this)), m_progress(new QProgressBar(this)),
      m_summary(new QLabel(this)), m_refused(new QListWidget(this)),
      m_saveRefused(button(text(3963), "cmdSaveRefused", this)), m_check(button(text(3959), "cmdCheck", this)),
      m_import(button(text(3960), "cmdImport", this)), m_cancel(button(text(1210), "cmdCancel", this)),
      m_close(button(text(3758), "cmdClose", this))
{
    setObjectName(QStringLiteral("frmPriceList"));
    setWindowTitle(text(3925).remove(QStringLiteral("...")));
    setAccessibleName(windowTitle());
    m_file->setObjectName(QStringLiteral("txtFile"));
    m_file->setReadOnly(true);
    m_file->setAccessibleName(text(3926).remove(QStringLiteral("...")));
    m_found->setObjectName(QStringLiteral("lblFound"));
    m_found->setAccessibleName(m_file->accessibleName());
    m_header->setObjectName(QStringLiteral("chkHeader"));
    m_header->setChecked(true);
    m_preview->setObjectName(QStringLiteral("grdPreview"));
    m_preview->setAccessibleName(windowTitle());
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->verticalHeader()->hide();
    m_mapName->setObjectName(QStringLiteral("cboMapping"));
    m_mapName->setEditable(true);
    m_mapName->setAccessibleName(text(3961).remove(u':'));
    // The empty first entry means no mapping is chosen; fillPreview applies a mapping only when
    // the current text is not empty.
    m_mapName->addItem(QString());
    m_mapName->addItems(PriceMapping::names(context.home()));
    m_addNew->setObjectName(QStringLiteral("chkAddNew"));
    m_addNew->setChecked(true);
    m_allOrNothing->setObjectName(QStringLiteral("chkAllOrNothing"));
    m_wait->setObjectName(QStringLiteral("chkWait"));
    m_waitUntil->setObjectName(QStringLiteral("dtpWaitUntil"));
    m_waitUntil->setAccessibleName(text(3725));
    m_waitUntil->setCalendarPopup(true);
    m_waitUntil->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_waitUntil->setMinimumDate(QDate::currentDate());
    // Only articles that are there can wait for a day; new ones cannot.
    const auto waitChanged = [this](bool wait) {
        m_waitUntil->setEnabled(wait);
        m_addNew->setEnabled(!wait);
    };
    connect(m_wait, &QCheckBox::toggled, this, waitChanged);
    // Called once so that the start state matches the unchecked box: the date is disabled and
    // adding new articles is enabled.
    waitChanged(false);
    m_progress->setObjectName(QStringLiteral("prgImport"));
    m_progress->setAccessibleName(windowTitle());
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setAccessibleName(windowTitle());
    m_summary->setWordWrap(true);
    m_refused->setObjectName(QStringLiteral("lstRefused"));
    m_refused->setAccessibleName(text(3963).remove(QStringLiteral("...")));

    // A temporary importer with empty options, used only to list the (name, caption) pairs that
    // the column combos offer.
    m_columns = PriceImport(context.databases().master().db(), context.databases().system().db(), {},
                            context.messages())
                    .mappableColumns();

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_file, 0, 0, 1, 3);
    layout->addWidget(m_choose, 0, 3);
    layout->addWidget(m_found, 1, 0, 1, 2);
    layout->addWidget(m_header, 1, 2, 1, 2);
    layout->addWidget(m_preview, 2, 0, 1, 4);
    auto* mapLabel = new QLabel(text(3961), this);
    mapLabel->setBuddy(m_mapName);
    layout->addWidget(mapLabel, 3, 0);
    layout->addWidget(m_mapName, 3, 1, 1, 2);
    layout->addWidget(m_saveMap, 3, 3);
    layout->addWidget(m_addNew, 4, 0);
    layout->addWidget(m_allOrNothing, 4, 1);
    layout->addWidget(m_wait, 4, 2);
    layout->addWidget(m_waitUntil, 4, 3);
    layout->addWidget(m_progress, 5, 0, 1, 4);
    layout->addWidget(m_summary, 6, 0, 1, 4);
    layout->addWidget(m_refused, 7, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_saveRefused);
    buttons->addStretch();
    for (QPushButton* push : {m_check, m_import, m_cancel, m_close})
        buttons->addWidget(push);
    layout->addLayout(buttons, 8, 0, 1, 4);
    layout->setRowStretch(2, 2);
    layout->setRowStretch(7, 1);
    // The size is given in character units, so it grows with the font.
    resize(fontMetrics().averageCharWidth() * 130, fontMetrics().height() * 36);

    connect(m_choose, &QPushButton::clicked, this, &PriceListDialog::chooseFile);
    connect(m_mapName, &QComboBox::textActivated, this, &PriceListDialog::loadMapping);
    connect(m_saveMap, &QPushButton::clicked, this, &PriceListDialog::saveMapping);
    connect(m_check, &QPushButton::clicked, this, [this] { start(true); });
    connect(m_import, &QPushButton::clicked, this, [this] { start(false); });
    // Cancel goes straight to the run; the dialog's state is left to the finished signal.
    connect(m_cancel, &QPushButton::clicked, &m_run, &BackgroundRun::cancel);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_saveRefused, &QPushButton::clicked, this, &PriceListDialog::saveRefused);
    connect(&m_run, &BackgroundRun::progressChanged, this, [this](qint64 done, qint64 total) {
        m_progress->setMaximum(1000);
        // Scaled to 0..1000 so that qint64 byte counts fit the bar's int range: done 512 of 2048
        // gives 250. A total of 0 gives 0.
        m_progress->setValue(total > 0 ? int(done * 1000 / total) : 0);
    });
    connect(&m_run, &BackgroundRun::finished, this, [this] { setRunning(false); });
    // With no preview columns yet, this leaves check and import disabled.
    setRunning(false);
}

QString PriceListDialog::text(int number) const
{
    return m_context.LoadText(number);
}

void PriceListDialog::setChoosers(FileDialog::Chooser open, FileDialog::Chooser save)
{
    m_open = std::move(open);
    m_save = std::move(save);
}

void PriceListDialog::chooseFile()
{
    // The dialog starts in the home folder (with a trailing slash) until a file has been chosen,
    // then at that file.
    const QString path = m_open(this, windowTitle(), m_path.isEmpty() ? m_context.home() + u'/' : m_path, text(3968));
    if (!path.isEmpty())
        openFile(path);
}

void PriceListDialog::openFile(const QString& path)
{
    m_path = path;
    m_file->setText(QDir::toNativeSeparators(path));
    m_summary->clear();
    m_refused->clear();
    QFile file(path);
    PriceImport::Preview preview;
    if (!file.open(QIODevice::ReadOnly))
        preview.error = file.errorString();
    else
        preview = PriceImport::preview(file, CodePage::byNumber(m_context.settings().ansiCodePage), PreviewRows);
    fillPreview(preview);
    // The column count may have changed, so check, import and save-refused are re-evaluated here.
    setRunning(false);
}

void PriceListDialog::fillPreview(const PriceImport::Preview& preview)
{
    m_preview->clear();
    if (!preview.error.isEmpty()) {
        m_found->setText(m_context.messages()(3920, {m_file->text(), preview.error}));
        // Zero columns disables check and import through setRunning.
        m_preview->setRowCount(0);
        m_preview->setColumnCount(0);
        return;
    }
    const QString separator = preview.separator == u'\t' ? QStringLiteral("Tab") : QString(preview.separator);
    m_found->setText(m_context.messages()(
        3965, {PriceImport::encodingName(preview.encoding, m_context.settings().ansiCodePage), separator}));
    // The widest row sets the column count, so ragged rows all fit: rows of 3, 5 and 4 fields give
    // 5 columns, each with a combo.
    qsizetype width = 0;
    for (const QStringList& row : preview.rows)
        width = std::max(width, row.size());
    m_preview->setColumnCount(int(width));
    m_preview->setRowCount(int(preview.rows.size()) + 1);
    // Row 0: which article column each file column fills.
    for (int column = 0; column < width; ++column) {
        auto* choice = new QComboBox(m_preview);
        choice->setObjectName(QStringLiteral("cboColumn%1").arg(column + 1));
        choice->setAccessibleName(QStringLiteral("%1 %2").arg(text(3961).remove(u':')).arg(column + 1));
        // Empty data marks the column as ignored; mapping() skips it.
        choice->addItem(text(3964), QString());
        for (const auto& [name, caption] : std::as_const(m_columns))
            choice->addItem(caption, name);
        m_preview->setCellWidget(0, column, choice);
        m_preview->setHorizontalHeaderItem(column, new QTableWidgetItem(QString::number(column + 1)));
    }
    for (int row = 0; row < preview.rows.size(); ++row) {
        // Data rows sit one row lower than in the file. Short rows leave their trailing cells
        // empty.
        for (int column = 0; column < preview.rows[row].size(); ++column)
            m_preview->setItem(row + 1, column, new QTableWidgetItem(preview.rows[row][column]));
    }
    m_preview->resizeColumnsToContents();
    // New combos start on "ignore", so the chosen named mapping is applied to them again.
    if (!m_mapName->currentText().isEmpty())
        loadMapping(m_mapName->currentText());
}

// Maps file column index to article column name, for mapped columns only, and records whether the
// first line is a header.
PriceMapping PriceListDialog::mapping() const
{
    PriceMapping chosen;
    chosen.header = m_header->isChecked();
    for (int column = 0; column < m_preview->columnCount(); ++column) {
        const auto* choice = qobject_cast<QComboBox*>(m_preview->cellWidget(0, column));
        if (choice && !choice->currentData().toString().isEmpty())
            chosen.columns.insert(column, choice->currentData().toString());
    }
    return chosen;
}

void PriceListDialog::showMapping(const PriceMapping& mapping)
{
    m_header->setChecked(mapping.header);
    for (int column = 0; column < m_preview->columnCount(); ++column) {
        auto* choice = qobject_cast<QComboBox*>(m_preview->cellWidget(0, column));
        if (choice)
            choice->setCurrentIndex(std::max(0, choice->findData(mapping.columns.value(column))));
    }
}

void PriceListDialog::loadMapping(const QString& name)
{
    QString error;
    // A mapping that cannot be loaded leaves the combos as they are.
    if (const std::optional<PriceMapping> saved = PriceMapping::load(m_context.home(), name, error))
        showMapping(*saved);
}

void PriceListDialog::saveMapping()
{
    QString error;
    const QString name = m_mapName->currentText().trimmed();
    // A new name is added to the combo only once. The summary line reports success or failure.
    if (PriceMapping::save(m_context.home(), name, mapping(), error)) {
        if (m_mapName->findText(name) < 0)
            m_mapName->addItem(name);
        m_summary->setText(m_context.messages()(3923, {name}));
    } else {
        m_summary->setText(m_context.messages()(3920, {m_file->text(), error}));
    }
}

void PriceListDialog::start(bool dryRun)
{
    // Every widget value is read here on the GUI thread and copied into the job, because the job
    // runs elsewhere and must not touch the widgets.
    const PriceMapping chosen = mapping();
    PriceImport::Options options;
    options.addNew = m_addNew->isChecked();
    options.allOrNothing = m_allOrNothing->isChecked();
    options.dryRun = dryRun;
    options.user = QStringLiteral("RUVOImport");
    if (m_wait->isChecked())
        options.at = m_waitUntil->date();
    const CodePage ansi = CodePage::byNumber(m_context.settings().ansiCodePage);
    // The job gets its own database connections through this worker, which is shared into the
    // lambda.
    auto worker = std::make_shared<WorkerContext>(m_context);
    const QString path = m_path;
    setRunning(true);
    m_summary->clear();
    m_refused->clear();
    m_run.start([this, worker, path, chosen, options, ansi, dryRun](BackgroundRun& run) {
        PriceImport::Result result;
        QString error;
        QFile file(path);
        // If the worker fails, file.open is not tried and the worker's error is used. Otherwise
        // the file's error string is used.
        if (!worker->open(error) || !file.open(QIODevice::ReadOnly)) {
            result.error = error.isEmpty() ? file.errorString() : error;
        } else {
            PriceImport importer(worker->master().db(), worker->system().db(), LocaleSeparators::system(),
                                 worker->messages());
            const qint64 size = file.size();
            // Progress is counted in bytes read against the file size. The value of run.progress
            // is passed back to the importer.
            result = importer.run(file, ansi, chosen, options, [&run, size](qint64 done) {
                return run.progress(done, size);
            });
        }
        worker->close();
        // result and dryRun are copied into the posted call, because the job's locals are gone
        // when finish runs.
        run.post([this, result, dryRun] { finish(result, dryRun); });
    });
}

void PriceListDialog::finish(const PriceImport::Result& result, bool dryRun)
{
    m_result = result;
    // Once any run has written, wrote() stays true, even after a later check or a failure.
    m_wrote = m_wrote || result.written;
    QStringList lines;
    // Only one of cancellation, error or summary is shown, in that order.
    if (result.cancelled)
        lines << text(3966);
    else if (!result.error.isEmpty())
        lines << m_context.messages()(3920, {m_file->text(), result.error});
    else {
        lines << PriceImport::summary(result, m_context.settings().ansiCodePage, m_context.messages());
        // A dry run, a run that wrote and a run that wrote nothing each end with a different line.
        lines << (dryRun ? text(3921) : result.written ? text(3967) : text(3922));
        if (result.written && m_wait->isChecked())
            lines << m_context.messages()(3724, {m_waitUntil->date().toString(QStringLiteral("dd.MM.yyyy"))});
    }
    m_summary->setText(lines.join(u'\n'));
    for (const PriceImport::Refusal& refusal : result.refused)
        m_refused->addItem(m_context.messages()(3919, {QString::number(refusal.line), refusal.reason}));
    // The bar is filled at the end whether the run completed, failed or was cancelled.
    m_progress->setValue(m_progress->maximum());
}

void PriceListDialog::saveRefused()
{
    QString proposed = m_path;
    // "-abgewiesen" goes before the extension only if the last dot comes after the last slash:
    // "/d/preise.csv" gives "/d/preise-abgewiesen.csv", and "/d.v2/preise" gives
    // "/d.v2/preise-abgewiesen".
    proposed.insert(proposed.lastIndexOf(u'.') > proposed.lastIndexOf(u'/') ? proposed.lastIndexOf(u'.') : proposed.size(),
                    QStringLiteral("-abgewiesen"));
    const QString path = m_save(this, text(3963).remove(QStringLiteral("...")), proposed, text(3968));
    if (path.isEmpty())
        return;
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file in
    // place. Each refused line is written as UTF-8 followed by '\n'.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        for (int i = 0; i < m_refused->count(); ++i)
            file.write(m_refused->item(i)->text().toUtf8() + '\n');
        if (file.commit())
            return;
    }
    m_summary->setText(m_context.messages()(3920, {QDir::toNativeSeparators(path), file.errorString()}));
}

void PriceListDialog::setRunning(bool running)
{
    // Check and import need a preview with columns; saving refused lines needs at least one line.
    const bool ready = !running && m_preview->columnCount() > 0;
    m_check->setEnabled(ready);
    m_import->setEnabled(ready);
    m_choose->setEnabled(!running);
    m_saveMap->setEnabled(!running);
    m_saveRefused->setEnabled(!running && m_refused->count() > 0);
    m_cancel->setEnabled(running);
    m_close->setEnabled(!running);
}

} // namespace ruvo
