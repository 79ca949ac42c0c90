/*
 * Drives the record editor view through its widgets, as a user would, on one sample installation
 * made for the whole run. Each test calls open(), which replaces any editor by a new
 * RecordEditorView on a table row or a new record, shown in a RecordingHost that records what the
 * editor asks of it. The test then types, clicks toolbar buttons found by object name, and
 * compares the widgets, the message boxes answered by BoxAnswers and the rows read back from the
 * master database. Modal dialogs are handled by whenOpen, which has to be armed before the click
 * that opens them. Tests that change the field catalogue in the system database or a sample row
 * put it back at their end, because later tests share the same databases.
 */
#include "ViewTestHelpers.h"
#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "gui/masterdata/CodePickerDialog.h"
#include "gui/masterdata/IngredientPreviewDialog.h"
#include "gui/masterdata/RecordEditorView.h"
#include "gui/masterdata/RecordInput.h"
#include "store/Installation.h"
#include "store/Sql.h"

#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

using namespace ruvo;

namespace {
// Workstation name given to the installation in initTestCase and to each context in init, so both
// name the same workstation.
const QString Computer = QStringLiteral("till-1");
using Mode = EditorRequest::Mode;
} // namespace

// The record editor driven as a user would, on a sample installation.
class TestRecordEditorView : public QObject
{
    Q_OBJECT

private:
    // Made in initTestCase and removed with its files only when the test object is destroyed after
    // the last test.
    std::unique_ptr<QTemporaryDir> m_home;
    // Rebuilt in init and dropped in cleanup, so each test opens the shared databases afresh.
    std::unique_ptr<AppContext> m_context;
    // Replaced by each open(), so closed, topForm and the other recordings concern only the editor
    // opened last.
    std::unique_ptr<RecordingHost> m_host;
    // A QPointer turns null when the view is destroyed by any means, so the deletes in open() and
    // cleanup() do nothing once the view is gone.
    QPointer<RecordEditorView> m_view;

