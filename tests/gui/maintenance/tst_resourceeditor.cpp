/*
 * Drives the resource editor view over the STRINGS table of the resource database, both on its own
 * and through the main window's menu. The fixture context and its databases live across all tests.
 * Tests that edit a text restore it before they end, and Qt runs the slots in the order declared,
 * so the last test can end the program. The helpers act as a user would. cellOf forces every row
 * to load before searching. editCell opens a cell with F2 and pressReturn waits until the grid has
 * taken the text. chooseInPopup arms a timer before rightClick opens the blocking context menu.
 */
#include "ConsoleRoad.h"
#include "TestFiles.h"
#include "ViewTestHelpers.h"
#include "WidgetTestMain.h"
#include "base/OptionBits.h"
#include "frame/AppContext.h"
#include "frame/StringsGridModel.h"
#include "frame/StringsTable.h"
#include "gui/frame/ActionRegistry.h"
#include "gui/maintenance/ExportLanguageFrame.h"
#include "gui/maintenance/ResourceEditorView.h"
#include "store/Databases.h"
#include "store/Installation.h"
#include "store/Sql.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>

using namespace ruvo;

// The resource editor: the texts of STRINGS edited in a grid, a language
// written to a LanData file, the table rebuilt from the built-in texts.
class TestResourceEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<AppContext> m_context;
    // Every message the context reports goes here through the sink set in initTestCase; init
    // empties it before each test so counts refer to one test only.
    QList<UserMessage> m_messages;

    QSqlDatabase resource() const { return m_context->databases().resource().db(); }
    // Reads the database directly, bypassing the grid, so it shows what was really written.
    QString stored(int id, int language) const { return StringsTable(resource()).text(id, language); }

    // The grid's cell of a text number in the column of a language.
    static QModelIndex cellOf(ResourceEditorView& view, int id, int language)
    {
        StringsGridModel* model = view.model();
        // Rows load page by page; loading all of them first lets idAt find texts beyond the first
        // page.
        model->loadRows(0, model->rowCount() - 1);
        int column = -1;
        for (int c = 0; c < model->columnCount(); ++c) {
            // If several columns report the language the last one wins; if none does, column stays
            // -1.
            if (model->languageOfColumn(c) == language)
                column = c;
        }
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->idAt(row) == id)
                return model->index(row, column);
        }
        return {};
    }

    static void clickToolButton(QToolBar* bar, const char* key)
    {
        auto* button = bar->findChild<QWidget*>(QLatin1String(key));
        // A missing or disabled button fails the check, with the key as its message.
        QVERIFY2(button && button->isEnabled(), key);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Opens the text box of a cell with F2, as a user does.
    static QLineEdit* editCell(ResourceEditorView& view, const QModelIndex& cell)
    {
        // F2 edits the current index of the focused view, so focus and current index must be set
        // before the key.
        view.grid()->setFocus();
        view.grid()->setCurrentIndex(cell);
        view.grid()->scrollTo(cell);
        QTest::keyClick(view.grid(), Qt::Key_F2);
        // A box closed a moment ago may wait for its deletion.
        for (QLineEdit* edit : view.grid()->findChildren<QLineEdit*>(QStringLiteral("txtEdit"))) {
            if (edit->isVisible())
                return edit;
        }
        return nullptr;
    }

    // Return in the text box; the grid takes the text in the next turn of the event loop.
    static void pressReturn(QLineEdit* edit)
    {
        // The grid may delete the box on Return, so a guarded pointer keeps the wait from touching
        // a dead object.
        QPointer<QLineEdit> box(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&box] { return !box || !box->isVisible(); }));
        // One more pass of the event loop lets the grid commit the text before the caller reads
        // the database.
        QCoreApplication::processEvents();
    }

    // A right click into the text box.
    static void rightClick(QLineEdit* edit)
    {
        const QPoint position(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, position, edit->mapToGlobal(position));
        // sendEvent runs the context menu at once, and the menu's own event loop blocks until it
        // closes, which is why chooseInPopup must be called first.
        QApplication::sendEvent(edit, &event);
    }

    // Chooses an entry of the popup menu about to open.
    static void chooseInPopup(const QString& entry)
    {
        // The timer fires inside the popup's event loop after about 50 ms; with no popup open it
        // does nothing. Return triggers the entry whose object name matches, or whatever entry is
        // active if none matches.
        QTimer::singleShot(50, [entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                if (action->objectName() == entry)
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(Installation(m_home.path(), QStringLiteral("till-1")).create(true, {}).ok);
        m_context = std::make_unique<AppContext>(m_home.path(), QString(), QStringLiteral("till-1"));
        // This option flag makes the resource editor available to the context.
        m_context->settings().flags = Option::ResourceEditor;
        m_context->OpenDatabases();
        QVERIFY(m_context->databases().resource().open());
        m_context->setMessageSink([this](const UserMessage& message) { m_messages << message; });
    }

    void init() { m_messages.clear(); }

    void opensWithTheCatalogueColumnsAndFillsMissingTranslations()
    {
        // Emptying L3 of text 1001 lets the test check that opening the view fills the missing
        // translation again.
        QVERIFY(Sql::exec(resource(), QStringLiteral("update STRINGS set L3 = '' where ID = 1001")));
        RecordingHost host;
        ResourceEditorView view(*m_context, host);
        QVERIFY(view.open());
        QCOMPARE(view.windowTitle(), QStringLiteral("Resource-Editor"));
        QCOMPARE(host.status.value(0), m_context->LoadText(1460));
        QCOMPARE(host.topForm, QList<int>{1});
        QCOMPARE(stored(1001, 3), QStringLiteral("Melding"));

        const QAbstractItemModel* model = view.grid()->model();
        QCOMPARE(model->columnCount(), 10);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), m_context->LoadText(2100));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), m_context->LoadText(2370));
        // The rows after the first page come as they are counted.
        QTRY_VERIFY(model->rowCount() > 500);
        QVERIFY(view.grid()->alternatingRowColors());
        QVERIFY(!view.grid()->verticalHeader()->isHidden());
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);

        // The mouse over the grid tells of the context menu.
        QTest::mouseMove(view.grid()->viewport(), QPoint(20, 20));
        // The first move happens before the view is shown; the status text is checked only after a
        // move that is sent once the window is exposed.
        view.resize(800, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QMouseEvent move(QEvent::MouseMove, QPointF(30, 30),
                         view.grid()->viewport()->mapToGlobal(QPointF(30, 30)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view.grid()->viewport(), &move);
        QCOMPARE(host.lastStatus(), QStringLiteral("use right Mousekey for Contextmenu..."));

        clickToolButton(view.toolBar(), "exit");
        QCOMPARE(host.closed, QList<QWidget*>{&view});
        // Exit reports the view as closed, and the list of top forms gets the 0 that follows the 1
        // recorded on opening.
        QCOMPARE(host.topForm, (QList<int>{1, 0}));
    }

    void typedTextIsStoredAndLookedUp()
    {
        RecordingHost host;
        ResourceEditorView view(*m_context, host);
        QVERIFY(view.open());
        view.resize(900, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QModelIndex cell = cellOf(view, 1001, 1);
        QVERIFY(cell.isValid());
        QLineEdit* edit = editCell(view, cell);
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("Hinweis"));
        QCOMPARE(edit->selectedText(), QStringLiteral("Hinweis"));
        // The editor opens with its whole text selected, so typing replaces "Hinweis" instead of
        // appending to it.
        QTest::keyClicks(edit, QStringLiteral("Achtung"));
        pressReturn(edit);
        QCOMPARE(stored(1001, 1), QStringLiteral("Achtung"));
        QCOMPARE(cell.data().toString(), QStringLiteral("Achtung"));
        QCOMPARE(m_context->LoadText(1001), QStringLiteral("Achtung"));

        // A text box left unchanged writes nothing, a refused text names its number.
        QVERIFY(Sql::exec(resource(), QStringLiteral("update STRINGS set L1 = 'elsewhere' where ID = 1001")));
        edit = editCell(view, cell);
        pressReturn(edit);
        QCOMPARE(stored(1001, 1), QStringLiteral("elsewhere"));
        edit = editCell(view, cell);
        edit->setText(QString(251, u'x'));
        // setText clears the modified flag, so it is set by hand to make the 251-character text
        // count as a user edit, which the editor refuses and reports by text number.
        edit->setModified(true);
        pressReturn(edit);
        QCOMPARE(stored(1001, 1), QStringLiteral("elsewhere"));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.at(0).text.contains(QLatin1String("1001")), qPrintable(m_messages.at(0).text));
        // Text 1001 goes back to "Hinweis", which the export test expects.
        QVERIFY(Sql::exec(resource(), QStringLiteral("update STRINGS set L1 = 'Hinweis' where ID = 1001")));
    }

    void exportWritesTheChosenLanguage()
    {
        RecordingHost host;
        ResourceEditorView view(*m_context, host);
        QVERIFY(view.open());
        view.resize(900, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QString path = m_home.filePath(QStringLiteral("LanData/LanData1.txt"));
        // The file is filled with 200000 bytes first, so the line count below also shows that the
        // export replaced the old content.
        writeFile(path, QByteArray(200000, 'z'));

        ExportLanguageFrame* frame = view.exportFrame();
        QVERIFY(!frame->isVisible());
        clickToolButton(view.toolBar(), "export");
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->title(), QStringLiteral("Select Export-Language"));
        QCOMPARE(frame->languages()->count(), 9);
        QCOMPARE(frame->languages()->item(0)->text(), QStringLiteral("0 Language 1"));
        QCOMPARE(frame->languages()->item(8)->text(), QStringLiteral("8 Language 9"));
        QCOMPARE(frame->languages()->currentRow(), 0);
        QTest::mouseClick(frame->cancelButton(), Qt::LeftButton);
        QVERIFY(!frame->isVisible());

        clickToolButton(view.toolBar(), "export");
        QTest::mouseClick(frame->exportButton(), Qt::LeftButton);
        QCOMPARE(frame->path()->text(), QDir::toNativeSeparators(path));
        QCOMPARE(frame->progress()->value(), frame->progress()->maximum());
        // Each line ends in CR LF, so splitting on LF leaves a CR at every line end and one empty
        // piece after the last line, giving one piece more than STRINGS has rows.
        const QList<QByteArray> lines = readFile(path).split('\n');
        const int rows = Sql::scalar(resource(), QStringLiteral("select count(*) from STRINGS")).toInt();
        QCOMPARE(lines.size(), rows + 1);
        QCOMPARE(lines.last(), QByteArray());
        QVERIFY(lines.contains(QByteArray("1001;Hinweis;\r")));
        QVERIFY(m_messages.isEmpty());

        // The second language from the list.
        frame->languages()->setCurrentRow(1);
        QTest::mouseClick(frame->exportButton(), Qt::LeftButton);
        // Row 1 of the list writes to LanData2.txt, so the file number is the row plus one.
        QVERIFY(readFile(m_home.filePath(QStringLiteral("LanData/LanData2.txt"))).contains("1001;Note;\r\n"));
    }

    void poFileGoesOutAndComesBack()
    {
        RecordingHost host;
        ResourceEditorView view(*m_context, host);
        QVERIFY(view.open());
        view.resize(900, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QString po = m_home.filePath(QStringLiteral("english.po"));
        QString proposed;
        // The save chooser records the name the view offers and returns the test's own path; the
        // open chooser returns the same path, so the import reads what the export wrote.
        view.setSaveChooser([&](QWidget*, const QString&, const QString& offered, const QString&) {
            proposed = offered;
            return po;
        });
        view.setOpenChooser([&](QWidget*, const QString&, const QString&, const QString&) { return po; });
        ExportLanguageFrame* frame = view.exportFrame();

        clickToolButton(view.toolBar(), "poexport");
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->exportButton()->text(), m_context->LoadText(3946));
        frame->languages()->setCurrentRow(1);
        QTest::mouseClick(frame->exportButton(), Qt::LeftButton);
        QCOMPARE(proposed, m_home.filePath(QStringLiteral("LanData/LanData2.po")));
        QByteArray file = readFile(po);
        // Each entry has the text number as context, language 1 as msgid and the exported language
        // as msgstr.
        const QByteArray entry = "msgctxt \"1002\"\nmsgid \"Warnung\"\nmsgstr \"Warning\"\n";
        QVERIFY(file.contains(entry));
        file.replace(entry, "msgctxt \"1002\"\nmsgid \"Warnung\"\nmsgstr \"Caution\"\n");
        // Text 4998 is added as a number that STRINGS lacks, so the import must report it.
        file.append("\nmsgctxt \"4998\"\nmsgid \"x\"\nmsgstr \"y\"\n");
        writeFile(po, file);

        clickToolButton(view.toolBar(), "poimport");
        QCOMPARE(frame->exportButton()->text(), m_context->LoadText(3947));
        frame->languages()->setCurrentRow(1);
        QTest::mouseClick(frame->exportButton(), Qt::LeftButton);
        QCOMPARE(stored(1002, 2), QStringLiteral("Caution"));
        QCOMPARE(stored(1001, 2), QStringLiteral("Note"));
        // The grid shows the imported text without reopening the view.
        QCOMPARE(cellOf(view, 1002, 2).data().toString(), QStringLiteral("Caution"));
        // The unknown number is named to the user.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.at(0).text.contains(QLatin1String("4998")), qPrintable(m_messages.at(0).text));
        // The second language of 1002 is restored for the menu test.
        QVERIFY(Sql::exec(resource(), QStringLiteral("update STRINGS set L2 = 'Warning' where ID = 1002")));
    }

    void rebuildAsksAndEndsTheProgram()
    {
        // The edit marks the row, so a rebuild that went ahead would show as "Note" returning.
        QVERIFY(Sql::exec(resource(), QStringLiteral("update STRINGS set L2 = 'edited' where ID = 1001")));
        RecordingHost host;
        ResourceEditorView view(*m_context, host);
        QVERIFY(view.open());
        view.show();
        {
            // The first answer set lives in its own block, so it has ended before the second is
            // made for the Yes answer.
            BoxAnswers answers({QMessageBox::No});
            clickToolButton(view.toolBar(), "load");
            QCOMPARE(answers.seen.size(), 1);
            QCOMPARE(answers.seen.at(0).title, QStringLiteral("Warning"));
            QCOMPARE(answers.seen.at(0).text,
                     QStringLiteral("Do you want to reload the data?\nData not exported will be lost"));
            QCOMPARE(answers.seen.at(0).icon, QMessageBox::Warning);
        }
        QCOMPARE(stored(1001, 2), QStringLiteral("edited"));
        QCOMPARE(host.applicationClosed, 0);

        BoxAnswers answers({QMessageBox::Yes});
        clickToolButton(view.toolBar(), "load");
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(stored(1001, 2), QStringLiteral("Note"));
        QCOMPARE(host.applicationClosed, 1);
        // After the rebuild the grid no longer has a model.
        QVERIFY(!view.grid()->model());
    }

    // From the menu of the main window to the text box's popup menu.
    void menuOpensTheEditorAndCopiesFromL1()
    {
        RunningEditor editor(*m_context);
        QVERIFY(editor.begin());
        MainWindow* window = editor.window();
        // The full main window must show its console view before the menu can be used, so the
        // first wait allows up to ten seconds.
        QVERIFY(editor.front<ConsoleView>(10000));
        QMenu* menu = window->actions().menu(QStringLiteral("mnuresedit"));
        QVERIFY(menu->menuAction()->isVisible());
        QCOMPARE(menu->title(), QStringLiteral("ResEditor"));
        QAction* start = window->actions().action(QStringLiteral("mnureseitstart"));
        QCOMPARE(start->text(), QStringLiteral("Start ResEditor"));
        QVERIFY(start->isEnabled());
        start->trigger();
        auto* view = editor.front<ResourceEditorView>();
        QVERIFY(view);
        // While the editor is open its menu is disabled, so it cannot be started twice; the exit
        // further down enables it again.
        QVERIFY(!menu->menuAction()->isEnabled());

        const QModelIndex cell = cellOf(*view, 1002, 2);
        QPointer<QLineEdit> edit = editCell(*view, cell);
        QVERIFY(edit);
        // The timer is armed before the right click because the popup blocks; the entry mnures1
        // copies language 1's text into the box, which Return then stores for language 2.
        chooseInPopup(QStringLiteral("mnures1"));
        rightClick(edit);
        QVERIFY(edit);
        QCOMPARE(edit->text(), stored(1002, 1));
        pressReturn(edit);
        QCOMPARE(stored(1002, 2), stored(1002, 1));

        // "Cancel" leaves the text box as it was; L3 and L4 cannot be chosen.
        QVERIFY(!window->actions().action(QStringLiteral("mnures3"))->isEnabled());
        QVERIFY(!window->actions().action(QStringLiteral("mnures4"))->isEnabled());
        const QModelIndex english = cellOf(*view, 1001, 2);
        edit = editCell(*view, english);
        QTest::keyClicks(edit, QStringLiteral("typed"));
        chooseInPopup(QStringLiteral("mnurescancel"));
        rightClick(edit);
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("typed"));
        // Escape drops the typed text, so the stored second-language text of 1001 stays "Note".
        QTest::keyClick(edit, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(stored(1001, 2), QStringLiteral("Note"));

        clickToolButton(view->toolBar(), "exit");
        QVERIFY(editor.front<ConsoleView>());
        QVERIFY(menu->menuAction()->isEnabled());
        window->close();
    }

    // Last: the program ends, its databases are closed.
    void rebuildFromTheMenuEndsTheProgramWithoutAskingAgain()
    {
        // The editor before closed the databases as it ended.
        m_context->OpenDatabases();
        QVERIFY(m_context->databases().resource().open());
        QVERIFY(Sql::exec(resource(), QStringLiteral("update STRINGS set L2 = 'edited' where ID = 1001")));
        RunningEditor editor(*m_context);
        QVERIFY(editor.begin());
        MainWindow* window = editor.window();
        QVERIFY(editor.front<ConsoleView>(10000));
        window->actions().action(QStringLiteral("mnureseitstart"))->trigger();
        auto* view = editor.front<ResourceEditorView>();
        QVERIFY(view);
        BoxAnswers answers({QMessageBox::Yes});
        clickToolButton(view->toolBar(), "load");
        // Choosing Yes ends the program: the window hides, only one box was asked, and the
        // resource database is closed, so it is reopened to check that the rebuild restored
        // "Note".
        QTRY_VERIFY(!window->isVisible());
        QCOMPARE(answers.seen.size(), 1);
        QVERIFY(!m_context->databases().resource().isOpen());
        QVERIFY(m_context->databases().resource().open());
        QCOMPARE(stored(1001, 2), QStringLiteral("Note"));
    }
};

RUVO_WIDGET_TEST_MAIN(TestResourceEditor)
#include "tst_resourceeditor.moc"
