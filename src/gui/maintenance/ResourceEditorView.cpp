/*
 * Shows the resource database's STRINGS texts in an editable grid and runs the per-language jobs
 * on them: a LanData export, a PO export, a PO import, and a rebuild from the built-in texts. Each
 * toolbar button calls openFrame, which stores the job in m_frameWork and opens the shared
 * language frame. The frame's exportRequested signal comes back to onLanguageChosen, which runs
 * the stored job. open() creates the grid model, and detachGrid() deletes it, both before a
 * rebuild and when the view is left.
 */
#include "ResourceEditorView.h"

#include "ExportLanguageFrame.h"
#include "ResourceCellDelegate.h"
#include "frame/AppContext.h"
#include "frame/LanDataExport.h"
#include "gui/widgets/ScreenResolution.h"
#include "frame/PoExchange.h"
#include "frame/StringsGridModel.h"
#include "frame/StringsTable.h"
#include "gui/frame/ViewHost.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/ToolButton.h"
#include "masterdata/Catalogue.h"
#include "store/Databases.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace ruvo {

namespace {

constexpr int CaptionText = 3930;
constexpr int ContextMenuHint = 3940;
// The ActionCode of the popup entry "Copy from L1"; L2 .. L4 follow.
constexpr int CopyFromL1 = 101;

} // namespace

// m_exportFrame's text lookup uses m_context. m_context is declared, and so initialized, before
// m_exportFrame, so the frame can look up texts while it is being built.
ResourceEditorView::ResourceEditorView(AppContext& context, ViewHost& host, QWidget* parent)
    : QWidget(parent), m_context(context), m_host(host), m_toolBar(new QToolBar(this)),
      m_grid(new QTableView(this)),
      m_exportFrame(new ExportLanguageFrame([this](int n) { return text(n); }, this))
{
    setObjectName(QStringLiteral("frmResEdit"));
    // The title is set before buildToolBar and buildGrid run, because both use windowTitle() as an
    // accessible name.
    setWindowTitle(text(CaptionText));
    setAccessibleName(windowTitle());
    setProperty("helpTopic", QStringLiteral("index"));
    buildToolBar();
    buildGrid();
    connect(m_exportFrame, &ExportLanguageFrame::exportRequested, this,
            &ResourceEditorView::onLanguageChosen);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
    // Marks the host's top form as 1 while this view is open; leave() sets it back to 0.
    m_host.SetTopForm(1);
}

ResourceEditorView::~ResourceEditorView() = default;

QString ResourceEditorView::text(int number) const
{
    return m_context.LoadText(number);
}

void ResourceEditorView::buildToolBar()
{
    m_toolBar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolBar->setAccessibleName(windowTitle());
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(false);
    // The two leading spaces are added to the exit button's text only.
    connect(addToolButton(m_toolBar, "exit", icon(QStringLiteral("back")), QStringLiteral("  ") + text(1031)),
            &QAction::triggered, this, &ResourceEditorView::leave);
    connect(addToolButton(m_toolBar, "export", icon(QStringLiteral("export")), text(3931)), &QAction::triggered,
            this, [this] { openFrame(FrameWork::LanData); });
    // The load button is created without a label. Its tooltip keeps text 3932 as loaded, while its
    // label is that text with the surrounding whitespace trimmed.
    QAction* load = addToolButton(m_toolBar, "load", icon(QStringLiteral("open")), {});
    load->setToolTip(text(3932));
    load->setText(text(3932).trimmed());
    connect(load, &QAction::triggered, this, &ResourceEditorView::rebuild);
    // Translators' tools read and write PO files.
    connect(addToolButton(m_toolBar, "poexport", icon(QStringLiteral("export")), text(3946)),
            &QAction::triggered, this, [this] { openFrame(FrameWork::PoExport); });
    connect(addToolButton(m_toolBar, "poimport", icon(QStringLiteral("open")), text(3947)),
            &QAction::triggered, this, [this] { openFrame(FrameWork::PoImport); });
}

void ResourceEditorView::openFrame(FrameWork work)
{
    m_frameWork = work;
    // Indexed by the enum's value, so these entries must stay in the order LanData, PoExport,
    // PoImport. The two PO entries are the same texts as their toolbar buttons.
    static const int actions[] = {3935, 3946, 3947};
    m_exportFrame->open(text(actions[int(work)]));
}

// A language chosen before any openFrame call runs the LanData export, because that is
// m_frameWork's initial value.
void ResourceEditorView::onLanguageChosen(int language)
{
    switch (m_frameWork) {
    case FrameWork::LanData:
        exportLanguage(language);
        break;
    case FrameWork::PoExport:
        exportPo(language);
        break;
    case FrameWork::PoImport:
        importPo(language);
        break;
    }
}

