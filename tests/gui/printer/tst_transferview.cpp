/*
 * Drives the transfer view as a user would and checks what it sends, writes and shows. Each test
 * gets a new installation in init; open() then builds a context with the option flags and standard
 * port under test and shows a TransferView in a RecordingHost. Tests check entries of the actions
 * list by clicking their check boxes, press send, and take the TransferOutcome from the
 * transferEnded signal. Results are read from the printer-side file of the communication program,
 * the transfer log, the communication and LBS frames and the change marks counted in D05.
 * Questions, file choices and help go through replaceable functions, set before the step that
 * would call them.
 */
#include "ConsoleRoad.h"
#include "TestFiles.h"
#include "ViewTestHelpers.h"
#include "WidgetTestMain.h"
#include "base/OptionBits.h"
#include "frame/AppContext.h"
#include "gui/frame/ViewHost.h"
#include "gui/masterdata/ConsoleView.h"
#include "gui/printer/CommunicationFrame.h"
#include "gui/printer/LbsFrame.h"
#include "gui/printer/PrinterKeyboard.h"
#include "gui/printer/TransferView.h"
#include "gui/widgets/GridHeader.h"
#include "gui/widgets/GridView.h"
#include "printer/TransferLog.h"
#include "store/Installation.h"
#include "store/Sql.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace ruvo;

namespace {

// Workstation name for the installation and every context; the ini values appended in init go
// under WS/till-1.
const QString Computer = QStringLiteral("till-1");

} // namespace

// The transfer view driven as a user would, against the stand-in
// communication program of a sample installation with short intervals.
class TestTransferView : public QObject
{
    Q_OBJECT

private:
    // A fresh temporary home for each test, made in init and removed in cleanup.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<RecordingHost> m_host;
    // Owned by the test and reset before the context is replaced or dropped, since the view refers
    // to that context.
    std::unique_ptr<TransferView> m_view;

    QString home(const QString& path) const { return m_home->filePath(path); }
    // Everything the communication program wrote toward the printer; tests split it at line ends,
    // one record per line.
    QByteArray printerSide() const { return readFile(home(QStringLiteral("Ostracom/printer.txt"))); }
    // Articles with F31 = 0 and "Update" = 1: the marks a confirmed D05u run clears and a
    // cancelled one must leave.
    int changedArticles()
    {
        return Sql::scalar(m_context->databases().master().db(),
                           QStringLiteral("select count(*) from D05 where F31 = 0 and \"Update\" = 1"))
            .toInt();
    }