    // Connection to the master database, where the edited rows live; system() below reaches the
    // field catalogue that execSystem changes.
    QSqlDatabase master() { return m_context->databases().master().db(); }
    QSqlDatabase system() { return m_context->databases().system().db(); }
    // Reads one value from the master database, used to check what a save left in a table.
    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        return Sql::scalar(master(), sql, params);
    }
    // On failure QVERIFY2 marks the test failed and returns from this helper only, so the caller
    // goes on to its next line.
    void execSystem(const QString& sql, const QVariantList& params = {})
    {
        DbError error;
        QVERIFY2(Sql::exec(system(), sql, params, &error), qPrintable(error.description));
    }

    // Replaces any open editor by a new one on table, either for a new record or for the row with
    // key; both separators default to '.' unless the test passes its own.
    void open(const QString& table, Mode mode, const QString& key = {},
              const LocaleSeparators& separators = {u'.', u'.'})
    {
        delete m_view;
        m_host = std::make_unique<RecordingHost>();
        // New records use forNew; Edit and any other mode use forRow with the key, the fixed value
        // "1" and the same "band" text.
        const EditorRequest request =
            mode == Mode::New
                ? EditorRequest::forNew(table, QStringLiteral("band"))
                : EditorRequest::forRow(table, key, QStringLiteral("1"), QStringLiteral("band"));
        m_view = new RecordEditorView(*m_context, *m_host, request, mode);
        // Set before open(), which loads the values, so they are shown with these separators; the
        // German row of the scaled-number test expects 1,500 this way.
        m_view->setSeparators(separators);
        // open() returns false on failure, and its error() text becomes the failure message.
        QVERIFY2(m_view->open(), qPrintable(m_view->error()));
        m_view->resize(1100, 700);
        m_view->show();
        m_view->activateWindow();
        // Typed keys and the focus checks need the editor to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(m_view));
    }

    // Runs handle on the dialog of type T once it is open.
    template <typename T> static void whenOpen(std::function<void(T*)> handle)
    {
        // Both timers are on the heap because the slot runs after this function has returned,
        // inside the event loop of the modal dialog that the caller's next click opens.
        auto* timer = new QTimer;
        timer->setInterval(20);
        auto* waited = new QElapsedTimer;
        waited->start();
        QObject::connect(timer, &QTimer::timeout, [timer, handle, waited] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* dialog = qobject_cast<T*>(modal);
            // After 5 s the active modal widget, whatever its type, is rejected and polling stops;
            // the static_cast treats it as a QDialog.
            if (waited->elapsed() > 5000 && modal) {
                // Not the dialog expected: closed so the test fails instead of hanging.
                static_cast<QDialog*>(modal)->reject();
                timer->stop();
                return;
            }
            // No modal widget of type T yet, or not shown yet: try again on the next 20 ms tick.
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before handle runs, since handlers spin the event loop with clicks and
            // waits, and the timer would otherwise fire again and call handle a second time.
            timer->stop();
            timer->deleteLater();
            handle(dialog);
            // A handler that failed half-way must not leave the test waiting.
            if (dialog->isVisible())
                dialog->reject();
        });
        timer->start();
    }

    // The control behind a column's input, or null when the view has no input for that column;
    // line() narrows it further to a QLineEdit and gives null for any other control.
    QWidget* widget(const QString& column) const
    {
        RecordInput* input = m_view->input(column);
        return input ? input->widget() : nullptr;
    }
    QLineEdit* line(const QString& column) const { return qobject_cast<QLineEdit*>(widget(column)); }

    // Toolbar buttons are found by object name such as "save", "exit" or "search"; the check fails
    // the test on a hidden or disabled button instead of clicking it to no effect.
    void click(const char* key)
    {
        auto* button = m_view->toolBar()->findChild<QWidget*>(QLatin1String(key));
        QVERIFY2(button && button->isVisible() && button->isEnabled(), key);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Replaces the text of a box by typing, as the user does.
    void typeInto(const QString& column, const QString& text)
    {
        QLineEdit* box = line(column);
        QVERIFY2(box, qPrintable(column));
        // Select all and Backspace clear the old text through key events, so the view reacts as it
        // does to user edits; an empty text leaves the box empty, as the refused-save steps need.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }

    // The host records each view it is asked to close; because m_host is new with each open(),
    // this tells whether the current editor asked to leave.
    bool closed() const { return !m_host->closed.isEmpty(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_home = std::make_unique<QTemporaryDir>();
        // If creating the installation fails, QTest runs none of the tests.
        QVERIFY(Installation(m_home->path(), Computer).create(true, {}).ok);
    }
    void init()
    {
        // Each test gets its own context on the shared home; the master database is opened
        // explicitly after OpenDatabases, because the helpers read it through
        // databases().master().
        m_context = std::make_unique<AppContext>(m_home->path(), QString(), Computer);
        m_context->OpenDatabases();
        m_context->databases().openMaster();
    }
    void cleanup()
    {
        // The view goes before the context it was built on, since it holds a reference to that
        // context.
        delete m_view;
        m_context.reset();
    }

    void captionAndControlsFollowTheCatalogue()
    {
        open(QStringLiteral("D05"), Mode::Edit, QStringLiteral("101"));
        // The caption ends after the dash without the key, whereas the accessible name checked
        // next ends in 101.
        QCOMPARE(m_view->windowTitle(), QStringLiteral("Ändern von  Artikel - "));
        // A screen reader hears which record, as the band shows it.
        QCOMPARE(m_view->accessibleName(), QStringLiteral("Ändern von  Artikel - 101"));
        // F1 shows the key the editor was opened with.
        QCOMPARE(line(QStringLiteral("F1"))->text(), QStringLiteral("101"));
        // The article number is locked when an article is edited.
        QVERIFY(line(QStringLiteral("F1"))->isReadOnly());
        QVERIFY(!line(QStringLiteral("F2"))->isReadOnly());
        // Labels sit left of their controls, the controls where the catalogue puts them.
        auto* label = m_view->findChild<QLabel*>(QStringLiteral("label2"));
        QVERIFY(label);
        QVERIFY(label->geometry().right() < line(QStringLiteral("F2"))->x());
        QVERIFY(line(QStringLiteral("F3"))->y() > line(QStringLiteral("F2"))->y());
        // Ten preview buttons beside the ten text lines.
        QCOMPARE(m_view->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^Command"))).size(),
                 10);
    }

    void newNumberedRecordTakesTheNextNumber()
    {
        // Taken before the editor opens: with max(F1) = 12 the new recipe must be saved as 13.
        const int next = value(QStringLiteral("select max(F1) from D30")).toInt() + 1;
        open(QStringLiteral("D30"), Mode::New);
        QCOMPARE(m_view->windowTitle(), QStringLiteral("Neuanlage von  Rezepte"));
        // The number put into F1 is not what the row is saved under: the save uses next, so a row
        // 5 exists only when next itself is 5, as checked below.
        m_view->input(QStringLiteral("F1"))->setText(QStringLiteral("5"));
        typeInto(QStringLiteral("F2"), QStringLiteral("Gurkensalat"));
        // A successful save through the toolbar also closes the editor.
        click("save");
        QVERIFY(closed());
        QCOMPARE(value(QStringLiteral("select F2 from D30 where F1 = ?"), {next}).toString(),
                 QStringLiteral("Gurkensalat"));
        QCOMPARE(value(QStringLiteral("select count(*) from D30 where F1 = 5")).toInt(), next == 5 ? 1 : 0);
        QCOMPARE(value(QStringLiteral("select F2 from UPD where F1 = 'D30'")).toInt(), -1);
    }

    void printerAddressIsStoredNormalised()
    {
        open(QStringLiteral("FIL"), Mode::New);
        typeInto(QStringLiteral("Name"), QStringLiteral("Theke 2"));
        // Each part loses its leading zeros on save: 001 becomes 1 and 010 becomes 10.
        typeInto(QStringLiteral("IPAddress"), QStringLiteral("192.168.001.010"));
        // SaveData() is called directly, so the editor stays open and success is read from ok()
        // rather than from a closed window.
        QVERIFY(m_view->SaveData().ok());
        QCOMPARE(value(QStringLiteral("select IPAddress from FIL where Name = 'Theke 2'")).toString(),
                 QStringLiteral("192.168.1.10"));
    }

    void duplicateKeyIsRefused()
    {
        const int before = value(QStringLiteral("select count(*) from D05")).toInt();
        open(QStringLiteral("D05"), Mode::New);
        typeInto(QStringLiteral("F1"), QStringLiteral("101"));
        typeInto(QStringLiteral("F2"), QStringLiteral("Doppelt"));
        // Set up before the click, BoxAnswers answers each message box in turn with the listed
        // buttons and records what each one showed.
        BoxAnswers boxes({QMessageBox::Ok});
        click("save");
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Datensatz bereits vorhanden!\nDie Nummer 101 ist schon vergeben."));
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Eingabefehler"));
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Warning);
        QVERIFY(!closed());
        // The refused save added no row.
        QCOMPARE(value(QStringLiteral("select count(*) from D05")).toInt(), before);
    }

    void requiredFieldIsRefusedAndFocused()
    {
        // A new recipe with nothing typed, so the required F2 is empty when saving.
        open(QStringLiteral("D30"), Mode::New);
        BoxAnswers boxes({QMessageBox::Ok});
        click("save");
        QCOMPARE(boxes.seen.size(), 1);
        // The expected message uses text 2000 trimmed, while the title uses the same text
        // untrimmed.
        const QString name = m_context->LoadText(2000).trimmed();
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Eingabe erforderlich!\n%1 ist leer").arg(name));
        QCOMPARE(boxes.seen[0].title, m_context->LoadText(2000));
        // The field is marked before anyone tries.
        auto* label = m_view->findChild<QLabel*>(QStringLiteral("label2"));
        QVERIFY(label);
        QVERIFY(label->text().endsWith(QStringLiteral(" *")));
        QCOMPARE(line(QStringLiteral("F2"))->accessibleDescription(), QStringLiteral("Pflichtfeld"));
        // The box gave the focus back to the form's window.
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view));
        // On failure the object name of the widget holding the focus, or "none", is printed.
        QVERIFY2(QTest::qWaitFor([this] { return line(QStringLiteral("F2"))->hasFocus(); }, 2000),
                 QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName())
                                             : "none");
        QVERIFY(!closed());
    }

    void scaledNumbersShowAndSaveBack_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("saved");
        // Traced: with type 32 the stored 1234 shows as 12.34 and, with nothing typed, saves back
        // as 1234; with type 18 and ',' the stored 1500 shows as 1,500 and the typed 2,25 saves as
        // 2250.
        QTest::newRow("hundredths") << 32 << QChar(u'.') << "1234"
                                    << "12.34"
                                    << "" << 1234.0;
        QTest::newRow("thousandths, German") << 18 << QChar(u',') << "1500"
                                             << "1,500"
                                             << "2,25" << 2250.0;
    }
    // Field 32 of D05 gets the row's type in the catalogue and article 101 gets the raw value
    // before the editor opens, so the shown text follows from that type and decimal sign.
    void scaledNumbersShowAndSaveBack()
    {
        QFETCH(int, type);
        QFETCH(QChar, decimal);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(double, saved);
        execSystem(QStringLiteral("update field set Type = ? where \"table\" = 'D05' and fieldnr = 32"),
                   {type});
        QVERIFY(Sql::exec(master(), QStringLiteral("update D05 set F32 = ? where F1 = 101"), {stored}));
        open(QStringLiteral("D05"), Mode::Edit, QStringLiteral("101"), {decimal, decimal});
        QCOMPARE(line(QStringLiteral("F32"))->text(), shown);
        // An empty typed value leaves the box as loaded, which checks that an unchanged value
        // saves back exactly.
        if (!typed.isEmpty())
            typeInto(QStringLiteral("F32"), typed);
        QVERIFY(m_view->SaveData().ok());
        QCOMPARE(value(QStringLiteral("select F32 from D05 where F1 = 101")).toDouble(), saved);
        // Type 32, the type of the first row, is put back for the tests that follow on the shared
        // catalogue.
        execSystem(QStringLiteral("update field set Type = 32 where \"table\" = 'D05' and fieldnr = 32"));
    }

    void checkListStoresItsBitMask()
    {
        // Field 25 becomes a list of three entries split at ';' from flag, Montag, "." and
        // Mittwoch, each entry one bit of the stored number.
        execSystem(
            QStringLiteral("update field set Type = 21, flag = 'Montag;.;Mittwoch', length = 3, bl = 3, "
                           "bt = 2000 where \"table\" = 'D05' and fieldnr = 25"));
        // Stored 2, so only the bit of the second entry is set.
        QVERIFY(Sql::exec(master(), QStringLiteral("update D05 set F25 = 2 where F1 = 101")));
        open(QStringLiteral("D05"), Mode::Edit, QStringLiteral("101"));
        auto* list = qobject_cast<QListWidget*>(widget(QStringLiteral("F25")));
        QVERIFY(list);
        QCOMPARE(list->count(), 3);
        // Bit 2 stands for "." which cannot be checked.
        QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
        for (int row : {0, 2}) {
            const QRect rect = list->visualItemRect(list->item(row));
            // The click lands 8 pixels into the row, on its check box, so it toggles the entry
            // instead of only selecting it.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              QPoint(rect.left() + 8, rect.center().y()));
        }
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QVERIFY(m_view->SaveData().ok());
        // Montag and Mittwoch checked, the "." entry not: bits 1 and 4 give 5.
        QCOMPARE(value(QStringLiteral("select F25 from D05 where F1 = 101")).toInt(), 5);
        // Field 25 goes back to type 0 with no flag, the state the date test later starts from.
        execSystem(QStringLiteral("update field set Type = 0, flag = null, length = 3, bl = 0, bt = 0 "
                                  "where \"table\" = 'D05' and fieldnr = 25"));
    }

    void ingredientPreviewColoursCodeTexts()
    {
        // Row 12 of D99 gets a known name, so the code #0012 in the text resolves to it.
        QVERIFY(Sql::exec(master(), QStringLiteral("update D99 set F2 = 'Weizenmehl' where F1 = 12")));
        open(QStringLiteral("D05"), Mode::Edit, QStringLiteral("101"));
        typeInto(QStringLiteral("F14"), QStringLiteral("Mehl #0012, Zucker"));
        QString shown;
        QList<QColor> colours;
        // Armed before the click on Command1, whose preview dialog runs modally; the handler reads
        // and accepts it, and only then does mouseClick return.
        whenOpen<IngredientPreviewDialog>([&](IngredientPreviewDialog* preview) {
            QTextDocument* document = preview->preview()->document();
            shown = document->toPlainText();
            // Positions 0, 5, 15 and 17 of "Mehl Weizenmehl , Zucker" are the M, the W, the space
            // after Weizenmehl and the space after the comma.
            for (int at : {0, 5, 15, 17}) {
                QTextCursor cursor(document);
                // charFormat() gives the format of the character before the cursor, hence at + 1
                // to read the character at position at.
                cursor.setPosition(at + 1);
                colours << cursor.charFormat().foreground().color();
            }
            preview->accept();
        });
        auto* button = m_view->findChild<QPushButton*>(QStringLiteral("Command1"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // #0012 is shown as the name of D99 row 12, set off by spaces.
        QCOMPARE(shown, QStringLiteral("Mehl Weizenmehl , Zucker"));
        const QColor red(255, 0, 0);
        const QColor blue(0, 0, 255);
        // Plain text is red, the resolved code with its trailing space blue.
        QCOMPARE(colours, (QList<QColor>{red, blue, blue, red}));
    }

    void pickedCodeIsAppendedToTheTextLine()
    {
        open(QStringLiteral("D05"), Mode::Edit, QStringLiteral("101"));
        QLineEdit* textLine = line(QStringLiteral("F15"));
        textLine->setFocus();
        // Focusing the text line makes the toolbar's search button visible; the wait allows for
        // that to happen through events.
        QVERIFY(QTest::qWaitFor(
            [this] { return m_view->toolBar()->findChild<QWidget*>(QStringLiteral("search"))->isVisible(); },
            1000));
        // Set without key events; the picked code is appended to this text.
        textLine->setText(QStringLiteral("Brot "));
        // Armed before click("search") opens the picker modally.
        whenOpen<CodePickerDialog>([](CodePickerDialog* picker) {
            QVERIFY(QTest::qWaitForWindowExposed(picker));
            // The lower-case "roggen" finds Roggenmehl and makes it current, and the button then
            // reads Weitersuchen for the next match.
            picker->searchBox()->setText(QStringLiteral("roggen"));
            QTest::mouseClick(picker->searchButton(), Qt::LeftButton);
            QTreeWidgetItem* item = picker->list()->currentItem();
            QVERIFY(item);
            QCOMPARE(item->text(1), QStringLiteral("Roggenmehl"));
            QCOMPARE(picker->searchButton()->text(), QStringLiteral("Weitersuchen"));
            const QRect rect = picker->list()->visualItemRect(item);
            // A double click is a press and release followed by the double click.
            QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(picker->list()->viewport(), Qt::LeftButton, {}, rect.center());
        });
        click("search");
        // The picked code follows "Brot " in the #0013 form.
        QCOMPARE(textLine->text(), QStringLiteral("Brot #0013"));
        // A pick counts as a change, so leaving would ask about it.
        QVERIFY(m_view->isChanged());
    }

    void leavingAsksOnlyAboutUnsavedChanges()
    {
        // Esc leaves at once, changes or not.
        open(QStringLiteral("D30"), Mode::Edit, QStringLiteral("1"));
        typeInto(QStringLiteral("F2"), QStringLiteral("Nudelsalat"));
        {
            // BoxAnswers with no answers still records any box that appears, and this list must
            // stay empty.
            BoxAnswers none({});
            QTest::keyClick(line(QStringLiteral("F2")), Qt::Key_Escape);
            QVERIFY(closed());
            QVERIFY(none.seen.isEmpty());
        }
        // Leaving passed 0 to the host's topForm, once.
        QCOMPARE(m_host->topForm, QList<int>{0});
        // The typed Nudelsalat was not saved.
        QCOMPARE(value(QStringLiteral("select F2 from D30 where F1 = 1")).toString(),
                 QStringLiteral("Kartoffelsalat"));

        // Zurück asks; Cancel stays with what was typed, No leaves without saving.
        open(QStringLiteral("D30"), Mode::Edit, QStringLiteral("1"));
        typeInto(QStringLiteral("F2"), QStringLiteral("Nudelsalat"));
        {
            BoxAnswers cancel({QMessageBox::Cancel});
            // Exit asks only because F2 was changed; Cancel keeps the editor with the typed text.
            click("exit");
            QCOMPARE(cancel.seen.size(), 1);
            QVERIFY(!closed());
            QCOMPARE(line(QStringLiteral("F2"))->text(), QStringLiteral("Nudelsalat"));
        }
        {
            BoxAnswers no({QMessageBox::No});
            click("exit");
            QCOMPARE(no.seen.size(), 1);
            QCOMPARE(no.seen[0].text, QStringLiteral("Es wurden Daten geändert, Änderungen sichern?"));
            QCOMPARE(no.seen[0].title, QStringLiteral("Hinweis"));
            QVERIFY(closed());
        }
        QCOMPARE(value(QStringLiteral("select F2 from D30 where F1 = 1")).toString(),
                 QStringLiteral("Kartoffelsalat"));

        // A refused save keeps what was typed unsaved: Zurück still asks,
        // and Cancel stays with it.
        open(QStringLiteral("D30"), Mode::Edit, QStringLiteral("1"));
        // An empty F2, which the save refuses because the field is required.
        typeInto(QStringLiteral("F2"), QString());
        {
            BoxAnswers refusal({QMessageBox::Ok});
            click("save");
            QCOMPARE(refusal.seen.size(), 1);
            QVERIFY(!closed());
        }
        {
            BoxAnswers cancel({QMessageBox::Cancel});
            click("exit");
            QCOMPARE(cancel.seen.size(), 1);
            QVERIFY(!closed());
        }
        // Yes tries the save again; refused again, the editor stays.
        {
            // Two boxes in order: Yes to the question, then Ok to the repeated refusal.
            BoxAnswers yesThenOk({QMessageBox::Yes, QMessageBox::Ok});
            click("exit");
            QCOMPARE(yesThenOk.seen.size(), 2);
            QVERIFY(!closed());
        }
        // No finally leaves without saving, so the row keeps Kartoffelsalat.
        BoxAnswers no({QMessageBox::No});
        click("exit");
        QCOMPARE(no.seen.size(), 1);
        QVERIFY(closed());
        QCOMPARE(value(QStringLiteral("select F2 from D30 where F1 = 1")).toString(),
                 QStringLiteral("Kartoffelsalat"));
    }

    void rowChangedElsewhereIsOverwrittenOnlyWhenConfirmed()
    {
        open(QStringLiteral("D30"), Mode::Edit, QStringLiteral("1"));
        // The row and its ChangeTime are then changed behind the open editor; the save asks with
        // text 3854 before overwriting them.
        typeInto(QStringLiteral("F2"), QStringLiteral("Nudelsalat"));
        // Another workstation saves the same row meanwhile.
        QVERIFY(Sql::exec(
            master(),
            QStringLiteral("update D30 set F2 = 'Bohnensalat', ChangeTime = '23:59:59' where F1 = 1")));
        {
            // No keeps the other workstation's Bohnensalat and leaves the editor open with the
            // typed text.
            BoxAnswers no({QMessageBox::No});
            click("save");
            QCOMPARE(no.seen.size(), 1);
            QCOMPARE(no.seen[0].text, m_context->LoadText(3854));
            QVERIFY(!closed());
        }
        QCOMPARE(value(QStringLiteral("select F2 from D30 where F1 = 1")).toString(),
                 QStringLiteral("Bohnensalat"));
        // Yes overwrites the row with Nudelsalat and closes the editor.
        BoxAnswers yes({QMessageBox::Yes});
        click("save");
        QCOMPARE(yes.seen.size(), 1);
        QVERIFY(closed());
        QCOMPARE(value(QStringLiteral("select F2 from D30 where F1 = 1")).toString(),
                 QStringLiteral("Nudelsalat"));
        // Puts back the sample text that the leaving test checks for.
        QVERIFY(Sql::exec(master(), QStringLiteral("update D30 set F2 = 'Kartoffelsalat' where F1 = 1")));
    }

    void emptyEndDateOffersTheNextThirtyDays()
    {
        // Field 25 is turned into the control that shows as a QDateEdit, linked to D2.
        execSystem(QStringLiteral("update field set Type = 26, LinkItem = 'D2', length = 1400 "
                                  "where \"table\" = 'D05' and fieldnr = 25"));
        open(QStringLiteral("D05"), Mode::Edit, QStringLiteral("101"));
        auto* picker = qobject_cast<QDateEdit*>(widget(QStringLiteral("F25")));
        QVERIFY(picker);
        const QDate today = QDate::currentDate();
        // The day before the first selectable one stands for no date.
        QCOMPARE(picker->minimumDate(), today.addDays(-1));
        QCOMPARE(picker->maximumDate(), today.addDays(30));
        // No stored date gives an empty text.
        QCOMPARE(m_view->input(QStringLiteral("F25"))->text(), QString());
        picker->setDate(today.addDays(3));
        // Picking a date fills the input's text in dd.MM.yyyy form and marks the record as
        // changed.
        QCOMPARE(m_view->input(QStringLiteral("F25"))->text(),
                 today.addDays(3).toString(QStringLiteral("dd.MM.yyyy")));
        QVERIFY(m_view->isChanged());
        QVERIFY(m_view->SaveData().ok());
        // Stored in ISO form, yyyy-MM-dd, whatever form is shown.
        QCOMPARE(value(QStringLiteral("select F25 from D05 where F1 = 101")).toString(),
                 today.addDays(3).toString(Qt::ISODate));
        // Back to type 0 without a link, as before the test.
        execSystem(QStringLiteral("update field set Type = 0, LinkItem = null, length = 3 "
                                  "where \"table\" = 'D05' and fieldnr = 25"));
    }

    void headerLineIsAlignedToItsPrintStyle_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("aligned");
        // Traced: " Hofladen " is trimmed first; style 0 then gives it with no spaces in front,
        // style 1 with eight and style 3 with two.
        QTest::newRow("left") << 0 << "Hofladen";
        QTest::newRow("centred") << 1 << "        Hofladen";
        QTest::newRow("double width") << 3 << "  Hofladen";
    }
    void headerLineIsAlignedToItsPrintStyle()
    {
        QFETCH(int, style);
        QFETCH(QString, aligned);
        open(QStringLiteral("D02"), Mode::Edit, QStringLiteral("1"));
        typeInto(QStringLiteral("F2"), QStringLiteral(" Hofladen "));
        auto* styles = qobject_cast<QComboBox*>(widget(QStringLiteral("F3")));
        QVERIFY(styles);
        // The entry is found by its two-digit prefix: style 3 looks for an entry starting with "03
        // :".
        styles->setCurrentIndex(
            styles->findText(QStringLiteral("%1 :").arg(style, 2, 10, QChar(u'0')), Qt::MatchStartsWith));
        // On D02 the first command button is labelled Ausrichten and rewrites F2 for the chosen
        // style.
        auto* align = m_view->findChild<QPushButton*>(QStringLiteral("Command1"));
        QVERIFY(align);
        QCOMPARE(align->text(), QStringLiteral("Ausrichten"));
        QTest::mouseClick(align, Qt::LeftButton);
        QCOMPARE(line(QStringLiteral("F2"))->text(), aligned);
    }

    void savedRowIsAnnounced()
    {
        open(QStringLiteral("D05"), Mode::Edit, QStringLiteral("101"));
        // The spy is connected after open() but before the save.
        QSignalSpy saved(m_view.data(), &RecordEditorView::saved);
        typeInto(QStringLiteral("F4"), QStringLiteral("3.99"));
        click("save");
        QCOMPARE(saved.size(), 1);
        // Argument 0 is the table and argument 2 the record's F2 as stored, trimmed; argument 1 is
        // not checked here.
        QCOMPARE(saved[0][0].toString(), QStringLiteral("D05"));
        QCOMPARE(saved[0][2].toString(),
                 value(QStringLiteral("select F2 from D05 where F1 = 101")).toString().trimmed());
        QCOMPARE(value(QStringLiteral("select F4 from D05 where F1 = 101")).toDouble(), 3.99);
        // The save set the row's "Update" column to 1.
        QCOMPARE(value(QStringLiteral("select \"Update\" from D05 where F1 = 101")).toInt(), 1);
        QVERIFY(closed());
    }
};

RUVO_WIDGET_TEST_MAIN(TestRecordEditorView)
#include "tst_recordeditorview.moc"
