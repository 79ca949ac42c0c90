/*
 * Shows one sales table, picked from a combo box, in a GridView, with an optional date range and a
 * toolbar for closing, loading, previewing, printing and help. The constructor builds the widgets,
 * then runs onChoice once so the date pickers match the first choice. Every later choice clears
 * and hides the grid again. load resolves the chosen table through SalesReport, opens the sales
 * and master databases when they are not yet open, and hands the statement and layout to the grid.
 * preview works only on a visible grid, so it needs a load after the last choice; print and help
 * act only once their callbacks are set.
 */
#include "GridReportView.h"

#include "frame/AppContext.h"
#include "gui/frame/ViewHost.h"
#include "base/ProposedFile.h"
#include "gui/widgets/GridPreview.h"
#include "gui/widgets/PrintPreview.h"
#include "gui/widgets/GridView.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/ToolButton.h"
#include "masterdata/Catalogue.h"
#include "masterdata/ConsoleQuery.h"
#include "reports/SalesReport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace ruvo {

namespace {

// Text numbers passed to m_context.LoadText for the caption and the two status messages.
constexpr int CaptionText = 1223;
constexpr int LoadingText = 1460;
constexpr int PreviewLoadingText = 1114;

} // namespace

GridReportView::GridReportView(AppContext& context, ViewHost& host, QWidget* parent)
    : QWidget(parent), m_context(context), m_host(host)
{
    setObjectName(QStringLiteral("frmReport1"));
    setWindowTitle(text(CaptionText).trimmed());
    setAccessibleName(windowTitle());
    setProperty("helpTopic", QStringLiteral("reports"));
    // The default preview is a modal GridPreview window whose proposed PDF path is built from the
    // home folder and the content's header. The status line is cleared before exec because exec
    // blocks until the window closes.
    m_preview = [this](const GridPreview::Content& content) {
        const auto preview = GridPreview::window(content, [this](int n) { return text(n); }, this);
        preview->setProposedPdf(
            ProposedFile::path(m_context.home(), ProposedFile::Kind::ListPdf, content.header));
        m_host.ShowStatus({});
        preview->exec();
    };
    // build must run before onChoice, which reads the combo box and the date widgets that build
    // creates.
    build();
    m_host.SetTopForm(1);
    m_host.ShowStatus({});
    // Sets the date range for the combo box's initial item, because filling the list in build does
    // not reach onChoice.
    onChoice();
}

QString GridReportView::text(int number) const
{
    return m_context.LoadText(number);
}

void GridReportView::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setAccessibleName(windowTitle());
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(false);
    // Every toolbar action gets its object key, an icon looked up by key and a trimmed caption
    // text.
    const auto add = [this](const char* key, const char* iconKey, int number) {
        return addToolButton(m_toolBar, key, icon(QLatin1String(iconKey)), text(number).trimmed());
    };
    connect(add("exit", "back", 1031), &QAction::triggered, this, &GridReportView::close);
    connect(add("t01", "uebersicht", 1118), &QAction::triggered, this, &GridReportView::load);
    connect(add("preview", "preview", 1115), &QAction::triggered, this, &GridReportView::preview);
    m_print = add("print", "print", 1240);
    // Stays disabled until setPrintReports supplies a callback.
    m_print->setEnabled(false);
    connect(m_print, &QAction::triggered, this, [this] {
        if (m_printReports)
            m_printReports();
    });
    connect(add("help", "help", 1018), &QAction::triggered, this, [this] {
        if (m_help)
            m_help(property("helpTopic").toString());
    });
    outer->addWidget(m_toolBar);

    auto* form = new QGridLayout;
    form->setContentsMargins(6, 6, 6, 6);
    m_choice = new QComboBox(this);
    m_choice->setObjectName(QStringLiteral("cboReport"));
    m_choice->setAccessibleName(windowTitle());
    m_choice->addItems(SalesReport::choiceItems([this](int n) { return text(n); }));
    m_choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Connected after addItems, so filling the list does not call onChoice while the date labels
    // and pickers are still null.
    connect(m_choice, &QComboBox::currentIndexChanged, this, &GridReportView::onChoice);
    form->addWidget(m_choice, 0, 0);

    // Puts a right-aligned label in column and its date picker, starting on today, in column + 1.
    // The label is handed back through the reference so that showDateRange can hide it later. With
    // columns 1 and 3 the pickers land in 2 and 4, and column 5 takes the stretch.
    const auto datePicker = [this, form](const char* name, int caption, int column, QLabel*& label) {
        label = new QLabel(text(caption).trimmed(), this);
        label->setObjectName(QLatin1String(name) + QStringLiteral("Label"));
        auto* picker = new QDateEdit(QDate::currentDate(), this);
        picker->setObjectName(QLatin1String(name));
        picker->setAccessibleName(label->text());
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QLatin1String(GridColumn::DateFormat));
        label->setBuddy(picker);
        form->addWidget(label, 0, column, Qt::AlignRight | Qt::AlignVCenter);
        form->addWidget(picker, 0, column + 1);
        return picker;
    };
    m_from = datePicker("dtpFrom", 1119, 1, m_fromLabel);
    m_to = datePicker("dtpTo", 1120, 3, m_toLabel);
    form->setColumnStretch(5, 1);
    outer->addLayout(form);

    m_grid = new GridView([this](int n) { return text(n); }, this);
    // The grid uses the first character of the default locale's decimal point.
    m_grid->setDecimal(QLocale().decimalPoint().at(0));
    // A failed query surfaces as an error message box showing the database error's description.
    connect(m_grid, &GridView::queryFailed, this, [this](const DbError& error) {
        m_context.showMessage({UserMessage::Icon::Error, text(1002), error.description});
    });
    outer->addWidget(m_grid, 1);
    // Tab order runs from the choice to the from date, then the to date, then the grid's table.
    setTabOrder(m_choice, m_from);
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, m_grid->tableView());
}

