/*
 * Drives the import window, and the console's label export and import, as a user would on a sample
 * installation that is built fresh for each test. init creates the installation, an AppContext, a
 * RecordingHost and a shown ImportView, and cleanup tears them down in reverse. The tests write
 * fixed-width records to a file and tick tables by selecting an entry and pressing space. The file
 * chooser and the question box are replaced by lambdas; then a test clicks Import and waits until
 * the view is no longer busy. Results are checked through the view's results, counter, progress
 * bar and title, the host's status and close records, and SQL counts on the master database.
 * importWhileHeld keeps the database's write lock during a run, so cancelling and closing can be
 * tried while the import is still busy.
 */
#include "ConsoleRoad.h"
#include "TestFiles.h"
#include "ViewTestHelpers.h"
#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "gui/frame/ActionRegistry.h"
#include "gui/maintenance/ImportView.h"
#include "gui/maintenance/LabelFileActions.h"
#include "gui/masterdata/ConsoleView.h"
#include "gui/widgets/GridView.h"
#include "store/Installation.h"
#include "store/Sql.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace ruvo;

namespace {

// The computer name used for every installation and context in these tests.
const QString Computer = QStringLiteral("till-1");

QString rec(const QString& text)
{
    // Pads a record with '0' characters to 130.
    return text.leftJustified(130, u'0');
}

QString articleRecord(int number)
{
    // The number is padded with zeros to six digits, so 7 gives "000007"; the letter A is padded
    // with spaces to 72, and the whole record goes to 130 through rec.
    return rec(QStringLiteral("00L200M%1").arg(number, 6, 10, QChar(u'0')) + QStringLiteral("007") +
               QStringLiteral("A").leftJustified(72) + QStringLiteral("00000100"));
}

} // namespace

// The import window and the console's label files, driven as a user would
// on a sample installation.
class TestImportView : public QObject
{
    Q_OBJECT

private:
    // These members are held by pointer so init can build them fresh for each test and cleanup can
    // drop them in a fixed order.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<ImportView> m_view;
    // The text of each question the window asked during the current test; init clears it.
    QStringList m_questions;

