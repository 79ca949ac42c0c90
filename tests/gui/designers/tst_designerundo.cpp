/*
 * Runs the same undo and leave checks against the label, logo and keyboard designers as
 * data-driven Qt tests. Each test fetches a Designer row, and open() builds that view on a freshly
 * created installation. open() then fills m_subject with the document, frame, name box, key target
 * and two lambdas. From there the test works only through m_subject and the document's QUndoStack.
 * init() must run before open(), since the view is built from *m_context and *m_host, and
 * cleanup() drops the subject before the context and home directory it refers to.
 */
#include "ViewTestHelpers.h"
#include "WidgetTestMain.h"
#include "designers/KeyboardDocument.h"
#include "designers/LabelDocument.h"
#include "designers/LogoDocument.h"
#include "frame/AppContext.h"
#include "gui/designers/DesignerFrame.h"
#include "gui/designers/KeyboardDesigner.h"
#include "gui/designers/KeyboardKey.h"
#include "gui/designers/KeyboardKeyArea.h"
#include "gui/designers/LabelCanvas.h"
#include "gui/designers/LabelDataGroup.h"
#include "gui/designers/LabelDesignerView.h"
#include "gui/designers/LogoCanvas.h"
#include "gui/designers/LogoView.h"
#include "store/Installation.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <functional>

using namespace ruvo;

namespace {

// Passed to both Installation and AppContext, so the installation created in init() and the
// context opened on it belong to the same workstation.
const QString Computer = QStringLiteral("till-1");

// Data-column type for the rows; Q_DECLARE_METATYPE at global scope below lets QTest::addColumn
// and QFETCH carry it.
enum class Designer
{
    Label,
    Logo,
    Keyboard
};

// One designer as these tests drive it: its name box for typing, an edit
// that is always a step of its own, and a control where the undo keys reach
// the designer rather than a box's own undo.
struct Subject
{
    // Owns the designer widget; document, frame, nameBox and keyTarget all point into it, so the
    // whole Subject is cleared together rather than the view alone.
    std::unique_ptr<QWidget> view;
    DesignerDocument* document = nullptr;
    DesignerFrame* frame = nullptr;
    QLineEdit* nameBox = nullptr;
    QWidget* keyTarget = nullptr;
    // Each call with a different i must leave a different state(), so that calls with 0, 1 and 2
    // give three undo steps with three distinct states.
    std::function<void(int)> singleEdit;
    std::function<QString()> state; // what the single edits change
};

// Only the designer column; tests with more columns add theirs after it and build their own rows.
void addDesignerColumn()
{
    QTest::addColumn<Designer>("designer");
}

// One row per designer, named "label", "logo" and "keyboard".
void addDesignerRows()
{
    addDesignerColumn();
    QTest::newRow("label") << Designer::Label;
    QTest::newRow("logo") << Designer::Logo;
    QTest::newRow("keyboard") << Designer::Keyboard;
}

} // namespace

// At global scope because the macro specialises a template of the Qt namespace.
Q_DECLARE_METATYPE(Designer)

// What the label, logo and keyboard designers share: typing in one box is one
// undo step, other edits are steps of their own, typing back to the start is
// no change, and the undo and redo keys bring back the state after an edit.
class TestDesignerUndo : public QObject
{
    Q_OBJECT

private:
    // Temporary home holding the installation; made new in each init() and removed last in
    // cleanup().
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<RecordingHost> m_host;
    Subject m_subject;

