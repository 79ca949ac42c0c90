/*
 * Widget tests drive the keyboard designer on a freshly created installation. They open keyboard 1
 * or a new keyboard and work it as a user would: clicking toolbar actions, clicking and dragging
 * with the mouse, and pressing keys. They then check key captions, the article list, the undo
 * stack and the rows the save writes to the master database. init() builds the installation,
 * context and host; open() builds m_view from an EditorRequest, and cleanup() drops the view
 * before the context it uses. The last test instead starts the whole program through RunningEditor
 * and reaches the designer from the console.
 */
#include "ConsoleRoad.h"
#include "TestFiles.h"
#include "ViewTestHelpers.h"
#include "WidgetTestMain.h"
#include "designers/KeyboardDocument.h"
#include "frame/AppContext.h"
#include "frame/StartSequence.h"
#include "gui/designers/KeyboardArticleList.h"
#include "gui/designers/KeyboardDesigner.h"
#include "gui/designers/KeyboardKey.h"
#include "gui/designers/KeyboardKeyArea.h"
#include "gui/frame/ActionRegistry.h"
#include "gui/frame/EditorStart.h"
#include "gui/frame/HelpViewer.h"
#include "gui/frame/MainWindow.h"
#include "gui/masterdata/ConsoleView.h"
#include "gui/widgets/GridView.h"
#include "gui/widgets/PrintPreview.h"
#include "store/Installation.h"
#include "store/Sql.h"

#include <QAction>
#include <QComboBox>
#include <QDrag>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrintPreviewWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

using namespace ruvo;

namespace {

// Same workstation name for the installation and the context opened on it.
const QString Computer = QStringLiteral("till-1");

} // namespace