    QString home(const QString& path) const { return m_home->filePath(path); }
    QVariant value(const QString& sql) const
    {
        return Sql::scalar(m_context->databases().master().db(), sql);
    }
    // Finds a list entry by its "table - " prefix and returns null if there is none.
    QTreeWidgetItem* entry(const QString& table) const
    {
        for (int i = 0; i < m_view->list()->topLevelItemCount(); ++i) {
            if (m_view->list()->topLevelItem(i)->text(0).startsWith(table + QLatin1String(" - ")))
                return m_view->list()->topLevelItem(i);
        }
        return nullptr;
    }
    // Ticks an entry as a user does: select it and press the space bar.
    void tick(const QString& table)
    {
        QTreeWidgetItem* item = entry(table);
        QVERIFY(item);
        m_view->list()->setFocus();
        m_view->list()->setCurrentItem(item);
        QTest::keyClick(m_view->list(), Qt::Key_Space);
        // Confirms that the space bar really ticked the entry, since the tests depend on it.
        QCOMPARE(item->checkState(0), Qt::Checked);
    }
    // The window's questions are kept in m_questions and answered with answer.
    void answerQuestions(bool answer)
    {
        // Replaces the window's question box: each question is kept and answered with the given
        // value without a dialog.
        m_view->setQuestion([this, answer](QWidget*, const QString&, const QString& question) {
            m_questions << question;
            return answer;
        });
    }
    // Clicks Import and waits until the run, if one starts, has ended.
    void clickImport()
    {
        QTest::mouseClick(m_view->importButton(), Qt::LeftButton);
        // A run may take a while, so this waits up to thirty seconds for it to end.
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->isBusy(), 30000);
    }
    void writeRecords(const QString& name, const QStringList& records)
    {
        QFile file(home(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Records are joined with CRLF and the last one also ends with CRLF, written as Latin-1.
        file.write(records.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }

private Q_SLOTS:
    // Runs before each test, so every test starts on a new home, installation and window.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        Installation installation(m_home->path(), Computer);
        QVERIFY(installation.create(true, {}).ok);
        m_context = std::make_unique<AppContext>(m_home->path(), QString(), Computer);
        m_context->OpenDatabases();
        m_host = std::make_unique<RecordingHost>();
        m_questions.clear();
        m_view = std::make_unique<ImportView>(*m_context, *m_host);
        m_view->resize(600, 400);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void cleanup()
    {
        // The view goes first, then the context it was given, and the home folder last, once
        // nothing refers to its files.
        m_view.reset();
        m_context.reset();
        m_home.reset();
    }

    void listsTheImportableTables()
    {
        QCOMPARE(m_view->windowTitle(), QStringLiteral("Daten einlesen"));
        QCOMPARE(m_view->list()->headerItem()->text(0), QStringLiteral("Datentabelle"));
        // Eight importable tables are listed, with D02 first.
        QCOMPARE(m_view->list()->topLevelItemCount(), 8);
        QCOMPARE(m_view->list()->topLevelItem(0)->text(0),
                 QStringLiteral("D02 - Kopfzeilen (ersetzt alle Kopfzeilen)"));
        QCOMPARE(m_view->importButton()->text(), QStringLiteral("Importieren"));
        QCOMPARE(m_view->cancelButton()->toolTip(), QStringLiteral("Abbrechen ohne Speichern"));
        // Opening the window records one topForm value, 1, with the host.
        QCOMPARE(m_host->topForm, QList<int>{1});
    }

    void importsTheTickedTables()
    {
        // The first record holds D02 header texts; the second is the broken article record.
        writeRecords(
            QStringLiteral("printer.txt"),
            {rec(QStringLiteral("00LS0001") + QStringLiteral("Neuer Kopf").leftJustified(24) +
                 QStringLiteral("02") + QStringLiteral("Zweite Zeile").leftJustified(24) +
                 QStringLiteral("03") + QString(24, u' ') + QStringLiteral("04") + QString(24, u' ')),
             rec(QStringLiteral("00L200M00x101"))});
        // The article count before the import, to show that the failed table is left as it was.
        const int articles = value(QStringLiteral("select count(*) from D05")).toInt();
        tick(QStringLiteral("D02"));
        tick(QStringLiteral("D05"));
        answerQuestions(true);
        QString title, start;
        // Keeps the title and start folder the window passes to the chooser, then returns the
        // prepared file.
        m_view->setFileChooser([&](QWidget*, const QString& t, const QString& proposed, const QString&) {
            title = t;
            start = proposed;
            return home(QStringLiteral("printer.txt"));
        });
        QStringList runningBoldRed;
        // Notes each table whose entry is bold and red at the moment its import starts, which is
        // how the running table is marked.
        connect(m_view.get(), &ImportView::tableStarted, this, [&](const QString& table) {
            const QTreeWidgetItem* item = entry(table);
            if (item->font(0).bold() && item->foreground(0).color() == Qt::red)
                runningBoldRed << table;
        });
        QList<UserMessage> messages;
        // Collects the messages that the context would otherwise show to the user.
        m_context->setMessageSink([&messages](const UserMessage& message) { messages << message; });
        clickImport();
        QCOMPARE(title, QStringLiteral("RUVO-Datei importieren"));
        // The dialog starts where the file export writes.
        QCOMPARE(QDir::fromNativeSeparators(start), home(QStringLiteral("LanData")));
        QCOMPARE(m_view->windowTitle(), QStringLiteral("Import: printer.txt"));
        QCOMPARE(runningBoldRed, (QStringList{"D02", "D05"}));
        // After the run the D02 entry is no longer bold.
        QVERIFY(!entry(QStringLiteral("D02"))->font(0).bold());
        // The four header values joined with '|': two texts, then two empty ones.
        QCOMPARE(value(QStringLiteral("select group_concat(F2, '|') from D02")).toString(),
                 QStringLiteral("Neuer Kopf|Zweite Zeile||"));
        // The broken article record leaves the articles as they were, and says so.
        QCOMPARE(value(QStringLiteral("select count(*) from D05")).toInt(), articles);
        QCOMPARE(m_view->results().size(), 2);
        // The second result belongs to D05, the table fed by the broken record.
        QCOMPARE(m_view->results().at(1).status, TableImport::Status::Failed);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().text.contains(QStringLiteral("Zeile 2")),
                 qPrintable(messages.first().text));
        QCOMPARE(m_view->progressBar()->value(), m_view->progressBar()->maximum());
        // The four rows in the counter match the four D02 rows written above.
        QVERIFY(m_view->counter()->text().contains(QStringLiteral("4 Zeilen eingelesen")));
    }

    // Emptying a table that holds rows is asked about first, naming the
    // tables and their rows; No leaves everything as it was.
    void replacingFilledTablesAsksFirst_data()
    {
        // Runs the test once answering No and once answering Yes.
        QTest::addColumn<bool>("answer");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void replacingFilledTablesAsksFirst()
    {
        QFETCH(bool, answer);
        writeRecords(QStringLiteral("articles.txt"), {articleRecord(1), articleRecord(2)});
        // Empties D30 so that only D05 still holds rows and is named in the question.
        QVERIFY(Sql::exec(m_context->databases().master().db(), QStringLiteral("delete from D30")));
        const int articles = value(QStringLiteral("select count(*) from D05")).toInt();
        // More than two rows, so the count after a Yes, which is two, differs from the count
        // before.
        QVERIFY(articles > 2);
        tick(QStringLiteral("D05"));
        tick(QStringLiteral("D30"));
        m_view->setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
            return home(QStringLiteral("articles.txt"));
        });
        answerQuestions(answer);
        clickImport();
        // The empty recipe texts lose nothing and are not named.
        QCOMPARE(m_questions,
                 QStringList{QStringLiteral("Der Import leert diese Tabellen und füllt sie aus der Datei:\n\n"
                                            "D05 (%1 Zeilen)\n\nDie Zeilen, die sie jetzt halten, gehen "
                                            "verloren. Fortfahren?")
                                 .arg(articles)});
        // Yes replaces the articles with the file's two; No leaves the count as it was.
        QCOMPARE(value(QStringLiteral("select count(*) from D05")).toInt(), answer ? 2 : articles);
        // No produces no results at all, so refusing stops the run before any table is read.
        QCOMPARE(m_view->results().size(), answer ? 2 : 0);
        // Either way, the Import button can be used again afterwards.
        QVERIFY(m_view->importButton()->isEnabled());
    }

    // The question is a real box whose default answer is No: Enter keeps the data.
    void enterAnswersTheQuestionWithNo()
    {
        writeRecords(QStringLiteral("articles.txt"), {articleRecord(1)});
        const int articles = value(QStringLiteral("select count(*) from D05")).toInt();
        tick(QStringLiteral("D05"));
        m_view->setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
            return home(QStringLiteral("articles.txt"));
        });
        QString asked;
        // Polls every 10 ms for the modal box, since the click on Import does not return while the
        // box is open.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            // Null until the box is shown, in which case this tick does nothing and the timer
            // keeps polling.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            watch.stop();
            asked = box->text();
            // Return takes the box's default button; the test expects that default to keep the
            // data.
            QTest::keyClick(box, Qt::Key_Return);
        });
        watch.start(10);
        clickImport();
        QVERIFY2(asked.contains(QStringLiteral("D05 (%1 Zeilen)").arg(articles)), qPrintable(asked));
        QCOMPARE(value(QStringLiteral("select count(*) from D05")).toInt(), articles);
        // No results, so nothing was read after the Enter.
        QVERIFY(m_view->results().isEmpty());
    }

    // A new run starts with an empty counter and bar, not with the last run's.
    void aNewRunShowsNothingOfTheLastOne()
    {
        writeRecords(QStringLiteral("articles.txt"), {articleRecord(1), articleRecord(2)});
        tick(QStringLiteral("D05"));
        m_view->setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
            return home(QStringLiteral("articles.txt"));
        });
        answerQuestions(true);
        clickImport();
        // The counter text left behind by the first run.
        QCOMPARE(m_view->counter()->text(), QStringLiteral("2 Zeilen gelesen, 2 Zeilen eingelesen"));
        QStringList atStart;
        // Connected only after the first run, so just the second run's start is recorded.
        connect(m_view.get(), &ImportView::tableStarted, this, [&] {
            atStart << m_view->counter()->text() + QLatin1Char('|') +
                           QString::number(m_view->progressBar()->value());
        });
        clickImport();
        // At the start of the second run the counter text is empty and the bar is at 0, giving
        // "|0".
        QCOMPARE(atStart, QStringList{QStringLiteral("|0")});
        QCOMPARE(m_view->counter()->text(), QStringLiteral("2 Zeilen gelesen, 2 Zeilen eingelesen"));
    }

    void ingredientCodesShowReadingInTheStatusBar()
    {
        writeRecords(QStringLiteral("codes.txt"), {rec(QStringLiteral("00X9000012Mehl") + QChar(1))});
        tick(QStringLiteral("D99"));
        m_view->setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
            return home(QStringLiteral("codes.txt"));
        });
        clickImport();
        // While reading, the status shows this text, with its leading space.
        QVERIFY(m_host->status.contains(QStringLiteral(" Lese Daten...")));
        QCOMPARE(value(QStringLiteral("select F2 from D99 where F1 = 0")).toString(), QStringLiteral("Mehl"));
        // The last status reports D99 with one row.
        QVERIFY(m_host->lastStatus().startsWith(QStringLiteral("D99: 1 ")));
    }

    // A file the import cannot take, or one without a record of the ticked
    // tables, is refused with a warning that says why; nothing is changed.
    void refusesAFileWithNothingToImport_data()
    {
        // The empty file reads no table; the file whose only record belongs to another table still
        // reads both ticked tables, so results holds two entries.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("tablesRead");
        QTest::newRow("empty") << QByteArray() << "ist leer" << 0;
        QTest::newRow("no record of the ticked tables")
            << QByteArray("00C100M00007\r\n") << "enthält keine Datensätze der Tabellen D02, D30" << 2;
    }
    void refusesAFileWithNothingToImport()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QFETCH(int, tablesRead);
        QFile file(home(QStringLiteral("in.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing the file puts its content on disk before the import opens it by name.
        file.close();
        const QString before = value(QStringLiteral("select group_concat(F2, '|') from D02")).toString();
        tick(QStringLiteral("D02"));
        tick(QStringLiteral("D30"));
        m_view->setFileChooser(
            [&](QWidget*, const QString&, const QString&, const QString&) { return file.fileName(); });
        QList<UserMessage> messages;
        m_context->setMessageSink([&messages](const UserMessage& message) { messages << message; });
        clickImport();
        QCOMPARE(m_view->results().size(), tablesRead);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().icon, UserMessage::Icon::Warning);
        QVERIFY2(messages.first().text.contains(reason), qPrintable(messages.first().text));
        // The same reason also appears in the status bar.
        QVERIFY(m_host->lastStatus().contains(reason));
        QCOMPARE(value(QStringLiteral("select group_concat(F2, '|') from D02")).toString(), before);
        QVERIFY(m_view->importButton()->isEnabled());
    }

    void cancelledDialogImportsNothing()
    {
        tick(QStringLiteral("D02"));
        m_view->setFileChooser(
            [](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
        clickImport();
        QVERIFY(m_view->results().isEmpty());
        // The title still has no file name, so no run took place.
        QCOMPARE(m_view->windowTitle(), QStringLiteral("Daten einlesen"));
    }

    // Imports 400 articles and the ingredient codes while this test holds
    // the master database's write lock: the run waits at its first table
    // until whileRunning has acted on the window, which stays drawn and heard
    // meanwhile, as the import runs beside it.
    void importWhileHeld(const std::function<void()>& whileRunning)
    {
        QStringList records;
        // 400 records, so the article import runs long enough to act on while it is busy.
        for (int i = 1; i <= 400; ++i)
            records << articleRecord(i);
        writeRecords(QStringLiteral("many.txt"), records);
        tick(QStringLiteral("D05"));
        tick(QStringLiteral("D99"));
        answerQuestions(true);
        m_view->setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
            return home(QStringLiteral("many.txt"));
        });
        QSqlDatabase master = m_context->databases().master().db();
        // The test's own connection takes the SQLite write lock, so the import's writes have to
        // wait for it.
        QVERIFY(Sql::exec(master, QStringLiteral("begin immediate")));
        bool acted = false;
        // Only the first tableStarted acts, because acted turns later starts away, such as the one
        // for D99.
        const QMetaObject::Connection started = connect(m_view.get(), &ImportView::tableStarted, this, [&] {
            if (acted)
                return;
            acted = true;
            whileRunning();
            // Releases the lock so the held run can go on and notice what whileRunning did.
            Sql::exec(master, QStringLiteral("rollback"));
        });
        clickImport();
        // The lambda holds references to this function's locals, so it must not fire after the
        // function returns.
        disconnect(started);
        // At least one table started, so whileRunning really ran during the import.
        QVERIFY(acted);
    }

    // Ending the program during an import stops it first: the table being
    // read stays as it was, and the window closes once it is.
    void closingTheProgramStopsTheImportFirst()
    {
        const int articles = value(QStringLiteral("select count(*) from D05")).toInt();
        GuardedWindow window;
        window.show();
        window.guard(m_view.get());
        // Starts true so the check below fails if the callback never ran.
        bool closedWhileBusy = true;
        importWhileHeld([&] {
            QVERIFY(m_view->isBusy());
            window.close();
            closedWhileBusy = !window.isVisible();
        });
        // Right after the close request the window was still visible: closing waits for the run to
        // stop.
        QVERIFY(!closedWhileBusy);
        // One cancelled result: the article import was stopped and D99 was never started.
        QCOMPARE(m_view->results().size(), 1);
        QCOMPARE(m_view->results().first().status, TableImport::Status::Cancelled);
        QCOMPARE(value(QStringLiteral("select count(*) from D05")).toInt(), articles);
        // Once the run has stopped, the window closes by itself.
        QTRY_VERIFY(!window.isVisible());
    }

    // The cancel button is heard while a table is read: that table stays as
    // it was, no further table is read, and the window stays for the next run.
    void cancelStopsTheRunningImport()
    {
        const int articles = value(QStringLiteral("select count(*) from D05")).toInt();
        // Starts true so the check fails if it was never read during the run.
        bool importOffered = true;
        importWhileHeld([&] {
            importOffered = m_view->importButton()->isEnabled();
            QTest::mouseClick(m_view->cancelButton(), Qt::LeftButton);
        });
        // Import cannot be clicked while a run is going.
        QVERIFY(!importOffered);
        QCOMPARE(m_view->results().size(), 1);
        QCOMPARE(m_view->results().first().status, TableImport::Status::Cancelled);
        QCOMPARE(value(QStringLiteral("select count(*) from D05")).toInt(), articles);
        QVERIFY(m_view->isVisible());
        QVERIFY(m_view->importButton()->isEnabled());
        // The host saw no close, unlike a cancel with no run, which closes the window.
        QCOMPARE(m_host->closed.size(), 0);
    }

    // The menu entry "Daten einlesen" of the running editor opens the window
    // in front of the console, and closing it brings the console back.
    void menuEntryOpensTheWindow()
    {
        // Drops the fixture's view and context before the editor opens its own context on the same
        // home.
        m_view.reset();
        m_context.reset();
        AppContext context(m_home->path(), {}, Computer);
        RunningEditor editor(context);
        QVERIFY(editor.begin());
        MainWindow* window = editor.window();
        QWidget* console = editor.front<ConsoleView>();
        QVERIFY(console);
        QAction* entry = window->actions().action(QStringLiteral("mnuimport"));
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();
        auto* import = editor.front<ImportView>();
        QVERIFY(import);
        QCOMPARE(import->list()->topLevelItemCount(), 8);
        QTest::mouseClick(import->cancelButton(), Qt::LeftButton);
        // Waits until the console is in front again.
        QTRY_COMPARE(window->frontView(), console);
        window->close();
    }

    void cancelClosesTheWindow()
    {
        QSignalSpy closed(m_view.get(), &ImportView::closed);
        QTest::mouseClick(m_view->cancelButton(), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        // The host records the closed view, and topForm goes back to 0 after the 1 recorded on
        // opening.
        QCOMPARE(m_host->closed, QList<QWidget*>{m_view.get()});
        QCOMPARE(m_host->topForm, (QList<int>{1, 0}));
    }

    // The console's popup entries Export and Import on a label format row.
    void consoleExportsAndImportsALabel()
    {
        ConsoleView console(*m_context, *m_host);
        // No delay before searching, so the grid loads without waiting.
        console.setSearchDelay(0);
        int menuAnswer = 0;
        QStringList menuEntries;
        // Replaces the grid's popup menu: it keeps the entries offered and picks the index in
        // menuAnswer.
        console.setGridMenu([&](const QStringList& entries, const QPoint&) {
            menuEntries = entries;
            return menuAnswer;
        });
        // Parented to the console, so it is deleted along with it.
        auto* labels = new LabelFileActions(*m_context, *m_host, &console);
        connect(&console, &ConsoleView::labelExportRequested, labels, &LabelFileActions::exportLabel);
        connect(&console, &ConsoleView::labelImportRequested, labels, &LabelFileActions::importLabel);
        console.resize(1000, 700);
        console.show();
        QVERIFY(QTest::qWaitForWindowExposed(&console));
        console.LoadTree();
        // Expanding the tree lets the iterator reach D14 and gives its item a visible rectangle to
        // click.
        console.tree()->expandAll();
        QTreeWidgetItem* formats = nullptr;
        for (QTreeWidgetItemIterator it(console.tree()); *it; ++it) {
            if ((*it)->data(0, ConsoleView::KeyRole).toString() == QLatin1String("D14"))
                formats = *it;
        }
        QVERIFY(formats);
        console.tree()->scrollToItem(formats);
        QTest::mouseClick(console.tree()->viewport(), Qt::LeftButton, {},
                          console.tree()->visualItemRect(formats).center());
        QCOMPARE(console.gridTable(), QStringLiteral("D14"));
        GridView* grid = console.grid();
        // Makes the row whose column 0 holds the format current, scrolls to it and right-clicks
        // its middle; if no row matches, the click lands on whatever row is current.
        const auto rightClickFormat = [grid](int format) {
            for (int row = 0; row < grid->rowCount(); ++row) {
                const QModelIndex index = grid->rowIndex(row);
                if (grid->valueAt(index, 0).toInt() == format) {
                    grid->activeView()->setCurrentIndex(index);
                    grid->activeView()->scrollTo(index);
                    break;
                }
            }
            QAbstractItemView* view = grid->activeView();
            QTest::mouseClick(view->viewport(), Qt::RightButton, {},
                              view->visualRect(view->currentIndex()).center());
        };

        QString proposed, title, filter;
        // Keeps the title, proposed path and filter that the export offers.
        labels->setSaveChooser([&](QWidget*, const QString& t, const QString& p, const QString& f) {
            title = t;
            proposed = p;
            filter = f;
            return QString(p).replace(QStringLiteral(".dat"), QStringLiteral(".txt"));
        });
        menuAnswer = 5; // Export
        rightClickFormat(21);
        QCOMPARE(title, QStringLiteral("RUVO-Datei erstellen"));
        // Label exports and imports go through the exchange folder of the home.
        QCOMPARE(QDir::fromNativeSeparators(proposed), home(QStringLiteral("LanData/Label21.dat")));
        QCOMPARE(filter, QStringLiteral("RUVO-Dateien  (*.dat)"));
        // The export wrote the label file at the proposed path.
        QVERIFY(QFile::exists(home(QStringLiteral("LanData/Label21.dat"))));

        // Counts the D16 rows of format 21 and deletes them, so the import has to bring them back.
        const int fields = value(QStringLiteral("select count(*) from D16 where F1 = 21")).toInt();
        QVERIFY(fields > 0);
        QVERIFY(
            Sql::exec(m_context->databases().master().db(), QStringLiteral("delete from D16 where F1 = 21")));
        labels->setOpenChooser([&](QWidget*, const QString&, const QString& p, const QString& f) {
            proposed = p;
            filter = f;
            return home(QStringLiteral("LanData/Label21.dat"));
        });
        menuAnswer = 7; // Import
        rightClickFormat(21);
        // The open dialog offers the Label*.dat pattern in the same folder.
        QCOMPARE(QDir::fromNativeSeparators(proposed), home(QStringLiteral("LanData/Label*.dat")));
        QCOMPARE(filter, QStringLiteral("Label (*.dat)"));
        // The import restores the same number of D16 rows for format 21.
        QCOMPARE(value(QStringLiteral("select count(*) from D16 where F1 = 21")).toInt(), fields);
        // The grid still shows D14 after the import.
        QCOMPARE(console.gridTable(), QStringLiteral("D14"));
        QVERIFY(m_host->status.contains(QStringLiteral("Etikettenformat 21 eingelesen")));
    }
};

RUVO_WIDGET_TEST_MAIN(TestImportView)
#include "tst_importview.moc"
