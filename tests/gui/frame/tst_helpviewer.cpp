#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "gui/frame/HelpViewer.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>

using namespace ruvo;

class TestHelpViewer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    static HelpViewer* viewerOf(QWidget* window)
    {
        const auto viewers = window->findChildren<HelpViewer*>(QStringLiteral("help"));
        return viewers.size() == 1 ? viewers.first() : nullptr;
    }

private slots:
    void opensThePageOfTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("German console") << 1 << "console"
                                        << "/de/console.html"
                                        << "Die Datenkonsole";
        QTest::newRow("English console") << 2 << "console"
                                         << "/en/console.html"
                                         << "The data console";
        QTest::newRow("Dutch reads English") << 3 << "send"
                                             << "/en/send.html"
                                             << "Sending to the printer";
        QTest::newRow("unknown topic") << 1 << "nosuch"
                                       << "/de/index.html"
                                       << "RUVO-Hilfe";
        QTest::newRow("no topic") << 2 << ""
                                  << "/en/index.html"
                                  << "RUVO help";
    }

    void opensThePageOfTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, topic);
        QFETCH(QString, page);
        QFETCH(QString, title);
        AppContext context(m_home.path(), {}, QStringLiteral("till-1"));
        context.settings().language = language;
        context.texts().InitLanguage();
        QMainWindow main;
        QWidget view(&main);
        main.setCentralWidget(&view);

        ShowHelpTopic(&view, context, topic);
        HelpViewer* viewer = viewerOf(&main);
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->isWindow());
        QCOMPARE(viewer->windowTitle(), context.LoadText(3670));
        QCOMPARE(viewer->browser()->source(), QUrl(QStringLiteral("qrc:/ruvo/help") + page));
        QCOMPARE(viewer->browser()->documentTitle(), title);
    }

    void oneWindowServesEveryTopicAndFollowsLinks()
    {
        AppContext context(m_home.path(), {}, QStringLiteral("till-1"));
        QMainWindow main;
        ShowHelpTopic(&main, context, QStringLiteral("index"));
        ShowHelpTopic(&main, context, QStringLiteral("editor"));
        HelpViewer* viewer = viewerOf(&main);
        QVERIFY(viewer);
        QTextBrowser* browser = viewer->browser();
        QCOMPARE(browser->source().fileName(), QStringLiteral("editor.html"));

        // Every link of the contents page leads to a page that exists.
        ShowHelpTopic(&main, context, QStringLiteral("index"));
        QStringList targets;
        for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor())
                    targets << it.fragment().charFormat().anchorHref();
        QVERIFY(targets.contains(QStringLiteral("send.html")));
        for (const QString& target : targets) {
            const QUrl resolved = browser->source().resolved(QUrl(target));
            QVERIFY2(QFile::exists(u':' + resolved.path()), qPrintable(resolved.toString()));
        }

        // The shared style sheet is found beside the language folders.
        const QVariant style = browser->loadResource(QTextDocument::StyleSheetResource,
                                                     browser->source().resolved(QUrl("../help.css")));
        QVERIFY(style.toByteArray().contains("body"));

        // Back returns to the page before.
        auto* back = viewer->findChild<QAction*>(QStringLiteral("helpBack"));
        QVERIFY(back && back->isEnabled());
        back->trigger();
        QCOMPARE(browser->source().fileName(), QStringLiteral("editor.html"));
        QVERIFY(viewer->findChild<QAction*>(QStringLiteral("helpForward"))->isEnabled());
        viewer->findChild<QAction*>(QStringLiteral("helpContents"))->trigger();
        QCOMPARE(browser->source().fileName(), QStringLiteral("index.html"));
    }

    void noPageShowsANotice()
    {
        AppContext context(m_home.path(), {}, QStringLiteral("till-1"));
        HelpViewer viewer(context);
        viewer.showPage(QString());
        QCOMPARE(viewer.browser()->toPlainText(), context.LoadText(3674));
    }
};

RUVO_WIDGET_TEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
