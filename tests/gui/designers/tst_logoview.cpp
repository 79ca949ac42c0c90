/*
 * Drives the logo editor view through its own widgets on a sample installation that is created
 * afresh in a temporary folder, and checks the results in the D20 table of the master database.
 * Most tests call open(), which builds a new AppContext, RecordingHost and LogoView and swaps the
 * file dialog for a chooser: for opening it returns m_chosenFile, and for saving it records and
 * accepts the offered path. Buttons are pressed with click and clickTool, strokes are drawn with
 * drag, and message boxes are answered in advance with BoxAnswers. init must have created the
 * installation before open runs, and the view is always dropped before the context it refers to.
 */
#include "ConsoleRoad.h"
#include "TestFiles.h"
#include "ViewTestHelpers.h"
#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "frame/StartSequence.h"
#include "gui/designers/LogoCanvas.h"
#include "gui/designers/LogoImportDialog.h"
#include "gui/designers/LogoPixelTools.h"
#include "gui/designers/LogoView.h"
#include "gui/frame/EditorStart.h"
#include "gui/frame/HelpViewer.h"
#include "gui/frame/MainWindow.h"
#include "gui/masterdata/ConsoleView.h"
#include "gui/widgets/GridView.h"
#include "printer/LogoBitmap.h"
#include "store/Installation.h"
#include "store/Sql.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QtEndian>

using namespace ruvo;

namespace {

// Workstation name given both to Installation in init and to every AppContext, so the context
// opens the workstation setup that init created.
const QString Computer = QStringLiteral("till-1");

} // namespace

// The logo editor driven as a user would on a sample installation: the
// sample's logo 11, files through the search button, the paint program as a
// small script, the pixel editor with the mouse and the keys.
class TestLogoView : public QObject
{
    Q_OBJECT

private:
    // Declared in this order so that destruction runs view, host, context, folder. The view holds
    // the context and host it was built with, so it must go first.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<LogoView> m_view;
    // Returned by the replaced chooser for every open dialog. It stays empty unless a test sets it
    // before pressing "search".
    QString m_chosenFile;
    QString m_proposed; // the file the last save dialog offered

    // Absolute path of a file inside this test's installation folder.
    QString home(const QString& path) const { return m_home->filePath(path); }
    QSqlDatabase master() const { return m_context->databases().master().db(); }
    // The column name is pasted into the SQL text, so quoted names such as "Update" must be passed
    // with their quotes. The logo number is bound as a parameter.
    QVariant stored(const char* column, int number)
    {
        return Sql::scalar(
            master(), QStringLiteral("select %1 from D20 where F1 = ?").arg(QLatin1String(column)), {number});
    }

