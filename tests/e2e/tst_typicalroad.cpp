#include "ConsoleRoad.h"
#include "TestFiles.h"
#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "frame/StartSequence.h"
#include "gui/frame/EditorStart.h"
#include "gui/frame/MainWindow.h"
#include "gui/masterdata/ConsoleView.h"
#include "gui/masterdata/RecordEditorView.h"
#include "gui/masterdata/RecordInput.h"
#include "gui/printer/TransferView.h"
#include "gui/widgets/GridView.h"
#include "store/Installation.h"
#include "store/Sql.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>

using namespace ruvo;

namespace {
const QString Computer = QStringLiteral("till-1");
} // namespace

// A shop owner's everyday road through the program: find an article in the
// console, change its price, save it and send the changed articles to the
// printer (the stand-in communication program, with short intervals).
class TestTypicalRoad : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QString home(const QString& path) const { return m_home.filePath(path); }

    static void clickToolButton(QToolBar* bar, const char* key)
    {
        auto* button = bar->findChild<QWidget*>(QLatin1String(key));
        QVERIFY2(button && button->isEnabled(), key);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void changedPriceReachesThePrinter()
    {
        Installation installation(m_home.path(), Computer);
        installation.setStandInProgram(QStringLiteral(RUVO_OSTRACOM_PATH));
        QVERIFY(installation.create(true, {}).ok);
        appendFile(home(QStringLiteral("WS/") + Computer + QStringLiteral("/ruvo.ini")),
                   "[Communication]\nStartDelay=300\nCommandDelay=100\nPollInterval=200\nStallLimit=10\n"
                   "GracePeriod=1000\nAnswerLimit=3\n");

        AppContext context(m_home.path(), QString(), Computer);
        context.OpenDatabases();
        context.databases().openMaster();
        const QSqlDatabase master = context.databases().master().db();
        // Only the article changed on this road is to be sent.
        QVERIFY(Sql::exec(master, QStringLiteral("update D05 set \"Update\" = 0")));
        QVERIFY(Sql::exec(master, QStringLiteral("update UPD set F2 = 0")));

        RunningEditor editor(context);
        QVERIFY(editor.begin());
        MainWindow* window = editor.window();
        ConsoleView* console = editor.front<ConsoleView>(10000);
        QVERIFY(console);

        // The console shows the articles; a double click opens one.
        QVERIFY(ConsoleRoad::showTable(console, QStringLiteral("D05")));
        QVERIFY(ConsoleRoad::openRow(console, QStringLiteral("101")));
        auto* article = editor.front<RecordEditorView>(10000);
        QVERIFY(article);
        QCOMPARE(article->form().table(), QStringLiteral("D05"));

        // The price is changed and saved.
        auto* price = qobject_cast<QLineEdit*>(article->input(QStringLiteral("F4"))->widget());
        QVERIFY(price);
        price->setFocus();
        price->selectAll();
        QTest::keyClick(price, Qt::Key_Backspace);
        QTest::keyClicks(price, QStringLiteral("3.99"));
        QTest::keyClick(price, Qt::Key_F3);
        QVERIFY(QTest::qWaitFor([&] { return window->frontView() == console; }, 5000));
        QCOMPARE(Sql::scalar(master, QStringLiteral("select F4 from D05 where F1 = 101")).toDouble(), 3.99);
        QCOMPARE(Sql::scalar(master, QStringLiteral("select \"Update\" from D05 where F1 = 101")).toInt(), 1);
        QCOMPARE(Sql::scalar(master, QStringLiteral("select F2 from UPD where F1 = 'D05'")).toInt(), -1);

        // The console shows the new price on the saved row.
        GridView* grid = console->grid();
        const QModelIndex row = grid->activeView()->currentIndex();
        QCOMPARE(grid->valueAt(row, 0).toString(), QStringLiteral("101"));
        QCOMPARE(grid->valueAt(row, 2).toDouble(), 3.99);

        // A row stamped in the second a transfer starts keeps its mark, as it may
        // have changed after the transfer read it; the user sends a moment later.
        QTest::qWait(1100);

        // The send button opens the transfer view; the changed articles go to the printer.
        clickToolButton(console->findChild<QToolBar*>(), "send");
        auto* transfer = editor.front<TransferView>(10000);
        QVERIFY(transfer);
        QTreeWidget* actions = transfer->actions();
        QTreeWidgetItem* changed = nullptr;
        for (int i = 0; i < actions->topLevelItemCount(); ++i) {
            if (actions->topLevelItem(i)->data(0, Qt::UserRole + 1).toString().section(u';', 0, 0) ==
                QLatin1String("D05u"))
                changed = actions->topLevelItem(i);
        }
        QVERIFY(changed);
        QCOMPARE(changed->text(0).trimmed(), QStringLiteral("geänderte Artikel senden"));
        actions->scrollToItem(changed);
        const QRect box = actions->visualItemRect(changed);
        QTest::mouseClick(actions->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
        QSignalSpy ended(transfer, &TransferView::transferEnded);
        clickToolButton(transfer->toolBar(), "send");
        QVERIFY(ended.wait(60000));
        QCOMPARE(ended.first().first().value<TransferOutcome>().status, TransferOutcome::Status::Done);

        // The printer side holds the article with its new price; the marks are cleared.
        const QByteArray printer = readFile(home(QStringLiteral("Ostracom/printer.txt")));
        QByteArray record;
        for (const QByteArray& line : printer.split('\n')) {
            if (line.startsWith("00L200M000101"))
                record = line;
        }
        QVERIFY2(!record.isEmpty(), printer.constData());
        QVERIFY2(record.contains("Roggenmischbrot") && record.contains("00000399"), record.constData());
        QCOMPARE(Sql::scalar(master, QStringLiteral("select \"Update\" from D05 where F1 = 101")).toInt(), 0);
        window->close();
    }
};

RUVO_WIDGET_TEST_MAIN(TestTypicalRoad)
#include "tst_typicalroad.moc"
