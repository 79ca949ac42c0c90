#include "CliRunner.h"
#include "TestMain.h"

#include <QProcess>
#include <QUrl>
#include <QStandardPaths>

// A list report opened in a real web browser, printed to PDF as a user
// would print it there: the rows render, the page breaks hold, and the
// text reads as it is stored.
class TestReportBrowser : public QObject
{
    Q_OBJECT

    SampleHome m_home;
    QString m_browser;
    QString m_pdfText;

    static QString run(const QString& program, const QStringList& args, int* status = nullptr)
    {
        QProcess process;
        process.start(program, args);
        process.waitForFinished(120000);
        if (status)
            *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromUtf8(process.readAllStandardOutput());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.created());
        m_browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        m_pdfText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // scripts/install-deps.sh installs both; a machine set up by hand may lack them.
        if (m_browser.isEmpty() || m_pdfText.isEmpty())
            QSKIP("chromium or pdftotext is not installed (scripts/install-deps.sh installs them)");
    }

    void articleListPrintsFromTheBrowser()
    {
        const CliRun report = m_home.cli({QStringLiteral("report"), QStringLiteral("S001")});
        QCOMPARE(report.status, 0);
        const QString html = m_home.path(QStringLiteral("Reports/s001.htm"));
        const QString pdf = m_home.path(QStringLiteral("s001.pdf"));
        int status = -1;
        run(m_browser,
            {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
             QStringLiteral("--no-pdf-header-footer"), QStringLiteral("--user-data-dir=") + m_home.path("browser"),
             QStringLiteral("--print-to-pdf=") + pdf, QUrl::fromLocalFile(html).toString()},
            &status);
        QCOMPARE(status, 0);
        const QString text = run(m_pdfText, {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &status);
        QCOMPARE(status, 0);
        // Thirty articles on sale, four to a page.
        QCOMPARE(text.count(u'\f'), 8);
        for (const char* name : {"Roggenmischbrot", "Hähnchenbrustfilet", "Matjesfilet"})
            QVERIFY2(text.contains(QString::fromUtf8(name)), name);
        // The file is Latin-1 as its head declares: the browser reads its
        // umlauts and degree signs as stored.
        QVERIFY(text.contains(QStringLiteral("+4 °C")));
        QVERIFY(!text.contains(QStringLiteral("&#")));
    }
};

RUVO_TEST_MAIN(TestReportBrowser)
#include "tst_reportbrowser.moc"
