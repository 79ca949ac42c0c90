/*
 * Drives every console entry through EntryProbe and fails when any of them has no visible effect.
 * init builds a fresh installation, editor and probe for each test, and cleanup tears them down in
 * reverse order. Three walks cover the grid's context menu for each table, the console toolbar and
 * the menu bar. Each walk hands the probe an opener lambda and, for menus, the entry's object-name
 * path, then files the returned effect strings into a Walk through record. The program's exit
 * entries are left out of the walks and tested on their own, and aDeadEntryIsCaught adds
 * unconnected actions to show that the walks report them.
 */
#include "ConsoleRoad.h"
#include "EntryProbe.h"
#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "gui/frame/ActionRegistry.h"
#include "gui/frame/MainWindow.h"
#include "gui/masterdata/ConsoleView.h"
#include "gui/widgets/GridView.h"
#include "masterdata/ConsoleMenu.h"
#include "store/Installation.h"

#include <QMenuBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidgetItemIterator>

using namespace ruvo;

// Every entry the console offers, in its grid menu for every table of the
// tree, on its toolbar and in the main window's menus, opens something or
// is disabled: none does nothing.
class TestConsoleEntries : public QObject
{
    Q_OBJECT

    // What a walk found.
    struct Walk
    {
        QStringList dead;     // entries that did nothing, "table/entry" in the grid menu
        QStringList disabled; // entries shown disabled
        QStringList effects;  // "entry: effect" of every entry that did something
        int visited = 0;      // entries run
        int menus = 0;        // grid menus seen
    };

    // Held by pointer so that init and cleanup can rebuild them for each test and control the
    // order of teardown.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<RunningEditor> m_editor;
    // A QPointer, so gridState can notice that the console was deleted, for example once an exit
    // entry has closed the window.
    QPointer<ConsoleView> m_console;
    std::unique_ptr<EntryProbe> m_probe;

    MainWindow* window() const { return m_editor->window(); }

    // The tables of the tree, in its order.
    QStringList tables() const
    {
        QStringList keys;
        // The iterator walks the whole tree depth-first, so table items nested under folders are
        // included.
        for (QTreeWidgetItemIterator it(m_console->tree()); *it; ++it) {
            // Items without a key are headings and hold no table; they are skipped.
            const QString key = (*it)->data(0, ConsoleView::KeyRole).toString();
            // The two folder entries open the file manager, they hold no table.
            if (!key.isEmpty() && !key.startsWith(QLatin1String("EXP")))
                keys << key;
        }
        return keys;
    }

