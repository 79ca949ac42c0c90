/*
 * Runs the master-data console: a tree of tables on the left and, on the right, a band with the
 * chosen node's name, a search row, the copy panels and the grid. Choosing a node loads its table
 * from that table's database or opens a folder, and typing in the search box restarts a timer that
 * reloads the grid with a search condition. Grid rows are opened, created, copied, deleted or
 * exported through the row menu, Enter, double-click and F2; opening and reports leave as signals,
 * while exit, preview, folder opening and the menu go through replaceable function members.
 * m_gridTag holds "table;database" for what the grid shows, and refreshes and menu actions work
 * from it.
 */
#include "ConsoleView.h"

#include "ConsoleCopyPanel.h"
#include "base/OptionBits.h"
#include "base/ProposedFile.h"
#include "base/TextOps.h"
#include "base/Twips.h"
#include "frame/AppContext.h"
#include "gui/frame/ViewHost.h"
#include "gui/widgets/BandLabel.h"
#include "gui/widgets/FieldBehaviour.h"
#include "gui/widgets/GridPreview.h"
#include "gui/widgets/GridView.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/PrintPreview.h"
#include "gui/widgets/ScreenResolution.h"
#include "gui/widgets/ToolButton.h"
#include "masterdata/Catalogue.h"
#include "masterdata/ConsoleEdits.h"
#include "masterdata/ConsoleMenu.h"
#include "masterdata/ConsoleQuery.h"
#include "masterdata/ConsoleTree.h"
#include "masterdata/GridLayout.h"
#include "masterdata/RecordForm.h"
#include "masterdata/TableDescriptor.h"
#include "masterdata/TableNames.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaMethod>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

namespace ruvo {

namespace {

// Appended to the node's name in the band.
const QString Band = QStringLiteral("   ");

int pixels(const QWidget* widget, double twips)
{
    return ScreenResolution::pixels(widget, Twips(twips));
}

// A busy pointer for as long as a step of the console runs.
class BusyCursor
{
public:
    // Override cursors stack, and each object restores exactly one, so nested busy steps such as
    // LoadGrid inside onNodeClicked unwind in order; copying is forbidden so that no pop is ever
    // doubled.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The System connection is returned as it is; Sales and Master are opened on first use. The Master
// case leaves the switch and falls to the code after it.
QSqlDatabase databaseOf(AppContext& context, int number)
{
    Databases& dbs = context.databases();
    switch (Catalogue::databaseFromNumber(number)) {
    case Catalogue::DatabaseNumber::System:
        return dbs.system().db();
    case Catalogue::DatabaseNumber::Sales:
        if (!dbs.sales().isOpen())
            dbs.OpenDB3(context.messageSink());
        return dbs.sales().db();
    case Catalogue::DatabaseNumber::Master:
        break;
    }
    if (!dbs.master().isOpen())
        dbs.openMaster();
    return dbs.master().db();
}

} // namespace

ConsoleView::ConsoleView(AppContext& context, ViewHost& host, QWidget* parent)
    : QWidget(parent), m_context(context), m_host(host),
      m_behaviour(new FieldBehaviour(context.settings(), this)), m_searchTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmConsole"));
    setAccessibleName(text(1221));
    setProperty("helpTopic", QStringLiteral("console"));
    // Default hooks; m_help and m_gridMenu are not set here, and their actions do nothing until
    // they are given.
    m_exit = [this] { m_host.closeApplication(); };
    m_openFolder = [](const QString& folder) {
        // The folder is created first so that a folder that does not exist yet can still be
        // opened.
        QDir().mkpath(folder);
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    };
    m_preview = [this](const GridPreview::Content& content) {
        const auto preview = GridPreview::window(
            content, [this](int n) { return text(n); }, this);
        preview->setProposedPdf(
            ProposedFile::path(m_context.home(), ProposedFile::Kind::ListPdf, content.header));
        // The status line is cleared before the modal preview, which blocks until it closes.
        m_host.ShowStatus({});
        preview->exec();
    };
    m_searchTimer->setSingleShot(true);
    // With 2000 ms the search runs two seconds after the last keystroke; setSearchDelay changes
    // this.
    m_searchTimer->setInterval(2000);
    connect(m_searchTimer, &QTimer::timeout, this, &ConsoleView::onSearchTimer);
    build();
}

ConsoleView::~ConsoleView() = default;

QString ConsoleView::text(int number) const
{
    return m_context.LoadText(number);
}

void ConsoleView::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setAccessibleName(text(1221));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(false);
    // The two trailing spaces widen each caption.
    const auto addButton = [this](const char* key, const char* iconKey, int number) {
        return addToolButton(m_toolBar, key, icon(QLatin1String(iconKey)),
                             text(number) + QStringLiteral("  "));
    };
    connect(addButton("exit", "exit", 1053), &QAction::triggered, this, [this] {
        // Hooks are checked when the button fires, so they can be replaced or cleared after build.
        if (m_exit)
            m_exit();
    });
    connect(addButton("preview", "preview", 1115), &QAction::triggered, this, &ConsoleView::preview);
    m_send = addButton("send", "send", 1232);
    connect(m_send, &QAction::triggered, this, [this] {
        if (m_sendView)
            m_sendView();
    });
    m_report = addButton("report", "uebersicht", 1223);
    connect(m_report, &QAction::triggered, this, [this] {
        if (m_reportView)
            m_reportView();
    });
    connect(addButton("help", "help", 1116), &QAction::triggered, this, [this] {
        if (m_help)
            m_help();
    });
    // Send and Report stay disabled until setSend or setReport gives them a handler.
    m_send->setEnabled(false);
    m_report->setEnabled(false);
    outer->addWidget(m_toolBar);