void ResourceEditorView::buildGrid()
{
    m_grid->setObjectName(QStringLiteral("GridEX1"));
    m_grid->setAccessibleName(windowTitle());
    m_grid->setAlternatingRowColors(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a selected cell open its text box at once, with the key going
    // into it.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_grid->verticalHeader()->setVisible(true);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setSortIndicatorShown(true);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMouseTracking(true);
    // Mouse moves over the cells reach eventFilter, which puts the context-menu hint in the status
    // bar.
    m_grid->viewport()->installEventFilter(this);
    // The first function turns the menu's ActionCode into a language number: 101 gives 1 and 102
    // gives 2. Any code outside 101 to 100 + StringsTable::Languages, or no menu set at all, gives
    // 0, and then nothing is copied. The second function reads the stored text through the model,
    // or gives an empty string while no model exists. Because the delegate is parented to the
    // grid, it is deleted with the grid.
    auto* delegate = new ResourceCellDelegate(
        [this](const QPoint& position) {
            const int code = m_copyMenu ? m_copyMenu(position) : 0;
            return code >= CopyFromL1 && code < CopyFromL1 + StringsTable::Languages ? code - CopyFromL1 + 1
                                                                                     : 0;
        },
        [this](const QModelIndex& index, int language) {
            return m_model ? m_model->storedText(index.row(), language) : QString();
        },
        m_grid);
    m_grid->setItemDelegate(delegate);
    // The model sorts, not the view. The header only shows the sort indicator read back from the
    // model, and applyWidths runs again because its header size hints include that indicator.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!m_model)
            return;
        m_model->toggleSort(section);
        m_grid->horizontalHeader()->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
        applyWidths();
    });
}

// The database is opened, and missing texts are filled in, before the model reads any rows, so the
// grid shows the filled texts. On every exit path the wait cursor is restored and the status is
// cleared before a warning appears. Returns false only when the database cannot be opened. A
// failed model open is warned about, yet the method still returns true and the grid still gets the
// model.
bool ResourceEditorView::open()
{
    m_host.ShowStatus(text(1460));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DatabaseHandle& resource = m_context.databases().resource();
    if (!resource.isOpen() && !resource.open()) {
        QApplication::restoreOverrideCursor();
        m_host.ShowStatus({});
        warn(m_context.messages()(3956, {resource.lastError().description}));
        return false;
    }
    StringsTable(resource.db()).fillMissing(m_context.texts().builtIn(), StringsTable::FilledOnOpening);

    m_model = new StringsGridModel(resource.db(), this);
    m_model->setDecimal(u'.');
    // Each refused cell edit is warned about with its row id. TooLong and ControlCharacter have
    // their own messages; any other outcome adds the model's last error.
    connect(m_model, &StringsGridModel::editRefused, this, [this](int id, StringsTable::Outcome outcome) {
        switch (outcome) {
        case StringsTable::Outcome::TooLong:
            warn(m_context.messages()(3941, {QString::number(id)}));
            break;
        case StringsTable::Outcome::ControlCharacter:
            warn(m_context.messages()(3942, {QString::number(id)}));
            break;
        default:
            warn(m_context.messages()(3943, {QString::number(id), m_model->lastError().description}));
            break;
        }
    });
    const QList<FieldInfo> fields =
        Catalogue::readFields(m_context.databases().system().db(), QStringLiteral("STRINGS"));
    const bool ok = m_model->open(fields, [this](int n) { return text(n); });
    m_grid->setModel(m_model);
    m_grid->horizontalHeader()->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
    applyWidths();
    QApplication::restoreOverrideCursor();
    m_host.ShowStatus({});
    if (!ok)
        warn(m_context.messages()(3943, {QString(), m_model->lastError().description}));
    return true;
}

// Columns whose catalogue width is 0 or less keep the width the grid already has. The others get
// the catalogue width in pixels, but never less than the header's size hint. For example, a width
// that converts to 40 pixels under a header needing 55 becomes 55.
void ResourceEditorView::applyWidths()
{
    if (!m_model)
        return;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const Twips width = m_model->columns().value(column).width;
        // A narrow column still shows its caption and the sort arrow.
        if (width.value() > 0)
            m_grid->setColumnWidth(
                column, std::max(ScreenResolution::pixels(this, width), m_grid->horizontalHeader()->sectionSizeHint(column)));
    }
}

// Returns the base result, so the mouse event still reaches the grid after the hint is shown.
bool ResourceEditorView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseMove)
        m_host.ShowStatus(text(ContextMenuHint));
    return QWidget::eventFilter(watched, event);
}

// The frame is re-centred only while it is visible. For example, a view 800 wide and a frame 300
// wide place the frame at x 250.
void ResourceEditorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_exportFrame->isVisible())
        m_exportFrame->move((width() - m_exportFrame->width()) / 2, (height() - m_exportFrame->height()) / 2);
}