    // A view on the installation; flags and mode as the settings would give them.
    void open(qint64 flags = 0, int stdPort = 1, bool fileExport = false)
    {
        // The old view goes first, while the context it was built on still exists.
        m_view.reset();
        m_context = std::make_unique<AppContext>(m_home->path(), QString(), Computer);
        // The option bits are kept as a double in the settings.
        m_context->settings().flags = double(flags);
        // stdPort picks the starting mode: in the tests below 1 starts in rs, 2 in Lbs and 3 in
        // Ethernet.
        m_context->settings().stdPort = stdPort;
        // Settings are changed before the databases open and before the view is built.
        m_context->OpenDatabases();
        m_host = std::make_unique<RecordingHost>();
        m_view = std::make_unique<TransferView>(*m_context, *m_host, fileExport);
        m_view->resize(1000, 700);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    // Toolbar buttons and their actions share object names; button() is used for clicking,
    // action() for the checked, visible and enabled state.
    QWidget* button(const char* key) const
    {
        return m_view->toolBar()->findChild<QWidget*>(QLatin1String(key));
    }
    QAction* action(const char* key) const
    {
        return m_view->toolBar()->findChild<QAction*>(QLatin1String(key));
    }
    void click(const char* key)
    {
        QWidget* b = button(key);
        QVERIFY2(b && b->isVisible() && b->isEnabled(), key);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Entries keep their action in Qt::UserRole + 1 as a ';'-separated string and only the part
    // before the first ';' is compared, so "D05u;..." matches D05u and an empty action matches a
    // grey entry; -1 when no entry matches.
    int rowOf(const QString& action) const
    {
        QTreeWidget* list = m_view->actions();
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            if (list->topLevelItem(row)->data(0, Qt::UserRole + 1).toString().section(u';', 0, 0) == action)
                return row;
        }
        return -1;
    }
    // Action names of all entries in list order, empty for grey entries.
    QStringList shownActions() const
    {
        QStringList names;
        QTreeWidget* list = m_view->actions();
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            names << list->topLevelItem(row)->data(0, Qt::UserRole + 1).toString().section(u';', 0, 0);
        return names;
    }

    // Clicks the check box of an entry, as the user does.
    void check(QTreeWidget* list, int row)
    {
        QVERIFY(row >= 0);
        QTreeWidgetItem* item = list->topLevelItem(row);
        // Scrolled into view first, since an entry outside the viewport has no rectangle that can
        // be clicked.
        list->scrollToItem(item);
        const QRect rect = list->visualItemRect(item);
        QVERIFY(rect.isValid());
        // The check box sits at the left of the cell.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
    }
    void checkAction(const QString& action) { check(m_view->actions(), rowOf(action)); }

    TransferOutcome sendAndWait(int timeout = 30000)
    {
        // The spy exists before the click because a run may end and emit before click() returns,
        // in which case there is no wait.
        QSignalSpy ended(m_view.get(), &TransferView::transferEnded);
        click("send");
        if (ended.isEmpty())
            ended.wait(timeout);
        // With no transferEnded within the timeout, a default-constructed outcome is returned.
        return ended.isEmpty() ? TransferOutcome{} : ended.first().first().value<TransferOutcome>();
    }

    // The log's fields are tab-separated: field 1 is the kind of run, 2 the actions joined by ';',
    // 7 how the run ended.
    QString lastLogLine() const { return TransferLog(m_home->path()).lastLines(1).value(0); }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        // A new installation for each test, since sends clear change marks and leave files that
        // later tests must not see.
        Installation installation(m_home->path(), Computer);
        installation.setStandInProgram(QStringLiteral(RUVO_OSTRACOM_PATH));
        QVERIFY(installation.create(true, {}).ok);
        // The Communication values go into this workstation's ruvo.ini before open() makes any
        // context.
        appendFile(home(QStringLiteral("WS/") + Computer + QStringLiteral("/ruvo.ini")),
                   "[Communication]\nStartDelay=300\nCommandDelay=100\nPollInterval=200\nStallLimit=10\n"
                   "GracePeriod=1000\nAnswerLimit=3\n");
    }
    void cleanup()
    {
        // View, then context, then the wait, and only after that is the home removed.
        m_view.reset();
        m_context.reset();
        QTest::qWait(300); // the stand-in takes its last command
        m_home.reset();
    }

    void opensAsTransferOrExport_data()
    {
        QTest::addColumn<bool>("fileExport");
        QTest::addColumn<QString>("caption");
        QTest::newRow("transfer") << false << QStringLiteral("Kommunikation mit dem Drucker");
        QTest::newRow("file export") << true << QStringLiteral("Export Daten in Datei");
    }
    void opensAsTransferOrExport()
    {
        QFETCH(bool, fileExport);
        QFETCH(QString, caption);
        // KeyboardButton is set, so only export mode can hide the keyboard action.
        open(Option::KeyboardButton, 1, fileExport);
        QCOMPARE(m_view->objectName(), QStringLiteral("frmUpdate"));
        QCOMPARE(m_view->windowTitle(), caption);
        // The same topic that helpAsksForItsTopic sees requested.
        QCOMPARE(m_view->property("helpTopic").toString(), QStringLiteral("send"));
        // Opening passed 1 to the host's topForm.
        QCOMPARE(m_host->topForm, QList<int>{1});
        // The four mode and keyboard actions show only for a transfer, and X00 is offered only
        // there.
        for (const char* key : {"rs", "lbs", "ip", "keyboard"})
            QCOMPARE(action(key)->isVisible(), !fileExport);
        // Nothing is checked yet, so send is off; the store list is shown only with several
        // printers.
        QVERIFY(!action("send")->isEnabled());
        QVERIFY(!m_view->stores()->isVisible());
        QCOMPARE(shownActions().contains(QStringLiteral("X00")), !fileExport);
    }