    // The user may widen the tree; it opens wide enough for its names.
    m_body = new QSplitter(Qt::Horizontal, this);
    m_body->setObjectName(QStringLiteral("splitter"));
    m_body->setAccessibleName(text(1221));
    // Neither side of the splitter can be dragged down to nothing.
    m_body->setChildrenCollapsible(false);
    m_body->setHandleWidth(4);
    outer->addWidget(m_body, 1);

    m_tree = new ConsoleTreeView(this);
    m_tree->setAccessibleName(text(1221));
    m_tree->setMinimumWidth(pixels(this, 1500));
    // Mouse events reach the viewport, not the tree itself; the filter uses them for the status
    // line.
    m_tree->viewport()->installEventFilter(this);
    connect(m_tree, &ConsoleTreeView::nodeChosen, this, &ConsoleView::onNodeClicked);
    m_body->addWidget(m_tree);

    auto* rightPanel = new QWidget(this);
    auto* right = new QVBoxLayout(rightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(2);
    m_body->addWidget(rightPanel);
    // Index 1 is the right panel, so it takes any extra width when the window grows.
    m_body->setStretchFactor(1, 1);

    m_band = new BandLabel(this);
    m_band->setObjectName(QStringLiteral("Band"));
    m_band->setAccessibleName(text(1221));
    m_band->setMouseTracking(true);
    m_band->installEventFilter(this);
    right->addWidget(m_band);

    auto* searchRow = new QHBoxLayout;
    m_searchLabel = new QLabel(text(3753), this);
    m_searchLabel->setObjectName(QStringLiteral("lblSearch"));
    m_searchLabel->setAccessibleName(text(3753).trimmed());
    m_searchBox = new QLineEdit(this);
    m_searchBox->setObjectName(QStringLiteral("txtSearch"));
    m_searchBox->setAccessibleName(text(3753).trimmed());
    m_searchBox->setToolTip(text(3752));
    m_searchBox->setMouseTracking(true);
    m_searchBox->installEventFilter(this);
    // The label's mnemonic moves the focus to the box.
    m_searchLabel->setBuddy(m_searchBox);
    m_behaviour->attach(m_searchBox);
    connect(m_searchBox, &QLineEdit::textEdited, this, &ConsoleView::onSearchEdited);
    searchRow->addWidget(m_searchLabel);
    searchRow->addWidget(m_searchBox, 1);
    right->addLayout(searchRow);

    m_copyPanel = new ConsoleCopyPanel([this](int number) { return text(number); }, m_behaviour, this);
    connect(m_copyPanel, &ConsoleCopyPanel::labelCopyRequested, this, &ConsoleView::copyLabel);
    connect(m_copyPanel, &ConsoleCopyPanel::recordCopyRequested, this, &ConsoleView::copyRecord);
    right->addWidget(m_copyPanel);

    m_grid = new GridView([this](int number) { return text(number); }, this);
    // Uses the current locale's decimal separator.
    m_grid->setDecimal(QLocale().decimalPoint().at(0));
    // The grid shows either its table view or its tree view, so both get the same filters, tab
    // handling and double-click handling.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_grid->tableView()),
                                    static_cast<QAbstractItemView*>(m_grid->treeView())}) {
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
        // Key presses go to the view itself and mouse events to its viewport, so both are
        // filtered.
        view->installEventFilter(this);
        // Tab leaves the grid for the tree and the search box instead of
        // walking its cells, which the arrow keys reach.
        view->setTabKeyNavigation(false);
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            // Column 0 of a group header has no value, so a double-click there opens nothing.
            if (m_grid->valueAt(index, 0).isValid())
                openCurrent();
        });
    }
    // The grid keeps its place while hidden, so the band spans the window.
    QSizePolicy gridPolicy = m_grid->sizePolicy();
    gridPolicy.setRetainSizeWhenHidden(true);
    m_grid->setSizePolicy(gridPolicy);
    right->addWidget(m_grid, 1);

    // The window sees F2 before any of its controls.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // The shortcut works wherever the focus is inside the console.
    f2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f2, &QShortcut::activated, this, &ConsoleView::onF2);

    // Nothing is shown until a table is chosen.
    setSearchVisible(false);
    m_grid->hide();
}

