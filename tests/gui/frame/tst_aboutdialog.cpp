/*
 * Checks the about dialog: its texts from AppContext, the version label built from the Version
 * constants, the targets and hover look of its two link labels, closing by Esc or button, the
 * system information window and the English texts. For the whole run the mailto, http and https
 * handlers of QDesktopServices point at a UrlCatcher. A clicked link is therefore only recorded,
 * never handed to a real program, and init clears that record before each test.
 */
#include "WidgetTestMain.h"
#include "base/Version.h"
#include "frame/AppContext.h"
#include "gui/frame/AboutDialog.h"
#include "gui/widgets/LinkLabel.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace ruvo;

// Stands in for the desktop's mail program and browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // URLs in the order they arrived, one entry per opened link.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this slot by the name "open" given in setUrlHandler, so the two must
    // match.
    void open(const QUrl& url) { opened << url; }
};

class TestAboutDialog : public QObject
{
    Q_OBJECT

private:
    // One installation folder shared by all tests. The contexts built here only read texts from
    // it.
    QTemporaryDir m_home;
    UrlCatcher m_catcher;
    // Major, minor and revision joined by dots; for example the constants 2, 5 and 1 give "2.5.1".
    const QString m_version =
        QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision);

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        for (const char* scheme : {"mailto", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
    }

    void cleanupTestCase()
    {
        // Removes the handlers before m_catcher is destroyed along with the test object.
        for (const char* scheme : {"mailto", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void init() { m_catcher.opened.clear(); }

    void showsTitleAndTheRealVersion()
    {
        AppContext texts(m_home.path(), {}, QStringLiteral("till-1"));
        AboutDialog dialog(texts, nullptr);
        QCOMPARE(dialog.objectName(), QStringLiteral("frmAbout"));
        QCOMPARE(dialog.windowTitle(), texts.LoadText(1105));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.findChild<QLabel*>("lblTitle")->text(), texts.LoadText(1000));
        // The label holds exactly "Version:" with two spaces, then the version.
        QCOMPARE(dialog.findChild<QLabel*>("lblVersion")->text(), QStringLiteral("Version:  ") + m_version);
        QCOMPARE(dialog.findChild<QLabel*>("lblSupport")->text(), texts.LoadText(1303));
        QCOMPARE(dialog.findChild<QPushButton*>("cmdSysInfo")->text(), texts.LoadText(1011));
        QCOMPARE(dialog.findChild<QPushButton*>("cmdClose")->text(), texts.LoadText(3662));
    }

    void linkTargets()
    {
        AppContext texts(m_home.path(), {}, QStringLiteral("till-1"));
        AboutDialog dialog(texts, nullptr);
        auto* mail = dialog.findChild<LinkLabel*>("lblMail");
        auto* web = dialog.findChild<LinkLabel*>("lblWeb");
        QVERIFY(mail && web);
        QCOMPARE(mail->text(), texts.LoadText(1005));
        QCOMPARE(mail->target().scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail->target().path(), texts.LoadText(1005));
        // The mail link opens the program's mail address with a subject of "RUVO V" plus the
        // version.
        QCOMPARE(mail->target().query(QUrl::FullyDecoded), QStringLiteral("Subject=RUVO V ") + m_version);
        QCOMPARE(web->text(), texts.LoadText(1019));
        QCOMPARE(web->target(), QUrl(QStringLiteral("https://") + texts.LoadText(1019)));
    }

    void webTargets_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        // A scheme is added only when the address has none, and then it is https. Addresses that
        // already start with http or https pass unchanged.
        QTest::newRow("host only") << "www.shop.example"
                                   << "https://www.shop.example";
        QTest::newRow("host and path") << "www.shop.example/support"
                                       << "https://www.shop.example/support";
        QTest::newRow("with http") << "http://shop.example/a"
                                   << "http://shop.example/a";
        QTest::newRow("with https") << "https://shop.example"
                                    << "https://shop.example";
    }

    void webTargets()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(AboutDialog::webTarget(address), QUrl(expected));
    }

    void aLinkLightsUpUnderTheMouseAndOpensItsTarget()
    {
        AppContext texts(m_home.path(), {}, QStringLiteral("till-1"));
        AboutDialog dialog(texts, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* mail = dialog.findChild<LinkLabel*>("lblMail");

        QCOMPARE(mail->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QVERIFY(!mail->font().underline());

        // Entering turns the link red and underlined; leaving restores blue with no underline.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), mail->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(mail, &enter);
        QCOMPARE(mail->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(mail->font().underline());

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(mail, &leave);
        QCOMPARE(mail->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QVERIFY(!mail->font().underline());

        QTest::mouseClick(mail, Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<LinkLabel*>("lblWeb"), Qt::LeftButton);
        // Both clicks arrive at the catcher in order, and the dialog stays open.
        QCOMPARE(m_catcher.opened,
                 (QList<QUrl>{mail->target(), dialog.findChild<LinkLabel*>("lblWeb")->target()}));
        QVERIFY(dialog.isVisible());
    }

    void closing_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Esc") << true;
        QTest::newRow("cancel button") << false;
    }

    void closing()
    {
        QFETCH(bool, byKey);
        AppContext texts(m_home.path(), {}, QStringLiteral("till-1"));
        AboutDialog dialog(texts, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        if (byKey)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
        // Esc and the close button both reject the dialog once, and neither opens a link.
        QCOMPARE(rejected.count(), 1);
        QVERIFY(!dialog.isVisible());
        QVERIFY(m_catcher.opened.isEmpty());
    }

    void theSystemInfoButtonShowsTheSystemInformation()
    {
        AppContext texts(m_home.path(), {}, QStringLiteral("till-1"));
        AboutDialog dialog(texts, nullptr);
        dialog.show();
        QString shown;
        QString qtVersion;
        QString accessible;
        // Queued before the click, this runs inside the event loop of the modal window the button
        // opens. It reads that window and closes it; without it, mouseClick would not return.
        QTimer::singleShot(0, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            shown = modal->objectName();
            if (auto* value = modal->findChild<QLabel*>("value_qt")) {
                qtVersion = value->text();
                // Screen readers get the value, not the caption again.
                accessible = value->accessibleName();
            }
            modal->close();
        });
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmdSysInfo"), Qt::LeftButton);
        QCOMPARE(shown, QStringLiteral("frmSysInfo"));
        QVERIFY(qtVersion.startsWith(QLatin1String(qVersion())));
        QCOMPARE(accessible, qtVersion);
        QVERIFY(dialog.isVisible());
    }

    void englishTexts()
    {
        AppContext texts(m_home.path(), {}, QStringLiteral("till-1"));
        // Language 2 selects the English texts, which take effect only after InitLanguage. The
        // version label stays the same in either language.
        texts.settings().language = 2;
        texts.texts().InitLanguage();
        AboutDialog dialog(texts, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Program info"));
        QCOMPARE(dialog.findChild<QPushButton*>("cmdClose")->text(), QStringLiteral("&Close"));
        QCOMPARE(dialog.findChild<QLabel*>("lblVersion")->text(), QStringLiteral("Version:  ") + m_version);
    }
};

RUVO_WIDGET_TEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