    // The default paint program points at a path that does not exist, so "edit" falls back to the
    // built-in editor unless a test passes a script. isNew opens an empty logo whose number the
    // user types.
    void open(int number, const QString& paintProgram = QStringLiteral("/no/such/paint"), bool isNew = false)
    {
        // The old view is released before its context is replaced, because it still refers to that
        // context.
        m_view.reset();
        m_context = std::make_unique<AppContext>(m_home->path(), QString(), Computer);
        // The setting is written before the view is built, which is where the view can first read
        // it.
        m_context->settings().paintProgram = paintProgram;
        m_context->OpenDatabases();
        m_host = std::make_unique<RecordingHost>();
        m_view = std::make_unique<LogoView>(*m_context, *m_host, number, isNew);
        // The chooser replaces the real file dialog, so no modal dialog blocks the test.
        m_view->setFileChooser(
            [this](QWidget*, const QString&, const QString& proposed, const QString&, bool save) {
                if (!save)
                    return m_chosenFile;
                // Saves keep the offered path so exportOffersTheExchangeFolder can compare it.
                // They then accept it unchanged, which makes the view write exactly there.
                m_proposed = proposed;
                return proposed;
            });
        m_view->resize(1000, 700);
        m_view->show();
        // A QVERIFY failing inside this helper leaves only the helper. The failure is still
        // recorded, but the calling test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    // Looked up by object name. It yields null when no such box exists, and callers use the result
    // directly.
    QLineEdit* box(const char* name) const { return m_view->findChild<QLineEdit*>(QLatin1String(name)); }
    // A hidden or disabled button fails the test with its name as the message, instead of the
    // click being silently lost.
    void click(const char* key)
    {
        QWidget* b = m_view->toolBar()->findChild<QWidget*>(QLatin1String(key));
        QVERIFY2(b && b->isVisible() && b->isEnabled(), key);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void clickTool(const char* name)
    {
        QWidget* b = m_view->pixelTools()->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(b && b->isVisible() && b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // A stroke with the mouse from a to b, in picture dots at zoom 1.
    void drag(QPoint a, QPoint b)
    {
        // One press, one move and one release, so a tool sees exactly a start point and an end
        // point. The move is built by hand because it must carry the held left button in its
        // buttons state, which QTest::mouseMove does not set.
        QWidget* canvas = m_view->canvas();
        QTest::mousePress(canvas, Qt::LeftButton, {}, a);
        QMouseEvent move(QEvent::MouseMove, b, canvas->mapToGlobal(b), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, b);
    }
    // On its round button: the row of a form is wider than the button's text.
    static void clickRadio(QRadioButton* button)
    {
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        QVERIFY(button->isChecked());
    }
    // A shell script that stands in for the paint program: it gets the shebang line and the
    // owner's execute bit. The tests that use it therefore need /bin/sh.
    QString script(const QString& name, const QByteArray& body)
    {
        const QString path = home(name);
        writeFile(path, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }

private Q_SLOTS:
    // A new folder and installation for each test, so database changes from one test never reach
    // the next. Replacing m_home deletes the previous folder.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        Installation installation(m_home->path(), Computer);
        QVERIFY(installation.create(true, {}).ok);
    }
    void cleanup()
    {
        // The view goes before the context, for the same reason as in open.
        m_view.reset();
        m_context.reset();
    }

    // The whole road: the console's D20 grid, a double click on logo 11, the
    // editor in front with the picture, and back to the console on that row.
    void consoleOpensTheEditorAndFindsTheLogoAgain()
    {
        // Builds its own context and editor instead of calling open, so it leaves m_view
        // untouched.
        AppContext context(m_home->path(), QString(), Computer);
        RunningEditor editor(context);
        QVERIFY(editor.begin());
        MainWindow* window = editor.window();
        auto* console = editor.front<ConsoleView>();
        QVERIFY(console);
        QVERIFY(ConsoleRoad::showTable(console, QStringLiteral("D20")));
        GridView* grid = console->grid();
        QAbstractItemView* rows = grid->activeView();
        // Counts the console's request to open a row, to prove the double click produced exactly
        // one.
        QSignalSpy opened(console, &ConsoleView::openRequested);
        QVERIFY(ConsoleRoad::openRow(console, QStringLiteral("11")));
        QCOMPARE(opened.count(), 1);
        // The editor becomes the front view later, through the event loop, so this polls for up to
        // three seconds.
        QVERIFY(QTest::qWaitFor([window] { return qobject_cast<LogoView*>(window->frontView()); }, 3000));
        auto* view = qobject_cast<LogoView*>(window->frontView());
        QCOMPARE(view->document().number(), 11);
        // At the default zoom the canvas has exactly the picture's 256 by 96 dots.
        QCOMPARE(view->canvas()->size(), QSize(256, 96));
        // Back and Help, as in the other designers; help opens the logo editor's page.
        auto* exit = view->toolBar()->findChild<QWidget*>(QStringLiteral("exit"));
        QCOMPARE(exit->accessibleName(), context.LoadText(1031).trimmed());
        auto* help = view->toolBar()->findChild<QAction*>(QStringLiteral("help"));
        QVERIFY(help);
        help->trigger();
        // Looked for only among the window's direct children, under the name "help".
        auto* viewer = window->findChild<HelpViewer*>(QStringLiteral("help"), Qt::FindDirectChildrenOnly);
        QVERIFY(viewer);
        QCOMPARE(viewer->browser()->source().fileName(), QStringLiteral("logo.html"));
        delete viewer;
        // RUVO_LOGO_SHOT=FILE.png keeps a picture of the window for the documentation.
        if (qEnvironmentVariableIsSet("RUVO_LOGO_SHOT")) {
            window->resize(1000, 640);
            view->pixelTools()->sizeBar()->findChild<QSpinBox*>(QStringLiteral("spnZoom"))->setValue(2);
            // The temporary folder of the test means nothing to a reader.
            if (auto* data = window->findChild<QLabel*>(QStringLiteral("statusData")))
                data->setText(QStringLiteral("shop/data/ruvodat.db"));
            QTest::qWait(200);
            window->grab().save(qEnvironmentVariable("RUVO_LOGO_SHOT"));
        }

        // Moves the grid to row 0 first. After leaving the editor, column 0 of the current row
        // reads 11, which shows that the console returned to the logo's row instead of staying
        // where it was put here.
        rows->setCurrentIndex(grid->rowIndex(0));
        QTest::mouseClick(view->toolBar()->findChild<QWidget*>(QStringLiteral("exit")), Qt::LeftButton);
        // Returning to the console also happens through the event loop, hence the polling.
        QVERIFY(QTest::qWaitFor([window, console] { return window->frontView() == console; }, 3000));
        QCOMPARE(grid->valueAt(grid->activeView()->currentIndex(), 0).toInt(), 11);
        window->close();
    }

    void opensLogo11WithItsPicture()
    {
        open(11);
        QCOMPARE(box("txtNumber")->text(), QStringLiteral("11"));
        // The number of a stored logo cannot be edited, which is why focus starts in the name box.
        QVERIFY(box("txtNumber")->isReadOnly());
        QCOMPARE(box("txtName")->text(), QStringLiteral("Brotlaib"));
        QCOMPARE(box("txtHeight")->text(), QStringLiteral("96"));
        QCOMPARE(box("txtWidth")->text(), QStringLiteral("256"));
        QCOMPARE(m_view->canvas()->size(), QSize(256, 96));
        QVERIFY(box("txtName")->hasFocus());
        QVERIFY(!m_view->progressBar()->isVisible());
        // The host recorded a single topForm entry, holding 1.
        QCOMPARE(m_host->topForm, QList<int>{1});
        // Screen readers and test robots find every control by its names.
        for (QWidget* control : m_view->findChildren<QWidget*>()) {
            if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QLineEdit*>(control) &&
                !qobject_cast<QAbstractSpinBox*>(control))
                continue;
            // Hidden controls, and Qt's internal children whose names start with qt_ (such as the
            // line edit inside a spin box), are left out.
            if (!control->isVisible() || control->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QVERIFY2(!control->objectName().isEmpty(), control->metaObject()->className());
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
        // Zoomed, the picture grows and the viewing area scrolls.
        m_view->pixelTools()->sizeBar()->findChild<QSpinBox*>(QStringLiteral("spnZoom"))->setValue(4);
        // Zoom 4 multiplies both sides: 256 × 4 = 1024 and 96 × 4 = 384.
        QCOMPARE(m_view->canvas()->size(), QSize(1024, 384));
    }

    // The export offers the logo's name in the home's exchange folder and
    // writes the picture there.
    void exportOffersTheExchangeFolder()
    {
        // The offered file is built from the name box, "Brotlaib", plus ".bmp" inside LanData.
        // Because the chooser accepts it, the file exists afterwards and begins with the BMP
        // signature "BM".
        open(11);
        click("export");
        QCOMPARE(QDir::fromNativeSeparators(m_proposed), home(QStringLiteral("LanData/Brotlaib.bmp")));
        QFile written(m_proposed);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.read(2), QByteArray("BM"));
    }

    // Ctrl+Z takes a step back, Ctrl+Y and Ctrl+Shift+Z do it again, as do the
    // platform's own keys. The keys are checked on the entries too, as the
    // key scheme of the platform the test runs on may hold some of them anyway.
    void undoAndRedoKeys_data() { addUndoRedoKeyRows(); }
    void undoAndRedoKeys()
    {
        QFETCH(QKeySequence, undo);
        QFETCH(QKeySequence, redo);
        open(11);
        const QImage before = m_view->document().picture().image;
        clickTool("rectangle");
        // A rectangle from (200, 10) to (240, 40), well inside the 256 by 96 picture, so the image
        // is sure to change.
        drag(QPoint(200, 10), QPoint(240, 40));
        const QImage drawn = m_view->document().picture().image;
        QVERIFY(drawn != before);
        // The keys go to the canvas, which is where focus is after drawing.
        QTest::keySequence(m_view->canvas(), undo);
        QCOMPARE(m_view->document().picture().image, before);
        QTest::keySequence(m_view->canvas(), redo);
        QCOMPARE(m_view->document().picture().image, drawn);
        // Checking the actions themselves proves that the key reached the tool's action, not some
        // other handler that happens to undo.
        QVERIFY(m_view->pixelTools()->tool(QStringLiteral("undo"))->shortcuts().contains(undo));
        QVERIFY(m_view->pixelTools()->tool(QStringLiteral("redo"))->shortcuts().contains(redo));
    }

    void pixelEditorDrawsUndoesAndSaves()
    {
        open(11);
        const QImage before = m_view->document().picture().image;
        clickTool("rectangle");
        drag(QPoint(200, 10), QPoint(240, 40));
        QImage drawn = m_view->document().picture().image;
        // Both dragged corners lie on the outline, so both are black.
        QCOMPARE(drawn.pixel(200, 10), qRgb(0, 0, 0));
        QCOMPARE(drawn.pixel(240, 40), qRgb(0, 0, 0));
        // A whole stroke is one undo step.
        QCOMPARE(m_view->document().undoStack()->count(), 1);
        QVERIFY(m_view->canvas()->hasFocus());
        QTest::keyClick(m_view->canvas(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_view->document().picture().image, before);
        QTest::keyClick(m_view->canvas(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(m_view->document().picture().image, drawn);

        QSignalSpy closed(m_view.get(), &LogoView::closed);
        // Saving closes the view: it emits closed with logo number 11, and the host lists the view
        // as closed.
        click("save");
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.first().first().toInt(), 11);
        QCOMPARE(m_host->closed, QList<QWidget*>{m_view.get()});
        QImage saved;
        // The stored bitmap is read back through LogoBitmap and must equal exactly what was drawn.
        QCOMPARE(LogoBitmap::read(stored("F3", 11).toByteArray(), saved), LogoBitmap::Fault::None);
        QCOMPARE(saved, drawn);
        QCOMPARE(stored("\"Update\"", 11).toInt(), 1);
        QVERIFY(QFile::exists(home(QStringLiteral("image.bmp"))));
    }

    void withoutPaintProgramTheBuiltInEditorStarts()
    {
        // Logo 13 of the sample has width 0, so it has no picture yet.
        open(13);
        QCOMPARE(box("txtWidth")->text(), QStringLiteral("0"));
        BoxAnswers answers({QMessageBox::Ok});
        // With the default, missing paint program, "edit" shows one message that mentions the
        // PaintProgram setting. The built-in editor then starts with a white area 80 dots wide.
        click("edit");
        QCOMPARE(answers.seen.size(), 1);
        QVERIFY(answers.seen.first().text.contains(QLatin1String("PaintProgram")));
        // A white area to draw on, in the pencil's hand.
        QCOMPARE(m_view->document().width(), 80);
        clickTool("pencil");
        // A vertical pencil line from (5, 5) to (5, 20) passes through (5, 12).
        drag(QPoint(5, 5), QPoint(5, 20));
        QCOMPARE(m_view->document().picture().image.pixel(5, 12), qRgb(0, 0, 0));
        clickTool("fill");
        // Filling at (40, 40) blackens the far point (70, 70), so the whole white area was filled,
        // while the pencil line stays black.
        QTest::mouseClick(m_view->canvas(), Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(m_view->document().picture().image.pixel(70, 70), qRgb(0, 0, 0));
        QCOMPARE(m_view->document().picture().image.pixel(5, 12), qRgb(0, 0, 0));
        QCOMPARE(m_view->document().undoStack()->count(), 3);
        // A canvas size that is not a multiple of 8 is brought to one.
        QToolBar* sizes = m_view->pixelTools()->sizeBar();
        QSpinBox* width = sizes->findChild<QSpinBox*>(QStringLiteral("spnCanvasWidth"));
        // 101 is not a multiple of 8, so applying it rounds up to 104. The new columns 101 to 103
        // and the former column 100 come out white.
        width->setValue(101);
        QTest::mouseClick(sizes->findChild<QWidget*>(QStringLiteral("applySize")), Qt::LeftButton);
        QCOMPARE(width->value(), 104);
        QCOMPARE(m_view->document().width(), 104);
        QCOMPARE(m_view->document().picture().image.pixel(100, 5), qRgb(255, 255, 255));
        // The printed view shows a near-white dot as the printer prints it: black.
        QImage image = m_view->document().picture().image;
        // The dot (255, 255, 245) is drawn unchanged in the normal view but black in the printed
        // view. The checkbox is clicked on its box at (8, 8).
        image.setPixel(100, 5, qRgb(255, 255, 245));
        m_view->document().replacePicture(image, QStringLiteral("dot"));
        QCOMPARE(m_view->canvas()->grab().toImage().pixel(100, 5), qRgb(255, 255, 245));
        QTest::mouseClick(sizes->findChild<QCheckBox*>(QStringLiteral("chkPrinted")), Qt::LeftButton, {},
                          QPoint(8, 8));
        QCOMPARE(m_view->canvas()->grab().toImage().pixel(100, 5), qRgb(0, 0, 0));
        click("save");
        // The height stays 80 while the width is saved as 104.
        QCOMPARE(stored("F4", 13).toInt(), 80);
        QCOMPARE(stored("F5", 13).toInt(), 104);
    }

    void aRefusedSaveKeepsEverything()
    {
        open(11);
        // An all-white 840 by 64 picture, imported as it is because the chooser keeps the
        // original.
        QImage wide(840, 64, QImage::Format_RGB32);
        wide.fill(Qt::white);
        m_chosenFile = home(QStringLiteral("wide.png"));
        QVERIFY(wide.save(m_chosenFile));
        m_view->setImportChooser([](QWidget*, const QImage&, LogoView::ImportChoice& choice) {
            choice.keepOriginal = true;
            return true;
        });
        click("search");
        QCOMPARE(box("txtWidth")->text(), QStringLiteral("840"));
        // The import only changes the document; the database still holds the old picture.
        QVERIFY(m_view->document().isChanged());
        QCOMPARE(box("txtFile")->text(), QDir::toNativeSeparators(m_chosenFile));
        const QByteArray before = stored("F3", 11).toByteArray();
        BoxAnswers answers({QMessageBox::Ok});
        // The save is refused with a warning. The view stays open, and the stored bitmap and width
        // (256) are unchanged.
        click("save");
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.first().text, m_context->LoadText(1126));
        QCOMPARE(answers.seen.first().icon, QMessageBox::Warning);
        QVERIFY(m_host->closed.isEmpty());
        QCOMPARE(stored("F3", 11).toByteArray(), before);
        QCOMPARE(stored("F5", 11).toInt(), 256);
    }

    void aConvertedImportIsStoredInOneBitADot()
    {
        open(12);
        QImage photo(900, 300, QImage::Format_RGB32);
        photo.fill(qRgb(200, 200, 200));
        m_chosenFile = home(QStringLiteral("photo.jpg"));
        QVERIFY(photo.save(m_chosenFile));
        // Uses a real import dialog without showing it, so its default choices decide the result.
        m_view->setImportChooser([](QWidget* parent, const QImage& picture, LogoView::ImportChoice& choice) {
            // The dialog as the user leaves it: scaled to fit, black rule.
            LogoImportDialog dialog(
                picture, [](int n) { return QString::number(n); }, parent);
            choice.keepOriginal = dialog.keepOriginal();
            choice.result = dialog.result();
            return true;
        });
        click("search");
        // The grey 900 by 300 photo comes back from the dialog as 832 by 280.
        QCOMPARE(box("txtWidth")->text(), QStringLiteral("832"));
        QCOMPARE(box("txtHeight")->text(), QStringLiteral("280"));
        click("save");
        const QByteArray bitmap = stored("F3", 12).toByteArray();
        // In a BMP the bit count follows the 14-byte file header and 14 bytes into the info
        // header, at offset 14 + 14 = 28. A value of 1 means one bit per dot.
        QCOMPARE(qFromLittleEndian<quint16>(bitmap.constData() + 28), quint16(1)); // bits a dot
        QCOMPARE(stored("F5", 12).toInt(), 832);
        QCOMPARE(stored("F4", 12).toInt(), 280);
    }

    void aBrokenFileIsRefusedWithAMessage()
    {
        open(11);
        m_chosenFile = home(QStringLiteral("cut.bmp"));
        // A valid 64 by 64 BMP cut to its first 500 bytes.
        writeFile(m_chosenFile, LogoBitmap::toBmp(QImage(64, 64, QImage::Format_RGB32)).left(500));
        BoxAnswers answers({QMessageBox::Ok});
        click("search");
        QCOMPARE(answers.seen.size(), 1);
        QVERIFY2(answers.seen.first().text.contains(m_context->LoadText(5202)),
                 qPrintable(answers.seen.first().text));
        // After the message the document stays unchanged and keeps its 256-dot width.
        QVERIFY(!m_view->document().isChanged());
        QCOMPARE(box("txtWidth")->text(), QStringLiteral("256"));
    }

    void leavingWithChangesAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("name");
        QTest::newRow("yes saves") << int(QMessageBox::Yes) << QStringLiteral("Brot");
        QTest::newRow("no discards") << int(QMessageBox::No) << QStringLiteral("Brotlaib");
    }
    void leavingWithChangesAsks()
    {
        QFETCH(int, answer);
        QFETCH(QString, name);
        open(11);
        box("txtName")->selectAll();
        // Selecting first makes the typed "Brot" replace "Brotlaib".
        QTest::keyClicks(box("txtName"), QStringLiteral("Brot"));
        BoxAnswers answers({QMessageBox::StandardButton(answer)});
        // The question comes once. The view closes after Yes as well as after No; only the stored
        // name shows which answer was given.
        click("exit");
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.first().text, m_context->LoadText(1606));
        QCOMPARE(m_host->closed.size(), 1);
        QCOMPARE(stored("F2", 11).toString(), name);
    }

    void aSaveElsewhereIsAskedAbout_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("name");
        QTest::newRow("yes overwrites") << int(QMessageBox::Yes) << QStringLiteral("Brot");
        QTest::newRow("no keeps theirs") << int(QMessageBox::No) << QStringLiteral("Dort");
    }
    void aSaveElsewhereIsAskedAbout()
    {
        QFETCH(int, answer);
        QFETCH(QString, name);
        open(11);
        box("txtName")->selectAll();
        QTest::keyClicks(box("txtName"), QStringLiteral("Brot"));
        // Another workstation saves logo 11 meanwhile.
        QVERIFY(Sql::exec(master(), "update D20 set F2 = 'Dort', ChangeTime = '23:59:59' where F1 = 11"));
        BoxAnswers answers({QMessageBox::StandardButton(answer)});
        click("save");
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.first().text, m_context->LoadText(3854));
        QCOMPARE(stored("F2", 11).toString(), name);
        // Yes overwrites with "Brot", clears the change mark and closes the view. No keeps "Dort",
        // and the view stays open with its changes.
        QCOMPARE(m_view->document().isChanged(), answer != int(QMessageBox::Yes));
        QCOMPARE(m_host->closed.size(), answer == int(QMessageBox::Yes) ? 1 : 0);
    }

    // Ending the program with unsaved changes asks as leaving does, and can be called off.
    void endingTheProgramWithChangesAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("name");
        QTest::newRow("yes saves") << int(QMessageBox::Yes) << true << QStringLiteral("Brot");
        QTest::newRow("no discards") << int(QMessageBox::No) << true << QStringLiteral("Brotlaib");
        QTest::newRow("cancel stays") << int(QMessageBox::Cancel) << false << QStringLiteral("Brotlaib");
    }
    void endingTheProgramWithChangesAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(QString, name);
        open(11);
        // The guarded window asks the view before it may close, the same way the exit button does.
        GuardedWindow window;
        window.guard(m_view.get());
        window.show();
        box("txtName")->selectAll();
        QTest::keyClicks(box("txtName"), QStringLiteral("Brot"));
        BoxAnswers answers({QMessageBox::StandardButton(answer)});
        window.close();
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.first().text, m_context->LoadText(1606));
        // Cancel keeps the window open, and the name stays unsaved.
        QCOMPARE(window.isVisible(), !closes);
        QCOMPARE(stored("F2", 11).toString(), name);
        QCOMPARE(m_view->document().isChanged(), answer != int(QMessageBox::Yes));
    }

    void aNewLogoTakesItsNumber()
    {
        open(0, QString(), true);
        QLineEdit* number = box("txtNumber");
        QVERIFY(!number->isReadOnly());
        QVERIFY(number->hasFocus());
        number->clear();
        // A letter is rejected, so the box stays empty.
        QTest::keyClicks(number, QStringLiteral("x"));
        QCOMPARE(number->text(), QString());
        {
            BoxAnswers answers({QMessageBox::Ok});
            // Saving without a number shows one message and puts focus back in the number box.
            // QTRY_VERIFY waits for that focus, which may arrive only after the box closes.
            click("save");
            QCOMPARE(answers.seen.size(), 1);
            QCOMPARE(answers.seen.first().text, m_context->LoadText(1604));
            QTRY_VERIFY(number->hasFocus());
        }
        QTest::keyClicks(number, QStringLiteral("16"));
        // Return in the number box moves on to the name box.
        QTest::keyClick(number, Qt::Key_Return);
        QVERIFY(box("txtName")->hasFocus());
        QTest::keyClicks(box("txtName"), QStringLiteral("Torte"));
        click("save");
        QCOMPARE(m_host->closed.size(), 1);
        QCOMPARE(stored("F2", 16).toString(), QStringLiteral("Torte"));
    }

    void deleteEmptiesThePicture()
    {
        open(11);
        BoxAnswers answers({QMessageBox::Yes});
        click("delete");
        // Deleting asks first. After Yes the view closes, and the row keeps its name while its
        // bitmap becomes empty.
        QCOMPARE(answers.seen.first().text, m_context->LoadText(1046));
        QCOMPARE(m_host->closed.size(), 1);
        QVERIFY(stored("F3", 11).toByteArray().isEmpty());
        QCOMPARE(stored("F2", 11).toString(), QStringLiteral("Brotlaib"));
    }

    // A number whose logo cannot be saved has no picture of ours to delete:
    // the refusal comes before the question, and no row changes.
    void deleteRefusesBeforeAsking_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("refusal");
        QTest::newRow("no number") << QString() << 1604;
        QTest::newRow("printer's logo") << QStringLiteral("5") << 4618;
        QTest::newRow("logo 0") << QStringLiteral("0") << 5261;
    }
    void deleteRefusesBeforeAsking()
    {
        QFETCH(QString, typed);
        QFETCH(int, refusal);
        open(0, QString(), true);
        QLineEdit* number = box("txtNumber");
        number->clear();
        QTest::keyClicks(number, typed);
        // Row 5 is marked 0 first, so a 0 afterwards proves that the refused delete did not write
        // to it.
        QVERIFY(Sql::exec(master(), QStringLiteral("update D20 set \"Update\" = 0 where F1 = 5")));
        BoxAnswers answers({QMessageBox::Ok});
        click("delete");
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.first().text, m_context->LoadText(refusal));
        QCOMPARE(m_host->closed.size(), 0);
        QCOMPARE(stored("\"Update\"", 5).toInt(), 0);
    }

    void paintProgramResultIsConverted()
    {
        // A white 32 by 16 picture with two near-white dots: (3, 3) at 249 blue and (4, 3) at grey
        // 250.
        QImage drawn(32, 16, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        drawn.setPixel(3, 3, qRgb(255, 255, 249));
        drawn.setPixel(4, 3, qRgb(250, 250, 250));
        writeFile(home(QStringLiteral("drawn.bmp")), LogoBitmap::toBmp(drawn));
        // The script waits one second and then copies the prepared bitmap over the file named by
        // its first argument.
        open(
            11,
            script(
                QStringLiteral("paint.sh"),
                QStringLiteral("sleep 1\ncp '%1' \"$1\"\n").arg(home(QStringLiteral("drawn.bmp"))).toUtf8()));
        click("edit");
        // The window waits without blocking and says so.
        QVERIFY(m_view->isWaitingForPaint());
        // While the program runs, the progress bar shows, saving is disabled and the status names
        // the script. The view has already written ELogo.bmp in the installation folder.
        QTRY_VERIFY(m_view->progressBar()->isVisible());
        QVERIFY(!m_view->toolBar()->findChild<QWidget*>(QStringLiteral("save"))->isEnabled());
        QVERIFY(m_host->lastStatus().contains(QLatin1String("paint.sh")));
        QVERIFY(QFile::exists(home(QStringLiteral("ELogo.bmp"))));
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->isWaitingForPaint(), 10000);
        QTRY_COMPARE(m_view->document().width(), 32);
        // After conversion the first dot is black and the grey one is kept.
        QCOMPARE(m_view->document().picture().image.pixel(3, 3), qRgb(0, 0, 0));
        QCOMPARE(m_view->document().picture().image.pixel(4, 3), qRgb(250, 250, 250));
        QVERIFY(m_view->document().isChanged());
        QVERIFY(m_view->toolBar()->findChild<QWidget*>(QStringLiteral("save"))->isEnabled());
        // Nothing reaches the database before the save.
        QCOMPARE(stored("F5", 11).toInt(), 256);
        click("save");
        // The width and height of 32 and 16 reach the database only with the save.
        QCOMPARE(stored("F5", 11).toInt(), 32);
        QCOMPARE(stored("F4", 11).toInt(), 16);
    }

    void leavingWhilePaintingEndsTheProgram()
    {
        const QString pidFile = home(QStringLiteral("paint.pid"));
        // The script writes its process number and then becomes sleep through exec. The number
        // therefore belongs to the process that runs for 60 seconds.
        open(11, script(QStringLiteral("slow.sh"),
                        QStringLiteral("echo $$ > '%1'\nexec sleep 60\n").arg(pidFile).toUtf8()));
        click("edit");
        QVERIFY(m_view->isWaitingForPaint());
        QTRY_VERIFY(!readFile(pidFile).isEmpty());
        const QString pid = QString::fromLatin1(readFile(pidFile)).trimmed();
        {
            BoxAnswers answers({QMessageBox::No});
            // Answering No keeps the view open and the program running.
            click("exit");
            QCOMPARE(answers.seen.size(), 1);
            QVERIFY(m_host->closed.isEmpty());
            QVERIFY(m_view->isWaitingForPaint());
        }
        {
            // The main window closing asks the same.
            GuardedWindow window;
            window.guard(m_view.get());
            window.show();
            BoxAnswers answers({QMessageBox::No});
            // A close that is turned down returns false, and the program keeps running.
            QVERIFY(!window.close());
            QCOMPARE(answers.seen.size(), 1);
            QVERIFY(m_view->isWaitingForPaint());
        }
        BoxAnswers answers({QMessageBox::Yes});
        click("exit");
        QCOMPARE(answers.seen.first().text, m_context->LoadText(5223));
        QCOMPARE(m_host->closed.size(), 1);
        QVERIFY(!m_view->isWaitingForPaint());
        // The process is gone, or it has ended and left only an empty command line. This check
        // relies on /proc and so needs Linux.
        QVERIFY(!QFile::exists(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline")) ||
                readFile(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline")).isEmpty());
    }

    void importDialogDithersAndScales()
    {
        QImage photo(300, 100, QImage::Format_RGB32);
        photo.fill(qRgb(120, 120, 120));
        LogoImportDialog dialog(photo, [](int n) { return QString::number(n); });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Not a multiple of 8: scaling is offered.
        QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("chkScale"))->isChecked());
        // Scaling is checked because 300 is not a multiple of 8. Both sides round up to the next
        // multiple: 300 to 304 and 100 to 104.
        QCOMPARE(dialog.result().size(), QSize(304, 104));
        clickRadio(dialog.findChild<QRadioButton*>(QStringLiteral("optDither")));
        QSet<QRgb> colours;
        for (int x = 0; x < 40; ++x)
            colours << dialog.result().pixel(x, 10);
        // Dithering a flat grey gives a mix of exactly black and white along row 10.
        QCOMPARE(colours, (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
        QSpinBox* width = dialog.findChild<QSpinBox*>(QStringLiteral("spnWidth"));
        width->setValue(160);
        QCOMPARE(dialog.result().width(), 160);
        clickRadio(dialog.findChild<QRadioButton*>(QStringLiteral("optOriginal")));
        QVERIFY(dialog.keepOriginal());
        // Keeping the original brings back the photo's own 300 by 100 size.
        QCOMPARE(dialog.result().size(), photo.size());
    }
};

RUVO_WIDGET_TEST_MAIN(TestLogoView)
#include "tst_logoview.moc"