    void modeButtonsReloadTheActions()
    {
        open();
        // stdPort 1 starts in rs mode.
        QVERIFY(action("rs")->isChecked());
        QVERIFY(!action("keyboard")->isVisible()); // without option 64
        QVERIFY(shownActions().contains(QStringLiteral("X00")));
        QVERIFY(!shownActions().contains(QStringLiteral("Z01")));
        click("lbs");
        // Changing the mode reloads the list: Lbs drops X00 and D17.
        QCOMPARE(m_view->mode(), SendMode::Lbs);
        QVERIFY(action("lbs")->isChecked() && !action("rs")->isChecked());
        QVERIFY(!shownActions().contains(QStringLiteral("X00")));
        QVERIFY(!shownActions().contains(QStringLiteral("D17")));

        // Port 3 starts in Ethernet; ExtraActions adds Z01 and KeyboardButton the keyboard.
        open(Option::ExtraActions | Option::KeyboardButton, 3);
        QCOMPARE(m_view->mode(), SendMode::Ethernet);
        QVERIFY(shownActions().contains(QStringLiteral("Z01")));
        QVERIFY(action("keyboard")->isVisible() && action("keyboard")->isEnabled());
        click("lbs");
        // The keyboard is enabled in Ethernet, disabled in Lbs and enabled again on ip.
        QVERIFY(!action("keyboard")->isEnabled());
        click("ip");
        QVERIFY(action("keyboard")->isEnabled());
    }

    void checkingEnablesSendAndShowsBold()
    {
        open();
        // The AKT change is seen only after a reload, which clicking rs gives.
        QVERIFY(Sql::exec(m_context->databases().system().db(),
                          QStringLiteral("update AKT set Status = 9 where Aktion = 'D03'")));
        click("rs"); // reloads
        // A grey row remembers no action.
        const int grey = rowOf(QString());
        // The grey entry carries no action and shows text 2404; clicking its box leaves it
        // unchecked and send off.
        QCOMPARE(m_view->actions()->topLevelItem(grey)->text(0), m_context->LoadText(2404));
        check(m_view->actions(), grey);
        QCOMPARE(m_view->actions()->topLevelItem(grey)->checkState(0), Qt::Unchecked);
        QVERIFY(!action("send")->isEnabled());

        // Checking D12 makes its text bold and enables send; a second click undoes both.
        const int d12 = rowOf(QStringLiteral("D12"));
        check(m_view->actions(), d12);
        QVERIFY(m_view->actions()->topLevelItem(d12)->font(0).bold());
        QVERIFY(action("send")->isEnabled());
        check(m_view->actions(), d12);
        QVERIFY(!m_view->actions()->topLevelItem(d12)->font(0).bold());
        QVERIFY(!action("send")->isEnabled());
    }

    void severalPrintersNeedOne()
    {
        // The first open only provides a context in which to add a second store.
        open(Option::MultiPrinter);
        QVERIFY(Sql::exec(
            m_context->databases().master().db(),
            QStringLiteral("insert into FIL (StoreNo, Name, IPAddress) values (2, 'Theke', '10.0.0.2')")));
        // Reopened so the view reads both stores.
        open(Option::MultiPrinter);
        QTreeWidget* stores = m_view->stores();
        QVERIFY(stores->isVisible());
        QCOMPARE(stores->topLevelItemCount(), 2);
        checkAction(QStringLiteral("D12"));
        // With several printers an action alone is not enough to send.
        QVERIFY(!action("send")->isEnabled());
        check(stores, 0);
        QVERIFY(action("send")->isEnabled());
        // The stores act as one choice: checking the second unchecks the first, and unchecking the
        // only one disables send again.
        check(stores, 1);
        QCOMPARE(stores->topLevelItem(0)->checkState(0), Qt::Unchecked);
        QCOMPARE(stores->topLevelItem(1)->checkState(0), Qt::Checked);
        check(stores, 1);
        QVERIFY(!action("send")->isEnabled());
    }