void ConsoleView::setSend(std::function<void()> send)
{
    m_sendView = std::move(send);
    // Enabled exactly while a handler is set; an empty function disables the button again.
    m_send->setEnabled(bool(m_sendView));
}

void ConsoleView::setReport(std::function<void()> report)
{
    m_reportView = std::move(report);
    m_report->setEnabled(bool(m_reportView));
}

void ConsoleView::setSearchDelay(int milliseconds)
{
    m_searchTimer->setInterval(milliseconds);
}

void ConsoleView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show reads the tree; later shows keep it as it is.
    if (m_started)
        return;
    m_started = true;
    // The tree is read once the window is painted.
    QTimer::singleShot(m_startDelay, this, [this] {
        LoadTree();
        m_tree->setFocus();
    });
}

void ConsoleView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The console itself takes no keys. The main window gives it the focus
    // when it comes to the front again after a window it opened: the focus
    // goes on to the control the user left, so the keys reach it again.
    focusTarget()->setFocus(event->reason());
}

void ConsoleView::hideEvent(QHideEvent* event)
{
    // Qt moves the focus away from hidden controls right after this, and the
    // window that comes to the front takes it: the place is noted before.
    QWidget* focused = QApplication::focusWidget();
    // Only a focus inside the console is remembered.
    if (focused && isAncestorOf(focused))
        m_lastFocus = focused;
    QWidget::hideEvent(event);
}

QWidget* ConsoleView::focusTarget() const
{
    QWidget* last = m_lastFocus;
    // Grouping or a new table may have swapped the grid's table for its tree.
    if (last && m_grid->isAncestorOf(last))
        last = m_grid->activeView();
    // A remembered control that is hidden or disabled gives way to the tree.
    if (last && last->isVisibleTo(this) && last->isEnabled())
        return last;
    return m_tree;
}

