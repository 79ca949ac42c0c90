/*
 * Tests the label designer on formats 21 and 22 of a sample shop by driving the real widgets with
 * mouse clicks, keys and events. Each test starts from a freshly created sample home, with its own
 * context and databases, and a designer opened on format 21. The tests then check the field list,
 * the property panel, the canvas, the undo stack and what reaches the D14 and D16 tables, the CLI
 * export and written PDFs. Message boxes are answered by BoxAnswers objects that also record each
 * question asked, so a test can prove no question appeared.
 */
#include "ConsoleRoad.h"
#include "ViewTestHelpers.h"
#include "WidgetTestMain.h"
#include "designers/LabelGeometry.h"
#include "e2e/CliRunner.h"
#include "frame/AppContext.h"
#include "frame/StartSequence.h"
#include "gui/designers/LabelCanvas.h"
#include "gui/designers/LabelDataGroup.h"
#include "gui/designers/LabelDesignerView.h"
#include "gui/designers/LabelFieldPanel.h"
#include "gui/frame/EditorStart.h"
#include "gui/frame/MainWindow.h"
#include "gui/masterdata/ConsoleView.h"
#include "gui/widgets/GridView.h"
#include "gui/widgets/PrintPreview.h"
#include "store/Sql.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QUndoStack>

using namespace ruvo;

// The label designer on format 21 of the sample shop, driven with the
// mouse and the keyboard as a user would.
class TestLabelDesigner : public QObject
{
    Q_OBJECT

    std::unique_ptr<SampleHome> m_home;
    // Owns the databases the view reads and writes; it must outlive the view, which holds a
    // reference to it.
    std::unique_ptr<AppContext> m_context;
    // Records what the designer asks of its host, such as which form is on top and which widgets
    // it closed; replaced on every open().
    std::unique_ptr<RecordingHost> m_host;
    LabelDesignerView* m_view = nullptr; // the host closes it with deleteLater

    // The master database connection, used to seed faults and to read back what a save stored.
    QSqlDatabase master() { return m_context->databases().master().db(); }
    LabelDocument& doc() { return m_view->document(); }
    LabelFieldPanel* panel() { return m_view->panel(); }

    // Replaces any open designer with a new one on the given format and blocks until it has
    // loaded. The old view is deleted before the host is replaced, because the view was built on
    // that host.
    void open(int format = 21)
    {
        delete m_view;
        m_host = std::make_unique<RecordingHost>();
        m_view = new LabelDesignerView(*m_context, *m_host, format);
        // With no start delay the load begins as soon as the view is shown, so the wait below
        // stays short.
        m_view->setStartDelay(0);
        // The spy exists before show(), so a load that finishes during show() is still counted,
        // and the wait is skipped.
        QSignalSpy loaded(m_view, &LabelDesignerView::loaded);
        m_view->resize(1200, 800);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        QVERIFY(!loaded.isEmpty() || loaded.wait(5000));
    }