    void sendsTablesToThePrinter()
    {
        open();
        // D13 is checked before D12, yet the output follows the list order.
        checkAction(QStringLiteral("D13"));
        checkAction(QStringLiteral("D12"));
        const TransferOutcome outcome = sendAndWait();
        QVERIFY2(outcome.status == TransferOutcome::Status::Done, qPrintable(outcome.message));
        // The list order: the layouts of D12 before those of D13.
        const QList<QByteArray> lines = printerSide().split('\n');
        QVERIFY(lines.size() > 2);
        QVERIFY2(lines.first().startsWith("00Z600"), lines.first().constData());
        // size() - 2 because the text ends in a line break, which leaves an empty last part.
        QVERIFY(lines[lines.size() - 2].startsWith("00Z100"));
        // The run's lines stay to be read, with how it ended, until the user closes them.
        CommunicationFrame* frame = m_view->communicationFrame();
        QVERIFY(frame->isVisible());
        QVERIFY(frame->text().contains(QLatin1String("Erstelle Daten")));
        const QString delivered =
            QString::number(outcome.result.records) + QStringLiteral(" Datensätze übertragen.");
        QVERIFY2(frame->text().trimmed().endsWith(delivered), qPrintable(frame->text()));
        // The progress bar ends at the number of records sent.
        QCOMPARE(frame->lines()->value(), int(outcome.result.records));
        QCOMPARE(frame->cancelButton()->accessibleName(), QStringLiteral("Schließen"));
        // The view is given back with nothing chosen.
        QCOMPARE(m_view->actions()->topLevelItem(rowOf(QStringLiteral("D12")))->checkState(0), Qt::Unchecked);
        QVERIFY(!action("send")->isEnabled());
        QVERIFY(!m_view->isBusy());
        QVERIFY2(m_host->lastStatus().contains(QString::number(outcome.result.records)),
                 qPrintable(m_host->lastStatus()));
        const QStringList log = lastLogLine().split(u'\t');
        QCOMPARE(log.value(1), QStringLiteral("send"));
        QCOMPARE(log.value(2), QStringLiteral("D12;D13"));
        QCOMPARE(log.value(7), QStringLiteral("done"));

        // The next run starts with its own lines.
        checkAction(QStringLiteral("D13"));
        QCOMPARE(sendAndWait().status, TransferOutcome::Status::Done);
        QCOMPARE(frame->text().count(QStringLiteral("Datensätze übertragen")), 1);
        QTest::mouseClick(frame->cancelButton(), Qt::LeftButton);
        QVERIFY(!frame->isVisible());
    }

    void requestRunsAloneAmongSends()
    {
        open();
        checkAction(QStringLiteral("D12"));
        // X00 is checked together with D12, yet X00 runs alone.
        checkAction(QStringLiteral("X00"));
        const TransferOutcome outcome = sendAndWait();
        QVERIFY2(outcome.status == TransferOutcome::Status::Done, qPrintable(outcome.message));
        // Only key records went out: the reading and the closing keys.
        const QByteArray sent = printerSide();
        // The output starts with a key record and holds no Z600 line of D12.
        QVERIFY(sent.startsWith("00KB000202"));
        QVERIFY(!sent.contains("Z600"));
        QVERIFY(lastLogLine().contains(QLatin1String("\trequest\tX00\t")));
        QVERIFY(m_view->communicationFrame()->isVisible());
    }