void ConsoleView::LoadTree()
{
    BusyCursor busy;
    m_host.ShowStatus(text(3750));
    Databases& dbs = m_context.databases();
    const bool multiPrinter = m_context.settings().HasOption(Option::MultiPrinter);
    // With several printers, master is opened and ClearFIL runs before the nodes are read.
    if (multiPrinter) {
        if (!dbs.master().isOpen())
            dbs.openMaster();
        ConsoleTree::ClearFIL(dbs.master().db(), true, {});
    }
    const QList<CatalogueNode> nodes = Catalogue::readNodes(dbs.system().db());
    const QList<ConsoleTreeRow> rows =
        ConsoleTree::LoadTree(nodes, multiPrinter, [this](int number) { return text(number); });

    m_tree->setRows(rows);
    // The width is measured from the names, so the rows must be set first.
    fitTree();
    m_host.ShowStatus({});
}

void ConsoleView::releaseGrid()
{
    m_grid->clear();
    m_grid->hide();
    m_band->clear();
    // With the tag cleared, gridTable and gridDatabase no longer name the old table.
    m_gridTag.clear();
    setSearchVisible(false);
}

int ConsoleView::treeWidthForNames() const
{
    // The widest name with its indentation and icon, also of the groups not
    // opened yet, then the frame and room for a scroll bar.
    const int icon = m_tree->iconSize().isValid() ? m_tree->iconSize().width()
                                                  : m_tree->style()->pixelMetric(QStyle::PM_SmallIconSize);
    int widest = 0;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        // A top-level node already counts one indentation for the root decoration; each ancestor
        // adds one more. With indentation 20, icon 16 and a name 100 wide at depth 2: 40 + 16 +
        // 100 + 12 = 168.
        int depth = 1; // the root's own decoration
        for (const QTreeWidgetItem* parent = (*it)->parent(); parent; parent = parent->parent())
            ++depth;
        const int name = QFontMetrics((*it)->font(0)).horizontalAdvance((*it)->text(0));
        widest = std::max(widest, depth * m_tree->indentation() + icon + name + 12);
    }
    // Never below 2500 twips; the frame counts on both sides, and the scroll bar width is added so
    // names still fit when it appears.
    return std::max(pixels(this, 2500), widest + 2 * m_tree->frameWidth() +
                                            m_tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void ConsoleView::fitTree()
{
    const int total = m_body->width();
    const int wanted = treeWidthForNames();
    // Sizes change only when the splitter is wider than wanted: 800 total and 200 wanted give 200
    // and 600.
    if (total > wanted)
        m_body->setSizes({wanted, total - wanted});
}

void ConsoleView::onNodeClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Search row, copy panels and grid are reset before the node is looked at.
    setSearchVisible(false);
    hideCopyPanels();
    m_grid->clear();
    const QString key = item->data(0, ConsoleTreeView::KeyRole).toString();
    const QString tag = item->data(0, ConsoleTreeView::TagRole).toString();
    if (!key.isEmpty()) {
        BusyCursor busy;
        m_band->setText(item->text(0) + Band);
        if (const ConsoleTree::FolderNode folder = ConsoleTree::folderNode(key);
            folder != ConsoleTree::FolderNode::None) {
            // A folder node opens a directory under home and shows no band and no grid.
            m_band->clear();
            m_grid->hide();
            if (m_openFolder)
                m_openFolder(ConsoleTree::folderPath(folder, TrimPath(m_context.home())));
        } else {
            if (ConsoleQuery::hasSearch(key)) {
                setSearchVisible(true);
                const QSignalBlocker block(m_searchBox);
                m_searchBox->clear();
                // The new table starts with an empty search box.
                m_searchBox->setFocus();
            }
            LoadGrid(key, {}, ConsoleTreeRow::databaseOfTag(tag));
        }
        m_host.ShowStatus({});
        // Loading shows the grid, so the focus is set again to keep typing in the search box.
        if (m_searchBox->isVisible())
            m_searchBox->setFocus();
    } else {
        // A node without a key shows nothing, and its empty tag leaves no table to act on.
        m_band->clear();
        m_grid->hide();
        m_gridTag.clear();
    }
    // A pending New does not carry over into another table.
    m_mode = EditorRequest::Mode::None;
}

