/*
 * Qt widget tests for list reports opened from a console request string such as "S002;;;…". Each
 * test gets its own temporary home and installation from init, so report files and the settings
 * file written by one test never reach the next. open() builds the view and swaps its opener for a
 * recorder that stores each path and handoff kind in m_opened. The tests then check fields, the
 * written files, the failure path, the page-settings dialog and closing.
 */
#include "ViewTestHelpers.h"
#include "WidgetTestMain.h"
#include "base/IniFile.h"
#include "frame/AppContext.h"
#include "gui/reports/HtmlReportView.h"
#include "gui/reports/ReportSetupDialog.h"
#include "reports/ReportSettings.h"
#include "store/Installation.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

using namespace ruvo;

// The list reports asked for from the console: fields, files and the page settings.
class TestHtmlReportView : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<HtmlReportView> m_view;
    // The recorded (path, handoff) pairs, kept in call order; fileOf reads a file back by its
    // position here.
    QList<QPair<QString, HtmlReportView::Handoff>> m_opened;

    void open(const QString& request)
    {
        // Cleared so that indexes in m_opened count from 0 for each opened view.
        m_opened.clear();
        m_view = std::make_unique<HtmlReportView>(*m_context, *m_host, request);
        m_view->setOpener([this](const QString& path, HtmlReportView::Handoff handoff) {
            m_opened << qMakePair(path, handoff);
        });
        m_view->resize(900, 600);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    QWidget* button(const char* key) const
    {
        return m_view->toolBar()->findChild<QWidget*>(QLatin1String(key));
    }

    void click(const char* key)
    {
        QWidget* b = button(key);
        // Visibility rather than enabled state is required, because some reports hide buttons they
        // do not use.
        QVERIFY2(b && b->isVisible(), key);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QByteArray fileOf(int opened) const
    {
        // QList::value gives an empty pair when out of range, so the file fails to open and an
        // empty array comes back.
        QFile file(m_opened.value(opened).first);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The field is cleared by select-all and Backspace, then the text is typed key by key so the
    // field's input rules apply to each character.
    static void retype(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // Replacing the directory deletes the previous test's home and every file in it.
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(Installation(m_home->path(), QStringLiteral("till-1")).create(true, {}).ok);
        m_context = std::make_unique<AppContext>(m_home->path(), QString(), QStringLiteral("till-1"));
        m_context->OpenDatabases();
        m_host = std::make_unique<RecordingHost>();
    }

    void cleanup() { m_view.reset(); }

    // The ingredient list: its range and order, typed as a user types them,
    // into the file the browser is handed.
    void ingredientListInTheBrowser()
    {
        open(QStringLiteral("S002;;;Zutatenliste anzeigen/drucken"));
        // The title is "Berichte " followed by the text after the ";;;" in the request.
        QCOMPARE(m_view->windowTitle(), QStringLiteral("Berichte Zutatenliste anzeigen/drucken"));
        QCOMPARE(m_view->fromField()->text(), QStringLiteral("0"));
        QCOMPARE(m_view->toField()->text(), QStringLiteral("9999"));
        QCOMPARE(m_view->sortChoice()->count(), 2);
        QVERIFY(button("excel")->isVisible());
        // The settings file holds every key once the view is open.
        const IniFile settings(ReportSettings::filePath(m_home->path()));
        // The freshly written settings file already holds TableWidth as 670.
        QCOMPARE(settings.read(QLatin1String(ReportSettings::Section), QStringLiteral("TableWidth")),
                 QStringLiteral("670"));

        // Letters do not go into a number field; Enter moves on to the next.
        retype(m_view->fromField(), QStringLiteral("1x2"));
        QCOMPARE(m_view->fromField()->text(), QStringLiteral("12"));
        QTest::keyClick(m_view->fromField(), Qt::Key_Return);
        QVERIFY(m_view->toField()->hasFocus());
        retype(m_view->toField(), QStringLiteral("13"));
        click("execute");
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].second, HtmlReportView::Handoff::Browser);
        // The report goes to the Reports folder under a lower-case name built from the request
        // code.
        QCOMPARE(m_opened[0].first, m_home->filePath(QStringLiteral("Reports/s002.htm")));
        const QByteArray html = fileOf(0);
        QVERIFY(html.startsWith("<HTML>"));
        // The typed range 12 to 13 appears in the generated HTML.
        QVERIFY(html.contains("12 bis 13"));

        // Excel output is handed over as a document in a .txt file beside the HTML.
        click("excel");
        QCOMPARE(m_opened.size(), 2);
        QCOMPARE(m_opened[1].second, HtmlReportView::Handoff::Document);
        QVERIFY(m_opened[1].first.endsWith(QStringLiteral("Reports/s002.txt")));
        QVERIFY(!fileOf(1).isEmpty());
    }

    // The article file has no range and no print, names its folder and goes
    // to its program in the order chosen.
    void articleFileInTheOfficeFolder()
    {
        open(QStringLiteral("A001;;;Office-Datei erstellen"));
        // Reports without a range have no from-field at all, so a null pointer is returned.
        QVERIFY(!m_view->fromField());
        QVERIFY(!button("print")->isVisible());
        QVERIFY(!button("excel")->isVisible());
        QVERIFY(!button("pdf")->isVisible());
        auto* note = m_view->findChild<QLabel*>(QStringLiteral("lblNote"));
        QVERIFY(note);
        // The note shows the Office folder with the platform's native separators.
        QVERIFY(note->text().contains(QDir::toNativeSeparators(m_home->filePath(QStringLiteral("Office")))));
        QCOMPARE(m_view->sortChoice()->count(), 4);
        // Choosing the second of the four sort orders gives the file A001-002.txt.
        m_view->sortChoice()->setCurrentIndex(1);
        click("execute");
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].second, HtmlReportView::Handoff::Document);
        QCOMPARE(m_opened[0].first, m_home->filePath(QStringLiteral("Office/A001-002.txt")));
        QVERIFY(fileOf(0).contains("Roggenmischbrot"));
    }

    // A report that cannot be written says why and hands nothing on.
    void failureIsShownAndNothingOpens()
    {
        open(QStringLiteral("S001;;;Artikelliste anzeigen/drucken"));
        // This passes whether rmdir removed the Reports folder or no folder was there.
        QVERIFY(QDir(m_home->path()).rmdir(QStringLiteral("Reports")) || !QDir(m_home->filePath("Reports")).exists());
        // A plain file named Reports makes writing the report impossible.
        QFile blocker(m_home->filePath(QStringLiteral("Reports")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder belongs
        blocker.close();
        // The answer Ok is queued for the message box; seen records each box that appears.
        BoxAnswers boxes({QMessageBox::Ok});
        click("execute");
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(m_opened.isEmpty());
        // The view keeps the failed result.
        QVERIFY(!m_view->lastResult().ok());
    }

    // The page settings show what the view wrote back on opening, "0" for a
    // key the file lacks, and keep what Save stores.
    void pageSettingsShowAndStoreTheSizes()
    {
        open(QStringLiteral("S003;;;Etikettenformate anzeigen/drucken"));
        {
            // The block ends the dialog's life before the settings are read back.
            ReportSetupDialog dialog(*m_context, m_view.get());
            QCOMPARE(dialog.tableWidth()->text(), QStringLiteral("670"));
            // These four values are what the view wrote to the settings file when it opened.
            QCOMPARE(dialog.pageHeight()->text(), QStringLiteral("60"));
            QCOMPARE(dialog.tableWidthL()->text(), QStringLiteral("980"));
            QCOMPARE(dialog.pageHeightL()->text(), QStringLiteral("45"));
            dialog.show();
            retype(dialog.pageHeight(), QStringLiteral("50"));
            // Save closes the dialog as accepted after storing the fields.
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        // The stored page height is 50, the value just typed.
        QCOMPARE(ReportSettings::open(m_home->path()).pageHeight(), 50);

        // With the file removed, every key is missing, so the dialog shows "0".
        QFile::remove(ReportSettings::filePath(m_home->path()));
        ReportSetupDialog fresh(*m_context, m_view.get());
        QCOMPARE(fresh.tableWidth()->text(), QStringLiteral("0"));
        // Cancel leaves the file alone.
        fresh.show();
        QTest::mouseClick(fresh.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        // Cancel writes nothing, so the deleted file stays absent.
        QVERIFY(!QFile::exists(ReportSettings::filePath(m_home->path())));
    }

    void backReturnsToTheConsole()
    {
        open(QStringLiteral("S006;;;Kopfzeilen anzeigen/drucken"));
        QVERIFY(!m_view->fromField());
        QSignalSpy closed(m_view.get(), &HtmlReportView::closed);
        click("exit");
        QCOMPARE(closed.size(), 1);
        // Opening records form 1 and exit records form 0, in that order.
        QCOMPARE(m_host->topForm, (QList<int>{1, 0}));
    }
};

RUVO_WIDGET_TEST_MAIN(TestHtmlReportView)
#include "tst_htmlreportview.moc"