class TestKeyboardDesigner : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<RecordingHost> m_host;
    // The designer under test, built by open() and reset first in cleanup().
    std::unique_ptr<KeyboardDesigner> m_view;

    // value() runs one scalar query on this connection to check what a save wrote.
    QSqlDatabase master() { return m_context->databases().master().db(); }
    QVariant value(const QString& sql) { return Sql::scalar(master(), sql); }

    // New mode asks for a new keyboard of table D91; any other mode opens the given keyboard row,
    // keyboard 1 by default.
    void open(EditorRequest::Mode mode, const QString& keyboard = QStringLiteral("1"))
    {
        const EditorRequest request =
            mode == EditorRequest::Mode::New
                ? EditorRequest::forNew(QStringLiteral("D91"), QStringLiteral("band"))
                : EditorRequest::forRow(QStringLiteral("D91"), keyboard, QStringLiteral("0"),
                                        QStringLiteral("band"));
        m_view = std::make_unique<KeyboardDesigner>(*m_context, *m_host, request, mode);
        m_view->resize(1200, 700);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    // Null when the keyboard's type has no place for that number, as for key 31 on type 1.
    KeyboardKey* key(int number) { return m_view->keyArea()->key(number); }

    // Finds the toolbar widget for the named action, so a hidden action fails with its name
    // instead of clicking nothing.
    void click(const char* button)
    {
        QWidget* widget = m_view->toolBar()->widgetForAction(m_view->action(QLatin1String(button)));
        QVERIFY2(widget && widget->isVisible(), button);
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    // Null once the article sits on a key of this keyboard, since the list holds only articles not
    // yet placed.
    QTreeWidgetItem* article(qint64 number) { return m_view->articleList()->find(number); }

    // Drags an entry of the article list onto a key with the mouse, as a
    // user does: press, move past the drag distance. The offscreen platform
    // has no drag and drop of its own, so the drag it starts is carried to
    // the key as the platform carries it: enter, move, drop on the window
    // under the pointer.
    void dragArticle(qint64 number, QWidget* target)
    {
        // The drag runner set below replaces how the list executes its QDrag: the lambda delivers
        // enter, move and drop to the widget under the target's centre.
        KeyboardArticleList* list = m_view->articleList();
        QTreeWidgetItem* item = article(number);
        QVERIFY2(item, qPrintable(QString::number(number)));
        // Counts runner calls; exactly one drag must start from the press, moves and release.
        int drags = 0;
        list->setDragRunner([&drags, target](QDrag* drag) {
            ++drags;
            QWidget* window = target->window();
            const QPoint at = target->mapTo(window, target->rect().center());
            // childAt returns the deepest widget under the point; the loop walks up to the first
            // parent that accepts drops, such as the key area when the key itself does not.
            QWidget* receiver = window->childAt(at);
            while (receiver && !receiver->acceptDrops())
                receiver = receiver->parentWidget();
            QVERIFY(receiver);
            // Events carry positions in the receiver's own coordinates, so the window point is
            // mapped into it.
            const QPoint local = receiver->mapFrom(window, at);
            QDragEnterEvent enter(local, drag->supportedActions(), drag->mimeData(), Qt::LeftButton, {});
            QApplication::sendEvent(receiver, &enter);
            // Each stage must be accepted; a widget that refuses the enter would not get the move
            // and drop in Qt's own delivery.
            QVERIFY(enter.isAccepted());
            QDragMoveEvent move(local, drag->supportedActions(), drag->mimeData(), Qt::LeftButton, {});
            QApplication::sendEvent(receiver, &move);
            QVERIFY(move.isAccepted());
            QDropEvent drop(local, drag->supportedActions(), drag->mimeData(), Qt::LeftButton, {});
            QApplication::sendEvent(receiver, &drop);
            QVERIFY(drop.isAccepted());
        });
        // Scrolls first so visualItemRect gives a point inside the viewport.
        list->scrollToItem(item);
        const QPoint start = list->visualItemRect(item).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, start);
        // A small move, then one of three times the platform's drag distance, which passes the
        // threshold whatever its value.
        QTest::mouseMove(list->viewport(), start + QPoint(5, 0));
        QTest::mouseMove(list->viewport(), start + QPoint(QApplication::startDragDistance() * 3, 0));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {},
                            start + QPoint(QApplication::startDragDistance() * 3, 0));
        QCOMPARE(drags, 1);
    }