void ConsoleView::LoadGrid(const QString& table, const BoundQuery& condition, int database)
{
    BusyCursor busy;
    m_host.ShowStatus(text(1460));
    m_grid->hide();
    m_grid->clear();
    // For table T in database 2 the tag is "T;2", which gridTable and gridDatabase split again.
    m_gridTag = table + u';' + QString::number(database);

    Databases& dbs = m_context.databases();
    // Master is opened whatever the table's database, because the layout reads label fields from
    // it.
    if (!dbs.master().isOpen())
        dbs.openMaster();
    const QSqlDatabase db = databaseOf(m_context, database);
    // Label fields of the grid are read under their own table's rows.
    const QList<FieldInfo> fields = Catalogue::readFields(dbs.system().db(), table);
    const GridLayout layout = GridLayout::fromCatalogue(table, fields, dbs.master().db(),
                                                        [this](int number) { return text(number); });
    ConsoleQuery::prepareConnection(db);
    if (!m_grid->setQuery(db, ConsoleQuery::LoadGrid(table, layout.selectList(), condition), layout)) {
        // The error comes from whichever model the grid shows; the grid is shown anyway, empty.
        const DbError& error =
            m_grid->isGrouped() ? m_grid->groupingModel()->lastError() : m_grid->tableModel()->lastError();
        m_context.showMessage({UserMessage::Icon::Error, text(1002), error.description});
    }
    m_grid->show();
    m_host.ShowStatus({});
}

void ConsoleView::ShowSearch(const QString& searchText)
{
    const QString table = gridTable();
    // LoadGrid sets the grouping from the layout again, so a different group column the user chose
    // before is restored below.
    const int group = m_grid->groupColumn();
    // An empty search text empties the grid before the load.
    if (searchText.isEmpty())
        m_grid->clear();
    const int database = gridDatabase();
    LoadGrid(table, ConsoleQuery::ShowSearch(table, searchText, databaseOf(m_context, database)), database);
    if (group >= 0 && m_grid->groupColumn() != group)
        m_grid->groupBy(group, Qt::AscendingOrder);
    m_searchBox->setFocus();
}

void ConsoleView::showSaved(const QString& table, const RecordSave::ConsoleRefresh& refresh,
                            const QString& searchText)
{
    using Kind = RecordSave::ConsoleRefresh::Kind;
    if (refresh.kind == Kind::None || !m_grid)
        return;
    if (refresh.kind == Kind::ShowSearch) {
        // An empty box searches with "*".
        const QString shown = ConsoleQuery::searchText(m_searchBox->text());
        ShowSearch(shown.isEmpty() ? QStringLiteral("*") : shown);
    } else {
        // The grid may show the table under another of its views.
        const QString shown = gridTable();
        // When the shown view edits the saved table, the view is reloaded; otherwise the saved
        // table itself is loaded.
        LoadGrid(RecordForm::editedTable(shown) == table ? shown : table, {}, gridDatabase());
    }
    // Finds the saved row by its text in refresh.gridColumn and makes it current.
    m_searchText = searchText;
    Search(0, refresh.gridColumn);
}

void ConsoleView::reloadTables(const TableChanges& changes)
{
    // The console may stand behind the view that wrote: its grid is hidden only when it shows no table.
    if (m_grid->isHidden() || !changes.touches(gridTable()))
        return;
    BusyCursor busy;
    if (!m_grid->reload()) {
        const DbError& error =
            m_grid->isGrouped() ? m_grid->groupingModel()->lastError() : m_grid->tableModel()->lastError();
        m_context.showMessage({UserMessage::Icon::Error, text(1002), error.description});
    }
}

