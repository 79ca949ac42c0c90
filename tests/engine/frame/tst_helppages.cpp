/*
 * Checks how HelpPages::pagePath picks an HTML help page from a root folder, a language number and
 * a topic. Language 1 reads the "de" folder and every other number tested reads "en"; the topic is
 * trimmed, lower-cased and stripped of an .htm or .html ending before the lookup. A topic that is
 * unknown, empty or reaches outside the language folder gives that language's index.html, and a
 * language with no folder at all gives the English index. The last test runs the same lookup over
 * the real help folder for every listed topic and follows the links between pages.
 */
#include "TestMain.h"
#include "frame/HelpPages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ruvo;

namespace {

// Parent folders are created first, since QFile does not create missing directories; the content
// is a minimal page, as only the file's existence matters to pagePath.
void writePage(const QString& root, const QString& relative)
{
    const QString path = root + u'/' + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
}

} // namespace

class TestHelpPages : public QObject
{
    Q_OBJECT

private:
    // One temporary tree shared by all rows of choice; it is filled once in initTestCase and
    // removed together with the test object.
    QTemporaryDir m_root;

private Q_SLOTS:
    // secret.html sits at the root, outside both language folders, so no topic may resolve to it.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // German has no "label" page, English has everything.
        for (const char* page : {"de/index.html", "de/console.html", "en/index.html", "en/console.html",
                                 "en/label.html", "secret.html"})
            writePage(m_root.path(), QString::fromLatin1(page));
    }

    void choice_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("expected");

        QTest::newRow("German") << 1 << "console"
                                << "de/console.html";
        QTest::newRow("English") << 2 << "console"
                                 << "en/console.html";
        // Numbers 0, 3 and 9 all fall to English, so only 1 selects German.
        QTest::newRow("Dutch reads English") << 3 << "console"
                                             << "en/console.html";
        QTest::newRow("language 9 reads English") << 9 << "console"
                                                  << "en/console.html";
        QTest::newRow("language 0 reads English") << 0 << "console"
                                                  << "en/console.html";
        QTest::newRow("old ending .htm") << 1 << "console.htm"
                                         << "de/console.html";
        QTest::newRow("ending and case") << 2 << " Console.HTML "
                                         << "en/console.html";
        QTest::newRow("unknown topic") << 1 << "nosuchpage"
                                       << "de/index.html";
        QTest::newRow("empty topic") << 2 << ""
                                     << "en/index.html";
        // A missing German page is answered with the German contents, not with the English page of
        // the same topic.
        QTest::newRow("German page missing: German contents") << 1 << "label"
                                                              << "de/index.html";
        // "../secret", "en/console", an absolute path and a name starting with a dot are all
        // handled like an unknown topic, even where a file exists at the place they point to.
        QTest::newRow("path upwards") << 1 << "../secret"
                                      << "de/index.html";
        QTest::newRow("path into other language") << 1 << "en/console"
                                                  << "de/index.html";
        QTest::newRow("absolute path") << 2 << "/etc/passwd"
                                       << "en/index.html";
        QTest::newRow("hidden name") << 2 << ".console"
                                     << "en/index.html";
    }

    void choice()
    {
        QFETCH(int, language);
        QFETCH(QString, topic);
        QFETCH(QString, expected);
        // Results are compared as full paths under the temporary root.
        QCOMPARE(HelpPages::pagePath(m_root.path(), language, topic), m_root.filePath(expected));
    }

    void aLanguageWithoutPagesFallsBackToTheEnglishContents()
    {
        QTemporaryDir root;
        writePage(root.path(), QStringLiteral("en/index.html"));
        // This tree has no "de" folder, so even language 1 gets the English contents page.
        QCOMPARE(HelpPages::pagePath(root.path(), 1, QStringLiteral("console")),
                 root.filePath("en/index.html"));
    }

    void noPagesAtAllGiveNothing()
    {
        QTemporaryDir root;
        QVERIFY(HelpPages::pagePath(root.path(), 1, QStringLiteral("index")).isEmpty());
        // An empty tree and a root that does not exist both yield an empty string rather than a
        // path.
        QVERIFY(HelpPages::pagePath(root.filePath("missing"), 2, QStringLiteral("console")).isEmpty());
    }

    // The pages this program ships: every topic in both languages, so no
    // help button silently lands on the contents.
    void theShippedPagesCoverEveryTopic_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("topic");
        for (const int language : {1, 2})
            for (const QString& topic : HelpPages::topics())
                QTest::addRow("%d %s", language, qPrintable(topic)) << language << topic;
    }

    void theShippedPagesCoverEveryTopic()
    {
        QFETCH(int, language);
        QFETCH(QString, topic);
        // RUVO_HELP_DIR is set by the build and points at the shipped pages, not at a temporary
        // tree.
        const QString root = QStringLiteral(RUVO_HELP_DIR);
        const QString path = HelpPages::pagePath(root, language, topic);
        // Comparing with the exact topic path shows that no fallback happened; a missing page
        // would give index.html and fail here.
        QCOMPARE(path, QStringLiteral("%1/%2/%3.html").arg(root, HelpPages::languageFolder(language), topic));
        QFile page(path);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(QLatin1String("<title>")));
        QVERIFY(html.contains(QLatin1String("help.css")));
        // Every link between pages leads to a page that exists.
        static const QRegularExpression link(QStringLiteral("href=\"([a-z]+)\\.html\""));
        for (auto match = link.globalMatch(html); match.hasNext();) {
            const QString target = match.next().captured(1);
            // Link targets are resolved beside the page, inside the same language folder.
            QVERIFY2(QFile::exists(QFileInfo(path).dir().filePath(target + QStringLiteral(".html"))),
                     qPrintable(target));
        }
    }
};

RUVO_TEST_MAIN(TestHelpPages)
#include "tst_helppages.moc"