    // The table shown anew with its first row that has a key current;
    // false when it has none.
    bool showFirstRow(const QString& table)
    {
        // Rows whose key in column 0 is null or invalid are passed over. The method returns false
        // for an empty table or for one where no row has a key, and callers then skip that table.
        if (!ConsoleRoad::showTable(m_console, table))
            return false;
        GridView* grid = m_console->grid();
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QVariant key = grid->valueAt(grid->rowIndex(row), 0);
            if (key.isValid() && !key.isNull())
                return ConsoleRoad::selectRow(grid, key.toString()).isValid();
        }
        return false;
    }

    void rightClickCurrent()
    {
        // The right-click lands at the centre of the current cell, so the menu opens for the row
        // selected by showFirstRow.
        QAbstractItemView* view = m_console->grid()->activeView();
        QTest::mouseClick(view->viewport(), Qt::RightButton, {},
                          view->visualRect(view->currentIndex()).center());
    }

    static void record(Walk& walk, const QString& entry, const QStringList& effects)
    {
        ++walk.visited;
        // An entry counts as dead when it has no effect or when any effect string contains
        // EntryProbe::Stuck; filter matches substrings. Each effect is stored as "entry: effect",
        // for example "D05/mnugridchange: view Form2", and the tests match on that later.
        if (effects.isEmpty() || !effects.filter(EntryProbe::Stuck).isEmpty())
            walk.dead << entry;
        for (const QString& effect : effects)
            walk.effects << entry + QStringLiteral(": ") + effect;
    }

    // Every entry of the grid menu of each table, one by one from the row
    // shown first.
    Walk walkGridMenus(const QStringList& tables)
    {
        Walk walk;
        for (const QString& table : tables) {
            if (!showFirstRow(table))
                continue;
            // The menu is opened once to list its actions. A table counts toward menus only when
            // that list is not empty.
            const QList<QAction*> entries = m_probe->entriesOf([this] { rightClickCurrent(); });
            if (!entries.isEmpty())
                ++walk.menus;
            for (QAction* entry : entries) {
                const QString name = table + u'/' + entry->objectName();
                if (!entry->isEnabled()) {
                    walk.disabled << name;
                    continue;
                }
                // The table is shown again before each entry, because the entry before it may have
                // changed the grid, deleted the row or put another view in front. If no row is
                // left, the entry is marked dead with a suffix saying so.
                if (!showFirstRow(table)) {
                    walk.dead << name + QStringLiteral(" (row gone)");
                    continue;
                }
                // The probe reopens the menu by right-clicking and chooses the entry by its object
                // name.
                const QStringList effects =
                    m_probe->run([this] { rightClickCurrent(); }, {entry->objectName()});
                // Cancel closes the menu and is meant to do nothing more.
                if (ActionRegistry::actionCode(entry) == ConsoleMenu::Cancel && effects.isEmpty()) {
                    ++walk.visited;
                    continue;
                }
                record(walk, name, effects);
            }
        }
        return walk;
    }

    // Every button of the console's toolbar but those that end the program.
    Walk walkToolBar(const QStringList& ending)
    {
        Walk walk;
        // Buttons that need a row get the first D05 row. If there is none, a single dead marker
        // makes the calling test fail.
        if (!showFirstRow(QStringLiteral("D05"))) {
            walk.dead << QStringLiteral("(no articles to start from)");
            return walk;
        }
        auto* bar = m_console->findChild<QToolBar*>(QStringLiteral("toolBar"));
        for (QAction* action : bar->actions()) {
            QWidget* button = bar->widgetForAction(action);
            // Hidden actions and the names in ending are skipped, so the walk does not close the
            // window.
            if (action->isSeparator() || !action->isVisible() || ending.contains(action->objectName()))
                continue;
            if (!action->isEnabled()) {
                walk.disabled << action->objectName();
                continue;
            }
            record(walk, action->objectName(),
                   m_probe->run([button] { QTest::mouseClick(button, Qt::LeftButton); }));
        }
        return walk;
    }

    // Every entry of the menu bar, sub-menus included, clicked open from the
    // bar, but those that end the program.
    Walk walkMenuBar(const QStringList& ending)
    {
        Walk walk;
        QMenuBar* bar = window()->menuBar();
        for (QAction* title : bar->actions()) {
            // Titles without a menu are skipped. A disabled title is recorded by its menu's object
            // name and its entries are not walked.
            if (!title->isVisible() || !title->menu())
                continue;
            if (!title->isEnabled()) {
                walk.disabled << title->menu()->objectName();
                continue;
            }
            walkMenu(walk, title, title->menu(), {}, ending);
        }
        return walk;
    }

    // Sub-menus recurse with a longer path and are not run themselves. Leaf names join the top
    // menu's name with the path, for example "mnuextras/mnudirectoriesTitle/mnudiroffice". Each
    // leaf is run by clicking its title on the bar, and the path is passed along so the probe can
    // step down to it.
    void walkMenu(Walk& walk, QAction* title, QMenu* menu, const QStringList& path, const QStringList& ending)
    {
        QMenuBar* bar = window()->menuBar();
        for (QAction* entry : menu->actions()) {
            if (entry->isSeparator() || !entry->isVisible() || ending.contains(entry->objectName()))
                continue;
            const QStringList entryPath = path + QStringList{entry->objectName()};
            const QString name = title->menu()->objectName() + u'/' + entryPath.join(u'/');
            if (!entry->isEnabled()) {
                walk.disabled << name;
                continue;
            }
            if (entry->menu()) {
                walkMenu(walk, title, entry->menu(), entryPath, ending);
                continue;
            }
            const QPoint at = bar->actionGeometry(title).center();
            record(walk, name,
                   m_probe->run([bar, at] { QTest::mouseClick(bar, Qt::LeftButton, {}, at); }, entryPath));
        }
    }

    // Describes the grid for the probe, for example "D05 12 rows at 101", or says that the console
    // or grid is gone.
    QString gridState() const
    {
        if (!m_console)
            return QStringLiteral("no console");
        if (!m_console->grid()->isVisibleTo(m_console))
            return QStringLiteral("no grid");
        GridView* grid = m_console->grid();
        return QStringLiteral("%1 %2 rows at %3")
            .arg(m_console->gridTable())
            .arg(grid->rowCount())
            .arg(grid->valueAt(grid->activeView()->currentIndex(), 0).toString());
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each test gets a new home directory, so entries that change data cannot affect the next
    // test. The window has to be active before any clicks are sent.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(Installation(m_home->path(), QStringLiteral("till-1")).create(true, {}).ok);
        m_context = std::make_unique<AppContext>(m_home->path(), QString(), QStringLiteral("till-1"));
        m_editor = std::make_unique<RunningEditor>(*m_context);
        QVERIFY(m_editor->begin());
        m_console = m_editor->front<ConsoleView>();
        QVERIFY(m_console);
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QVERIFY(ConsoleRoad::tableEntry(m_console, QStringLiteral("D05")));
        // The probe is built last, from the window, the console and gridState.
        m_probe = std::make_unique<EntryProbe>(window(), m_console, [this] { return gridState(); });
    }

    void cleanup()
    {
        // The probe goes first, while the window and console it was built on still exist.
        m_probe.reset();
        // The window may already be closed, for example after an exit test, so its pointer is
        // checked first.
        if (m_editor && window())
            window()->close();
        m_editor.reset();
        m_context.reset();
        m_home.reset();
    }

    void everyGridMenuEntryOpensSomething()
    {
        const QStringList all = tables();
        QVERIFY2(all.size() >= 10, qPrintable(all.join(u' ')));
        const Walk walk = walkGridMenus(all);
        QVERIFY2(walk.dead.isEmpty(), qPrintable(walk.dead.join(u' ')));
        QVERIFY2(walk.disabled.isEmpty(), qPrintable(walk.disabled.join(u' ')));
        // The sample data has rows in nearly every table: a menu for each,
        // with Change and Cancel and the tables' own entries.
        QVERIFY2(walk.menus >= 15, qPrintable(QString::number(walk.menus)));
        // Each menu gives at least two visits, Change and Cancel, and table-specific entries add
        // at least 10. With 15 menus, for example, at least 40 visits are needed.
        QVERIFY2(walk.visited >= 2 * walk.menus + 10, qPrintable(walk.effects.join(u'\n')));
        for (const char* expected :
             {"D05/mnugridchange: view Form2", "D05/mnugriddelete: dialog deleteQuestion",
              "D05/mnukopieren: shown", "D14/mnugridexport: dialog"}) {
            // The size must be exactly 1, so each expected effect has to appear in one place only
            // across all tables.
            QVERIFY2(walk.effects.filter(QLatin1String(expected)).size() == 1,
                     qPrintable(QLatin1String(expected) + u'\n' + walk.effects.join(u'\n')));
        }
        // Printing a list and the articles' office file open the report view.
        for (const char* expected : {"D05/mnugridprint: view frmHTMLReport", "D99/mnugridprint: view frmHTMLReport",
                                     "D05/mnugridexport: view frmHTMLReport"}) {
            QVERIFY2(walk.effects.filter(QLatin1String(expected)).size() == 1,
                     qPrintable(QLatin1String(expected) + u'\n' + walk.effects.join(u'\n')));
        }
    }

    void everyToolbarAndMenuEntryOpensSomethingOrIsDisabled()
    {
        // "exit" and "mnuende" end the program and are excluded here; exitEntriesEndTheProgram
        // tests them instead.
        const Walk tools = walkToolBar({QStringLiteral("exit")});
        QVERIFY2(tools.dead.isEmpty(), qPrintable(tools.dead.join(u' ')));
        QVERIFY2(tools.visited >= 3, qPrintable(tools.effects.join(u'\n')));
        const Walk menus = walkMenuBar({QStringLiteral("mnuende")});
        QVERIFY2(menus.dead.isEmpty(), qPrintable(menus.dead.join(u' ')));
        QVERIFY2(menus.visited >= 7, qPrintable(menus.effects.join(u'\n')));
        for (const char* expected :
             {"preview: dialog frmPreview", "help: window help", "report: view frmReport1", "mnuextras/mnuexport: view",
              "mnuextras/mnudirectoriesTitle/mnudiroffice: folder", "mnuhelp/mnuinfo: dialog"}) {
            // The toolbar and menu effects are searched together, so each expected string may come
            // from either walk.
            const QStringList all = tools.effects + menus.effects;
            QVERIFY2(all.filter(QLatin1String(expected)).size() == 1,
                     qPrintable(QLatin1String(expected) + u'\n' + all.join(u'\n')));
        }
    }

    // The two ways out end the program; the walks above leave them out.
    void exitEntriesEndTheProgram_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("toolbar") << false;
        QTest::newRow("File menu") << true;
    }
    void exitEntriesEndTheProgram()
    {
        QFETCH(bool, fromMenu);
        QStringList effects;
        if (fromMenu) {
            QMenuBar* bar = window()->menuBar();
            const QPoint at =
                bar->actionGeometry(window()->actions().menu(QStringLiteral("mnufile"))->menuAction())
                    .center();
            // The File menu title is clicked on the bar, and the probe then chooses mnuende from
            // the menu that opens.
            effects = m_probe->run([bar, at] { QTest::mouseClick(bar, Qt::LeftButton, {}, at); },
                                   {QStringLiteral("mnuende")});
        } else {
            QWidget* exit =
                m_console->findChild<QToolBar*>(QStringLiteral("toolBar"))->findChild<QWidget*>("exit");
            effects = m_probe->run([exit] { QTest::mouseClick(exit, Qt::LeftButton); });
        }
        // Either way out has to report that the main window closed.
        QVERIFY2(effects.contains(QStringLiteral("main window closed")), qPrintable(effects.join(u'\n')));
    }

    // The grid's popup belongs to the editor's window, so a screen reader
    // finds it there by its name.
    void gridPopupBelongsToTheWindow()
    {
        QVERIFY(showFirstRow(QStringLiteral("D05")));
        QWidget* owner = nullptr;
        QString name;
        // The right-click starts the popup's own event loop, so this callback runs inside it to
        // read the popup and close it. If no popup appears within 2 s, owner stays null and the
        // comparison below fails.
        QTimer::singleShot(0, this, [&] {
            if (QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000)) {
                owner = QApplication::activePopupWidget()->parentWidget();
                name = QApplication::activePopupWidget()->accessibleName();
                QApplication::activePopupWidget()->close();
            }
        });
        rightClickCurrent();
        QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
        QCOMPARE(owner, window());
        QVERIFY(!name.isEmpty());
    }

    // A dead entry in any of the three places is found and named, so the
    // walks above cannot pass for want of looking.
    void aDeadEntryIsCaught()
    {
        // Three actions with nothing connected are added: one to the registry's "mnugrid" menu,
        // which the D30 grid walk is expected to list, one to the Help menu and one to the
        // toolbar.
        auto* deadGrid = new QAction(QStringLiteral("Dead"), window());
        deadGrid->setObjectName(QStringLiteral("deadGridEntry"));
        deadGrid->setData(99);
        window()->actions().menu(QStringLiteral("mnugrid"))->addAction(deadGrid);
        auto* deadMenu = new QAction(QStringLiteral("Dead"), window());
        deadMenu->setObjectName(QStringLiteral("deadMenuEntry"));
        window()->actions().menu(QStringLiteral("mnuhelp"))->addAction(deadMenu);
        QAction* deadTool =
            m_console->findChild<QToolBar*>(QStringLiteral("toolBar"))->addAction(QStringLiteral("Dead"));
        deadTool->setObjectName(QStringLiteral("deadToolEntry"));

        // Each walk has to report exactly its injected entry and no other. The names also confirm
        // the three formats: "table/entry", the bare toolbar name and "menu/entry".
        QCOMPARE(walkGridMenus({QStringLiteral("D30")}).dead,
                 QStringList{QStringLiteral("D30/deadGridEntry")});
        QCOMPARE(walkToolBar({QStringLiteral("exit")}).dead, QStringList{QStringLiteral("deadToolEntry")});
        QCOMPARE(walkMenuBar({QStringLiteral("mnuende")}).dead,
                 QStringList{QStringLiteral("mnuhelp/deadMenuEntry")});
    }
};

RUVO_WIDGET_TEST_MAIN(TestConsoleEntries)
#include "moc_EntryProbe.cpp"
#include "tst_consoleentries.moc"
