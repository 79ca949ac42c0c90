// Takes the pictures of the README: each window on the sample installation,
// walked to as a user gets there, on a 1280x900 screen. Run it under a
// virtual X server through scripts/docs-screenshots.sh; it is no test.

#include "ConsoleRoad.h"
#include "frame/AppContext.h"
#include "gui/frame/ActionRegistry.h"
#include "gui/frame/MainWindow.h"
#include "gui/maintenance/PriceListDialog.h"
#include "gui/masterdata/ConsoleView.h"
#include "gui/masterdata/RecordEditorView.h"
#include "gui/printer/TransferView.h"
#include "gui/reports/GridReportView.h"
#include "gui/reports/HtmlReportView.h"
#include "store/SampleSales.h"
#include "gui/widgets/GridView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QTreeView>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QLabel>
#include <QPushButton>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

using namespace ruvo;

namespace {

// The sample installation's HOME, given to each fresh AppContext and used to find the price list
// and the database.
QString g_home;
// Folder the PNG files go to; save joins each picture name onto it.
QDir g_out;
// Counts pictures not taken; main turns any nonzero count into exit status 1.
int g_failures = 0;

// Runs the event loop for the given time, so layouts, repaints and queued timers finish before a
// grab.
void settle(int milliseconds = 400)
{
    QTest::qWait(milliseconds);
}

bool save(const QString& name)
{
    settle();
    // Window 0 grabs the whole primary screen, so modal dialogs and the main window appear
    // together.
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString path = g_out.filePath(name);
    if (!screen.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    // stdout gets one line per picture written.
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Saves the picture once a modal window that trigger opens is up, then closes it.
bool saveModal(const QString& name, const std::function<void()>& trigger)
{
    bool saved = false;
    // The grab is queued before trigger runs because trigger may block in a modal exec(); the
    // timer then fires inside that nested loop.
    QTimer::singleShot(0, [&] {
        // If no modal widget appears within five seconds, the lambda gives up and saved stays
        // false.
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000))
            return;
        QWidget* modal = QApplication::activeModalWidget();
        // Centres the window: the screen centre minus the window's own centre gives its top-left
        // corner.
        modal->move(QGuiApplication::primaryScreen()->geometry().center() - modal->rect().center());
        saved = save(name);
        // A QDialog is rejected so that its exec() returns; any other modal widget is closed.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    trigger();
    // When trigger blocks in the modal loop, saved has been set before it returns.
    return saved;
}

// One picture on an editor started afresh: walk gets there and takes it.
void shot(const char* what, const std::function<bool(RunningEditor&, ConsoleView*)>& walk)
{
    // A fresh context and editor for each picture keeps one walk's windows out of the next.
    AppContext context(g_home, QString());
    RunningEditor editor(context);
    bool ok = editor.begin();
    // If begin fails, no console is sought; otherwise waits up to 10000 ms for a ConsoleView to
    // come to the front.
    ConsoleView* console = ok ? editor.front<ConsoleView>(10000) : nullptr;
    if (console) {
        // The main window is sized to the whole primary screen, so it fills the screen grab.
        editor.window()->setGeometry(QGuiApplication::primaryScreen()->geometry());
        console->setSearchDelay(0);
        settle();
        // walk runs only when a console came up; its result decides whether the picture counts as
        // taken.
        ok = walk(editor, console);
    }
    if (!console || !ok) {
        std::fprintf(stderr, "%s: not taken\n", what);
        ++g_failures;
    }
    // The window is closed even after a failure, and the short settle lets it go before the next
    // editor starts.
    if (editor.window())
        editor.window()->close();
    settle(200);
}

// Looks only inside the first QToolBar found in the view, and gives null when there is no toolbar
// or no child of that name.
QWidget* toolButton(QWidget* view, const char* name)
{
    auto* bar = view->findChild<QToolBar*>();
    return bar ? bar->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

bool checkAction(QTreeWidget* list, const QString& action)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        // Items carry a semicolon-separated string in UserRole + 1, and only its first field is
        // compared, so D05 matches data that begins D05;.
        if (item->data(0, Qt::UserRole + 1).toString().section(u';', 0, 0) != action)
            continue;
        // Scrolling first puts the item's rectangle on the viewport; the click then lands 10
        // pixels in from its left edge, at mid-height.
        list->scrollToItem(item);
        const QRect box = list->visualItemRect(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
        return true;
    }
    return false;
}

bool openDesigner(RunningEditor& editor, ConsoleView* console, const char* table, const char* key,
                  const char* name)
{
    // Shows the table and opens the row with that key, then waits up to five seconds for another
    // view to replace the console before the picture.
    if (!ConsoleRoad::showTable(console, QLatin1String(table)) ||
        !ConsoleRoad::openRow(console, QLatin1String(key)))
        return false;
    if (!QTest::qWaitFor([&] { return editor.window()->frontView() != console; }, 5000))
        return false;
    return save(QLatin1String(name));
}

bool openFromMenu(RunningEditor& editor, ConsoleView* console, const char* action, const char* name)
{
    QAction* entry = editor.window()->actions().action(QLatin1String(action));
    // A missing or disabled action ends the walk with false.
    if (!entry || !entry->isEnabled())
        return false;
    entry->trigger();
    return QTest::qWaitFor([&] { return editor.window()->frontView() != console; }, 5000) &&
           save(QLatin1String(name));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    // Needs exactly HOME and OUTDIR after the program name; anything else exits with status 2.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: ruvo-docshots HOME OUTDIR\n");
        return 2;
    }
    g_home = args[1];
    g_out = QDir(args[2]);

    // The shots run in this order, each in its own editor; a failed one is counted and the rest
    // still run.
    shot("console", [](RunningEditor&, ConsoleView* console) {
        if (!ConsoleRoad::showTable(console, QStringLiteral("D05")))
            return false;
        auto* search = console->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        // Types the search text key by key, then waits 600 ms so the filtered list is in the
        // picture.
        QTest::keyClicks(search, QStringLiteral("brot"));
        settle(600);
        return save(QStringLiteral("console.png"));
    });
    shot("record", [](RunningEditor& editor, ConsoleView* console) {
        return ConsoleRoad::showTable(console, QStringLiteral("D05")) &&
               ConsoleRoad::openRow(console, QStringLiteral("101")) && editor.front<RecordEditorView>() &&
               save(QStringLiteral("record.png"));
    });
    shot("preview", [](RunningEditor&, ConsoleView* console) {
        QWidget* preview = toolButton(console, "preview");
        // && stops at the first false, so the button is clicked only after the table is shown and
        // the button exists.
        return ConsoleRoad::showTable(console, QStringLiteral("D05")) && preview &&
               saveModal(QStringLiteral("preview.png"), [preview] { QTest::mouseClick(preview, Qt::LeftButton); });
    });
    shot("transfer", [](RunningEditor& editor, ConsoleView* console) {
        QWidget* send = toolButton(console, "send");
        if (!send)
            return false;
        QTest::mouseClick(send, Qt::LeftButton);
        auto* transfer = editor.front<TransferView>(10000);
        // The D05 entry must be checked in the transfer list before sending; if no item matches,
        // nothing is sent.
        if (!transfer || !checkAction(transfer->actions(), QStringLiteral("D05")))
            return false;
        // The spy exists before the click, so a transferEnded emitted during the click is kept;
        // otherwise it waits up to 60 seconds.
        QSignalSpy ended(transfer, &TransferView::transferEnded);
        QTest::mouseClick(toolButton(transfer, "send"), Qt::LeftButton);
        return (!ended.isEmpty() || ended.wait(60000)) && save(QStringLiteral("transfer.png"));
    });
    shot("label designer", [](RunningEditor& editor, ConsoleView* console) {
        return openDesigner(editor, console, "D14", "22", "label-designer.png");
    });
    shot("logo editor", [](RunningEditor& editor, ConsoleView* console) {
        return openDesigner(editor, console, "D20", "11", "logo-editor.png");
    });
    shot("keyboard designer", [](RunningEditor& editor, ConsoleView* console) {
        return openDesigner(editor, console, "D91", "1", "keyboard.png");
    });
    shot("sales report", [](RunningEditor& editor, ConsoleView* console) {
        QWidget* reports = toolButton(console, "report");
        if (!reports)
            return false;
        QTest::mouseClick(reports, Qt::LeftButton);
        auto* view = editor.front<GridReportView>();
        if (!view)
            return false;
        // Picks the first entry starting with Z02; findText gives -1 when none does, which clears
        // the selection.
        view->choice()->setCurrentIndex(view->choice()->findText(QStringLiteral("Z02"), Qt::MatchStartsWith));
        // Begins Days - 1 days back, so the range includes today and spans Days days; with Days =
        // 7 it starts six days ago.
        view->fromDate()->setDate(QDate::currentDate().addDays(-(SampleSales::Days - 1)));
        if (!view->load())
            return false;
        // Expands the first group so the picture shows rows under it.
        view->grid()->treeView()->expand(view->grid()->groupingModel()->groupIndex(0));
        return save(QStringLiteral("reports.png"));
    });
    shot("list report", [](RunningEditor& editor, ConsoleView* console) {
        // Requests the report by emitting the console's own signal with a semicolon-separated
        // request.
        Q_EMIT console->reportRequested(QStringLiteral("S002;;;Zutatenliste anzeigen/drucken"));
        auto* view = editor.front<HtmlReportView>();
        QWidget* setup = view ? toolButton(view, "setup") : nullptr;
        // The report view is saved first; the setup dialog from its toolbar is taken only if that
        // worked.
        return setup && save(QStringLiteral("report-view.png")) &&
               saveModal(QStringLiteral("report-setup.png"), [setup] { QTest::mouseClick(setup, Qt::LeftButton); });
    });
    shot("cleanup", [](RunningEditor& editor, ConsoleView* console) {
        return openFromMenu(editor, console, "mnucleanup", "cleanup.png");
    });
    shot("settings", [](RunningEditor& editor, ConsoleView* console) {
        return openFromMenu(editor, console, "mnuoptions", "settings.png");
    });
    shot("import", [](RunningEditor& editor, ConsoleView* console) {
        return openFromMenu(editor, console, "mnuimport", "import.png");
    });
    shot("price list", [](RunningEditor& editor, ConsoleView*) {
        // Writes a small semicolon-separated price list into HOME. One price is quoted and one is
        // given in words.
        const QString list = QDir(g_home).filePath(QStringLiteral("Preisliste.csv"));
        QFile file(list);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("Artikel;Bezeichnung;VK-Preis;Lieferant\n101;Roggenmischbrot;3,59;Mühle Nord\n"
                   "102;Weizenbrötchen;0,39;Mühle Nord\n103;Vollkornbrot;3,19;Mühle Süd\n"
                   "104;Butterbrezel;\"1,35\";Backhaus\n105;Apfelkuchen;zwei Euro;Backhaus\n");
        file.close();
        bool saved = false;
        // Queued before the menu action fires because the dialog runs modally inside trigger(), as
        // in saveModal.
        QTimer::singleShot(0, [&] {
            if (!QTest::qWaitFor([] { return qobject_cast<PriceListDialog*>(QApplication::activeModalWidget()); }, 5000))
                return;
            auto* dialog = qobject_cast<PriceListDialog*>(QApplication::activeModalWidget());
            dialog->move(QGuiApplication::primaryScreen()->geometry().center() - dialog->rect().center());
            dialog->openFile(list);
            // Sets cboColumn1 to cboColumn3 to F1, F2 and F4 by item data; a box that isn't found
            // is skipped.
            const QStringList columns{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F4")};
            for (int i = 0; i < columns.size(); ++i) {
                auto* box = dialog->findChild<QComboBox*>(QStringLiteral("cboColumn%1").arg(i + 1));
                if (box)
                    box->setCurrentIndex(box->findData(columns[i]));
            }
            // After the check is clicked, waits up to five seconds for the summary label to get
            // text before the grab.
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdCheck")), Qt::LeftButton);
            const auto checked = [dialog] {
                return !dialog->findChild<QLabel*>(QStringLiteral("lblSummary"))->text().isEmpty();
            };
            saved = QTest::qWaitFor(checked, 5000) && save(QStringLiteral("price-list.png"));
            // Rejected whether or not the picture was saved, so that trigger() can return.
            dialog->reject();
        });
        QAction* entry = editor.window()->actions().action(QStringLiteral("mnupricelist"));
        if (!entry)
            return false;
        entry->trigger();
        // saved was set inside the dialog's loop, which has ended by the time trigger() returns.
        return saved;
    });
    shot("scheduled changes", [](RunningEditor&, ConsoleView* console) {
        {
            // A named connection keeps these inserts apart from the default connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plan"));
            db.setDatabaseName(QDir(g_home).filePath(QStringLiteral("data/ruvodat.db")));
            // Next Monday: dayOfWeek runs 1 to 7, so a Wednesday (3) adds 5 days and a Monday adds
            // 7.
            const QString monday = QDate::currentDate().addDays(8 - QDate::currentDate().dayOfWeek()).toString(Qt::ISODate);
            // First day of next month, taken from today plus one month, so December rolls over
            // into January of the next year.
            const QString first = QDate(QDate::currentDate().addMonths(1).year(), QDate::currentDate().addMonths(1).month(), 1)
                                      .toString(Qt::ISODate);
            QSqlQuery insert(db);
            const bool written = db.open()
                                 && insert.prepare(QStringLiteral("insert into PND (F1, F2, F3, F4, F5, F6) values "
                                                                  "(1, 101, 'F4', '2.99', ?, 'Preisliste'), "
                                                                  "(2, 103, 'F4', '2.79', ?, 'Preisliste'), "
                                                                  "(3, 104, 'F2', 'Laugenbrezel', ?, 'Anna')"));
            // The three placeholders take the Monday twice, then the first of the month, in row
            // order.
            insert.addBindValue(monday);
            insert.addBindValue(monday);
            insert.addBindValue(first);
            // A failed open, prepare or exec ends the walk before the table is shown.
            if (!written || !insert.exec())
                return false;
        }
        // Runs after the block has destroyed db and insert, because removing a connection needs no
        // live copies of it.
        QSqlDatabase::removeDatabase(QStringLiteral("plan"));
        return ConsoleRoad::showTable(console, QStringLiteral("PND")) && save(QStringLiteral("scheduled-changes.png"));
    });
    // Exit status 0 only when every picture was taken.
    return g_failures == 0 ? 0 : 1;
}