bool ConsoleView::Search(int startRow, int column, int)
{
    const int rows = m_grid->rowCount();
    // Start row 0 searches from row 0; any other start row searches from the row after it, so 5
    // continues at 6.
    for (int row = startRow == 0 ? 0 : startRow + 1; row < rows; ++row) {
        const QModelIndex index = m_grid->rowIndex(row);
        if (ConsoleQuery::matches(m_grid->valueAt(index, column), m_searchText)) {
            // Only the first match is made current and scrolled into view.
            m_grid->activeView()->setCurrentIndex(index);
            m_grid->activeView()->scrollTo(index);
            return true;
        }
    }
    return false;
}

QString ConsoleView::gridTable() const
{
    return GetField(m_gridTag, QStringLiteral(";"), 1);
}

int ConsoleView::gridDatabase() const
{
    return leadingInt(GetField(m_gridTag, QStringLiteral(";"), 2));
}

QString ConsoleView::band() const
{
    return m_band->text();
}

void ConsoleView::setSearchVisible(bool visible)
{
    m_searchLabel->setVisible(visible);
    m_searchBox->setVisible(visible);
    // A hidden box stops any pending search, so none runs after it is hidden.
    if (!visible)
        m_searchTimer->stop();
}

void ConsoleView::onSearchEdited()
{
    m_searchTimer->start();
}

void ConsoleView::onSearchTimer()
{
    ShowSearch(ConsoleQuery::searchText(m_searchBox->text()));
}

QVariant ConsoleView::currentValue(int column) const
{
    return m_grid->valueAt(m_grid->activeView()->currentIndex(), column);
}

