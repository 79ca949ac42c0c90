#include "ConsoleRoad.h"
#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "gui/frame/MainWindow.h"
#include "gui/masterdata/ConsoleView.h"
#include "gui/masterdata/RecordEditorView.h"
#include "gui/widgets/GridView.h"
#include "store/Installation.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace ruvo;

// The console driven by the keyboard alone, in the running editor: through
// the record editor and back, and from one part of the window to the next.
class TestConsoleKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<RunningEditor> m_editor;
    ConsoleView* m_console = nullptr;

    QStringList m_dialogs; // the modal windows a key opened, closed at once

    static QWidget* focused() { return QApplication::focusWidget(); }

    // A key on the widget with the focus. A modal window it opens (the
    // preview where a new record was meant) is noted and closed, so a wrong
    // key fails the test instead of blocking it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = focused();
        QVERIFY2(target, "no widget holds the focus");
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                m_dialogs << dialog->objectName() + u'/' +
                                 QString::fromLatin1(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        closer.start(20);
        QTest::keyClick(target, key, modifiers);
        QCOMPARE(m_dialogs, QStringList{});
    }

    QString currentKey() const
    {
        GridView* grid = m_console->grid();
        return grid->valueAt(grid->activeView()->currentIndex(), 0).toString();
    }

    // The record editor in front, once a key opened it.
    RecordEditorView* editorInFront() { return m_editor->front<RecordEditorView>(); }

    bool consoleInFront()
    {
        return QTest::qWaitFor([this] { return m_editor->window()->frontView() == m_console; }, 5000);
    }

    // The articles, with the focus in the grid on the row of key.
    void articlesWithFocusOn(const QString& key)
    {
        QVERIFY(ConsoleRoad::showTable(m_console, QStringLiteral("D05")));
        QVERIFY(ConsoleRoad::selectRow(m_console->grid(), key).isValid());
        m_console->grid()->activeView()->setFocus(Qt::MouseFocusReason);
        QCOMPARE(focused(), m_console->grid()->activeView());
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_dialogs.clear();
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(Installation(m_home->path(), QStringLiteral("till-1")).create(true, {}).ok);
        m_context = std::make_unique<AppContext>(m_home->path(), QString(), QStringLiteral("till-1"));
        m_editor = std::make_unique<RunningEditor>(*m_context);
        QVERIFY(m_editor->begin());
        m_console = m_editor->front<ConsoleView>();
        QVERIFY(m_console);
        m_editor->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_editor->window()));
        QVERIFY(ConsoleRoad::tableEntry(m_console, QStringLiteral("D05")));
    }

    void cleanup()
    {
        if (m_editor && m_editor->window())
            m_editor->window()->close();
        m_editor.reset();
        m_context.reset();
        m_home.reset();
    }

    // After the editor, saved with F3 or left with Esc, the grid has the
    // focus on the row it showed: Down moves on, Enter opens that row.
    void focusReturnsToTheRowAfterTheEditor_data()
    {
        QTest::addColumn<int>("leaveKey");
        QTest::newRow("saved with F3") << int(Qt::Key_F3);
        QTest::newRow("left with Esc") << int(Qt::Key_Escape);
    }
    void focusReturnsToTheRowAfterTheEditor()
    {
        QFETCH(int, leaveKey);
        articlesWithFocusOn(QStringLiteral("102"));
        press(Qt::Key_Return);
        RecordEditorView* editor = editorInFront();
        QVERIFY(editor);
        QCOMPARE(m_console->editorRequest().key1(), QStringLiteral("102"));
        press(Qt::Key(leaveKey));
        QVERIFY(consoleInFront());

        QCOMPARE(focused(), m_console->grid()->activeView());
        QCOMPARE(currentKey(), QStringLiteral("102"));
        press(Qt::Key_Down);
        const QString next = currentKey();
        QVERIFY2(next != QStringLiteral("102") && !next.isEmpty(), qPrintable(next));
        press(Qt::Key_Return);
        editor = editorInFront();
        QVERIFY(editor);
        QCOMPARE(m_console->editorRequest().key1(), next);
        press(Qt::Key_Escape);
        QVERIFY(consoleInFront());
        QCOMPARE(focused(), m_console->grid()->activeView());
        QCOMPARE(currentKey(), next);
    }

    // F2 in the grid starts a new record again after the editor closed.
    void f2StartsANewRecordAfterTheEditor()
    {
        articlesWithFocusOn(QStringLiteral("101"));
        press(Qt::Key_Return);
        QVERIFY(editorInFront());
        press(Qt::Key_Escape);
        QVERIFY(consoleInFront());
        press(Qt::Key_F2);
        RecordEditorView* editor = editorInFront();
        QVERIFY(editor);
        QCOMPARE(m_console->editorRequest().text(), QStringLiteral("D05;;;;") + m_console->band());
        press(Qt::Key_Escape);
        QVERIFY(consoleInFront());
        QCOMPARE(focused(), m_console->grid()->activeView());
    }

    // Tab and Shift+Tab go round tree, search box and grid, both ways; the
    // grid's cells are not a stop each.
    void tabGoesRoundTreeSearchAndGrid()
    {
        articlesWithFocusOn(QStringLiteral("101"));
        QWidget* grid = m_console->grid()->activeView();
        QWidget* search = m_console->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        QWidget* tree = m_console->tree();
        const QList<QWidget*> round{grid, tree, search};
        for (int step = 1; step <= 2 * round.size(); ++step) {
            press(Qt::Key_Tab);
            QCOMPARE(focused(), round.at(step % round.size()));
        }
        for (int step = 1; step <= round.size(); ++step) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focused(), round.at((round.size() - step) % round.size()));
        }
        // Tab also leaves the grid after the editor.
        QCOMPARE(focused(), grid);
        press(Qt::Key_Return);
        QVERIFY(editorInFront());
        press(Qt::Key_Escape);
        QVERIFY(consoleInFront());
        press(Qt::Key_Tab);
        QCOMPARE(focused(), tree);
    }
};

RUVO_WIDGET_TEST_MAIN(TestConsoleKeys)
#include "tst_consolekeys.moc"