    // A failing QVERIFY here returns only from open(), though the test is already marked failed.
    // The checks at the end demand an editable name box, a key target, a frame and an unchanged
    // document, so every test starts from a clean undo stack.
    void open(Designer designer)
    {
        Subject& s = m_subject;
        switch (designer) {
        case Designer::Label: {
            auto* view = new LabelDesignerView(*m_context, *m_host, 21);
            s.view.reset(view);
            // Set before show() so loading starts at once; the spy is made before show() too, so a
            // loaded signal emitted during show() is still counted.
            view->setStartDelay(0);
            QSignalSpy loaded(view, &LabelDesignerView::loaded);
            show();
            // Waits up to 5 s only if loaded has not fired yet.
            QVERIFY(!loaded.isEmpty() || loaded.wait(5000));
            LabelDocument& document = view->document();
            s.document = &document;
            s.frame = view->frame();
            s.nameBox = view->labelData()->nameBox();
            s.keyTarget = view->canvas();
            // Moves field 3 to x = 20 + 4·i at y 10: i = 0, 1, 2 gives x 20, 24, 28, and state()
            // reads back "20,10", "24,10", "28,10".
            s.singleEdit = [&document](int i) { document.moveField(3, QPoint(20 + 4 * i, 10)); };
            s.state = [&document] {
                return QStringLiteral("%1,%2").arg(document.field(3).x).arg(document.field(3).y);
            };
            break;
        }
        case Designer::Logo: {
            auto* view = new LogoView(*m_context, *m_host, 11, false);
            s.view.reset(view);
            show();
            LogoDocument& document = view->document();
            s.document = &document;
            s.frame = view->frame();
            s.nameBox = view->findChild<QLineEdit*>(QStringLiteral("txtName"));
            s.keyTarget = view->canvas();
            // A white picture 8·(i+1) pixels wide: i = 0, 1, 2 gives widths 8, 16, 24, which
            // state() reports as "8", "16", "24".
            s.singleEdit = [&document](int i) {
                QImage image(8 * (i + 1), 8, QImage::Format_RGB32);
                image.fill(Qt::white);
                document.replacePicture(image, QStringLiteral("size"));
            };
            s.state = [&document] { return QString::number(document.width()); };
            break;
        }
        case Designer::Keyboard: {
            auto* view =
                new KeyboardDesigner(*m_context, *m_host,
                                     EditorRequest::forRow(QStringLiteral("D91"), QStringLiteral("1"),
                                                           QStringLiteral("0"), QStringLiteral("band")),
                                     EditorRequest::Mode::Edit);
            s.view.reset(view);
            show();
            KeyboardDocument& document = view->document();
            s.document = &document;
            s.frame = view->frame();
            s.nameBox = view->nameBox();
            // Key 3 is a widget of the designer itself, so undo keys pressed on it go to the
            // designer and not to a line edit's own undo.
            s.keyTarget = view->keyArea()->key(3);
            // i + 1 picks key 1, 2 or 3 on level 1; state() joins the articles of those same three
            // keys, so each call changes one field of "a,b,c".
            s.singleEdit = [&document](int i) { QVERIFY(document.Clearlabel3(i + 1, 1)); };
            s.state = [&document] {
                QStringList articles;
                for (int key = 1; key <= 3; ++key)
                    articles << QString::number(document.assignment(key, 1).article());
                return articles.join(u',');
            };
            break;
        }
        }
        QVERIFY(s.nameBox && s.nameBox->isEnabled() && !s.nameBox->isReadOnly());
        QVERIFY(s.keyTarget);
        QVERIFY(s.frame);
        QVERIFY(!s.document->isChanged());
    }

