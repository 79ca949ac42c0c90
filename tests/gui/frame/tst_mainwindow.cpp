#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "gui/frame/MainWindow.h"

#include <QTemporaryDir>

using namespace ruvo;

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captionAndClose_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("caption");
        QTest::newRow("German") << 1 << ""
                                << "Editor für Ostra TR-7200";
        QTest::newRow("English with customer") << 2 << "Meier"
                                               << "Editor for Ostra TR-7200 [Meier]";
    }
    void captionAndClose()
    {
        QFETCH(int, language);
        QFETCH(QString, customer);
        QFETCH(QString, caption);
        QTemporaryDir home;
        AppContext context(home.path(), customer, QStringLiteral("till-1"));
        context.settings().language = language;
        context.texts().InitLanguage();
        MainWindow window(context);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), caption);
        QVERIFY(window.close());
    }
};

RUVO_WIDGET_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