    // Clicks a tool bar control by object name; a missing or hidden control fails with the key as
    // the message.
    void click(const char* key)
    {
        QWidget* button = m_view->toolBar()->findChild<QWidget*>(QLatin1String(key));
        QVERIFY2(button && button->isVisible(), key);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Finds a list entry by its three-digit, zero-padded prefix: field 3 matches text starting
    // with "003 ". Returns nullptr when no entry has that number.
    QListWidgetItem* entry(int field)
    {
        for (int row = 0; row < m_view->fieldList()->count(); ++row) {
            QListWidgetItem* item = m_view->fieldList()->item(row);
            if (item->text().startsWith(QStringLiteral("%1 ").arg(field, 3, 10, QLatin1Char('0'))))
                return item;
        }
        return nullptr;
    }
    // Clicks an entry as a user would. The centre selects it; ten pixels in from the left edge
    // hits the check box and toggles the tick. The item is scrolled into view first, since a
    // rectangle off screen would miss.
    void clickEntry(int field, bool onCheckBox = false)
    {
        QListWidget* list = m_view->fieldList();
        QListWidgetItem* item = entry(field);
        QVERIFY(item);
        list->scrollToItem(item);
        const QRect rect = list->visualItemRect(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          onCheckBox ? QPoint(rect.left() + 10, rect.center().y()) : rect.center());
    }
    // The field's place in the document, in label dots, as opposed to what the panel shows.
    QPoint position(int field) { return {doc().field(field).x, doc().field(field).y}; }
    // What the panel's X and Y spin boxes show; during a drag this can differ from position().
    QPoint boxes() { return {panel()->xBox()->value(), panel()->yBox()->value()}; }
    // Reads column F4 of a field's D16 row. The tests compare it with the x given to moveField, so
    // it shows what a save wrote.
    int storedXOf(int format, int field)
    {
        return Sql::scalar(master(), "select F4 from D16 where F1 = ? and F2 = ?", {format, field}).toInt();
    }

private Q_SLOTS:
    // Each test gets a new sample home, so changes made to the databases by one test never reach
    // the next.
    void init()
    {
        m_home = std::make_unique<SampleHome>();
        QVERIFY(m_home->created());
        m_context = std::make_unique<AppContext>(m_home->path());
        m_context->OpenDatabases();
        open();
    }
    // Tears down in the reverse order of use: the view before the context it references, the
    // context before the home whose path it opened.
    void cleanup()
    {
        delete m_view;
        m_view = nullptr;
        m_context.reset();
        m_home.reset();
    }

    // Format 21 has 320 entries, and field 3 is ticked while field 2 is not. The width box shows
    // 464 dots beside "58 mm", that is eight dots per millimetre. Opening selects field 1, which
    // makes the designer the host's top form once and leaves the document unchanged.
    void opensTheFormatWithItsFields()
    {
        QCOMPARE(m_view->objectName(), QStringLiteral("frmLabel"));
        QCOMPARE(m_view->windowTitle(), QStringLiteral("Etiketten bearbeiten - Std 58x40"));
        QListWidget* list = m_view->fieldList();
        QCOMPARE(list->count(), 320);
        QCOMPARE(list->item(0)->text(), QStringLiteral("001 Barcode EAN13"));
        QCOMPARE(entry(3)->checkState(), Qt::Checked);
        QCOMPARE(entry(2)->checkState(), Qt::Unchecked);
        QVERIFY(!(list->item(0)->flags() & Qt::ItemIsEditable));
        QCOMPARE(m_view->labelData()->widthBox()->text(), QStringLiteral("464"));
        QCOMPARE(m_view->findChild<QLabel*>(QStringLiteral("widthBoxMm"))->text(), QStringLiteral("58 mm"));
        QCOMPARE(m_view->labelData()->nameBox()->text(), QStringLiteral("Std 58x40"));
        // The first entry, a barcode, is selected and shown.
        QCOMPARE(m_view->selectedField(), 1);
        QVERIFY(panel()->barcodeHeights()->isVisible());
        QCOMPARE(panel()->barcodeHeights()->currentText(), QStringLiteral("05"));
        QVERIFY(!panel()->characterSets()->isVisible());
        QCOMPARE(boxes(), QPoint(12, 244));
        QVERIFY(!doc().isChanged());
        QCOMPARE(m_host->topForm, QList<int>{1});
        // Every printed field has its place in the preview.
        for (int field : doc().printedFields())
            QVERIFY(m_view->canvas()->rect().contains(m_view->canvas()->elementRect(field).center()));
    }

    // Renaming D16 makes the field rows unreadable, so open() fails its load. Exactly one message
    // must reach the sink, starting with text 5110, and the list, the canvas and the save action
    // are disabled.
    void aFormatThatCannotBeReadCannotBeSaved()
    {
        QStringList messages;
        m_context->setMessageSink([&messages](const UserMessage& m) { messages << m.text; });
        QVERIFY(Sql::exec(master(), "alter table D16 rename to D16old"));
        open();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().startsWith(m_context->LoadText(5110)));
        QVERIFY(!m_view->fieldList()->isEnabled());
        QVERIFY(!m_view->canvas()->isEnabled());
        QVERIFY(!m_view->toolBar()->findChild<QAction*>(QStringLiteral("save"))->isEnabled());
        // Back still leads out, without a question.
        BoxAnswers none({});
        click("exit");
        QCOMPARE(none.seen.size(), 0);
        QCOMPARE(m_host->closed.size(), 1);
    }

