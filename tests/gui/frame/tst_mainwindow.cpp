#include "ConsoleRoad.h"
#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "frame/StartSequence.h"
#include "gui/frame/ActionRegistry.h"
#include "gui/frame/EditorStart.h"
#include "gui/frame/EndGuard.h"
#include "gui/frame/MainWindow.h"
#include "gui/frame/SettingsView.h"
#include "store/Installation.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QTextBrowser>
#include <QTimer>

using namespace ruvo;

namespace {

// A view with work the end must not cut off, answering as the test says.
class BusyView : public QWidget, public EndGuard
{
public:
    bool mayEnd = false;
    int asked = 0;
    bool mayEndProgram(QWidget*) override
    {
        ++asked;
        return mayEnd;
    }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    // Chooses an entry of the popup menu that is about to open, by the keyboard.
    static void chooseInPopup(const QString& entry)
    {
        QTimer::singleShot(50, [entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            if (entry.isEmpty()) {
                QTest::keyClick(menu, Qt::Key_Escape);
                return;
            }
            for (QAction* action : menu->actions()) {
                if (action->objectName() == entry)
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
    }

    static QAction* menuTitle(MainWindow& window, const char* menu)
    {
        return window.actions().menu(QLatin1String(menu))->menuAction();
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void captionAndCustomerFolder_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("fileMenu");
        QTest::newRow("German") << 1 << ""
                                << "Editor für Ostra TR-7200"
                                << "&Datei";
        QTest::newRow("English with customer") << 2 << "Meier"
                                               << "Editor for Ostra TR-7200 [Meier]"
                                               << "&File";
    }
    void captionAndCustomerFolder()
    {
        QFETCH(int, language);
        QFETCH(QString, customer);
        QFETCH(QString, caption);
        QFETCH(QString, fileMenu);
        QTemporaryDir home;
        AppContext context(home.path(), customer, QStringLiteral("till-1"));
        context.settings().language = language;
        context.texts().InitLanguage();
        StartSequence start(context);
        MainWindow window(context, start);
        window.setOpener(QStringLiteral("mnuoptions"), [] {});
        window.setOpener(QStringLiteral("mnubackup"), [] {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), caption);
        QCOMPARE(window.menuBar()->actions().first()->text(), fileMenu);
        // A customer works with the installation's settings and backups, never changes them.
        QCOMPARE(window.actions().action(QStringLiteral("mnuoptions"))->isEnabled(), customer.isEmpty());
        QCOMPARE(window.actions().action(QStringLiteral("mnubackup"))->isEnabled(), customer.isEmpty());
        QVERIFY(window.close());
    }

    void topFormDisablesSetupAndHelp()
    {
        QTemporaryDir home;
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        StartSequence start(context);
        MainWindow window(context, start);
        window.SetTopForm(1);
        QVERIFY(!menuTitle(window, "mnuextras")->isEnabled());
        QVERIFY(!menuTitle(window, "mnuhelp")->isEnabled());
        QVERIFY(menuTitle(window, "mnufile")->isEnabled());
        window.SetTopForm(7); // other modes do nothing
        QVERIFY(!menuTitle(window, "mnuhelp")->isEnabled());
        window.SetTopForm(0);
        QVERIFY(menuTitle(window, "mnuextras")->isEnabled());
        QVERIFY(menuTitle(window, "mnuhelp")->isEnabled());
    }

    // The folder entries open the folder in the file manager; without one the
    // user is told instead of seeing nothing happen.
    void foldersWithoutAFileManager_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("file manager") << true;
        QTest::newRow("none") << false;
    }
    void foldersWithoutAFileManager()
    {
        QFETCH(bool, shown);
        QTemporaryDir home;
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        QList<UserMessage> told;
        context.setMessageSink([&told](const UserMessage& message) { told << message; });
        StartSequence start(context);
        MainWindow window(context, start);
        QList<QUrl> asked;
        window.setFolderOpener([&](const QUrl& url) {
            asked << url;
            return shown;
        });
        window.actions().action(QStringLiteral("mnudirbackup"))->trigger();
        QCOMPARE(asked, QList<QUrl>{QUrl::fromLocalFile(QDir(home.path()).filePath(QStringLiteral("Backup")))});
        QCOMPARE(told.size(), shown ? 0 : 1);
        if (!shown) {
            QCOMPARE(told[0].icon, UserMessage::Icon::Warning);
            QVERIFY2(told[0].text.contains(QDir::toNativeSeparators(QDir(home.path()).filePath(QStringLiteral("Backup")))),
                     qPrintable(told[0].text));
        }
    }

    void popupActionCodes_data()
    {
        QTest::addColumn<int>("popup");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("code");
        QTest::newRow("action: change") << int(MainWindow::Popup::Action) << "mnuChange" << 1;
        QTest::newRow("action: delete") << int(MainWindow::Popup::Action) << "mnudelete" << 3;
        QTest::newRow("action: new ingredients") << int(MainWindow::Popup::Action) << "mnunew1" << 10;
        QTest::newRow("action: cancel") << int(MainWindow::Popup::Action) << "mnucancel" << 0;
        QTest::newRow("grid: copy is 3") << int(MainWindow::Popup::Grid) << "mnukopieren" << 3;
        QTest::newRow("grid: delete is 6") << int(MainWindow::Popup::Grid) << "mnugriddelete" << 6;
        QTest::newRow("grid: import") << int(MainWindow::Popup::Grid) << "mnugridimport" << 7;
        QTest::newRow("resource: L2") << int(MainWindow::Popup::Resource) << "mnures2" << 102;
        // Cancel of the resource menu and a menu closed without a choice keep the code.
        QTest::newRow("resource: cancel") << int(MainWindow::Popup::Resource) << "mnurescancel" << 42;
        QTest::newRow("closed without choice") << int(MainWindow::Popup::Grid) << "" << 42;
    }
    void popupActionCodes()
    {
        QFETCH(int, popup);
        QFETCH(QString, entry);
        QFETCH(int, code);
        QTemporaryDir home;
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        StartSequence start(context);
        MainWindow window(context, start);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setActionCode(42);
        chooseInPopup(entry);
        QCOMPARE(window.showPopup(MainWindow::Popup(popup), window.mapToGlobal(QPoint(50, 50))), code);
    }

    void viewsStandInFrontAndClose()
    {
        QTemporaryDir home;
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        StartSequence start(context);
        MainWindow window(context, start);
        auto* first = new QWidget;
        auto* second = new QWidget;
        window.showView(first);
        window.showView(second);
        QCOMPARE(window.frontView(), second);
        window.closeView(second);
        QCOMPARE(window.frontView(), first);
        window.ShowStatus(QStringLiteral("Hint"));
        QCOMPARE(window.statusText(), QStringLiteral("Hint"));
    }

    // Closing keeps the window's place for the next start; a minimised one keeps the old place.
    void closingSavesThePosition()
    {
        QTemporaryDir home;
        QVERIFY(Installation(home.path(), QStringLiteral("till-1")).create(false, {}).ok);
        const QString ini = home.filePath(QStringLiteral("WS/till-1/ruvo.ini"));
        {
            AppContext context(home.path(), {}, QStringLiteral("till-1"));
            StartSequence start(context);
            MainWindow window(context, start);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.setGeometry(100, 80, 640, 480);
            QVERIFY(window.close());
        }
        AppContext again(home.path(), {}, QStringLiteral("till-1"));
        QVERIFY2(again.settings().position != QLatin1String("?"), qPrintable(again.settings().position));
        QCOMPARE(again.settings().position.split(u',').size(), 4);
    }

    void firstRunWithoutSystemDatabase()
    {
        QTemporaryDir home;
        QVERIFY(Installation(home.path(), QStringLiteral("till-1")).create(false, {}).ok);
        QVERIFY(QFile::remove(home.filePath(QStringLiteral("data/ruvosys.db"))));
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        StartSequence start(context);
        MainWindow window(context, start);
        QSignalSpy firstRun(&window, &MainWindow::firstRun);
        QSignalSpy firstView(&window, &MainWindow::readyForFirstView);
        window.show();
        QVERIFY(firstRun.wait(3000));
        QCOMPARE(firstView.count(), 0);
    }

    void secondEditorIsRefused()
    {
        QTemporaryDir home;
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        StartSequence running(context);
        QVERIFY(running.claimInstance());
        StartSequence start(context);
        EditorStart editor(context, start);
        QString shown;
        QTimer::singleShot(100, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box) {
                shown = box->text();
                box->accept();
            }
        });
        QVERIFY(!editor.begin());
        QCOMPARE(shown, QStringLiteral("Diese Anwendung ist bereits gestartet!"));
    }