    // Fixed size so the layouts are the same in every run; the wait for exposure makes later mouse
    // clicks land on laid-out widgets.
    void show()
    {
        m_subject.view->resize(1200, 800);
        m_subject.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_subject.view.get()));
    }

    // The tests count, undo and redo here directly, bypassing the frame's buttons and the keys.
    QUndoStack* stack() const { return m_subject.document->undoStack(); }

    // Clicks into the name box and types at its end.
    void typeIntoName(const QString& keys)
    {
        QLineEdit* box = m_subject.nameBox;
        QTest::mouseClick(box, Qt::LeftButton);
        // End puts the cursor after the existing text wherever the click placed it, so the box
        // then holds the start text followed by keys.
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, keys);
    }

    // Tab takes the focus on: the box is left.
    void leaveName() { QTest::keyClick(m_subject.nameBox, Qt::Key_Tab); }

    // Clicks a button of the frame, wherever the designer placed it.
    void clickButton(const char* key)
    {
        // Looked up by object name anywhere under the view, so the test does not depend on where
        // the designer put the button.
        auto* button = m_subject.view->findChild<QToolButton*>(QLatin1String(key));
        // The key as message names the button that was missing, hidden or disabled.
        QVERIFY2(button && button->isVisible(), key);
        QVERIFY2(button->isEnabled(), key);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private Q_SLOTS:
    // Runs before every test function and every data row, so each one gets a new installation and
    // no test sees another's edits.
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
    void cleanup()
    {
        // The view goes first, as it holds references into *m_context and *m_host; m_host is
        // replaced by the next init().
        m_subject = {};
        m_context.reset();
        m_home.reset();
    }

    void typingInOneBoxIsOneStep_data() { addDesignerRows(); }
    // "abc" typed in one go must merge into one step; after Tab leaves the box, typing "d" makes a
    // second step, and two undos bring the start text and an unchanged document back.
    void typingInOneBoxIsOneStep()
    {
        QFETCH(Designer, designer);
        open(designer);
        const QString start = m_subject.nameBox->text();
        typeIntoName(QStringLiteral("abc"));
        QCOMPARE(stack()->count(), 1);
        leaveName();
        // Back in the box, the typing is a step of its own.
        typeIntoName(QStringLiteral("d"));
        QCOMPARE(stack()->count(), 2);
        stack()->undo();
        QCOMPARE(m_subject.nameBox->text(), start + QStringLiteral("abc"));
        stack()->undo();
        QCOMPARE(m_subject.nameBox->text(), start);
        QVERIFY(!m_subject.document->isChanged());
    }

    void singleEditsAreStepsOfTheirOwn_data() { addDesignerRows(); }
    // Three single edits in a row, then one undo must give back the state after the second, not
    // the first or the start.
    void singleEditsAreStepsOfTheirOwn()
    {
        QFETCH(Designer, designer);
        open(designer);
        QStringList states;
        for (int i = 0; i < 3; ++i) {
            m_subject.singleEdit(i);
            states << m_subject.state();
        }
        QCOMPARE(stack()->count(), 3);
        QCOMPARE(states.size(), 3);
        // Each edit must have changed the state, else the comparison after undo could pass without
        // any undo.
        QVERIFY(states[0] != states[1] && states[1] != states[2]);
        stack()->undo();
        QCOMPARE(m_subject.state(), states[1]);
    }

    void typingBackToTheStartIsNoChange_data() { addDesignerRows(); }
    // "x" then Backspace returns the box to its start text: the document reports no change, the
    // stack holds no step, and modifiedChanged fires once true and once false.
    void typingBackToTheStartIsNoChange()
    {
        QFETCH(Designer, designer);
        open(designer);
        QSignalSpy modified(m_subject.document, &DesignerDocument::modifiedChanged);
        typeIntoName(QStringLiteral("x"));
        QVERIFY(m_subject.document->isChanged());
        QTest::keyClick(m_subject.nameBox, Qt::Key_Backspace);
        QVERIFY(!m_subject.document->isChanged());
        QCOMPARE(stack()->count(), 0);
        // Exactly two emissions, so leaving and coming back to the start text is not reported
        // twice.
        QCOMPARE(modified.size(), 2);
        QCOMPARE(modified.at(0).at(0).toBool(), true);
        QCOMPARE(modified.at(1).at(0).toBool(), false);
    }

    // Ctrl+Z then the redo key gives back what the edit made, in each designer.
    void undoThenRedoRestoresTheEdit_data()
    {
        // Rows pair each designer with each undo/redo key pair from undoRedoKeys(), named e.g.
        // "label " followed by the pair's name.
        addDesignerColumn();
        QTest::addColumn<QKeySequence>("undo");
        QTest::addColumn<QKeySequence>("redo");
        const std::pair<const char*, Designer> designers[] = {
            {"label", Designer::Label}, {"logo", Designer::Logo}, {"keyboard", Designer::Keyboard}};
        for (const auto& [name, designer] : designers) {
            for (const UndoRedoKeys& keys : undoRedoKeys())
                QTest::addRow("%s %s", name, keys.name) << designer << keys.undo << keys.redo;
        }
    }
    // Two steps are made: the typing, then a single edit. The first undo takes back the edit while
    // the name keeps "abc", and the second takes back the typing. Two redos then replay them in
    // the same order.
    void undoThenRedoRestoresTheEdit()
    {
        QFETCH(Designer, designer);
        QFETCH(QKeySequence, undo);
        QFETCH(QKeySequence, redo);
        open(designer);
        const QString startName = m_subject.nameBox->text();
        const QString startState = m_subject.state();
        typeIntoName(QStringLiteral("abc"));
        leaveName();
        m_subject.singleEdit(0);
        const QString editedState = m_subject.state();

        // Focus sits on the key target, not the name box, so the key sequences reach the
        // designer's undo rather than QLineEdit's own.
        m_subject.keyTarget->setFocus();
        QTest::keySequence(m_subject.keyTarget, undo);
        QCOMPARE(m_subject.state(), startState);
        QCOMPARE(m_subject.nameBox->text(), startName + QStringLiteral("abc"));
        QTest::keySequence(m_subject.keyTarget, undo);
        QCOMPARE(m_subject.nameBox->text(), startName);
        // After both undos the document is back at its loaded state; after both redos it counts as
        // changed again.
        QVERIFY(!m_subject.document->isChanged());

        QTest::keySequence(m_subject.keyTarget, redo);
        QCOMPARE(m_subject.nameBox->text(), startName + QStringLiteral("abc"));
        QTest::keySequence(m_subject.keyTarget, redo);
        QCOMPARE(m_subject.state(), editedState);
        QVERIFY(m_subject.document->isChanged());
    }

    // The frame's Undo and Redo buttons follow the document's steps in
    // every designer: enabled while there is a step, naming it, doing it.
    void frameButtonsFollowTheSteps_data() { addDesignerRows(); }
    // Both actions start disabled with their German texts. After one edit, undo is enabled;
    // clicking Undo empties the undo side, and clicking Redo empties the redo side.
    void frameButtonsFollowTheSteps()
    {
        QFETCH(Designer, designer);
        open(designer);
        DesignerFrame* frame = m_subject.frame;
        QVERIFY(!frame->undoAction()->isEnabled());
        QVERIFY(!frame->redoAction()->isEnabled());
        QCOMPARE(frame->undoAction()->text(), QStringLiteral("Rückgängig"));
        QCOMPARE(frame->redoAction()->text(), QStringLiteral("Wiederholen"));
        const QString start = m_subject.state();
        m_subject.singleEdit(0);
        const QString edited = m_subject.state();
        QVERIFY(edited != start);
        QVERIFY(frame->undoAction()->isEnabled());
        // Some edits may carry no undo text; the tooltip is compared only when the step has a
        // name.
        if (!stack()->undoText().isEmpty())
            QCOMPARE(frame->undoAction()->toolTip(), stack()->undoText());
        clickButton("undo");
        QCOMPARE(m_subject.state(), start);
        QVERIFY(!m_subject.document->isChanged());
        QVERIFY(!frame->undoAction()->isEnabled());
        clickButton("redo");
        QCOMPARE(m_subject.state(), edited);
        QVERIFY(!frame->redoAction()->isEnabled());
    }

    // Every designer asks the one question about unsaved changes: Back
    // goes or stays, the program's end can also be called off. Nothing
    // changed, nothing is asked.
    void leavingWithChangesAsksTheOneQuestion_data()
    {
        addDesignerColumn();
        QTest::addColumn<bool>("programEnd");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goes");
        const std::pair<const char*, Designer> designers[] = {
            {"label", Designer::Label}, {"logo", Designer::Logo}, {"keyboard", Designer::Keyboard}};
        for (const auto& [name, designer] : designers) {
            QTest::addRow("%s back, no", name) << designer << false << int(QMessageBox::No) << true;
            QTest::addRow("%s end, cancel", name) << designer << true << int(QMessageBox::Cancel) << false;
            QTest::addRow("%s end, no", name) << designer << true << int(QMessageBox::No) << true;
        }
    }
    // GuardedWindow stands in for the program window guarding the designer. Either the program is
    // closed or the designer's own exit button is clicked, and exactly one box with the fixed
    // title, text and question icon must appear.
    void leavingWithChangesAsksTheOneQuestion()
    {
        QFETCH(Designer, designer);
        QFETCH(bool, programEnd);
        QFETCH(int, answer);
        QFETCH(bool, goes);
        open(designer);
        GuardedWindow program;
        program.guard(m_subject.view.get());
        // First a close with nothing changed: with no answers queued, it must go through and show
        // no box. The window is then shown again for the real close.
        if (programEnd) {
            program.show();
            BoxAnswers none({});
            QVERIFY(program.close());
            QVERIFY(none.seen.isEmpty());
            program.show();
        }
        m_subject.singleEdit(0);
        // Queues the one answer the expected box will get.
        BoxAnswers answers({QMessageBox::StandardButton(answer)});
        // close() returns whether the program may end: Cancel keeps it open (goes false), No lets
        // it close (goes true).
        if (programEnd)
            QCOMPARE(program.close(), goes);
        else
            clickButton("exit");
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.first().title, QStringLiteral("Hinweis"));
        QCOMPARE(answers.seen.first().text, QStringLiteral("Es wurden Daten geändert, Änderungen sichern?"));
        QCOMPARE(answers.seen.first().icon, QMessageBox::Question);
        // With Back answered No the designer still reaches the host, which records one closed
        // view.
        if (!programEnd)
            QCOMPARE(m_host->closed.size(), 1);
        // Neither No nor Cancel saves, so the edit stays unsaved in every row.
        QVERIFY(m_subject.document->isChanged());
    }
};

// Generates main() for this test class.
RUVO_WIDGET_TEST_MAIN(TestDesignerUndo)
#include "tst_designerundo.moc"
