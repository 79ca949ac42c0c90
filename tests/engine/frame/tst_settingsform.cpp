/*
 * Tests SettingsForm, which sits behind the workstation settings dialog, against a real AppContext
 * in a temporary home. load fills a Values struct from the current settings, and refusal checks it
 * before saving. SaveData then normalises the values, writes them to the workstation's settings
 * file and updates the settings held by the context. For MultiPrinter it also edits the printer
 * table of the master database. Helper functions build a minimal master database and read it back,
 * and the last test goes on to createInstallation, which fills an empty data folder with new
 * databases.
 */
#include "TestFiles.h"
#include "TestMain.h"
#include "base/SettingsFile.h"
#include "frame/AppContext.h"
#include "frame/SettingsForm.h"
#include "store/DatabaseHandle.h"
#include "store/Databases.h"
#include "store/Sql.h"

#include <QTemporaryDir>

using namespace ruvo;

namespace {

// Computer name of the test workstation, shared by every test.
const QString Computer = QStringLiteral("till-1");

QString iniPath(const QTemporaryDir& home)
{
    return settingsFilePath(home.path(), Computer);
}

// A master database with only the printer table, its first row named as given.
void writeMaster(const QString& dataFolder, const QString& firstName)
{
    DatabaseHandle handle(QStringLiteral("fixture"));
    QDir().mkpath(dataFolder);
    handle.setPath(QDir(dataFolder).filePath(QLatin1String(Databases::MasterFile)));
    // createNew makes a fresh database file in the folder created just before.
    QVERIFY(handle.createNew());
    QVERIFY(Sql::exec(handle.db(), QStringLiteral("create table FIL (StoreNo integer, Name text(30), "
                                                  "IPAddress text(20))")));
    QVERIFY(Sql::exec(handle.db(), QStringLiteral("insert into FIL values (1, ?, '10.1.1.1')"), {firstName}));
    QVERIFY(Sql::exec(handle.db(), QStringLiteral("insert into FIL values (2, '1450', '10.1.1.2')")));
}

QStringList printers(const QString& dataFolder)
{
    DatabaseHandle handle(QStringLiteral("check"));
    handle.setPath(QDir(dataFolder).filePath(QLatin1String(Databases::MasterFile)));
    // A master database that is missing or cannot be opened gives an empty list.
    if (!handle.open(true))
        return {};
    QStringList rows;
    QSqlQuery query = Sql::select(handle.db(), QStringLiteral("select * from FIL order by 1"));
    while (query.next())
        rows << query.value(1).toString() + u'/' + query.value(2).toString();
    return rows;
}

} // namespace

class TestSettingsForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesOnFirstOpen()
    {
        QTemporaryDir home;
        // An empty home with no settings file, as on a first start.
        AppContext context(home.path(), {}, Computer);
        SettingsForm form(context);
        const SettingsForm::Values v = form.load();
        QCOMPARE(v.languageIndex, 0);
        // With no stored data folder, the home itself is proposed, in native separators.
        QCOMPARE(v.dataPath, QDir::toNativeSeparators(home.path()));
        QCOMPARE(v.ostracomPath, QDir::toNativeSeparators(home.filePath(QStringLiteral("Ostracom"))));
        // The default exchange folder is what the program now works with, too.
        QCOMPARE(context.settings().ostracomPath, v.ostracomPath);
        // There are sixteen checkboxes, one for each bit of Flags, and all are off.
        QCOMPARE(v.options, QList<bool>(16, false));
        QCOMPARE(v.interfaceIndex, 0);
        QCOMPARE(v.comPort, QStringLiteral("1"));
        QCOMPARE(v.ipAddress, QString());

        const QStringList languages = form.languageItems();
        QCOMPARE(languages.size(), 9);
        // Each entry shows the language number right-aligned in two places, a dash and the name.
        // Languages without their own name read "Language" followed by the number.
        QCOMPARE(languages.first(), QStringLiteral(" 1 - Deutsch"));
        QCOMPARE(languages.at(2), QStringLiteral(" 3 - Niederlande"));
        QCOMPARE(languages.last(), QStringLiteral(" 9 - Language  9"));
        QCOMPARE(form.interfaceItems(),
                 (QStringList{QStringLiteral("1  RS-232"), QStringLiteral("3  Ethernet")}));
        const QStringList options = form.optionItems();
        QCOMPARE(options.size(), 16);
        QCOMPARE(options.at(8), QStringLiteral("MultiPrinter"));
        // Checkbox i stands for bit 1 << i, so the last one is 32768. Bits without a meaning get a
        // generic label.
        QCOMPARE(options.at(15), QStringLiteral("Option 32768 (ohne Bedeutung)"));
    }

    void valuesOfAStoredFile_data()
    {
        QTest::addColumn<QByteArray>("general");
        QTest::addColumn<int>("languageIndex");
        QTest::addColumn<int>("interfaceIndex");
        QTest::addColumn<int>("stdPort"); // in the settings once the dialog opened
        QTest::addColumn<QList<bool>>("options");
        QList<bool> multi(16, false);
        // Boxes 4 and 8 are bits 16 and 256, matching Flags= 272.
        multi[4] = multi[8] = true;
        QTest::newRow("english, ethernet")
            << QByteArray("Language= 2\nStdPort= 3\nFlags= 272\n") << 1 << 1 << 3 << multi;
        // StdPort 2 is not offered, so it shows as RS-232, and the settings then hold 1.
        QTest::newRow("cable becomes RS-232")
            << QByteArray("StdPort= 2\n") << 0 << 0 << 1 << QList<bool>(16, false);
        // A language the program does not have falls back to German when read.
        QTest::newRow("language out of range")
            << QByteArray("Language= 12\n") << 0 << 0 << 1 << QList<bool>(16, false);
    }
    void valuesOfAStoredFile()
    {
        QFETCH(QByteArray, general);
        QFETCH(int, languageIndex);
        QFETCH(int, interfaceIndex);
        QFETCH(int, stdPort);
        QFETCH(QList<bool>, options);
        QTemporaryDir home;
        // The paths, port and address come back exactly as stored.
        writeFile(iniPath(home), "[General]\n" + general +
                                     "COM-Port= 4\nIP=10.0.0.9\nOstracomPath=/x/Ostracom/\n"
                                     "[Database]\nDatapath=/x/data/\n");
        AppContext context(home.path(), {}, Computer);
        SettingsForm form(context);
        const SettingsForm::Values v = form.load();
        QCOMPARE(v.languageIndex, languageIndex);
        QCOMPARE(v.interfaceIndex, interfaceIndex);
        QCOMPARE(context.settings().stdPort, stdPort);
        QCOMPARE(v.options, options);
        QCOMPARE(v.dataPath, QStringLiteral("/x/data/"));
        QCOMPARE(v.ostracomPath, QStringLiteral("/x/Ostracom/"));
        QCOMPARE(v.comPort, QStringLiteral("4"));
        QCOMPARE(v.ipAddress, QStringLiteral("10.0.0.9"));
    }

    void ethernetNeedsAnAddress_data()
    {
        QTest::addColumn<int>("interfaceIndex");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("refused");
        // Only Ethernet needs an address, and blanks alone count as empty.
        QTest::newRow("ethernet, empty") << 1 << QString() << true;
        QTest::newRow("ethernet, blanks") << 1 << QStringLiteral("   ") << true;
        QTest::newRow("ethernet, address") << 1 << QStringLiteral("10.0.0.1") << false;
        QTest::newRow("rs-232, empty") << 0 << QString() << false;
    }
    void ethernetNeedsAnAddress()
    {
        QFETCH(int, interfaceIndex);
        QFETCH(QString, ip);
        QFETCH(bool, refused);
        QTemporaryDir home;
        AppContext context(home.path(), {}, Computer);
        SettingsForm form(context);
        SettingsForm::Values v = form.load();
        v.interfaceIndex = interfaceIndex;
        v.ipAddress = ip;
        // refusal returns nothing when the values may be saved.
        const std::optional<UserMessage> message = form.refusal(v);
        QCOMPARE(message.has_value(), refused);
        if (refused) {
            QCOMPARE(message->text, QStringLiteral("IP-Adresse erforderlich!"));
            QCOMPARE(message->caption, QStringLiteral("Warnung"));
            QCOMPARE(message->icon, UserMessage::Icon::Error);
        }
    }

    void saveData_data()
    {
        QTest::addColumn<QString>("dataPath");
        QTest::addColumn<int>("interfaceIndex");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("storedPath");
        QTest::addColumn<QString>("storedIp");
        QTest::addColumn<bool>("valid");
        // Every row that keeps a folder stores it as c:/data/, in native separators and with one
        // trailing separator.
        const QString data = QDir::toNativeSeparators(QStringLiteral("c:/data/"));
        // Repeated trailing separators collapse into one.
        QTest::newRow("separators") << "c:/data///" << 0 << "1.2.3.4" << data << "1.2.3.4" << true;
        QTest::newRow("blanks around") << "  c:/data  " << 0 << "1.2.3.4" << data << "1.2.3.4" << true;
        QTest::newRow("leading zero") << "c:/data" << 1 << "10.0.0.07" << data << "10.0.0.7" << true;
        QTest::newRow("padded address")
            << "c:/data" << 1 << " 192.168.001.010 " << data << "192.168.1.10" << true;
        // An empty address is stored as 0.0.0.0.
        QTest::newRow("rs-232 without address") << "c:/data" << 0 << "" << data << "0.0.0.0" << true;
        // An empty box is no folder at all, not the root folder.
        QTest::newRow("empty data path") << "" << 0 << ""
                                         << ""
                                         << "0.0.0.0" << false;
    }
    void saveData()
    {
        QFETCH(QString, dataPath);
        QFETCH(int, interfaceIndex);
        QFETCH(QString, ip);
        QFETCH(QString, storedPath);
        QFETCH(QString, storedIp);
        QFETCH(bool, valid);
        QTemporaryDir home;
        // Values the dialog does not edit come from the file after the save.
        writeFile(iniPath(home), "[General]\nTestmode=2\nbgColor=255\n");
        AppContext context(home.path(), {}, Computer);
        QCOMPARE(context.settings().textMode, 0); // the start overrides the file
        SettingsForm form(context);
        SettingsForm::Values v = form.load();
        v.languageIndex = 1;
        v.dataPath = dataPath;
        v.ostracomPath = QStringLiteral("/srv/ost//");
        // Boxes 1 and 4 make Flags 2 + 16 = 18.
        v.options[1] = v.options[4] = true;
        v.interfaceIndex = interfaceIndex;
        // Only the leading number of "3x" is kept, so port 3 is stored.
        v.comPort = QStringLiteral("3x");
        v.ipAddress = ip;
        bool ok = false;
        // SaveData returns the values as the dialog will show them again, with the address
        // normalised.
        const SettingsForm::Values shown = form.SaveData(v, &ok);
        QVERIFY(ok);
        QCOMPARE(shown.ipAddress, storedIp);

        const WorkstationSettings& s = context.settings();
        QCOMPARE(s.dataFolder, storedPath);
        QCOMPARE(s.dataPathValid, valid);
        QCOMPARE(s.ipAddress, storedIp);
        QCOMPARE(s.language, 2);
        QCOMPARE(s.flags, 18.0);
        QCOMPARE(s.comPort, 3);
        // Index 1 stores StdPort 3, and index 0 stores 1.
        QCOMPARE(s.stdPort, interfaceIndex == 1 ? 3 : 1);
        QCOMPARE(s.ostracomPath, QDir::toNativeSeparators(QStringLiteral("/srv/ost/")));
        QCOMPARE(s.textMode, 2);
        QCOMPARE(s.highlightColor, 255u);

        const QByteArray text = readFile(iniPath(home));
        QVERIFY2(text.contains("\nIP=" + storedIp.toUtf8() + "\n"), text.constData());
        QVERIFY(text.contains("\nDatapath=" + storedPath.toUtf8() + "\n"));
        QVERIFY(text.contains("\nLanguage= 2\n"));
        QVERIFY(text.contains("\nCOM-Port= 3\n"));
    }

    void multiPrinterRenamesTheFirstPrinter_data()
    {
        QTest::addColumn<bool>("multiPrinter");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QStringList>("expected");
        // With MultiPrinter on, a first printer named 1450 is renamed Drucker 1 and its address
        // set to 0.0.0.0. A first printer with any other name, the second row, and a save with the
        // option off all leave the table unchanged.
        QTest::newRow("switched on") << true << "1450" << QStringList{"Drucker 1/0.0.0.0", "1450/10.1.1.2"};
        QTest::newRow("named already") << true << "Kasse" << QStringList{"Kasse/10.1.1.1", "1450/10.1.1.2"};
        QTest::newRow("one printer") << false << "1450" << QStringList{"1450/10.1.1.1", "1450/10.1.1.2"};
    }
    void multiPrinterRenamesTheFirstPrinter()
    {
        QFETCH(bool, multiPrinter);
        QFETCH(QString, firstName);
        QFETCH(QStringList, expected);
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        writeMaster(data, firstName);
        writeFile(iniPath(home), "[Database]\nDatapath=" + data.toUtf8() + "/\n");
        AppContext context(home.path(), {}, Computer);
        SettingsForm form(context);
        SettingsForm::Values v = form.load();
        v.options[8] = multiPrinter;
        // SaveData is called here without the optional ok and message pointers.
        form.SaveData(v);
        QCOMPARE(printers(data), expected);
    }

    void multiPrinterWithoutDatabaseStillSaves()
    {
        QTemporaryDir home;
        AppContext context(home.path(), {}, Computer);
        SettingsForm form(context);
        SettingsForm::Values v = form.load();
        // Box 8 is MultiPrinter, bit 256.
        v.options[8] = true;
        v.dataPath = home.filePath(QStringLiteral("nowhere"));
        bool ok = false;
        form.SaveData(v, &ok);
        QVERIFY(ok);
        QVERIFY(context.settings().HasOption(256));
        // The save does not create the missing data folder.
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("nowhere"))));
    }

    void unwritableFileIsReported()
    {
        QTemporaryDir home;
        // A file named WS blocks the workstation folder, so the settings file cannot be written.
        writeFile(home.filePath(QStringLiteral("WS")), "a file where the folder belongs");
        AppContext context(home.path(), {}, Computer);
        SettingsForm form(context);
        SettingsForm::Values v = form.load();
        v.dataPath = QStringLiteral("/srv/data");
        bool ok = true;
        UserMessage failure;
        form.SaveData(v, &ok, &failure);
        QVERIFY(!ok);
        QVERIFY2(failure.text.startsWith(QStringLiteral("Die Einstellungen konnten nicht in ")),
                 qPrintable(failure.text));
        // The message names the workstation whose file could not be written.
        QVERIFY(failure.text.contains(QStringLiteral("till-1")));
        QCOMPARE(failure.icon, UserMessage::Icon::Error);
        // What the program works with is still what the file says.
        QVERIFY(!context.settings().dataPathValid);
    }

    void newInstallationInAnEmptyDataFolder()
    {
        QTemporaryDir home;
        AppContext context(home.path(), {}, Computer);
        SettingsForm form(context);
        // Without a valid data path, the check gives false rather than true.
        QVERIFY(!form.dataFolderIsEmpty()); // no usable data folder yet
        SettingsForm::Values v = form.load();
        const QString data = home.filePath(QStringLiteral("shop"));
        v.dataPath = data;
        form.SaveData(v);
        QVERIFY(context.settings().dataPathValid);
        // After the save the chosen folder holds no databases yet, so it counts as empty.
        QVERIFY(form.dataFolderIsEmpty());

        // createInstallation creates both the master and the system database in the data folder.
        const Installation::Result result = form.createInstallation({});
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(QFileInfo::exists(QDir(data).filePath(QLatin1String(Databases::MasterFile))));
        QVERIFY(QFileInfo::exists(QDir(data).filePath(QLatin1String(Databases::SystemFile))));
        QVERIFY(!form.dataFolderIsEmpty());
        // The installation keeps the folder the user chose.
        QCOMPARE(ReadSettings(home.path(), Computer).dataFolder,
                 QDir::toNativeSeparators(data) + QDir::separator());
    }
};

RUVO_TEST_MAIN(TestSettingsForm)
#include "tst_settingsform.moc"