bool ConsoleView::eventFilter(QObject* watched, QEvent* event)
{
    // The tree's and the band's filters see events before the grid exists.
    if (!m_grid)
        return QWidget::eventFilter(watched, event);
    QAbstractItemView* view = m_grid->activeView();
    // Either view's viewport counts, not only the active one.
    const bool onGrid =
        watched == m_grid->tableView()->viewport() || watched == m_grid->treeView()->viewport();
    if (event->type() == QEvent::MouseMove) {
        // The grid shows a hint in the status line; the tree, band and search box clear it.
        if (onGrid)
            m_host.ShowStatus(text(3751));
        else if (watched == m_tree->viewport() || watched == m_band || watched == m_searchBox)
            m_host.ShowStatus({});
    } else if (event->type() == QEvent::MouseButtonPress && onGrid) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // Right clicks on the grid are always taken, so the view does not change its selection
            // even where no menu opens.
            const QModelIndex index = view->indexAt(mouse->position().toPoint());
            // Only a row with a key has a menu; empty space and group headers have none.
            const QVariant key = m_grid->valueAt(index, 0);
            if (key.isValid() && !key.isNull()) {
                view->setCurrentIndex(index);
                gridMenu(mouse->globalPosition().toPoint());
            }
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && watched == view) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter is taken even without a row, so the view itself never handles it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (currentValue(0).isValid())
                openCurrent();
            return true;
        }
        // The menu key and Shift+F10 open the row's menu for those who work
        // without a mouse, below the current row.
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            const QVariant row = currentValue(0);
            if (row.isValid() && !row.isNull())
                gridMenu(view->viewport()->mapToGlobal(view->visualRect(view->currentIndex()).bottomLeft()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ConsoleView::gridMenu(const QPoint& globalPosition)
{
    // Without a menu hook no menu opens; the hook returns the code that is then executed.
    if (!m_gridMenu)
        return;
    const int code = m_gridMenu(ConsoleMenu::entriesFor(gridTable(), presentViews()), globalPosition);
    execute(code);
}

ConsoleMenu::Views ConsoleView::presentViews() const
{
    // Reports are shown by whoever listens for them; with no one listening
    // their entries would do nothing, and are left out.
    static const QMetaMethod report = QMetaMethod::fromSignal(&ConsoleView::reportRequested);
    // The signal's meta-method is looked up once and checked on each call.
    return isSignalConnected(report) ? ConsoleMenu::Views(ConsoleMenu::View::Report) : ConsoleMenu::Views();
}

void ConsoleView::execute(int code)
{
    const QString table = gridTable();
    // A code the table does not offer can only be a stale one.
    if (!ConsoleMenu::offers(table, ConsoleMenu::Code(code), presentViews()))
        return;
    switch (code) {
    case ConsoleMenu::Change:
        openCurrent();
        break;
    case ConsoleMenu::New:
        // The mode set here is passed on by openCurrent to ConsoleOpening::open.
        m_mode = EditorRequest::Mode::New;
        openCurrent();
        break;
    case ConsoleMenu::Copy:
        copyCurrent();
        break;
    case ConsoleMenu::Print: {
        const QString request = ConsoleMenu::reportRequest(table, [this](int n) { return text(n); });
        // An empty request emits nothing.
        if (!request.isEmpty())
            Q_EMIT reportRequested(request);
        break;
    }
    case ConsoleMenu::Export:
        switch (TableDescriptor::of(table).exportAs) {
        case TableDescriptor::Export::OfficeFile:
            Q_EMIT reportRequested(ConsoleMenu::officeExportRequest([this](int n) { return text(n); }));
            break;
        case TableDescriptor::Export::LabelFile:
            Q_EMIT labelExportRequested(currentValue(0).toInt());
            break;
        case TableDescriptor::Export::None:
            break;
        }
        break;
    case ConsoleMenu::Delete:
        deleteCurrent();
        break;
    case ConsoleMenu::Import:
        Q_EMIT labelImportRequested();
        break;
    default:
        break;
    }
}

void ConsoleView::openCurrent()
{
    // Passes the row's first two columns, the band text and the current mode.
    const ConsoleOpening opening =
        ConsoleOpening::open(gridTable(), gridDatabase(), currentValue(0), currentValue(1), band(), m_mode);
    if (opening.target == ConsoleOpening::Target::Refused) {
        showMessage(1001, opening.refusal, int(opening.refusalIcon));
        return;
    }
    if (opening.target == ConsoleOpening::Target::Nothing)
        return;
    m_request = opening.request;
    m_mode = opening.mode;
    // The window that opens takes over the main window until it closes.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&ConsoleView::openRequested);
    // The main window is handed over only when some listener will open a window.
    if (isSignalConnected(signal))
        m_host.SetTopForm(1);
    Q_EMIT openRequested(opening);
}

void ConsoleView::showMessage(int caption, int textNumber, int iconCode)
{
    // Only the warning code gets an icon; every other code shows none.
    const auto boxIcon = UserMessage::Icon(iconCode) == UserMessage::Icon::Warning ? QMessageBox::Warning
                                                                                   : QMessageBox::NoIcon;
    QMessageBox box(boxIcon, text(caption), text(textNumber), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("consoleMessage"));
    box.exec();
}

void ConsoleView::deleteCurrent()
{
    const QString table = gridTable();
    const QVariant key = currentValue(0);
    // Nothing is deleted where the table allows no deletion or the row has no key.
    if (!ConsoleEdits::canDelete(table) || key.isNull() || !key.isValid())
        return;
    QMessageBox box(QMessageBox::Warning, text(1001), text(1046), QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("deleteQuestion"));
    // A deletion cannot be taken back: Enter keeps the row.
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;
    const ConsoleEdits::Outcome outcome =
        ConsoleEdits::DeleteRecord(m_context.databases().master().db(), table, key.toDouble());
    if (outcome.result == ConsoleEdits::Result::Failed)
        m_context.showMessage({UserMessage::Icon::Error, text(1002), outcome.error.description});
    // The grid is reloaded even after a failure.
    LoadGrid(table, {}, gridDatabase());
}

void ConsoleView::copyCurrent()
{
    const QString table = gridTable();
    const QVariant key = currentValue(0);
    if (key.isNull() || !key.isValid())
        return;
    // The copy itself runs only when the shown panel sends its request.
    hideCopyPanels();
    const TableDescriptor& descriptor = TableDescriptor::of(table);
    switch (descriptor.copy) {
    case TableDescriptor::Copy::LabelFormat:
        // Offers the targets ConsoleEdits finds for this format's number.
        m_copyPanel->showLabelCopy(key.toString(), ConsoleEdits::labelTargets(key.toInt()));
        break;
    case TableDescriptor::Copy::Record: {
        const TableDescriptor::CopyCaptions& captions = descriptor.copyCaptions;
        m_copyPanel->showRecordCopy(key.toString(), captions.title, captions.from, captions.to);
        break;
    }
    case TableDescriptor::Copy::None:
        break;
    }
}

void ConsoleView::hideCopyPanels()
{
    m_copyPanel->hidePanels();
}

void ConsoleView::copyLabel()
{
    // The source is read back from the panel's text.
    const int source = leadingInt(m_copyPanel->labelSource());
    const int target = m_copyPanel->labelTarget();
    const ConsoleEdits::Outcome outcome =
        ConsoleEdits::copyLabelFormat(m_context.databases().master().db(), source, target);
    if (outcome.result == ConsoleEdits::Result::Failed) {
        m_context.showMessage({UserMessage::Icon::Error, text(1002), outcome.error.description});
        return;
    }
    // A result that neither failed nor did the copy beeps and leaves the panel open.
    if (!outcome.done()) {
        QApplication::beep();
        return;
    }
    hideCopyPanels();
    LoadGrid(Tables::LabelFormats, {}, 0);
    // Searching for the target's number makes the new row current.
    m_searchText = QString::number(target);
    Search(0, 0);
}

void ConsoleView::copyRecord()
{
    const QString table = gridTable();
    const double source = leadingNumber(m_copyPanel->recordSource());
    const double target = leadingNumber(m_copyPanel->recordTarget());
    const ConsoleEdits::Outcome outcome =
        ConsoleEdits::copyRecord(m_context.databases().master().db(), table, source, target);
    switch (outcome.result) {
    case ConsoleEdits::Result::Done:
        break;
    case ConsoleEdits::Result::NothingToDo:
        return;
    case ConsoleEdits::Result::Failed:
        m_context.showMessage({UserMessage::Icon::Error, text(1002), outcome.error.description});
        return;
    // Any other result beeps and puts the focus back on the target, so the user can type another
    // number.
    default:
        QApplication::beep();
        m_copyPanel->focusRecordTarget();
        return;
    }
    hideCopyPanels();
    LoadGrid(table, {}, 0);
    // With 'g' and 15 digits, whole numbers print without exponent: 100000 gives "100000", 1234.5
    // gives "1234.5".
    m_searchText = QString::number(target, 'g', 15);
    Search(0, 0);
}

void ConsoleView::preview()
{
    // Nothing is previewed while no table is shown.
    if (!m_grid->isVisible())
        return;
    m_host.ShowStatus(text(1114));
    if (m_preview)
        m_preview(GridPreview::read(m_grid->activeView(), band()));
    m_host.ShowStatus({});
}

void ConsoleView::onF2()
{
    // In the grid F2 is the menu's "New" where the table offers it; anywhere
    // else, and in a grid without it, the preview.
    if (m_grid->isVisible() && focusWidget() == m_grid->activeView() &&
        ConsoleMenu::offers(gridTable(), ConsoleMenu::New, presentViews())) {
        // F2 counts as New only while the active grid view has the focus.
        execute(ConsoleMenu::New);
        return;
    }
    preview();
}

} // namespace ruvo