void GridReportView::setPrintReports(std::function<void()> open)
{
    m_printReports = std::move(open);
    // An empty function disables the print action again.
    m_print->setEnabled(bool(m_printReports));
}

void GridReportView::onChoice()
{
    m_grid->clear();
    m_grid->hide();
    // The table name is derived from the visible combo text. SalesReport decides from it, and from
    // the current state, whether the date pickers show.
    showDateRange(SalesReport::showsDateRange(SalesReport::tableOf(m_choice->currentText()), m_dateShown));
}

void GridReportView::showDateRange(bool shown)
{
    m_dateShown = shown;
    // Hides or shows both labels and both pickers together.
    for (QWidget* widget : {static_cast<QWidget*>(m_fromLabel), static_cast<QWidget*>(m_from),
                            static_cast<QWidget*>(m_toLabel), static_cast<QWidget*>(m_to)})
        widget->setVisible(shown);
}

bool GridReportView::load()
{
    const QString table = SalesReport::tableOf(m_choice->currentText());
    m_host.ShowStatus(text(LoadingText));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Databases& dbs = m_context.databases();
    // Databases are opened only when not yet open, so repeated loads reuse the open connections.
    if (!dbs.sales().isOpen())
        dbs.OpenDB3(m_context.messageSink());
    if (!dbs.master().isOpen())
        dbs.openMaster();
    const QSqlDatabase sales = dbs.sales().db();
    // The fields come from the system database's catalogue for the table, then SalesReport narrows
    // them against the sales database.
    const QList<FieldInfo> fields =
        SalesReport::chosenFields(sales, table, Catalogue::readFields(dbs.system().db(), table));
    const GridLayout layout =
        SalesReport::layout(table, fields, dbs.master().db(), [this](int n) { return text(n); });
    ConsoleQuery::prepareConnection(sales);
    // Both dates are always passed; SalesReport's statement decides whether they apply to the
    // chosen table.
    const bool ok =
        m_grid->setQuery(sales, SalesReport::statement(table, layout, m_from->date(), m_to->date()), layout);
    // The grid is shown and the cursor restored whatever setQuery returned; a failure is reported
    // through queryFailed instead.
    m_grid->show();
    QApplication::restoreOverrideCursor();
    m_host.ShowStatus({});
    m_grid->activeView()->setFocus();
    return ok;
}

void GridReportView::preview()
{
    // A hidden grid means nothing has been loaded since the last choice, so there is nothing to
    // preview.
    if (!m_grid->isVisible())
        return;
    m_host.ShowStatus(text(PreviewLoadingText));
    if (m_preview)
        m_preview(GridPreview::read(m_grid->activeView(), m_choice->currentText()));
    m_host.ShowStatus({});
}

void GridReportView::close()
{
    // Clears the top form state and emits closed, and only then asks the host to close this view.
    m_host.SetTopForm(0);
    Q_EMIT closed();
    m_host.closeView(this);
}

} // namespace ruvo