    // Each row names a field and the panel controls its kind should show; field 2 is not printed,
    // so none of them may show.
    void panelShowsWhatTheKindHas_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("text") << 3 << QStringList{"fraRotation", "characterSets"};
        QTest::newRow("line") << 157 << QStringList{"lengthBox", "thicknessBox"};
        QTest::newRow("not printed") << 2 << QStringList{};
    }
    void panelShowsWhatTheKindHas()
    {
        QFETCH(int, field);
        QFETCH(QStringList, shown);
        clickEntry(field);
        QCOMPARE(m_view->selectedField(), field);
        // Every control is checked both ways: listed ones must be visible and all others hidden.
        for (const char* name : {"fraRotation", "characterSets", "logos", "barcodeHeights", "lengthBox",
                                 "widthBox", "thicknessBox"})
            QCOMPARE(panel()->findChild<QWidget*>(QLatin1String(name))->isVisible(),
                     shown.contains(QLatin1String(name)));
        if (field == 157) {
            // The thickness shown is what the printer receives.
            QCOMPARE(panel()->lengthBox()->value(), 464);
            // The thickness box mirrors the field's f10 value unchanged.
            QCOMPARE(panel()->thicknessBox()->value(), doc().field(157).f10);
        }
    }

    // The position boxes keep their place and size whatever kind of field is
    // shown, and every other box its left edge and width (it moves up or down
    // only as rows come and go), so the form does not jump as the selection moves.
    void panelBoxesStayPutFromKindToKind()
    {
        // Format 22 is used because it holds a box, field 158, alongside texts, barcodes and
        // lines.
        open(22);
        doc().tick(157); // a line, to go with the box
        const QStringList names = {"xBox",           "yBox",      "characterSets", "logos",
                                   "barcodeHeights", "lengthBox", "widthBox",      "thicknessBox"};
        QHash<QString, QRect> places;
        // The fields cover several kinds, and field 2 is not printed, so rows appear and vanish as
        // the selection moves.
        for (int field : {3, 1, 44, 158, 157, 2}) {
            clickEntry(field);
            QApplication::processEvents(); // the form lays itself out anew
            for (const QString& name : names) {
                auto* control = panel()->findChild<QWidget*>(name);
                QVERIFY(control);
                // Hidden controls are skipped; the final count check still requires each one to be
                // seen at least once.
                if (!control->isVisible())
                    continue;
                const QPoint at = control->mapTo(m_view, QPoint(0, 0));
                const bool position = name == QLatin1String("xBox") || name == QLatin1String("yBox");
                // Only the X and Y boxes keep their vertical place; every other control has its y
                // set to 0, so only its left edge and size are compared.
                const QRect place(QPoint(at.x(), position ? at.y() : 0), control->size());
                // The first sighting of a control returns its own place as the default, so it
                // always passes and becomes the reference.
                const QRect first = places.value(name, place);
                QVERIFY2(place == first, qPrintable(QStringLiteral("%1 on field %2").arg(name).arg(field)));
                places.insert(name, place);
            }
        }
        QCOMPARE(places.size(), names.size());
    }

    // The longest character set shows whole in its box.
    void characterSetsShowWhole()
    {
        // Field 3 is a text, so the character-set combo box is shown with its entries.
        clickEntry(3);
        QComboBox* sets = panel()->characterSets();
        QVERIFY(sets->isVisible());
        QVERIFY(sets->count() > 50);
        // The width available to text is that of the combo box's edit field as the style lays it
        // out, not the whole widget, which also holds the arrow.
        QStyleOptionComboBox option;
        option.initFrom(sets);
        const QRect shown =
            sets->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, sets);
        for (int i = 0; i < sets->count(); ++i)
            QVERIFY2(sets->fontMetrics().horizontalAdvance(sets->itemText(i)) <= shown.width(),
                     qPrintable(sets->itemText(i)));
    }

    // A drag needs a press on the element, moves, and a release. The two moves step across the
    // distance in halves, as a real mouse does.
    void dragMovesTheFieldAndShowsWhereTo()
    {
        clickEntry(3);
        LabelCanvas* canvas = m_view->canvas();
        const QRect element = canvas->elementRect(3);
        const QPoint grab = element.center();
        QTest::mousePress(canvas, Qt::LeftButton, {}, grab);
        QVERIFY(canvas->isDragging());
        const QPoint moved = grab + QPoint(60, 40);
        QTest::mouseMove(canvas, grab + QPoint(30, 20));
        QTest::mouseMove(canvas, moved);
        // The boxes follow the ghost; the field stays until the drop.
        const QPoint shown = boxes();
        // Field 3 starts at (12, 10), so the ghost must show a larger x and y once it has moved
        // right and down.
        QVERIFY2(shown.x() > 12 && shown.y() > 10,
                 qPrintable(QStringLiteral("%1,%2").arg(shown.x()).arg(shown.y())));
        QCOMPARE(position(3), QPoint(12, 10));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, moved);
        QVERIFY(!canvas->isDragging());
        QCOMPARE(position(3), shown);
        // Canvas geometry works in tenths of a dot: the element's corner is where toWidget puts
        // the position times ten.
        QCOMPARE(canvas->elementRect(3).topLeft(), canvas->toWidget(QPoint(shown.x() * 10, shown.y() * 10)));
        QVERIFY(doc().isChanged());
        // The whole drag is a single undo step, however many moves it took.
        QCOMPARE(doc().undoStack()->count(), 1);
        // Undo puts it back, and the boxes with it.
        click("undo");
        QCOMPARE(position(3), QPoint(12, 10));
        QCOMPARE(boxes(), QPoint(12, 10));
        // Undoing the only step makes the document unchanged again.
        QVERIFY(!doc().isChanged());
        click("redo");
        QCOMPARE(position(3), shown);
    }

    // A click that does not move the mouse only selects: field 7 shows at (272, 184) and nothing
    // changes.
    void pressOnAnotherFieldSelectsIt()
    {
        clickEntry(3);
        LabelCanvas* canvas = m_view->canvas();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->elementRect(7).center());
        QCOMPARE(m_view->selectedField(), 7);
        QCOMPARE(boxes(), QPoint(272, 184));
        QVERIFY(!doc().isChanged());
    }

    // Format 22 draws its box above the prices it frames: a click on the
    // price takes the price, a click on the box beside it the box.
    void clickInsideABoxTakesTheFieldItHolds()
    {
        open(22);
        LabelCanvas* canvas = m_view->canvas();
        const QRect box = canvas->elementRect(158);
        const QRect price = canvas->elementRect(7);
        // The box's rectangle holds the price's, so which field a click takes depends on the
        // designer preferring the inner field.
        QVERIFY(box.contains(price));
        QTest::mouseClick(canvas, Qt::LeftButton, {}, price.center());
        QCOMPARE(m_view->selectedField(), 7);
        // Three pixels in from the box's bottom-left corner lies inside the box but outside the
        // price.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(box.left() + 3, box.bottom() - 3));
        QCOMPARE(m_view->selectedField(), 158);
        QVERIFY(!doc().isChanged());
    }

    // Pointing at a field names it; pointing beside the fields names nothing.
    void toolTipNamesTheFieldPointedAt()
    {
        // Sending the ToolTip help event directly stands in for hovering and waiting for the
        // tooltip delay.
        LabelCanvas* canvas = m_view->canvas();
        const auto pointAt = [canvas](QPoint at) {
            QHelpEvent help(QEvent::ToolTip, at, canvas->mapToGlobal(at));
            QApplication::sendEvent(canvas, &help);
        };
        pointAt(canvas->elementRect(7).center());
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), doc().catalogue().definition(7)->name);
        pointAt(QPoint(1, 1));
        // The tooltip hides with a fade, so the check retries until it is gone.
        QTRY_VERIFY(!QToolTip::isVisible()); // it fades out
    }

    // Ctrl+Z takes a step back, Ctrl+Y and Ctrl+Shift+Z do it again, as do the
    // platform's own keys. The keys are checked on the entries too, as the
    // key scheme of the platform the test runs on may hold some of them anyway.
    void undoAndRedoKeys_data() { addUndoRedoKeyRows(); }
    // The undo and redo columns come from addUndoRedoKeyRows; each row must both work on the
    // canvas and be one of the actions' shortcuts.
    void undoAndRedoKeys()
    {
        QFETCH(QKeySequence, undo);
        QFETCH(QKeySequence, redo);
        clickEntry(3);
        LabelCanvas* canvas = m_view->canvas();
        canvas->setFocus();
        const QPoint start = position(3);
        // A single arrow key is one undo step, so the undo key below has exactly one step to take
        // back.
        QTest::keyClick(canvas, Qt::Key_Right);
        const QPoint moved = position(3);
        QVERIFY(moved != start);
        QTest::keySequence(canvas, undo);
        QCOMPARE(position(3), start);
        QTest::keySequence(canvas, redo);
        QCOMPARE(position(3), moved);
        QVERIFY(m_view->toolBar()->findChild<QAction*>(QStringLiteral("undo"))->shortcuts().contains(undo));
        QVERIFY(m_view->toolBar()->findChild<QAction*>(QStringLiteral("redo"))->shortcuts().contains(redo));
    }

    // Right moves by one dot and Shift+Down by eight: (12, 10) becomes (13, 18) in two undo steps.
    void arrowKeysMoveByADotOrEight()
    {
        clickEntry(3);
        LabelCanvas* canvas = m_view->canvas();
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(position(3), QPoint(13, 18));
        QCOMPARE(boxes(), QPoint(13, 18));
        QCOMPARE(doc().undoStack()->count(), 2);
        // Ctrl+Z sent to the view undoes only the Shift+Down, leaving (13, 10).
        QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(position(3), QPoint(13, 10));
        // At the left edge a text goes no further.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(canvas, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(position(3).x(), 0);
    }

    // Typing "100" moves the field with each key (to 1, 10, then 100), yet leaving the box with
    // Tab leaves one undo step in all, and undoing it returns x to 12.
    void typingIntoABoxMovesTheFieldInOneStep()
    {
        clickEntry(3);
        QSpinBox* x = panel()->xBox();
        x->setFocus();
        x->selectAll();
        QTest::keyClicks(x, "100");
        QCOMPARE(position(3).x(), 100);
        QTest::keyClick(x, Qt::Key_Tab);
        QCOMPARE(doc().undoStack()->count(), 1);
        doc().undoStack()->undo();
        QCOMPARE(position(3).x(), 12);
    }

    // Field 2 starts unticked. A click on its check box both ticks and selects it, places it at
    // (0, 0) and shows text controls.
    void tickingAndUnticking()
    {
        clickEntry(2, true);
        QCOMPARE(m_view->selectedField(), 2);
        QVERIFY(doc().field(2).present);
        QCOMPARE(boxes(), QPoint(0, 0));
        QVERIFY(panel()->characterSets()->isVisible());
        QVERIFY(panel()->xBox()->isEnabled());
        // Unticking the selected field disables the position boxes.
        clickEntry(2, true);
        QVERIFY(!doc().field(2).present);
        QVERIFY(!panel()->xBox()->isEnabled());
        // Undo ticks the entry again.
        click("undo");
        QCOMPARE(entry(2)->checkState(), Qt::Checked);
        QVERIFY(doc().field(2).present);
    }

    // Rotation option 1 turns the field a quarter turn, so its drawn rectangle swaps width and
    // height.
    void choosingARotationTurnsTheField()
    {
        clickEntry(3);
        const QRect before = m_view->canvas()->elementRect(3);
        QRadioButton* option = panel()->rotation(1);
        // A radio button takes clicks on its mark and its caption only.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        QCOMPARE(doc().field(3).rotation, 1);
        const QRect after = m_view->canvas()->elementRect(3);
        QCOMPARE(after.size(), before.size().transposed());
    }

    // The millimetre label follows each key at eight dots per millimetre: 900 dots shows 112.5 mm.
    // Leaving the box bounds the width to 832, that is 104 mm.
    void widthAboveTheBoundBecomesTheBound()
    {
        QLineEdit* width = m_view->labelData()->widthBox();
        width->setFocus();
        width->selectAll();
        QTest::keyClicks(width, "900");
        QCOMPARE(m_view->findChild<QLabel*>(QStringLiteral("widthBoxMm"))->text(),
                 QStringLiteral("112.5 mm"));
        QTest::keyClick(width, Qt::Key_Tab);
        QCOMPARE(width->text(), QStringLiteral("832"));
        QCOMPARE(doc().header().width.value(), 832);
        // The test waits up to a second for the width box to hold focus again before reading the
        // label.
        QVERIFY(QTest::qWaitFor([width] { return width->hasFocus(); }, 1000));
        QCOMPARE(m_view->findChild<QLabel*>(QStringLiteral("widthBoxMm"))->text(), QStringLiteral("104 mm"));
        // The preview is drawn for the new width.
        QCOMPARE(m_view->canvas()->painter().frame().width(), 8320);
    }

    // A height of 701 crosses 700, so the document's scale becomes 7 and the same field is drawn
    // narrower.
    void heightAcross700RedrawsSmaller()
    {
        const QRect before = m_view->canvas()->elementRect(3);
        QLineEdit* height = m_view->labelData()->heightBox();
        height->setFocus();
        height->selectAll();
        QTest::keyClicks(height, "701");
        QTest::keyClick(height, Qt::Key_Tab);
        QCOMPARE(doc().scale(), 7);
        const QRect after = m_view->canvas()->elementRect(3);
        QVERIFY(after.width() < before.width());
    }

    // Each row gives whether to change, the answer to a question if one comes, and the x expected
    // in D16 afterwards: 12 unless the move to 40 is saved.
    void leavingAsksOnlyAfterAChange_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("storedX");
        // NoButton is offered as an answer that must never be taken, since no question is
        // expected.
        QTest::newRow("no change, no question") << false << int(QMessageBox::NoButton) << 12;
        QTest::newRow("changed, no") << true << int(QMessageBox::No) << 12;
        QTest::newRow("changed, yes saves") << true << int(QMessageBox::Yes) << 40;
    }
    void leavingAsksOnlyAfterAChange()
    {
        QFETCH(bool, change);
        QFETCH(int, answer);
        QFETCH(int, storedX);
        if (change) {
            clickEntry(3);
            // The move goes through the document directly, which is enough to mark it changed.
            doc().moveField(3, QPoint(40, 10));
        }
        QSignalSpy closed(m_view, &LabelDesignerView::closed);
        BoxAnswers answers({QMessageBox::StandardButton(answer)});
        click("exit");
        QCOMPARE(answers.seen.size(), change ? 1 : 0);
        if (change) {
            QCOMPARE(answers.seen.first().title, QStringLiteral("Hinweis"));
            QCOMPARE(answers.seen.first().text,
                     QStringLiteral("Es wurden Daten geändert, Änderungen sichern?"));
        }
        // Every row closes once with the format number, reports the view to the host, and leaves
        // form 0 on top.
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.first().first().toInt(), 21);
        QCOMPARE(m_host->closed, QList<QWidget*>{m_view});
        QCOMPARE(m_host->topForm.last(), 0);
        QCOMPARE(storedXOf(21, 3), storedX);
    }

    void aSaveElsewhereAsksBeforeOverwriting_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes overwrites") << int(QMessageBox::Yes) << "Hier";
        QTest::newRow("no keeps the other") << int(QMessageBox::No) << "Dort";
    }
    // Renames the format to "Hier", then writes "Dort" and a new change time into its D14 row, as
    // if another user had saved meanwhile. The save must ask with text 3854 before overwriting.
    void aSaveElsewhereAsksBeforeOverwriting()
    {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        m_view->labelData()->nameBox()->setFocus();
        m_view->labelData()->nameBox()->selectAll();
        QTest::keyClicks(m_view->labelData()->nameBox(), "Hier");
        QVERIFY(Sql::exec(master(), "update D14 set F2 = 'Dort', ChangeTime = '23:59:59' where F1 = 21"));
        QSignalSpy closed(m_view, &LabelDesignerView::closed);
        BoxAnswers answers({QMessageBox::StandardButton(answer)});
        click("save");
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.first().text, m_context->LoadText(3854));
        QCOMPARE(Sql::scalar(master(), "select F2 from D14 where F1 = 21").toString(), stored);
        // Not saved: the designer stays open with the change.
        QCOMPARE(closed.size(), answer == QMessageBox::Yes ? 1 : 0);
        QCOMPARE(doc().isChanged(), answer != QMessageBox::Yes);
    }

    void closingTheProgramAsksToSave_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("storedX");
        QTest::newRow("cancel stays") << int(QMessageBox::Cancel) << false << 12;
        QTest::newRow("no discards") << int(QMessageBox::No) << true << 12;
        QTest::newRow("yes saves") << int(QMessageBox::Yes) << true << 50;
    }
    // GuardedWindow asks the guarded designer before closing. Cancel keeps the window open, so
    // close() returns false, and D16 keeps x 12; No closes without saving; Yes saves x 50.
    void closingTheProgramAsksToSave()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(int, storedX);
        GuardedWindow window;
        window.guard(m_view);
        window.show();
        {
            BoxAnswers none({});
            // The first close, with nothing changed, must succeed without any question.
            QVERIFY(window.close()); // nothing changed: no question
            QCOMPARE(none.seen.size(), 0);
        }
        // Shown again so the second close is a real close of an open window.
        window.show();
        doc().moveField(3, QPoint(50, 10));
        BoxAnswers answers({QMessageBox::StandardButton(answer)});
        QCOMPARE(window.close(), closes);
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(storedXOf(21, 3), storedX);
    }

    // What was saved is what the printer receives.
    void savedFormatIsExported()
    {
        // Ticks field 2 and moves it, then moves field 3; a save closes the designer and clears
        // the changed state.
        clickEntry(2, true);
        doc().moveField(2, QPoint(200, 150));
        clickEntry(3);
        doc().moveField(3, QPoint(40, 12));
        QSignalSpy closed(m_view, &LabelDesignerView::closed);
        click("save");
        QCOMPARE(closed.size(), 1);
        QVERIFY(!doc().isChanged());
        const QString out = m_home->path(QStringLiteral("export.dat"));
        // The export runs through the command line in the sample home, writing D14 records to a
        // file whose lines end in CRLF.
        const CliRun run =
            m_home->cli({QStringLiteral("export"), "--actions", "D14", "--mode", "file", "--out", out});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QStringList lines = QString::fromLatin1(readFile(out)).split(QStringLiteral("\r\n"));
        QStringList format21;
        for (const QString& line : lines) {
            // Only the records of format 21 are kept; they all start with this prefix.
            if (line.startsWith(QLatin1String("LR00A21")))
                format21 << line;
        }
        // Twenty fields at six to a record need four records, the last holding two.
        QCOMPARE(format21.size(), 4); // 20 printed fields, six to a record
        // Joined into one string, so each search finds its field whichever record holds it.
        const QString entries = format21.join(QString());
        QVERIFY(entries.contains(QStringLiteral("002200015000")));
        QVERIFY(entries.contains(QStringLiteral("003040001200")));
    }

    // 58 mm is 58 / 25.4 * 72, about 164.4 points, and 40 mm is about 113.4; one point of slack
    // allows for rounding in the PDF.
    void testPrintIsALabelOfItsRealSize()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("label.pdf"));
        QVERIFY(m_view->writePdf(path));
        const QByteArray pdf = readFile(path);
        QVERIFY(pdf.startsWith("%PDF"));
        // 58 x 40 mm in points.
        const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
        const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
        QVERIFY(m.hasMatch());
        QVERIFY(qAbs(m.captured(1).toDouble() - 58 / 25.4 * 72) < 1);
        QVERIFY(qAbs(m.captured(2).toDouble() - 40 / 25.4 * 72) < 1);
        // Written again over the old file, and nowhere when the folder is missing.
        QVERIFY(m_view->writePdf(path));
        // Writing to the same path again leaves one file, so the old file was overwritten rather
        // than renamed aside.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"label.pdf"});
        // A path whose folder does not exist must fail rather than create the folder.
        QVERIFY(!m_view->writePdf(dir.filePath(QStringLiteral("missing/label.pdf"))));
    }

    // The test print shows in the program's one preview window; its PDF is
    // the designer's own, both offered in the home's reports under the format.
    void pdfIsOfferedInTheReports_data()
    {
        QTest::addColumn<bool>("fromPreview");
        QTest::newRow("designer") << false;
        QTest::newRow("preview") << true;
    }
    // The file chooser is replaced to record the path the designer offers and to answer with a
    // path without extension; the PDF is then read from that path plus ".pdf".
    void pdfIsOfferedInTheReports()
    {
        QFETCH(bool, fromPreview);
        const QString chosen = QDir(m_home->path()).filePath(QStringLiteral("etikett"));
        QString proposed;
        m_view->setFileChooser([&](QWidget*, const QString&, const QString& offered, const QString&) {
            proposed = offered;
            return chosen;
        });
        // The preview runs modally, so the click below blocks. The timer fires inside the
        // preview's event loop, presses its PDF button, and rejects the dialog to end the modal
        // run.
        if (fromPreview) {
            QString window;
            QTimer::singleShot(100, this, [&window] {
                auto* preview = qobject_cast<PrintPreview*>(QApplication::activeModalWidget());
                if (!preview)
                    return;
                window = preview->objectName();
                QTest::mouseClick(preview->findChild<QToolButton*>(QStringLiteral("cmdPdf")), Qt::LeftButton);
                preview->reject();
            });
            click("printPreview");
            QCOMPARE(window, QStringLiteral("frmPreview"));
        } else {
            click("pdf");
        }
        // The offered name joins the format number with its name, spaces made underscores: "Std
        // 58x40" gives Label21_Std_58x40.pdf in Reports.
        QCOMPARE(QDir::fromNativeSeparators(proposed),
                 QDir(m_home->path()).filePath(QStringLiteral("Reports/Label21_Std_58x40.pdf")));
        const QString pdf = QString::fromLatin1(readFile(chosen + QStringLiteral(".pdf")));
        QVERIFY(pdf.startsWith(QStringLiteral("%PDF")));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(pdf);
        QVERIFY(m.hasMatch());
        QVERIFY(qAbs(m.captured(1).toDouble() - 58 / 25.4 * 72) < 1);
    }

    // The whole road: the console opens format 21, the designer saves a
    // tick, and the console shows the formats again with 21 current.
    void consoleOpensTheDesignerAndFindsTheFormatAfter()
    {
        // The test's own designer is closed first, so the only designer is the one the console
        // opens.
        delete m_view;
        m_view = nullptr;
        RunningEditor editor(*m_context);
        QVERIFY(editor.begin());
        MainWindow* window = editor.window();
        ConsoleView* console = editor.front<ConsoleView>();
        QVERIFY(console);
        QVERIFY(ConsoleRoad::showTable(console, QStringLiteral("D14")));
        GridView* grid = console->grid();
        QSignalSpy opened(console, &ConsoleView::openRequested);
        // Opening row 21 of D14 must request one open; the designer is then awaited as the front
        // view until it stops loading.
        QVERIFY(ConsoleRoad::openRow(console, QStringLiteral("21")));
        QCOMPARE(opened.size(), 1);

        LabelDesignerView* designer = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                designer = qobject_cast<LabelDesignerView*>(window->frontView());
                return designer && !designer->isLoading();
            },
            5000));
        QCOMPARE(designer->format(), 21);
        QVERIFY(designer->document().field(3).present);
        QListWidget* list = designer->fieldList();
        // The second entry is field 2, unticked in the sample; a click ten pixels in from its left
        // edge ticks it.
        const QRect entryRect = list->visualItemRect(list->item(1)); // 002
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(entryRect.left() + 10, entryRect.center().y()));
        QVERIFY(designer->document().field(2).present);
        {
            // Exit after a change asks once; Yes saves, which writes a D16 row for field 2.
            BoxAnswers answers({QMessageBox::Yes});
            QTest::mouseClick(designer->toolBar()->findChild<QWidget*>(QStringLiteral("exit")),
                              Qt::LeftButton);
            QCOMPARE(answers.seen.size(), 1);
        }
        QCOMPARE(Sql::scalar(master(), "select count(*) from D16 where F1 = 21 and F2 = 2").toInt(), 1);
        // After the designer closes, the console returns to the front still on D14, with row 21
        // current.
        QVERIFY(QTest::qWaitFor([&] { return window->frontView() == console; }, 3000));
        QCOMPARE(console->gridTable(), QStringLiteral("D14"));
        QCOMPARE(grid->valueAt(grid->activeView()->currentIndex(), 0).toInt(), 21);
        window->close();
    }

    // The label stands in the middle of the preview area while it is smaller,
    // at every zoom and window size; larger, it starts at the area's corner.
    void previewStaysCentred()
    {
        auto* area = m_view->findChild<QScrollArea*>(QStringLiteral("previewArea"));
        LabelCanvas* canvas = m_view->canvas();
        const auto centred = [area, canvas] {
            // Centred means the canvas centre lies within one pixel of the viewport centre on both
            // axes; the retries let the deferred layout settle.
            const QPoint off = canvas->geometry().center() - area->viewport()->rect().center();
            return qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1;
        };
        QCOMPARE(canvas->zoom(), 1.0);
        QTRY_VERIFY(centred());
        click("zoomOut");
        QTRY_VERIFY(centred());
        click("zoomIn");
        click("zoomIn");
        QTRY_VERIFY(centred());
        m_view->resize(1500, 950);
        QTRY_VERIFY(centred());
        m_view->resize(1000, 700);
        click("zoomFit");
        QTRY_VERIFY(centred());
        // Eight zoom steps make the canvas wider than the viewport, so it must follow the
        // horizontal scroll bar from the corner instead of centring.
        for (int i = 0; i < 8; ++i)
            click("zoomIn");
        QVERIFY(canvas->width() > area->viewport()->width());
        QTRY_COMPARE(canvas->x(), -area->horizontalScrollBar()->value());
    }

    // Zooming changes only drawing: zoomIn enlarges the element, zoomFit makes the canvas fit the
    // viewport in at least one dimension within a pixel, and zoom100 restores the exact rectangle,
    // all without changing the document.
    void zoomLeavesTheFormatAlone()
    {
        LabelCanvas* canvas = m_view->canvas();
        const QRect before = canvas->elementRect(3);
        click("zoomIn");
        QVERIFY(canvas->zoom() > 1.0);
        QVERIFY(canvas->elementRect(3).width() > before.width());
        click("zoomFit");
        const QSize viewport =
            m_view->findChild<QScrollArea*>(QStringLiteral("previewArea"))->viewport()->size();
        QVERIFY(canvas->width() <= viewport.width() + 1 || canvas->height() <= viewport.height() + 1);
        click("zoom100");
        QCOMPARE(canvas->elementRect(3), before);
        QVERIFY(!doc().isChanged());
    }
};

// The moc file included below holds the meta-object code that Q_OBJECT needs for a class declared
// in a .cpp file.
RUVO_WIDGET_TEST_MAIN(TestLabelDesigner)
#include "tst_labeldesigner.moc"