    // Scheduled changes due at start go in before the console shows: a line
    // in the status bar when all went in, a warning naming the change that
    // was dropped, without the "0 applied" line.
    void scheduledChangesAtStart_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("warning");
        QTest::newRow("applied") << "(1, 101, 'F4', '2,95', '2026-12-01', 'Anna')"
                                 << "1 geplante Änderungen übernommen, 1 Artikel geändert" << QString();
        QTest::newRow("article gone") << "(2, 4711, 'F4', '1', '2026-12-01', 'Anna')" << QString()
                                      << "Änderung 2: Artikel 4711 gibt es nicht mehr, die Änderung ist verworfen";
    }
    void scheduledChangesAtStart()
    {
        QFETCH(QString, rows);
        QFETCH(QString, status);
        QFETCH(QString, warning);
        QTemporaryDir home;
        QVERIFY(Installation(home.path(), QStringLiteral("till-1")).create(true, {}).ok);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plan"));
            db.setDatabaseName(home.filePath(QStringLiteral("data/ruvodat.db")));
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("insert into PND (F1, F2, F3, F4, F5, F6) values ") + rows));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("plan"));
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        RunningEditor editor(context);
        QString shown;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        watch.start(20);
        QVERIFY(editor.begin());
        QVERIFY(editor.front<ConsoleView>(10000));
        QTest::qWait(100);
        QCOMPARE(shown, warning);
        QCOMPARE(editor.window()->statusText(), status);
    }

    // Quitting asks every open view, the newest first, and stays when one says no.
    void quittingAsksEveryOpenView()
    {
        QTemporaryDir home;
        QVERIFY(Installation(home.path(), QStringLiteral("till-1")).create(true, {}).ok);
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        RunningEditor editor(context);
        QVERIFY(editor.begin());
        QVERIFY(editor.front<ConsoleView>());
        auto* older = new BusyView;
        auto* newer = new BusyView;
        older->mayEnd = true;
        editor.window()->showView(older);
        editor.window()->showView(newer);
        QVERIFY(!editor.window()->close());
        QVERIFY(editor.window()->isVisible());
        QCOMPARE(newer->asked, 1);
        QCOMPARE(older->asked, 0); // the newest said no: nobody else is bothered
        newer->mayEnd = true;
        QVERIFY(editor.window()->close());
        QCOMPARE(older->asked, 1);
    }

    // Without a data folder the settings open by themselves; the entries open their windows.
    void firstRunOpensTheSettings()
    {
        QTemporaryDir home;
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        RunningEditor editor(context);
        QVERIFY(editor.begin());
        MainWindow* window = editor.window();
        QVERIFY(editor.front<QWidget>());
        QCOMPARE(window->frontView()->objectName(), QStringLiteral("Form1"));
        // The settings took over the main window.
        QVERIFY(!menuTitle(*window, "mnuextras")->isEnabled());
        QVERIFY(window->actions().action(QStringLiteral("mnuinfo"))->isEnabled());
        QVERIFY(window->actions().action(QStringLiteral("mnuinhalt"))->isEnabled());
        // F1 opens the help page of the view in front.
        QTest::keyClick(window, Qt::Key_F1);
        auto* help = window->findChild<QTextBrowser*>();
        QVERIFY(help);
        QVERIFY2(help->source().toString().endsWith(QLatin1String("de/settings.html")),
                 qPrintable(help->source().toString()));
        window->close();
    }
};

RUVO_WIDGET_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
