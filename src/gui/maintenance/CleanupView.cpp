/*
 * Fills the main window with the master tables MasterCleanup offers from the system database, each
 * with a checkbox, beside a red warning. The toolbar offers leave, delete and help. The
 * constructor takes over the main window with SetTopForm(1), and every way out goes through
 * close(), which gives it back. cleanUp gathers the ticked tables, stops if file work is refused,
 * and runs the cleanup while reporting progress in the status bar. It reports failures in message
 * boxes and, on success, leaves a status line and closes.
 */
#include "CleanupView.h"

#include "frame/AppContext.h"
#include "gui/frame/ViewHost.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/ToolButton.h"
#include "maintenance/MasterCleanup.h"
#include "store/Databases.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ruvo {

namespace {

// CleanedText takes the joined table names as %1 and the path of the copy as %2; the other two
// texts take the error.
constexpr int DeletingText = 2808;
constexpr int CleanedText = 3904;
constexpr int NotCleanedText = 3905;
constexpr int NotCompactedText = 3906;

} // namespace

CleanupView::CleanupView(AppContext& context, ViewHost& host, QWidget* parent)
    : QWidget(parent), m_context(context), m_host(host), m_toolBar(new QToolBar(this)),
      m_tables(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("frmCleanup"));
    setWindowTitle(text(2812).trimmed());
    setAccessibleName(windowTitle());
    // The help button reads this property when clicked and passes it to m_help.
    setProperty("helpTopic", QStringLiteral("index"));

    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setAccessibleName(windowTitle());
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(false);
    connect(addToolButton(m_toolBar, "exit", icon(QStringLiteral("back")), text(1031).trimmed()), &QAction::triggered,
            this, &CleanupView::close);
    QAction* remove = addToolButton(m_toolBar, "delete", icon(QStringLiteral("delete")), text(1014));
    // The button text carries a mnemonic ampersand; the tooltip drops it.
    remove->setToolTip(text(1014).remove(u'&'));
    connect(remove, &QAction::triggered, this, &CleanupView::cleanUp);
    connect(addToolButton(m_toolBar, "help", icon(QStringLiteral("help")), text(1018)), &QAction::triggered, this,
            [this] {
                // With no help opener set, the button does nothing.
                if (m_help)
                    m_help(property("helpTopic").toString());
            });

    m_tables->setObjectName(QStringLiteral("lstTables"));
    m_tables->setAccessibleName(text(2802).trimmed());
    m_tables->setHeaderLabels({text(2814).trimmed(), text(2817).trimmed()});
    m_tables->setRootIsDecorated(false);
    Databases& dbs = m_context.databases();
    // One unchecked row per entry. Column 0 holds the table name that tickedTables returns; column
    // 1 holds its description.
    for (const MasterCleanup::Entry& entry : MasterCleanup::entries(dbs.system().db())) {
        auto* item = new QTreeWidgetItem(m_tables, {entry.table, text(entry.description).trimmed()});
        // The flags are set outright rather than added to, so rows can only be checked and
        // selected, not edited.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(0, Qt::Unchecked);
    }
    m_tables->resizeColumnToContents(0);
    m_tables->header()->setStretchLastSection(true);

    auto* warning = new QLabel(text(2811) + u'\n' + text(2809) + u'\n' + text(2810), this);
    warning->setObjectName(QStringLiteral("lblWarning"));
    warning->setAccessibleName(warning->text());
    warning->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
    warning->setWordWrap(true);
    warning->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    row->addWidget(m_tables, 3);
    row->addWidget(warning, 2);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabCleanup"));
    tabs->setAccessibleName(text(2802).trimmed());
    tabs->addTab(page, QStringLiteral("  ") + text(2802).trimmed() + QStringLiteral("  "));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_toolBar);
    outer->addWidget(tabs, 1);
    // Every exit has to reach close() so that SetTopForm(0) undoes this.
    m_host.SetTopForm(1);
}

QString CleanupView::text(int number) const
{
    return m_context.LoadText(number);
}

QStringList CleanupView::tickedTables() const
{
    QStringList tables;
    // Reads column 0 of each checked row in list order; for rows A, B and C with A and C ticked,
    // the result is {A, C}.
    for (int row = 0; row < m_tables->topLevelItemCount(); ++row) {
        if (m_tables->topLevelItem(row)->checkState(0) == Qt::Checked)
            tables << m_tables->topLevelItem(row)->text(0);
    }
    return tables;
}

void CleanupView::cleanUp()
{
    const QStringList tables = tickedTables();
    // With nothing ticked the button does nothing and shows no message.
    if (tables.isEmpty())
        return;
    // A refusal from the databases stops the cleanup here, before anything is cleared.
    if (const QString refusal = m_context.databases().fileWorkRefusal(m_context.messages()); !refusal.isEmpty()) {
        QMessageBox::warning(this, text(1002), refusal);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const MasterCleanup::Result result =
        MasterCleanup::run(m_context.databases(), m_context.settings(), tables, text(4641), [this](const QString& table) {
            m_host.ShowStatus(text(DeletingText) + u' ' + table);
        });
    QApplication::restoreOverrideCursor();
    // The progress text is cleared whatever the outcome.
    m_host.ShowStatus({});
    // If clearing failed, the view stays open so the user can try again.
    if (!result.cleared) {
        QMessageBox::warning(this, text(1002), text(NotCleanedText).arg(result.error));
        return;
    }
    // A failed compaction only brings a warning: the status line still reports the cleanup, and
    // the view closes.
    if (!result.compacted)
        QMessageBox::warning(this, text(1002), text(NotCompactedText).arg(result.error));
    m_host.ShowStatus(text(CleanedText).arg(tables.join(QStringLiteral(", ")), QDir::toNativeSeparators(result.copy)));
    // This is the view's own close(), which hands the window back to the host.
    close();
}

void CleanupView::close()
{
    // The menus are given back and listeners told before the host removes the view.
    m_host.SetTopForm(0);
    Q_EMIT closed();
    m_host.closeView(this);
}

} // namespace ruvo