    void cancelKeepsTheMarks()
    {
        // Each test that must act while a send still runs appends this line to ostracomstd.txt
        // before open().
        appendFile(home(QStringLiteral("ostracomstd.txt")), "-linepace 300\r\n");
        open();
        const int before = changedArticles();
        QVERIFY(before > 0);
        // D05u is the entry whose run touches the marks counted by changedArticles().
        checkAction(QStringLiteral("D05u"));
        QSignalSpy ended(m_view.get(), &TransferView::transferEnded);
        click("send");
        QVERIFY(m_view->communicationFrame()->isVisible());
        QVERIFY(m_view->isBusy());
        // The window stays usable while the transfer runs.
        QVERIFY(QTest::qWaitFor([this] { return printerSide().count('\n') >= 1; }, 20000));
        // The progress bar was sized for more than one line.
        QVERIFY(m_view->communicationFrame()->lines()->maximum() > 1);
        QTest::mouseClick(m_view->communicationFrame()->cancelButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        QCOMPARE(ended.first().first().value<TransferOutcome>().status, TransferOutcome::Status::Cancelled);
        // A cancelled run leaves every mark as it was, and the frame stays with its closing line.
        QCOMPARE(changedArticles(), before);
        QVERIFY(m_view->communicationFrame()->isVisible());
        QVERIFY(m_view->communicationFrame()->text().trimmed().endsWith(
            QStringLiteral("Die Übertragung wurde abgebrochen.")));
        QVERIFY(!m_view->isBusy());
        QVERIFY(lastLogLine().contains(QLatin1String("\tcancelled\t")));
    }

    void stalledSendStaysOnScreen()
    {
        // With -stall 1 added the run ends as NoCommunication; it is given 60 s rather than the
        // default 30.
        appendFile(home(QStringLiteral("ostracomstd.txt")), "-stall 1\r\n");
        open();
        checkAction(QStringLiteral("D05"));
        const TransferOutcome outcome = sendAndWait(60000);
        QCOMPARE(outcome.status, TransferOutcome::Status::NoCommunication);
        QVERIFY(m_view->communicationFrame()->isVisible());
        QVERIFY(m_view->communicationFrame()->text().contains(
            QLatin1String("Keine Kommunikation mit dem Drucker!")));
        QVERIFY(lastLogLine().contains(QLatin1String("\tno-communication\t")));
        QTest::mouseClick(m_view->communicationFrame()->cancelButton(), Qt::LeftButton);
        QVERIFY(!m_view->communicationFrame()->isVisible());
        // The choice stays for another try.
        QVERIFY(action("send")->isEnabled());
    }

    void lbsOkClearsTheMarksCancelKeepsThem()
    {
        // Port 2 starts in Lbs mode.
        open(0, 2);
        QCOMPARE(m_view->mode(), SendMode::Lbs);
        const int before = changedArticles();
        QVERIFY(before > 0);
        checkAction(QStringLiteral("D05u"));
        QSignalSpy ended(m_view.get(), &TransferView::transferEnded);
        click("send");
        LbsFrame* frame = m_view->lbsFrame();
        // The frame waits for the user, with Output.txt already written.
        QTRY_VERIFY_WITH_TIMEOUT(frame->isVisible(), 30000);
        QVERIFY2(frame->message()->text().startsWith(QLatin1String("LBS-Kabel verwenden\n Daten")),
                 qPrintable(frame->message()->text()));
        QVERIFY(QFileInfo(home(QStringLiteral("Output.txt"))).size() > 0);
        // Cancel hides the frame and keeps both the marks and the choice.
        QTest::mouseClick(frame->cancelButton(), Qt::LeftButton);
        QVERIFY(!frame->isVisible());
        QCOMPARE(changedArticles(), before);
        QVERIFY(action("send")->isEnabled());

        click("send");
        QTRY_VERIFY_WITH_TIMEOUT(frame->isVisible(), 30000);
        // Ok confirms: every mark is cleared and the run ends Done, the second transferEnded of
        // this test.
        QTest::mouseClick(frame->okButton(), Qt::LeftButton);
        QVERIFY(!frame->isVisible());
        QCOMPARE(changedArticles(), 0);
        QCOMPARE(ended.size(), 2);
        QCOMPARE(ended.last().first().value<TransferOutcome>().status, TransferOutcome::Status::Done);
        QVERIFY(!action("send")->isEnabled());
        QVERIFY(lastLogLine().contains(QLatin1String("\tlbs-confirm\t")));
    }

    void keyboardSendsTheTypedKeys()
    {
        open(Option::KeyboardButton);
        click("keyboard");
        PrinterKeyboard* keyboard = m_view->keyboard();
        QVERIFY(keyboard->isVisible());
        QVERIFY(keyboard->key(1)->palette().color(QPalette::Button) == QColor(0xE0, 0xE0, 0xE0));
        QVERIFY(keyboard->key(88)->palette().color(QPalette::Button) == QColor(Qt::white));
        // Keys 1, 88 and 77 show as [Esc] [1] [A]; Backspace then removes the last one, [A].
        for (int key : {1, 88, 77})
            QTest::mouseClick(keyboard->key(key), Qt::LeftButton);
        QCOMPARE(keyboard->display()->text(), QStringLiteral("[Esc] [1] [A] "));
        QTest::mouseClick(keyboard->backspaceButton(), Qt::LeftButton);
        QCOMPARE(keyboard->display()->text(), QStringLiteral("[Esc] [1] "));
        QSignalSpy ended(m_view.get(), &TransferView::transferEnded);
        // Send hides the keyboard and starts a run.
        QTest::mouseClick(keyboard->sendButton(), Qt::LeftButton);
        QVERIFY(!keyboard->isVisible());
        QVERIFY(ended.wait(30000));
        // One record: 12 characters, 118 zeros and CR LF, 132 bytes in all.
        QCOMPARE(printerSide(), QByteArray("00KB00020188") + QByteArray(118, '0') + "\r\n");
    }

    void fileExportWritesTheChosenName()
    {
        open(0, 1, true);
        QStringList asked;
        QString answer;
        // The file dialog is replaced by a function that records the title, the proposed path and
        // the filter, and returns answer, empty at first.
        m_view->setFileChooser(
            [&](QWidget*, const QString& title, const QString& proposed, const QString& filter) {
                asked << title << QDir::fromNativeSeparators(proposed) << filter;
                return answer;
            });
        checkAction(QStringLiteral("D05"));
        // An empty answer sends nothing; the 100 ms wait keeps that step short.
        QVERIFY(!sendAndWait(100).result.ok); // no name: nothing happens
        // A dated file in the home's exchange folder is offered.
        QCOMPARE(asked, (QStringList{QStringLiteral("RUVO-Datei erstellen"),
                                     home(QStringLiteral("LanData/RUVO_") +
                                          QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                          QStringLiteral(".dat")),
                                     QStringLiteral("RUVO-Dateien  (*.dat)")}));
        QVERIFY(action("send")->isEnabled());
        // Traced: Daten.v2.dat is chosen, Daten.dat is written, and the status names it.
        answer = home(QStringLiteral("Daten.v2.dat"));
        const TransferOutcome outcome = sendAndWait();
        QCOMPARE(outcome.status, TransferOutcome::Status::Done);
        QVERIFY(QFileInfo(home(QStringLiteral("Daten.dat"))).size() > 0);
        QVERIFY(m_host->lastStatus().contains(QLatin1String("Daten.dat")));
        QVERIFY(lastLogLine().contains(QLatin1String("\texport\tD05\tfile\t")));

        // A log that cannot be written is said after the outcome, which stands.
        QFile::remove(home(QStringLiteral("transfer.log")));
        // A directory named transfer.log keeps the log from being written.
        QVERIFY(QDir(home(QString())).mkdir(QStringLiteral("transfer.log")));
        // The run is still Done, and the warning joins the file name in the status.
        QCOMPARE(sendAndWait().status, TransferOutcome::Status::Done);
        QVERIFY2(m_host->lastStatus().contains(QLatin1String("Daten.dat")) &&
                     m_host->lastStatus().contains(QLatin1String("Warnung")),
                 qPrintable(m_host->lastStatus()));
    }

    // The export file is written beside the window, which stays drawn and
    // heard: leaving it during the export stops it, and no file is left.
    // This connection holds the master database, so the export waits at its
    // start until the window was left.
    void exitDuringAnExportLeavesNoFile()
    {
        open(0, 1, true);
        const QString chosen = home(QStringLiteral("Daten.dat"));
        m_view->setFileChooser(
            [&](QWidget*, const QString&, const QString&, const QString&) { return chosen; });
        checkAction(QStringLiteral("D05"));
        QSqlDatabase master = m_context->databases().master().db();
        // This connection's exclusive transaction keeps the export waiting at its start.
        QVERIFY(Sql::exec(master, QStringLiteral("begin exclusive")));
        click("send");
        // The export has begun, and send is off meanwhile.
        QVERIFY(m_view->service().isExporting());
        QVERIFY(!action("send")->isEnabled());
        QSignalSpy closed(m_view.get(), &TransferView::closed);
        // Exit closes the view at once, with no question.
        click("exit");
        QCOMPARE(closed.size(), 1);
        // Rollback frees the export, which then stops instead of writing.
        QVERIFY(Sql::exec(master, QStringLiteral("rollback")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->service().isExporting(), 30000);
        // No file is left at the chosen path, and the log holds the export without done.
        QVERIFY(!QFileInfo::exists(chosen));
        QVERIFY(lastLogLine().contains(QLatin1String("\texport\tD05\tfile\t")));
        QVERIFY(!lastLogLine().contains(QLatin1String("\tdone\t")));
    }

    void closingDuringATransferAsks()
    {
        appendFile(home(QStringLiteral("ostracomstd.txt")), "-linepace 300\r\n");
        open();
        // The close events go to the window that guards the view.
        GuardedWindow window;
        window.guard(m_view.get());
        // Answers are used in order: false for the first question, true for the second.
        QList<bool> answers{false, true};
        QStringList questions;
        m_view->setQuestion([&](QWidget*, const QString&, const QString& question) {
            questions << question;
            return answers.takeFirst();
        });
        // Nothing runs: no question.
        QCloseEvent idle;
        // With no run, the close is accepted without any question.
        QApplication::sendEvent(&window, &idle);
        QVERIFY(idle.isAccepted());
        QVERIFY(questions.isEmpty());

        const int before = changedArticles();
        checkAction(QStringLiteral("D05u"));
        click("send");
        QVERIFY(m_view->service().isRunning());
        // During the run the first answer, false, refuses the close and the run goes on; the
        // second, true, accepts it and stops the run with the marks kept.
        QCloseEvent no;
        QApplication::sendEvent(&window, &no);
        QVERIFY(!no.isAccepted());
        QVERIFY(m_view->service().isRunning());
        QCloseEvent yes;
        QApplication::sendEvent(&window, &yes);
        QVERIFY(yes.isAccepted());
        QVERIFY(!m_view->service().isRunning());
        QCOMPARE(questions.size(), 2);
        QCOMPARE(changedArticles(), before);
    }

    // Exit while a send runs asks with the real question box, whose default
    // (Enter) is No and keeps the send; a yes cancels it and keeps the marks.
    void exitDuringATransferAsks()
    {
        appendFile(home(QStringLiteral("ostracomstd.txt")), "-linepace 300\r\n");
        open();
        const int before = changedArticles();
        QVERIFY(before > 0);
        checkAction(QStringLiteral("D05u"));
        QSignalSpy closed(m_view.get(), &TransferView::closed);
        click("send");
        QVERIFY(m_view->service().isRunning());

        QString asked;
        bool noIsDefault = false;
        // Polls every 20 ms for the message box, since click("exit") blocks while the box is open;
        // the lambda schedules itself again through answer.
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(20, answer);
                return;
            }
            asked = box->text();
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            // Return takes the default button, No.
            QTest::keyClick(box, Qt::Key_Return);
        };
        QTimer::singleShot(0, answer);
        click("exit");
        QVERIFY(noIsDefault);
        QVERIFY2(asked.contains(QStringLiteral("Änderungsmarke")), qPrintable(asked));
        QVERIFY(m_view->service().isRunning());
        QVERIFY(closed.isEmpty());
        QVERIFY(m_host->closed.isEmpty());

        // The question now answers yes without any box.
        m_view->setQuestion([](QWidget*, const QString&, const QString&) { return true; });
        click("exit");
        QVERIFY(!m_view->service().isRunning());
        QCOMPARE(closed.size(), 1);
        // Exit with yes cancels the run, closes the view once and hands it to the host.
        QCOMPARE(m_host->closed, QList<QWidget*>{m_view.get()});
        QCOMPARE(changedArticles(), before);
        QVERIFY(lastLogLine().contains(QLatin1String("\tcancelled\t")));
    }