private Q_SLOTS:
    // Runs before every test and data row, so each one starts from a new installation with the
    // stock keyboards and articles.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        Installation installation(m_home->path(), Computer);
        QVERIFY(installation.create(true, {}).ok);
        m_context = std::make_unique<AppContext>(m_home->path(), QString(), Computer);
        m_context->OpenDatabases();
        m_context->databases().openMaster();
        m_host = std::make_unique<RecordingHost>();
    }
    // View first, as it refers to *m_context and *m_host.
    void cleanup()
    {
        m_view.reset();
        m_context.reset();
        m_home.reset();
    }

    // Keyboard 1 opens with number "01" read-only, its name, no type choice, two levels and level
    // 1 checked.
    void showsKeyboardOneWithItsArticles()
    {
        open(EditorRequest::Mode::Edit);
        QCOMPARE(m_host->topForm.value(0), 1);
        QCOMPARE(m_view->findChild<QLineEdit*>("txtNumber")->text(), QStringLiteral("01"));
        QCOMPARE(m_view->findChild<QLineEdit*>("txtType")->text(), QStringLiteral("1"));
        QVERIFY(m_view->findChild<QLineEdit*>("txtNumber")->isReadOnly());
        QCOMPARE(m_view->nameBox()->text(), QStringLiteral("Bedientheke"));
        QVERIFY(!m_view->typeChoice()->isVisible());
        // Type 1 has two levels.
        QVERIFY(m_view->toolBar()->widgetForAction(m_view->action("l2"))->isVisible());
        QVERIFY(!m_view->action("l3")->isVisible());
        QVERIFY(m_view->action("l1")->isChecked());

        // A caption is the article padded to six digits, a newline and the key number: article 101
        // on key 1 gives "000101\n1"; the accessible name uses a space instead.
        QCOMPARE(key(1)->text(), QStringLiteral("000101\n1"));
        QCOMPARE(key(1)->accessibleName(), QStringLiteral("000101 1"));
        QCOMPARE(key(1)->toolTip(), QStringLiteral("Roggenmischbrot"));
        QCOMPARE(key(1)->palette().color(QPalette::Window), QColor(128, 255, 128));
        // An empty key has an empty article part, "\n21", and a white background.
        QCOMPARE(key(21)->text(), QStringLiteral("\n21"));
        QCOMPARE(key(21)->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(!key(31)); // a row of the keyboard without a place on this type
        // Key 11 stands in the second row below key 1, at the grid's pitch.
        QVERIFY(key(11)->geometry().top() > key(1)->geometry().bottom());
        QCOMPARE(key(11)->geometry().left(), key(1)->geometry().left());

        // Eight articles are free; 101 is missing because it sits on key 1.
        QCOMPARE(m_view->articleList()->topLevelItemCount(), 8);
        QCOMPARE(article(404)->text(1), QStringLiteral("Speisekartoffeln"));
        QVERIFY(!article(101));
        QCOMPARE(m_view->articleList()->headerItem()->text(0), QStringLiteral("Artikel"));
    }

    // The keys grow with the window, keeping their shape and standing in the
    // middle of their area; the pointer still reaches the key under it, for a
    // click, a clearing right click and a drop alike.
    void keysGrowWithTheWindowAndStillTakeThePointer()
    {
        // At 700×500 the keys do not fit, so the scale stays 1.0 and the sizes read here are the
        // designed ones.
        open(EditorRequest::Mode::Edit);
        KeyboardKeyArea* area = m_view->keyArea();
        m_view->resize(700, 500); // narrower than the keys: they keep their size and scroll
        QTRY_COMPARE(area->scale(), 1.0);
        const QSize designed = key(1)->size();
        const qreal designedFont = key(1)->font().pointSizeF();

        m_view->resize(1900, 1300);
        // QTRY because the scale settles only after the resize has been laid out.
        QTRY_VERIFY(area->scale() > 2.0);
        const QSize grown = key(1)->size();
        // Sizes are allowed 1.5 pixels for rounding of the scaled geometry; the font is scaled
        // exactly.
        QVERIFY(qAbs(grown.width() - designed.width() * area->scale()) <= 1.5);
        QVERIFY(qAbs(grown.height() - designed.height() * area->scale()) <= 1.5);
        QCOMPARE(key(1)->font().pointSizeF(), designedFont * area->scale());
        QRect keys;
        // Keys 1 to 30 are the keys of type 1; their united rectangle must have equal margins
        // within 2 pixels on both axes, which means centred.
        for (int number = 1; number <= 30; ++number)
            keys = keys.united(key(number)->geometry());
        QVERIFY(qAbs(keys.left() - (area->width() - 1 - keys.right())) <= 2);
        QVERIFY(qAbs(keys.top() - (area->height() - 1 - keys.bottom())) <= 2);

        // Near the corner of key 15, at the point of the window the user clicks.
        const QPoint corner = key(15)->geometry().bottomRight() - QPoint(2, 2);
        QCOMPARE(area->keyAt(corner), 15);
        const QPoint inWindow = area->mapTo(m_view.get(), corner);
        // childAt from the window checks that the key widget itself is under the point, not only
        // that keyAt computes 15.
        QWidget* under = m_view->childAt(inWindow);
        QCOMPARE(under, key(15));
        const QPoint inKey = under->mapFrom(m_view.get(), inWindow);
        QTest::mouseMove(under, inKey);
        QTest::mouseClick(under, Qt::LeftButton, {}, inKey);
        QVERIFY(key(15)->hasFocus());
        QTRY_COMPARE(m_view->keyNumberBox()->text(), QStringLiteral("15"));
        // A right click clears key 15; keys 16 and 25 keep their captions, so the click reached no
        // neighbour.
        QTest::mouseClick(under, Qt::RightButton, {}, inKey);
        QCOMPARE(key(15)->text(), QStringLiteral("\n15"));
        QCOMPARE(key(16)->text(), QStringLiteral("000302\n16"));
        QCOMPARE(key(25)->text(), QStringLiteral("\n25"));

        // The drop must also find the right key at this scale.
        dragArticle(404, key(30));
        QCOMPARE(key(30)->text(), QStringLiteral("000404\n30"));
    }

    // Level 2 numbers keys by adding 30: key 1 shows 31 and key 5 shows 35. Hovering key 5 writes
    // 35 into the number box in blue, and the host gets the status hint.
    void levelTwoShowsKeyNumbersPlusThirty()
    {
        open(EditorRequest::Mode::Edit);
        click("l2");
        QCOMPARE(m_view->level(), 2);
        QCOMPARE(key(1)->text(), QStringLiteral("000304\n31"));
        QCOMPARE(key(5)->text(), QStringLiteral("\n35"));
        QTest::mouseMove(key(5));
        QTRY_COMPARE(m_view->keyNumberBox()->text(), QStringLiteral("35"));
        QCOMPARE(m_view->keyNumberBox()->palette().color(QPalette::Text), QColor(Qt::blue));
        QCOMPARE(m_host->lastStatus(), QStringLiteral("Mit rechter Maustaste Tastenbelegung löschen"));
    }

    // Right click clears key 20 with its tooltip, dragging article 403 onto key 21 places it and
    // removes it from the list, and both make two undo steps.
    void rightClickClearsAndARealDragAssignsThenSaves()
    {
        open(EditorRequest::Mode::Edit);
        QSignalSpy closed(m_view.get(), &KeyboardDesigner::closed);
        QTest::mouseClick(key(20), Qt::RightButton);
        QCOMPARE(key(20)->text(), QStringLiteral("\n20"));
        QVERIFY(key(20)->toolTip().isEmpty());
        QVERIFY(article(403));

        dragArticle(403, key(21));
        QCOMPARE(key(21)->text(), QStringLiteral("000403\n21"));
        QCOMPARE(key(21)->toolTip(), QStringLiteral("Strauchtomaten"));
        QVERIFY(!article(403));
        QCOMPARE(m_view->document().undoStack()->count(), 2);

        // After saving, D01 of keyboard 1 holds 0 for key 20 and "403|Strauchtomaten" for key 21,
        // D05 holds key 21 for article 403, and the designer closes with 1.
        click("save");
        QCOMPARE(value("select Parameter from D01 where F1 = 1 and Key = 20").toInt(), 0);
        QCOMPARE(value("select Parameter || '|' || Text1 from D01 where F1 = 1 and Key = 21").toString(),
                 QStringLiteral("403|Strauchtomaten"));
        QCOMPARE(value("select F6 from D05 where F1 = 403").toInt(), 21);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.first().first().toInt(), 1);
        QCOMPARE(m_host->closed, QList<QWidget*>{m_view.get()});
        // The host's last recorded top form after closing is 0.
        QCOMPARE(m_host->topForm.last(), 0);
    }

    void aDragFromAnotherProgramIsCheckedFirst()
    {
        open(EditorRequest::Mode::Edit);
        // A plain-text drop as another program gives it.
        const auto dropText = [this](const QString& text, KeyboardKey* target) {
            QMimeData data;
            data.setText(text);
            const QPointF at = target->mapTo(m_view->keyArea(), target->rect().center());
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(m_view->keyArea(), &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(m_view->keyArea(), &drop);
            return drop.isAccepted();
        };
        // The first text is refused and leaves key 22 empty; the second is taken and gives key 22
        // a yellow background and its tooltip.
        QVERIFY(!dropText(QStringLiteral("P;96;12x;Brot"), key(22)));
        QCOMPARE(key(22)->text(), QStringLiteral("\n22"));
        QVERIFY(dropText(QStringLiteral("M;60;4;Bediener"), key(22)));
        QCOMPARE(key(22)->palette().color(QPalette::Window), QColor(255, 255, 128));
        QCOMPARE(key(22)->toolTip(), QStringLiteral("Bediener"));
    }

    // Ctrl+Z takes a step back, Ctrl+Y and Ctrl+Shift+Z do it again, as do the
    // platform's own keys. The keys are checked on the entries too, as the
    // key scheme of the platform the test runs on may hold some of them anyway.
    void undoAndRedoKeys_data() { addUndoRedoKeyRows(); }
    // Rows come from addUndoRedoKeyRows(). Delete clears key 3, the undo sequence brings "000103"
    // back, and the redo sequence clears it again. The designer's actions must list both
    // sequences.
    void undoAndRedoKeys()
    {
        QFETCH(QKeySequence, undo);
        QFETCH(QKeySequence, redo);
        open(EditorRequest::Mode::Edit);
        // Focus on key 3 so Delete and the sequences reach the designer, not a line edit.
        key(3)->setFocus();
        QTest::keyClick(key(3), Qt::Key_Delete);
        QCOMPARE(key(3)->text(), QStringLiteral("\n3"));
        QTest::keySequence(key(3), undo);
        QCOMPARE(key(3)->text(), QStringLiteral("000103\n3"));
        QTest::keySequence(key(3), redo);
        QCOMPARE(key(3)->text(), QStringLiteral("\n3"));
        QVERIFY(m_view->action(QStringLiteral("undo"))->shortcuts().contains(undo));
        QVERIFY(m_view->action(QStringLiteral("redo"))->shortcuts().contains(redo));
    }

    void keysWorkWithoutAMouse()
    {
        open(EditorRequest::Mode::Edit);
        m_view->articleList()->setCurrentItem(article(404));
        key(25)->setFocus();
        // Return on the focused key assigns the list's current item, here article 404 onto key 25.
        QTest::keyClick(key(25), Qt::Key_Return);
        QCOMPARE(key(25)->text(), QStringLiteral("000404\n25"));
        QTest::keyClick(key(3), Qt::Key_Delete);
        QCOMPARE(key(3)->text(), QStringLiteral("\n3"));
        // Ctrl+Z sent to the view takes steps back in reverse order: first the Delete on key 3,
        // then the assignment to key 25, which leaves the document unchanged.
        QTest::keyClick(m_view.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(key(3)->text(), QStringLiteral("000103\n3"));
        QTest::keyClick(m_view.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(key(25)->text(), QStringLiteral("\n25"));
        QVERIFY(!m_view->document().isChanged());
        QTest::keyClick(m_view.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(key(25)->text(), QStringLiteral("000404\n25"));
        // A step taken back on another level shows that level.
        click("l2");
        QTest::keyClick(m_view.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_view->level(), 1);
        QVERIFY(m_view->action("l1")->isChecked());
        QCOMPARE(key(25)->text(), QStringLiteral("\n25"));
    }

    // Key 5 holds 105 in the master database; Yes saves the clearing (0), and No leaves 105.
    void leavingWithChangesAsks_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<int>("stored");
        QTest::newRow("yes saves") << QMessageBox::Yes << 0;
        QTest::newRow("no discards") << QMessageBox::No << 105;
    }
    void leavingWithChangesAsks()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        open(EditorRequest::Mode::Edit);
        // A right click clears key 5, the one change that makes leaving ask.
        QTest::mouseClick(key(5), Qt::RightButton);
        BoxAnswers answers({answer});
        click("exit");
        // QTRY because the close may come after the box has been answered.
        QTRY_COMPARE(m_host->closed.size(), 1);
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.first().text, QStringLiteral("Es wurden Daten geändert, Änderungen sichern?"));
        QCOMPARE(answers.seen.first().title, QStringLiteral("Hinweis"));
        QTEST(value("select Parameter from D01 where F1 = 1 and Key = 5").toInt(), "stored");
    }

    // A second KeyboardDocument on the same databases clears key 2 of keyboard 1 and saves first,
    // so the designer's save meets a newer save. No keeps the designer open and writes nothing.
    // Yes writes the designer's keyboard over it: key 5 becomes 0 and key 2 is back at 102.
    void savingOverAnotherWorkstationsSaveAsks()
    {
        open(EditorRequest::Mode::Edit);
        KeyboardDocument other(master(), m_context->databases().system().db());
        QString error;
        QVERIFY(other.LoadKeyboard(1, error));
        QVERIFY(other.Clearlabel3(2, 1));
        QCOMPARE(other.SaveData(error).status, SaveOutcome::Status::Saved);

        QTest::mouseClick(key(5), Qt::RightButton);
        {
            BoxAnswers answers({QMessageBox::No});
            click("save");
            QTRY_COMPARE(answers.seen.size(), 1);
            QVERIFY(answers.seen.first().text.startsWith(
                QStringLiteral("Die Tastatur wurde an einem anderen Platz")));
        }
        QVERIFY(m_host->closed.isEmpty());
        QCOMPARE(value("select Parameter from D01 where F1 = 1 and Key = 5").toInt(), 105);
        BoxAnswers answers({QMessageBox::Yes});
        click("save");
        QTRY_COMPARE(m_host->closed.size(), 1);
        QCOMPARE(value("select Parameter from D01 where F1 = 1 and Key = 5").toInt(), 0);
        QCOMPARE(value("select Parameter from D01 where F1 = 1 and Key = 2").toInt(), 102);
    }

    void closingTheProgramWithChangesAsks_data() { leavingWithChangesAsks_data(); }
    // The same answers given when the program closes; close() goes ahead in both rows, and key 5
    // holds whatever the answer stored.
    void closingTheProgramWithChangesAsks()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        open(EditorRequest::Mode::Edit);
        GuardedWindow program;
        program.show();
        program.guard(m_view.get());
        QTest::mouseClick(key(5), Qt::RightButton);
        BoxAnswers answers({answer});
        QVERIFY(program.close());
        QCOMPARE(answers.seen.size(), 1);
        QTEST(value("select Parameter from D01 where F1 = 1 and Key = 5").toInt(), "stored");
    }

    // Clearing and undoing returns to the loaded state, so Back closes without any box.
    void leavingUnchangedAsksNothing()
    {
        open(EditorRequest::Mode::Edit);
        QTest::mouseClick(key(5), Qt::RightButton);
        QTest::keyClick(m_view.get(), Qt::Key_Z, Qt::ControlModifier);
        BoxAnswers answers({});
        click("exit");
        QCOMPARE(m_host->closed.size(), 1);
        QVERIFY(answers.seen.isEmpty());
    }

    // A new keyboard shows the focused type choice with three types and the proposed number "2",
    // and hides the keys and level actions until saved.
    void newKeyboardAsksTypeThenShowsItsKeys()
    {
        open(EditorRequest::Mode::New);
        QVERIFY(m_view->typeChoice()->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), m_view->typeChoice());
        QCOMPARE(m_view->typeChoice()->count(), 3);
        QCOMPARE(m_view->typeChoice()->itemText(0), QStringLiteral("1  Standard: 30 Direkttasten (3 x 10)"));
        QCOMPARE(m_view->findChild<QLineEdit*>("txtNumber")->text(), QStringLiteral("2"));
        QVERIFY(!m_view->keyArea()->isVisible());
        QVERIFY(!m_view->action("l1")->isVisible());

        // Picks the third type and a name. Saving keeps the designer open and shows the keys:
        // number "02", type 3, keys up to 15.
        m_view->typeChoice()->setCurrentIndex(2);
        QTest::keyClicks(m_view->nameBox(), QStringLiteral("Kompakt"));
        click("save");
        QCOMPARE(m_host->closed.size(), 0);
        QVERIFY(m_view->keyArea()->isVisible());
        QCOMPARE(m_view->findChild<QLineEdit*>("txtNumber")->text(), QStringLiteral("02"));
        QCOMPARE(m_view->findChild<QLineEdit*>("txtType")->text(), QStringLiteral("3"));
        QVERIFY(key(15));
        QVERIFY(!key(16));
        // The save writes the D91 row as "3|Kompakt" and 32 D01 rows for keyboard 2.
        QCOMPARE(value("select F2 || '|' || F3 from D91 where F1 = 2").toString(),
                 QStringLiteral("3|Kompakt"));
        QCOMPARE(value("select count(*) from D01 where F1 = 2").toInt(), 32);
        // The articles on keyboard 1's keys are free on this one.
        QCOMPARE(m_view->articleList()->topLevelItemCount(),
                 value("select count(*) from D05 where F31 = 0").toInt());
    }

    // The list starts with article 404 first. A click on the name header sorts it by name in
    // locale-aware order, and a second click reverses it.
    void articleListSortsByItsHeader()
    {
        open(EditorRequest::Mode::Edit);
        KeyboardArticleList* list = m_view->articleList();
        const auto names = [list] {
            QStringList shown;
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                shown << list->topLevelItem(row)->text(1);
            return shown;
        };
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("000404"));
        QHeaderView* header = list->header();
        // Five pixels into section 1 at half the header's height, inside the name column's header.
        const QPoint nameHeader(header->sectionViewportPosition(1) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
        QCOMPARE(header->sortIndicatorSection(), 1);
        QStringList ascending = names();
        std::sort(ascending.begin(), ascending.end(),
                  [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
        QCOMPARE(names(), ascending);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(names(), ascending);
        // A refill after a clearing keeps the order.
        QTest::mouseClick(key(1), Qt::RightButton);
        QVERIFY(article(101));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QVERIFY(names().indexOf(QStringLiteral("Roggenmischbrot")) <
                names().indexOf(QStringLiteral("Antipasti-Mix")));
    }

    // The program's one preview window, a page per level, paged with its buttons.
    void previewShowsAPagePerLevel()
    {
        open(EditorRequest::Mode::Edit);
        int pages = -1;
        QString title;
        QStringList shown;
        QTimer::singleShot(100, this, [&] {
            auto* preview = qobject_cast<PrintPreview*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            title = preview->windowTitle();
            pages = preview->previewWidget()->pageCount();
            const auto* page = preview->findChild<QLabel*>(QStringLiteral("lblPage"));
            shown << page->text();
            QTest::mouseClick(preview->findChild<QToolButton*>(QStringLiteral("nextPage")), Qt::LeftButton);
            shown << page->text();
            preview->reject();
        });
        click("print");
        QCOMPARE(title, QStringLiteral("Druckvorschau"));
        QCOMPARE(pages, 2);
        QCOMPARE(shown, (QStringList{QStringLiteral("1 / 2"), QStringLiteral("2 / 2")}));
    }

    // The designer's PDF button and the preview's write the same file, offered
    // in the home's reports under the keyboard's name.
    void writesTheKeyOverlayAsPdf_data()
    {
        QTest::addColumn<bool>("fromPreview");
        QTest::newRow("designer") << false;
        QTest::newRow("preview") << true;
    }
    // The file chooser is replaced: it records the offered path and returns a path without
    // extension. The check then reads that path with ".pdf" added, whichever button wrote the
    // file.
    void writesTheKeyOverlayAsPdf()
    {
        QFETCH(bool, fromPreview);
        open(EditorRequest::Mode::Edit);
        const QString file = m_home->filePath(QStringLiteral("tasten"));
        QString proposed;
        m_view->setFileChooser([&](QWidget*, const QString&, const QString& offered, const QString&) {
            proposed = offered;
            return file;
        });
        if (fromPreview) {
            QTimer::singleShot(100, this, [] {
                auto* preview = qobject_cast<PrintPreview*>(QApplication::activeModalWidget());
                if (!preview)
                    return;
                QTest::mouseClick(preview->findChild<QToolButton*>(QStringLiteral("cmdPdf")), Qt::LeftButton);
                preview->reject();
            });
            click("print");
        } else {
            click("pdf");
        }
        // The offered name lies under Reports in the home and carries the keyboard's number and
        // name.
        QCOMPARE(QDir::fromNativeSeparators(proposed),
                 m_home->filePath(QStringLiteral("Reports/Tastatur_1_Bedientheke.pdf")));
        const QByteArray pdf = readFile(file + QStringLiteral(".pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        // One sheet header per level, numbered 1 and 2.
        QCOMPARE(m_view->sheetHeaders(),
                 (QStringList{QStringLiteral("Tastatur 1: Bedientheke \u2013 Ebene 1"),
                              QStringLiteral("Tastatur 1: Bedientheke \u2013 Ebene 2")}));
    }

    // The way a shop gets there: the keyboards in the console, a double
    // click on one; after saving the console shows that keyboard again.
    void opensFromTheConsoleAndReturnsToIt()
    {
        // m_context is dropped first, leaving the program's own context as the only one opened on
        // this installation.
        m_context.reset();
        AppContext context(m_home->path(), {}, Computer);
        RunningEditor editor(context);
        QVERIFY(editor.begin());
        MainWindow* window = editor.window();
        auto* console = editor.front<ConsoleView>();
        QVERIFY(console);
        QVERIFY(ConsoleRoad::showTable(console, QStringLiteral("D91")));
        QVERIFY(ConsoleRoad::openRow(console, QStringLiteral("1")));

        QTRY_VERIFY(qobject_cast<KeyboardDesigner*>(window->frontView()));
        auto* designer = qobject_cast<KeyboardDesigner*>(window->frontView());
        QCOMPARE(designer->keyArea()->key(1)->text(), QStringLiteral("000101\n1"));
        // Its help button and F1 both open the keyboard designer's own page.
        for (QAction* help : {designer->action(QStringLiteral("help")),
                              window->actions().action(QStringLiteral("mnuinhalt"))}) {
            help->trigger();
            auto* viewer = window->findChild<HelpViewer*>(QStringLiteral("help"), Qt::FindDirectChildrenOnly);
            QVERIFY(viewer);
            QCOMPARE(viewer->browser()->source().fileName(), QStringLiteral("keyboard.html"));
            delete viewer;
        }
        // A right click on key 1 and Save return the program to the console on table D91 with row
        // 1 current, and D01 holds 0 for key 1.
        QTest::mouseClick(designer->keyArea()->key(1), Qt::RightButton);
        QWidget* save = designer->toolBar()->widgetForAction(designer->action(QStringLiteral("save")));
        QTest::mouseClick(save, Qt::LeftButton);

        QTRY_COMPARE(window->frontView(), console);
        QCOMPARE(console->gridTable(), QStringLiteral("D91"));
        QCOMPARE(console->grid()->valueAt(console->grid()->activeView()->currentIndex(), 0).toInt(), 1);
        QCOMPARE(Sql::scalar(context.databases().master().db(),
                             QStringLiteral("select Parameter from D01 where F1 = 1 and Key = 1"))
                     .toInt(),
                 0);
        window->close();
    }
};

RUVO_WIDGET_TEST_MAIN(TestKeyboardDesigner)
#include "tst_keyboarddesigner.moc"
