#include "TestFiles.h"
#include "ViewTestHelpers.h"
#include "WidgetTestMain.h"
#include "base/SettingsFile.h"
#include "frame/AppContext.h"
#include "gui/frame/SettingsView.h"
#include "gui/frame/ViewHost.h"
#include "store/Databases.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace ruvo;

namespace {

const QString Computer = QStringLiteral("till-1");

struct Fixture
{
    explicit Fixture(const QByteArray& settings = {}, bool firstRun = false)
    {
        if (!settings.isEmpty())
            writeFile(settingsFilePath(home.path(), Computer), settings);
        context = std::make_unique<AppContext>(home.path(), QString(), Computer);
        view = std::make_unique<SettingsView>(*context, host, firstRun);
        view->resize(800, 600);
        view->show();
        QApplication::setActiveWindow(view.get());
    }

    template <typename T> T* find(const char* name) const
    {
        T* widget = view->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    void click(const char* button) const { QTest::mouseClick(find<QToolButton>(button), Qt::LeftButton); }

    // Clicks into a box and types over its whole text, as a user does.
    void type(const char* box, const QString& text) const
    {
        auto* line = find<QLineEdit>(box);
        QTest::mouseClick(line, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), line);
        QCOMPARE(line->selectedText(), line->text());
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Backspace);
        else
            QTest::keyClicks(line, text);
    }

    void chooseInterface(int index) const
    {
        auto* list = find<QComboBox>("interfaceList");
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, index > list->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(list->currentIndex(), index);
    }

    QByteArray file() const { return readFile(settingsFilePath(home.path(), Computer)); }
    bool closed() const { return host.closed.contains(view.get()); }

    QTemporaryDir home;
    RecordingHost host;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<SettingsView> view;
};

const QByteArray Stored = "[General]\nLanguage= 1\nStdPort= 1\nIP=10.0.0.1\nCOM-Port= 2\n"
                          "[Database]\nDatapath=/srv/ruvo/data/\n";

QByteArray storedWithServer(const QString& server)
{
    return Stored + "Server=" + server.toUtf8() + "\n";
}

} // namespace

class TestSettingsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWithTheSettings()
    {
        Fixture f(Stored);
        QCOMPARE(f.view->objectName(), QStringLiteral("Form1"));
        QCOMPARE(f.view->windowTitle(), QStringLiteral("Einstellungen"));
        QCOMPARE(f.host.topForm, QList<int>{1});
        QCOMPARE(f.find<QComboBox>("languageList")->currentText(), QStringLiteral(" 1 - Deutsch"));
        QCOMPARE(f.find<QLineEdit>("dataPath")->text(), QStringLiteral("/srv/ruvo/data/"));
        QCOMPARE(f.find<QLineEdit>("comPort")->text(), QStringLiteral("2"));
        QCOMPARE(f.find<QLineEdit>("ipAddress")->accessibleName(), QStringLiteral("IP-Adresse TR-7200"));
        QCOMPARE(f.find<QLabel>("Label1")->text(), QStringLiteral("Sprache"));
        QVERIFY(f.find<QLabel>("Label1")->alignment() & Qt::AlignRight);
        auto* options = f.find<QListWidget>("optionsList");
        QCOMPARE(options->count(), 16);
        QCOMPARE(options->item(8)->text(), QStringLiteral("MultiPrinter"));
        QVERIFY(options->item(8)->flags() & Qt::ItemIsUserCheckable);
        for (const char* key : {"exit", "save", "search", "help"})
            QVERIFY2(!f.find<QToolButton>(key)->icon().isNull(), key);
        QCOMPARE(f.find<QToolButton>("save")->text(), QStringLiteral("Speichern"));
        QVERIFY(!f.view->isChanged());
    }

    // Only the options that change something are offered, each with a name; a
    // bit without a meaning that the file sets stays visible and is kept.
    void offeredOptions()
    {
        Fixture f(QByteArray(Stored).replace("Language= 1\n", "Language= 1\nFlags= 1026\n"));
        auto* options = f.find<QListWidget>("optionsList");
        QStringList offered;
        for (int i = 0; i < options->count(); ++i) {
            if (!options->item(i)->isHidden())
                offered << QString::number(i);
            QVERIFY2(options->item(i)->text().size() > 1, qPrintable(options->item(i)->text()));
        }
        QCOMPARE(offered, QString("1 2 3 4 5 6 7 8 10").split(u' '));
        QVERIFY(!options->currentItem()->isHidden());
        QCOMPARE(options->item(10)->checkState(), Qt::Checked);

        QTest::mouseClick(options->viewport(), Qt::LeftButton, {},
                          options->visualItemRect(options->item(6)).center());
        QTest::keyClick(options, Qt::Key_Space);
        QCOMPARE(options->item(6)->checkState(), Qt::Checked);
        BoxAnswers boxes({});
        f.click("save");
        QVERIFY2(f.file().contains("Flags= 1090\n"), f.file().constData());
    }

    void englishForLanguageTwo()
    {
        Fixture f("[General]\nLanguage= 2\n");
        f.context->texts().InitLanguage();
        // The view was built before the language was set: build it again.
        SettingsView view(*f.context, f.host, false);
        QCOMPARE(view.windowTitle(), QStringLiteral("Settings"));
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Language"));
        QCOMPARE(view.findChild<QToolButton*>(QStringLiteral("exit"))->text(), QStringLiteral("Exit"));
        QCOMPARE(view.findChild<QComboBox*>(QStringLiteral("languageList"))->currentText(),
                 QStringLiteral(" 2 - English"));
        QCOMPARE(view.findChild<QListWidget*>(QStringLiteral("optionsList"))->item(1)->text(),
                 QStringLiteral("Do not join text 1-10"));
    }

    void ethernetWithoutAddressIsRefused()
    {
        Fixture f(Stored);
        f.chooseInterface(1);
        f.type("ipAddress", QString());
        f.type("dataPath", QStringLiteral("/srv/other"));
        BoxAnswers boxes({QMessageBox::Ok});
        f.click("save");
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("IP-Adresse erforderlich!"));
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Warnung"));
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
        // The view's focus (it had been in the data path) is where the box points.
        QCOMPARE(f.view->focusWidget(), f.find<QLineEdit>("ipAddress"));
        QCOMPARE(f.file(), Stored); // nothing written
        QVERIFY(!f.closed());
    }

    // The server entry is checked while it is typed and again at the save,
    // which refuses it with the same reason and writes nothing.
    void unusableServerEntryIsRefused_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("reason");
        QTest::newRow("password") << "postgresql://ruvo:geheim@db.shop/ruvo"
                                  << "Der Servereintrag enthält ein Kennwort";
        QTest::newRow("password parameter") << "postgresql://ruvo@db.shop/ruvo?password=geheim"
                                            << "Der Servereintrag enthält ein Kennwort";
        QTest::newRow("port") << "postgresql://ruvo@db.shop:99999/ruvo"
                              << "99999";
        QTest::newRow("another scheme") << "mysql://ruvo@db.shop/ruvo"
                                        << "postgresql://";
        QTest::newRow("no database") << "postgresql://ruvo@db.shop"
                                     << "postgresql://ruvo@db.shop";
    }
    void unusableServerEntryIsRefused()
    {
        QFETCH(QString, entry);
        QFETCH(QString, reason);
        Fixture f(Stored);
        auto* problem = f.find<QLabel>("serverProblem");
        QVERIFY(problem->isHidden());
        f.type("serverEntry", entry);
        QVERIFY(problem->isVisible());
        QVERIFY2(problem->text().contains(reason), qPrintable(problem->text()));
        QVERIFY(!problem->text().contains(QLatin1String("geheim")));
        f.type("dataPath", QStringLiteral("/srv/other"));
        BoxAnswers boxes({QMessageBox::Ok});
        f.click("save");
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, problem->text());
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(f.view->focusWidget(), f.find<QLineEdit>("serverEntry"));
        QCOMPARE(f.file(), Stored);
        QVERIFY(!f.closed());
    }

    void serverEntryIsSavedAndCleared()
    {
        // Longer than the 99 characters the old keys are cut at: it must come back whole.
        const QString entry = QStringLiteral(
            "postgresql://ruvo@/"
            "ruvo_shop?host=%2Fvar%2Frun%2Fpostgresql%2Fshops%2Fnorth-region%2Fhead-office%2Fcluster-15");
        QVERIFY(entry.size() > 99);
        {
            Fixture f(Stored);
            QCOMPARE(f.find<QLineEdit>("serverEntry")->text(), QString());
            f.type("serverEntry", entry);
            QVERIFY(f.find<QLabel>("serverProblem")->isHidden());
            BoxAnswers boxes({QMessageBox::Ok});
            f.click("save");
            // The program runs on the files until its next start, and says so.
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].text, f.context->LoadText(3841));
            QVERIFY2(f.file().contains("\nServer=" + entry.toUtf8() + "\n"), f.file().constData());
            QCOMPARE(f.context->settings().serverEntry, entry);
            QVERIFY(f.closed());
        }
        Fixture f(storedWithServer(entry));
        QCOMPARE(f.find<QLineEdit>("serverEntry")->text(), entry);
        QVERIFY(f.context->databases().usesServer());
        f.type("serverEntry", QString());
        BoxAnswers boxes({QMessageBox::Ok});
        f.click("save");
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(f.file().contains("\nServer=\n"), f.file().constData());
        QVERIFY(f.context->settings().serverEntry.isEmpty());
    }

    // The wait for another workstation's rows is the server's: offered once
    // a server is entered, and saved as typed.
    void lockTimeoutBesideTheServer()
    {
        const QString entry = QStringLiteral("postgresql://ruvo@db.shop/ruvo");
        {
            Fixture f(Stored);
            auto* wait = f.find<QSpinBox>("lockTimeout");
            QCOMPARE(wait->accessibleName(), f.context->LoadText(4011));
            QCOMPARE(wait->value(), 10);
            QVERIFY(!wait->isEnabled());
            f.type("serverEntry", entry);
            QVERIFY(wait->isEnabled());
        }
        Fixture f(storedWithServer(entry));
        auto* wait = f.find<QSpinBox>("lockTimeout");
        QVERIFY(wait->isEnabled());
        QTest::mouseClick(wait, Qt::LeftButton);
        QTest::keyClick(wait, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(wait, QStringLiteral("45"));
        QCOMPARE(wait->value(), 45);
        BoxAnswers boxes({QMessageBox::Ok});
        f.click("save");
        QCOMPARE(boxes.seen.size(), 0);
        QVERIFY2(f.file().contains("\nLockTimeout=45\n"), f.file().constData());
        QCOMPARE(f.context->settings().lockTimeoutS, 45);
        QCOMPARE(f.context->databases().master().lockTimeout(), 45);
    }

    void saveStoresWhatWasTyped_data()
    {
        QTest::addColumn<QString>("dataPath");
        QTest::addColumn<int>("interface");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QByteArray>("storedPath");
        QTest::addColumn<QString>("storedIp");
        const QByteArray data = QDir::toNativeSeparators(QStringLiteral("c:/data/")).toUtf8();
        QTest::newRow("address without leading zero") << "c:/data" << 1 << "10.0.0.07" << data << "10.0.0.7";
        QTest::newRow("rs-232 without address") << "c:/data" << 0 << "" << data << "0.0.0.0";
        QTest::newRow("one trailing separator") << "c:/data///" << 0 << "1.2.3.4" << data << "1.2.3.4";
    }
    void saveStoresWhatWasTyped()
    {
        QFETCH(QString, dataPath);
        QFETCH(int, interface);
        QFETCH(QString, ip);
        QFETCH(QByteArray, storedPath);
        QFETCH(QString, storedIp);
        Fixture f(Stored);
        QSignalSpy saved(f.view.get(), &SettingsView::saved);
        f.type("dataPath", dataPath);
        if (interface != 0)
            f.chooseInterface(interface);
        f.type("ipAddress", ip);
        QVERIFY(f.view->isChanged());
        BoxAnswers boxes({});
        f.click("save");
        QCOMPARE(boxes.seen.size(), 0);
        const QByteArray file = f.file();
        QVERIFY2(file.contains("\nIP=" + storedIp.toUtf8() + "\n"), file.constData());
        QVERIFY(file.contains("\nDatapath=" + storedPath + "\n"));
        QVERIFY(file.contains(interface == 1 ? "StdPort= 3\n" : "StdPort= 1\n"));
        // A workstation that never chose a server gets no entry for one.
        QVERIFY(!file.contains("Server="));
        QCOMPARE(f.find<QLineEdit>("ipAddress")->text(), storedIp);
        // A usable data folder: the view is done.
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().first().toBool(), false);
        QVERIFY(f.closed());
        QCOMPARE(f.host.topForm, (QList<int>{1, 0}));
        QCOMPARE(f.host.applicationClosed, 0);
    }

    void unusableDataFolderKeepsTheViewOpen()
    {
        Fixture f(Stored);
        QSignalSpy saved(f.view.get(), &SettingsView::saved);
        f.type("dataPath", QStringLiteral("?"));
        f.click("save");
        QVERIFY(f.file().contains("Datapath=?/"));
        QVERIFY(!f.closed());
        QCOMPARE(saved.size(), 0);
        QCOMPARE(QApplication::focusWidget(), f.find<QLineEdit>("dataPath"));
    }

    void onlyTheLanguageChanged()
    {
        Fixture f(Stored);
        auto* language = f.find<QComboBox>("languageList");
        language->setFocus(Qt::TabFocusReason);
        QTest::keyClick(language, Qt::Key_Down);
        QCOMPARE(language->currentIndex(), 1);
        QVERIFY(!f.view->isChanged());
        BoxAnswers boxes({});
        f.click("exit");
        QCOMPARE(boxes.seen.size(), 0); // nothing asked
        QCOMPARE(f.file(), Stored);     // nothing saved
        QVERIFY(f.closed());
    }

    void languageIsSavedWithSave()
    {
        Fixture f(Stored);
        auto* language = f.find<QComboBox>("languageList");
        language->setFocus(Qt::TabFocusReason);
        QTest::keyClick(language, Qt::Key_Down);
        BoxAnswers boxes({QMessageBox::Ok});
        f.click("save");
        QVERIFY(f.file().contains("Language= 2\n"));
        QCOMPARE(f.context->settings().language, 2);
        QVERIFY(f.closed());
        // Said in the language chosen: the windows change at the next start.
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text,
                 QStringLiteral("The language chosen applies from the next start of the program."));
    }

    void exitAfterTypingAsks_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("yes saves") << QMessageBox::Yes << true;
        QTest::newRow("no discards") << QMessageBox::No << false;
    }
    void exitAfterTypingAsks()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, written);
        Fixture f(Stored);
        f.type("comPort", QStringLiteral("4"));
        BoxAnswers boxes({answer});
        f.click("exit");
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Es wurden Daten geändert, Änderungen sichern?"));
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Hinweis"));
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Warning);
        QCOMPARE(f.file().contains("COM-Port= 4\n"), written);
        QVERIFY(f.closed());
    }

    // Saving from "exit" closes the view even when the data folder is unusable.
    void exitYesWithUnusableDataFolderCloses()
    {
        Fixture f(Stored);
        f.type("dataPath", QString());
        BoxAnswers boxes({QMessageBox::Yes});
        f.click("exit");
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(f.file().contains("\nDatapath=\n"));
        QVERIFY(!f.context->settings().dataPathValid);
        QVERIFY(f.closed());
    }

    void firstRunSaveEndsTheProgram_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("install");
        QTest::addColumn<bool>("databases");
        QTest::newRow("new installation") << QMessageBox::Yes << true;
        QTest::newRow("declined") << QMessageBox::No << false;
    }
    void firstRunSaveEndsTheProgram()
    {
        QFETCH(QMessageBox::StandardButton, install);
        QFETCH(bool, databases);
        Fixture f({}, true);
        QSignalSpy saved(f.view.get(), &SettingsView::saved);
        const QString data = f.home.filePath(QStringLiteral("shop"));
        f.type("dataPath", data);
        BoxAnswers boxes({install});
        f.click("save");
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen[0].text.contains(QDir::toNativeSeparators(data)), qPrintable(boxes.seen[0].text));
        QCOMPARE(QFileInfo::exists(QDir(data).filePath(QLatin1String(Databases::MasterFile))), databases);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().first().toBool(), true);
        QCOMPARE(f.host.applicationClosed, 1);
    }

    void firstRunIntoAnInstallationAsksNothing()
    {
        Fixture f({}, true);
        const QString data = f.home.filePath(QStringLiteral("shop"));
        writeFile(QDir(data).filePath(QLatin1String(Databases::SystemFile)), "");
        QSignalSpy saved(f.view.get(), &SettingsView::saved);
        f.type("dataPath", data);
        BoxAnswers boxes({});
        f.click("save");
        QCOMPARE(boxes.seen.size(), 0);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(f.host.applicationClosed, 1);
    }

    void searchOnlyFromTheDataPath_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("shown");
        QTest::newRow("chosen") << "/mnt/shop" << QDir::toNativeSeparators(QStringLiteral("/mnt/shop"));
        QTest::newRow("cancelled keeps the path") << ""
                                                  << "/srv/ruvo/data/";
    }
    void searchOnlyFromTheDataPath()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        Fixture f(Stored);
        QString askedTitle;
        f.view->setFolderChooser([&](QWidget*, const QString& title, const QString&) {
            askedTitle = title;
            return chosen;
        });
        auto* search = f.find<QToolButton>("search");
        f.type("ostracomPath", QStringLiteral("/x"));
        QVERIFY(!search->isEnabled());
        QTest::mouseClick(f.find<QLineEdit>("dataPath"), Qt::LeftButton);
        QVERIFY(search->isEnabled());
        QTest::mouseClick(search, Qt::LeftButton);
        QCOMPARE(askedTitle, QStringLiteral("Pfad für Datenbank"));
        QCOMPARE(f.find<QLineEdit>("dataPath")->text(), shown);
        f.find<QLineEdit>("comPort")->setFocus(Qt::TabFocusReason);
        QVERIFY(!search->isEnabled());
    }

    void comPortTakesDigitsAndEnterMovesOn()
    {
        Fixture f(Stored);
        f.type("comPort", QStringLiteral("a1-b2"));
        QCOMPARE(f.find<QLineEdit>("comPort")->text(), QStringLiteral("12"));
        QTest::keyClick(f.find<QLineEdit>("comPort"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.find<QLineEdit>("ipAddress"));
    }

    void helpOpensTheSettingsTopic()
    {
        Fixture f(Stored);
        QStringList topics;
        f.view->setHelp([&](const QString& topic) { topics << topic; });
        f.click("help");
        QCOMPARE(topics, QStringList{QStringLiteral("settings")});
        QVERIFY(!f.closed());
    }
};

RUVO_WIDGET_TEST_MAIN(TestSettingsView)
#include "tst_settingsview.moc"