    // The console behind the transfer view shows the marks a send cleared as
    // soon as it ends, sorted as before and on the same row, without the
    // user choosing the table again.
    void consoleShowsWhatASendCleared()
    {
        QTest::qWait(1100); // rows stamped in the second a send starts keep their marks
        // This test uses no open(), so it makes its own context with the master database open.
        m_context = std::make_unique<AppContext>(m_home->path(), QString(), Computer);
        m_context->OpenDatabases();
        m_context->databases().openMaster();
        const QSqlDatabase master = m_context->databases().master().db();
        // The full editor window runs on this context; front() waits up to 10 s for the given
        // view.
        RunningEditor editor(*m_context);
        QVERIFY(editor.begin());
        ConsoleView* console = editor.front<ConsoleView>(10000);
        QVERIFY(console);
        QVERIFY(ConsoleRoad::showTable(console, QStringLiteral("D05")));
        GridView* grid = console->grid();
        const QList<GridColumn>& columns = grid->tableModel()->columns();
        // Column index by name in the grid's model, -1 if there is none.
        const auto columnOf = [&](const char* name) {
            for (int c = 0; c < columns.size(); ++c) {
                if (columns[c].name == QLatin1String(name))
                    return c;
            }
            return -1;
        };
        const int changed = columnOf("Update");
        const int name = columnOf("F2");
        QVERIFY(changed >= 0 && name >= 0);

        // Sorted by name, descending, on a changed article further down.
        QHeaderView* header = grid->tableHeader();
        const QPoint nameAt(header->sectionViewportPosition(name) + header->sectionSize(name) / 2,
                            header->height() / 2);
        // Two clicks on the F2 header: after the second the order is descending, as checked below.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameAt);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameAt);
        QCOMPARE(grid->tableModel()->sortColumn(), name);
        QCOMPARE(grid->tableModel()->sortOrder(), Qt::DescendingOrder);
        int row = -1;
        // From row 3 on, the first article with Update 1 and F31 0, one that changedArticles()
        // counts and whose mark the send clears.
        for (int r = 3; r < grid->rowCount() && row < 0; ++r) {
            const QModelIndex index = grid->rowIndex(r);
            if (grid->valueAt(index, changed).toInt() == 1 &&
                Sql::scalar(master, QStringLiteral("select F31 from D05 where F1 = ?"),
                            {grid->valueAt(index, 0)})
                        .toInt() == 0)
                row = r;
        }
        QVERIFY(row >= 0);
        // Key and shown mark text are kept to compare after the send.
        const QVariant key = grid->valueAt(grid->rowIndex(row), 0);
        grid->activeView()->setCurrentIndex(grid->rowIndex(row).siblingAtColumn(name));
        const QString markedText = grid->rowIndex(row).siblingAtColumn(changed).data().toString();

        QToolBar* consoleBar = console->findChild<QToolBar*>();
        // The console's send button brings up the transfer view.
        QTest::mouseClick(consoleBar->findChild<QWidget*>(QStringLiteral("send")), Qt::LeftButton);
        auto* transfer = editor.front<TransferView>(10000);
        QVERIFY(transfer);
        QTreeWidget* list = transfer->actions();
        QTreeWidgetItem* articles = nullptr;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->data(0, Qt::UserRole + 1).toString().section(u';', 0, 0) ==
                QLatin1String("D05u"))
                articles = list->topLevelItem(i);
        }
        QVERIFY(articles);
        list->scrollToItem(articles);
        const QRect box = list->visualItemRect(articles);
        // Checks D05u the way check() does, at the box on the left.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
        QSignalSpy ended(transfer, &TransferView::transferEnded);
        QTest::mouseClick(transfer->toolBar()->findChild<QWidget*>(QStringLiteral("send")), Qt::LeftButton);
        QVERIFY(ended.wait(60000));
        QCOMPARE(ended.first().first().value<TransferOutcome>().status, TransferOutcome::Status::Done);
        // The send cleared the chosen article's mark.
        QCOMPARE(
            Sql::scalar(master, QStringLiteral("select \"Update\" from D05 where F1 = ?"), {key}).toInt(), 0);

        // Back in the console without choosing anything: the grid is current.
        QTest::mouseClick(transfer->toolBar()->findChild<QWidget*>(QStringLiteral("exit")), Qt::LeftButton);
        // Exit brings the console back to the front.
        QVERIFY(QTest::qWaitFor([&] { return editor.window()->frontView() == console; }, 5000));
        QCOMPARE(console->gridTable(), QStringLiteral("D05"));
        QCOMPARE(grid->tableModel()->sortColumn(), name);
        QCOMPARE(grid->tableModel()->sortOrder(), Qt::DescendingOrder);
        QCOMPARE(header->sortIndicatorSection(), name);
        const QModelIndex current = grid->activeView()->currentIndex();
        // The same row and column after the refresh with the same key, the mark now 0 and shown as
        // the column shows 0.
        QCOMPARE(current.row(), row);
        QCOMPARE(current.column(), name);
        QCOMPARE(grid->valueAt(current, 0), key);
        QCOMPARE(grid->valueAt(current, changed).toInt(), 0);
        const QString shown = current.siblingAtColumn(changed).data().toString();
        QVERIFY2(shown != markedText, qPrintable(shown));
        QCOMPARE(shown, grid->tableModel()->columns()[changed].displayText(0, u'.'));
        editor.window()->close();
    }

    void exitGivesTheWindowBack()
    {
        open();
        QSignalSpy closed(m_view.get(), &TransferView::closed);
        click("exit");
        QCOMPARE(closed.size(), 1);
        // 1 is passed on open and 0 on exit.
        QCOMPARE(m_host->topForm, (QList<int>{1, 0}));
        QCOMPARE(m_host->closed, QList<QWidget*>{m_view.get()});
    }

    void helpAsksForItsTopic()
    {
        open();
        QStringList topics;
        // Help is replaced to record the topic that is asked for.
        m_view->setHelp([&](const QString& topic) { topics << topic; });
        click("help");
        QCOMPARE(topics, QStringList{QStringLiteral("send")});
    }
};

RUVO_WIDGET_TEST_MAIN(TestTransferView)
#include "tst_transferview.moc"