// Writes to the default path without asking, and shows that path in the frame first. The progress
// callback returns true for every row. With 450 rows, the frame repaints at rows 200, 400 and 450.
void ResourceEditorView::exportLanguage(int language)
{
    const QString path = LanDataExport::defaultPath(m_context.home(), language);
    m_exportFrame->showPath(path);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LanDataExport exporter;
    const bool written =
        exporter.write(m_context.databases().resource().db(), language, path, [this](int done, int total) {
            m_exportFrame->showProgress(done, total);
            // The bar is drawn as the rows are written, without handing the
            // event loop anything it could start in the middle of the file.
            if (done % 200 == 0 || done == total)
                m_exportFrame->repaint();
            return true;
        });
    QApplication::restoreOverrideCursor();
    if (written)
        m_host.ShowStatus(
            m_context.messages()(3944, {QDir::toNativeSeparators(path), QString::number(exporter.rows())}));
    else
        warn(m_context.messages()(3945, {QDir::toNativeSeparators(path), exporter.error()}));
}

// Proposes the default LanData path with its last three characters replaced by "po", so a name
// ending ".dat" would end ".po". The folder is created so the dialog can open there. An empty
// answer means cancelled, and nothing is written. Progress is set to 1 of 1 only after a
// successful write.
void ResourceEditorView::exportPo(int language)
{
    QString proposed = LanDataExport::defaultPath(m_context.home(), language);
    proposed.replace(proposed.size() - 3, 3, QStringLiteral("po"));
    QDir().mkpath(QFileInfo(proposed).absolutePath());
    const QString path = m_chooseSave(this, text(3946), proposed, text(3957));
    if (path.isEmpty())
        return;
    m_exportFrame->showPath(path);
    PoExchange exchange(m_context.databases().resource().db());
    if (!exchange.writePo(language, path)) {
        warn(m_context.messages()(3945, {QDir::toNativeSeparators(path), exchange.error()}));
        return;
    }
    m_exportFrame->showProgress(1, 1);
    m_host.ShowStatus(m_context.messages()(
        3944, {QDir::toNativeSeparators(path), QString::number(exchange.entriesWritten())}));
}

// The chooser starts in the LanData folder under home. The whole file is read at once and imported
// for the chosen language.
void ResourceEditorView::importPo(int language)
{
    const QString proposed = QDir(m_context.home()).filePath(QStringLiteral("LanData"));
    const QString path = m_chooseOpen(this, text(3947), proposed, text(3957));
    if (path.isEmpty())
        return;
    m_exportFrame->showPath(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warn(m_context.messages()(5410, {QDir::toNativeSeparators(path), file.errorString()}));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PoExchange::ImportResult result =
        PoExchange(m_context.databases().resource().db()).importPo(file.readAll(), language);
    QApplication::restoreOverrideCursor();
    m_exportFrame->showProgress(1, 1);
    const QStringList lines =
        PoExchange::describe(result, QDir::toNativeSeparators(path), m_context.messages());
    // The grid shows the imported texts.
    if (result.changed > 0 && m_model)
        m_model->refresh();
    // A successful result that fits on one line goes to the status bar. Anything longer, or any
    // failure, opens a message box whose icon and title depend on result.ok().
    if (lines.size() == 1 && result.ok())
        m_host.ShowStatus(lines.first());
    else
        m_context.showMessage({result.ok() ? UserMessage::Icon::Information : UserMessage::Icon::Warning,
                               text(result.ok() ? 1001 : 1002), lines.join(u'\n')});
}

// The question defaults to No. The grid is detached before the table is rebuilt, so the view holds
// no model over the rows being replaced. A negative row count means the rebuild failed.
void ResourceEditorView::rebuild()
{
    const auto answer = QMessageBox::warning(this, text(3939), text(3937) + u'\n' + text(3938),
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    detachGrid();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StringsTable table(m_context.databases().resource().db());
    const int rows = table.rebuild(m_context.texts().builtIn());
    QApplication::restoreOverrideCursor();
    if (rows < 0) {
        // The old rows are still there: the editor shows them again.
        warn(m_context.messages()(3948, {table.lastError().description}));
        open();
        return;
    }
    // The rebuilt texts are the program's from its next start.
    m_host.closeApplication();
}

// The view's model is cleared before it is deleted, so the grid never refers to a deleted model.
// Setting m_model to null makes every m_model check elsewhere see that no model exists, and a
// second call deletes nothing.
void ResourceEditorView::detachGrid()
{
    m_grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

// Drops the model, resets the top form set in the constructor, emits closed, and only then asks
// the host to close the view.
void ResourceEditorView::leave()
{
    detachGrid();
    m_host.SetTopForm(0);
    Q_EMIT closed();
    m_host.closeView(this);
}

// Every warning of the view uses the same warning icon and title text 1002.
void ResourceEditorView::warn(const QString& message) const
{
    m_context.showMessage({UserMessage::Icon::Warning, text(1002), message});
}

} // namespace ruvo
