/*
 * Tests the reading and writing of the per-workstation settings file through ReadSettings and
 * WriteSettings. It also tests the helpers that share that file: NextBackupNumber, SavePosition
 * with positionText, RegistryInfo::UpdateRegInfo, and the IniFile class. Each test builds its file
 * in a temporary home with writeFile, reads it into a WorkstationSettings, and checks the fields,
 * the raw text through readFile, or both. Values out of range are collected in rejectedSettings,
 * and rejectedSettingText turns each entry into a warning using a MessageText. Writes keep unknown
 * keys, comments and order, and they replace the file as a whole.
 */
#include "TestFiles.h"
#include "TestMain.h"
#include "base/IniFile.h"
#include "base/MessageText.h"
#include "base/RegistryInfo.h"
#include "base/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

using namespace ruvo;

namespace {

// The computer name selects the workstation folder WS/till-1 under the home in every test.
const QString Computer = QStringLiteral("till-1");

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no file at all, text fields read "?", numbers take their defaults, and the data path
    // counts as invalid.
    void firstStartHasDefaults()
    {
        QTemporaryDir home;
        const WorkstationSettings s = ReadSettings(home.path(), Computer);
        QCOMPARE(s.dataFolder, QStringLiteral("?"));
        QVERIFY(!s.dataPathValid);
        QCOMPARE(s.ostracomPath, QStringLiteral("?"));
        QCOMPARE(s.language, 1);
        QCOMPARE(s.position, QStringLiteral("?"));
        QCOMPARE(s.comPort, 1);
        QCOMPARE(s.stdPort, 1);
        QCOMPARE(s.ipAddress, QString());
        QCOMPARE(s.textMode, 0);
        QCOMPARE(s.highlightColor, 9107443u);
        QCOMPARE(s.flags, 0.0);
        QCOMPARE(s.systemDbPassword, QStringLiteral("qz7302"));
        QCOMPARE(s.paintProgram, QString());
    }

    void writeCreatesFoldersAndReadsBack()
    {
        QTemporaryDir home;
        WorkstationSettings s = ReadSettings(home.path(), Computer);
        s.dataFolder = QStringLiteral("/srv/ruvo/data/");
        s.ostracomPath = QStringLiteral("/srv/ruvo/Ostracom/");
        // 256 + 16 = 272, which is written as "Flags= 272". Numeric keys get a blank after the
        // equals sign, while Datapath gets none.
        s.flags = 256 + 16;
        s.language = 2;
        s.comPort = 3;
        s.stdPort = 3;
        s.ipAddress = QStringLiteral("10.0.0.7");
        // The home holds no folders before this call, so WriteSettings must create WS/till-1
        // itself.
        QVERIFY(WriteSettings(s));

        const QString path = home.filePath(QStringLiteral("WS/till-1/ruvo.ini"));
        const QByteArray text = readFile(path);
        QVERIFY2(text.contains("Language= 2\n"), text.constData());
        QVERIFY(text.contains("Flags= 272\n"));
        QVERIFY(text.contains("COM-Port= 3\n"));
        QVERIFY(text.contains("[Database]\nDatapath=/srv/ruvo/data/\n"));
        // Keys the dialog does not edit are not written.
        QVERIFY(!text.contains("Testmode"));
        QVERIFY(!text.contains("bgColor"));

        const WorkstationSettings back = ReadSettings(home.path(), Computer);
        QCOMPARE(back.dataFolder, s.dataFolder);
        QCOMPARE(back.ostracomPath, s.ostracomPath);
        QCOMPARE(back.flags, s.flags);
        QCOMPARE(back.language, 2);
        QCOMPARE(back.comPort, 3);
        QCOMPARE(back.stdPort, 3);
        QCOMPARE(back.ipAddress, s.ipAddress);
        QVERIFY(back.dataPathValid);
        // HasOption is true only when every bit asked for is set: 16|256 lies within 272, but 16|2
        // does not because bit 2 is clear.
        QVERIFY(back.HasOption(256));
        QVERIFY(back.HasOption(16 | 256));
        QVERIFY(!back.HasOption(16 | 2));
    }

    void handWrittenFile()
    {
        QTemporaryDir home;
        // Section and key names match regardless of case, CRLF line endings and comment lines are
        // accepted, and values are trimmed before they are read.
        writeFile(settingsFilePath(home.path(), Computer), "; written by the technician\r\n"
                                                           "[general]\r\n"
                                                           "language = 3 \r\n"
                                                           "Flags=  4abc\r\n"
                                                           "Position=1200 , 900 , 9600 , 7200\r\n"
                                                           "COM-Port=x\r\n"
                                                           "Testmode=2\r\n"
                                                           "bgColor=0\r\n"
                                                           "IP=\"192.168.0.9\"\r\n"
                                                           "PaintProgram= kolourpaint \r\n"
                                                           "[Database]\r\n"
                                                           "Datapath=" +
                                                               QByteArray(120, 'd') + "\r\n");
        const WorkstationSettings s = ReadSettings(home.path(), Computer);
        // "language = 3 " gives 3 even though the section and key differ in case and blanks
        // surround the value.
        QCOMPARE(s.language, 3);
        // Only the leading number of "4abc" is kept, which gives 4.
        QCOMPARE(s.flags, 4.0);
        QCOMPARE(s.position, QStringLiteral("1200 , 900 , 9600 , 7200"));
        // A value with no number reads as 0 here, not as the default 1.
        QCOMPARE(s.comPort, 0);
        QCOMPARE(s.textMode, 2);
        // bgColor=0 leaves the default colour in place.
        QCOMPARE(s.highlightColor, 9107443u);
        // The surrounding quotes are dropped from the address.
        QCOMPARE(s.ipAddress, QStringLiteral("192.168.0.9"));
        QCOMPARE(s.paintProgram, QStringLiteral("kolourpaint"));
        // The 120-character Datapath is cut to 99 characters, the same limit IniFile applies.
        QCOMPARE(s.dataFolder.size(), 99);
        QVERIFY(s.dataPathValid);
    }

    void dataPathValidity_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        // A value that starts with "?" counts as unset, like the first-start placeholder.
        QTest::newRow("question mark") << QByteArray("Datapath=?old") << false;
        QTest::newRow("empty") << QByteArray("Datapath=") << false;
        QTest::newRow("path") << QByteArray("Datapath=/data/") << true;
    }
    void dataPathValidity()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        QTemporaryDir home;
        writeFile(settingsFilePath(home.path(), Computer), "[Database]\n" + line + "\n");
        QCOMPARE(ReadSettings(home.path(), Computer).dataPathValid, valid);
    }

    void writeKeepsOtherKeysAndOrder()
    {
        QTemporaryDir home;
        const QString path = settingsFilePath(home.path(), Computer);
        // The file has a comment line and a second section that the settings never edit; both must
        // survive the rewrite.
        writeFile(path, "[General]\nbgColor=255\nLanguage= 1\n; note\n\n[Backup]\nNextNumber= 5\n");
        WorkstationSettings s = ReadSettings(home.path(), Computer);
        s.language = 2;
        QVERIFY(WriteSettings(s));
        const QByteArray text = readFile(path);
        // New keys go to the end of their section, after its comment.
        QVERIFY2(text.startsWith("[General]\nbgColor=255\nLanguage= 2\n; note\nFlags= 0\n"),
                 text.constData());
        QVERIFY(text.contains("; note\n"));
        QVERIFY(text.contains("[Backup]\nNextNumber= 5\n"));
        // Reading bgColor=255 back shows that the kept key is still in effect.
        QCOMPARE(ReadSettings(home.path(), Computer).highlightColor, 255u);
    }

    // The file is replaced as a whole by a finished new one: a reader (or a
    // crash) never meets a file that is being rewritten in place.
    void writeReplacesTheWholeFile()
    {
        QTemporaryDir home;
        const QString path = settingsFilePath(home.path(), Computer);
        const QByteArray old = "[General]\nLanguage= 1\nbgColor=255\n";
        writeFile(path, old);
        const QString snapshot = home.filePath(QStringLiteral("snapshot.ini"));
        std::error_code error;
        // A hard link gives the old file a second name. If the file were rewritten in place, both
        // names would show the new text.
        std::filesystem::create_hard_link(path.toStdString(), snapshot.toStdString(), error);
        // Some file systems refuse hard links, so the test is skipped instead of failed.
        if (error)
            QSKIP("The file system has no hard links.");

        WorkstationSettings s = ReadSettings(home.path(), Computer);
        s.language = 2;
        s.dataFolder = QStringLiteral("/data/");
        QVERIFY(WriteSettings(s));
        // The old file, still reachable through its second name, was not touched.
        QCOMPARE(readFile(snapshot), old);
        const QByteArray text = readFile(path);
        // Flags was not in the file before, so it is appended at the end of General, and the
        // missing Database section is added at the end of the file.
        QVERIFY2(text.startsWith("[General]\nLanguage= 2\nbgColor=255\nFlags= 0\n"), text.constData());
        QVERIFY(text.endsWith("[Database]\nDatapath=/data/\n"));
        // No temporary file is left beside it.
        QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files), QStringList{QStringLiteral("ruvo.ini")});
    }

    void failedWriteLeavesTheFolderAlone()
    {
        QTemporaryDir home;
        // A regular file named WS stands where the workstation folder would have to be created.
        writeFile(home.filePath(QStringLiteral("WS")), "a file where the folder belongs");
        WorkstationSettings s = ReadSettings(home.path(), Computer);
        // WriteSettings reports false, and the blocking file keeps its content.
        QVERIFY(!WriteSettings(s));
        QCOMPARE(readFile(home.filePath(QStringLiteral("WS"))),
                 QByteArray("a file where the folder belongs"));
    }

    void nextBackupNumber_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("returned");
        QTest::addColumn<QByteArray>("next");
        // A missing NextNumber hands out 1 and stores 2. Each call stores the number after the one
        // it returns.
        QTest::newRow("missing") << QByteArray() << 1 << QByteArray("NextNumber= 2");
        QTest::newRow("middle") << QByteArray("NextNumber= 41") << 41 << QByteArray("NextNumber= 42");
        // After 99 the counter starts again at 1.
        QTest::newRow("wraps") << QByteArray("NextNumber= 99") << 99 << QByteArray("NextNumber= 1");
    }
    void nextBackupNumber()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, returned);
        QFETCH(QByteArray, next);
        QTemporaryDir home;
        const QString path = settingsFilePath(home.path(), Computer);
        writeFile(path, "[Backup]\n" + stored + "\n");
        const WorkstationSettings s = ReadSettings(home.path(), Computer);
        // NextBackupNumber writes the file itself, so the file shows the following number right
        // after the call.
        QCOMPARE(NextBackupNumber(s), returned);
        QVERIFY(readFile(path).contains(next + "\n"));
    }

    void savePosition()
    {
        // The four rectangle values are joined with " , " and printed in their shortest form, so
        // 1e7 becomes "1e+07".
        QCOMPARE(positionText(QRectF(1200, 900, 9600, 7200)), QStringLiteral("1200 , 900 , 9600 , 7200"));
        QCOMPARE(positionText(QRectF(0.5, 15, 12345.25, 1e7)), QStringLiteral("0.5 , 15 , 12345.25 , 1e+07"));
        QTemporaryDir home;
        WorkstationSettings s = ReadSettings(home.path(), Computer);
        QVERIFY(!SavePosition(s, QRectF(1, 2, 3, 4))); // no folder yet: nothing written
        // WriteSettings creates the folder and the file, and only after that can SavePosition
        // store the position.
        QVERIFY(WriteSettings(s));
        QVERIFY(SavePosition(s, QRectF(1, 2, 3, 4)));
        QCOMPARE(ReadSettings(home.path(), Computer).position, QStringLiteral("1 , 2 , 3 , 4"));
    }

    void updateRegInfo()
    {
        QTemporaryDir dir;
        QSettings machine(dir.filePath(QStringLiteral("machine.ini")), QSettings::IniFormat);
        QSettings user(dir.filePath(QStringLiteral("user.ini")), QSettings::IniFormat);
        // The last argument marks a program that runs from a network drive.
        RegistryInfo::UpdateRegInfo(machine, user, QStringLiteral("/net/ruvo"), QStringLiteral("1.2.3"),
                                    true);
        QCOMPARE(machine.value(QStringLiteral("Version")).toString(), QStringLiteral("1.2.3"));
        // A program on a network drive leaves the machine-wide path empty, never the user's.
        QCOMPARE(machine.value(QStringLiteral("ProgramPath")).toString(), QString());
        QCOMPARE(user.value(QStringLiteral("ProgramPath")).toString(), QStringLiteral("/net/ruvo"));
        RegistryInfo::UpdateRegInfo(machine, user, QStringLiteral("/opt/ruvo"), QStringLiteral("1.2.3"),
                                    false);
        // Without that flag, the machine-wide path receives the program path.
        QCOMPARE(machine.value(QStringLiteral("ProgramPath")).toString(), QStringLiteral("/opt/ruvo"));
    }

    void iniValuesAreCutAt99()
    {
        QTemporaryDir dir;
        // IniFile works on a single file, without the workstation folder layout.
        IniFile ini(dir.filePath(QStringLiteral("a.ini")));
        QVERIFY(ini.write(QStringLiteral("S"), QStringLiteral("K"), QString(150, u'x')));
        // Lookups ignore the case of section and key, and the 150 characters written come back cut
        // to 99.
        QCOMPARE(ini.read(QStringLiteral("s"), QStringLiteral("k")).size(), 99);
        QCOMPARE(ini.read(QStringLiteral("S"), QStringLiteral("missing"), QStringLiteral("d")),
                 QStringLiteral("d"));
        IniFile nowhere(dir.filePath(QStringLiteral("no/such/folder/a.ini")));
        // Unlike WriteSettings, IniFile::write creates no folders and fails when the folder is
        // missing.
        QVERIFY(!nowhere.write(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
    }
    // Timing values of the driver are bounded: a value out of range takes its
    // default and leaves a warning naming the line to correct.
    void communicationBounds_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("startDelay");
        QTest::addColumn<int>("pollInterval");
        QTest::addColumn<int>("stallLimit");
        QTest::addColumn<int>("grace");
        QTest::addColumn<int>("answerLimit");
        QTest::addColumn<QString>("warning"); // "" for none
        // The defaults are StartDelay 8000, PollInterval 3000, StallLimit 10, GracePeriod 3000 and
        // AnswerLimit 300. CommandDelay stays 2000 in every row.
        QTest::newRow("missing") << QByteArray() << 8000 << 3000 << 10 << 3000 << 300 << "";
        QTest::newRow("in range") << QByteArray("StartDelay=300") << 300 << 3000 << 10 << 3000 << 300 << "";
        // A number too large for an int is rejected like any other value out of range; it does not
        // wrap around.
        QTest::newRow("huge") << QByteArray("StartDelay=99999999999999999999") << 8000 << 3000 << 10 << 3000
                              << 300
                              << "Die Einstellung [Communication] StartDelay=99999999999999999999 liegt "
                                 "außerhalb von 1 bis 120000; es gilt 8000.";
        QTest::newRow("just above") << QByteArray("StartDelay=120001") << 8000 << 3000 << 10 << 3000 << 300
                                    << "Die Einstellung [Communication] StartDelay=120001 liegt außerhalb "
                                       "von 1 bis 120000; es gilt 8000.";
        // The upper bound itself is accepted: 3600 is the largest AnswerLimit.
        QTest::newRow("upper bound") << QByteArray("AnswerLimit=3600") << 8000 << 3000 << 10 << 3000 << 3600
                                     << "";
        QTest::newRow("zero poll") << QByteArray("PollInterval=0") << 8000 << 3000 << 10 << 3000 << 300
                                   << "Die Einstellung [Communication] PollInterval=0 liegt außerhalb von 1 "
                                      "bis 60000; es gilt 3000.";
        QTest::newRow("negative")
            << QByteArray("StallLimit=-5") << 8000 << 3000 << 10 << 3000 << 300
            << "Die Einstellung [Communication] StallLimit=-5 liegt außerhalb von 1 bis "
               "1000; es gilt 10.";
        QTest::newRow("no number")
            << QByteArray("AnswerLimit=soon") << 8000 << 3000 << 10 << 3000 << 300
            << "Die Einstellung [Communication] AnswerLimit=soon liegt außerhalb von 1 "
               "bis 3600; es gilt 300.";
        // GracePeriod alone allows 0, because its lower bound is 0 where the other keys start at
        // 1.
        QTest::newRow("grace may be zero")
            << QByteArray("GracePeriod=0") << 8000 << 3000 << 10 << 0 << 300 << "";
        QTest::newRow("grace too long")
            << QByteArray("GracePeriod=600000") << 8000 << 3000 << 10 << 3000 << 300
            << "Die Einstellung [Communication] GracePeriod=600000 liegt außerhalb "
               "von 0 bis 60000; es gilt 3000.";
    }
    void communicationBounds()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, startDelay);
        QFETCH(int, pollInterval);
        QFETCH(int, stallLimit);
        QFETCH(int, grace);
        QFETCH(int, answerLimit);
        QFETCH(QString, warning);
        QTemporaryDir home;
        writeFile(settingsFilePath(home.path(), Computer), "[Communication]\r\n" + line + "\r\n");
        const WorkstationSettings s = ReadSettings(home.path(), Computer);
        QCOMPARE(s.startDelayMs, startDelay);
        QCOMPARE(s.commandDelayMs, 2000);
        QCOMPARE(s.pollIntervalMs, pollInterval);
        QCOMPARE(s.stallLimit, stallLimit);
        QCOMPARE(s.gracePeriodMs, grace);
        QCOMPARE(s.answerLimitS, answerLimit);
        // One rejected key yields exactly one entry, and a MessageText built without a lookup
        // produces the German sentence.
        QCOMPARE(s.rejectedSettings.size(), warning.isEmpty() ? 0 : 1);
        if (!warning.isEmpty())
            QCOMPARE(rejectedSettingText(s.rejectedSettings.first(), MessageText()), warning);
    }

    // Languages 1..9 exist; any other number would leave every text empty.
    void languageBounds_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("rejected");
        QTest::newRow("German") << QByteArray(" 1") << 1 << false;
        QTest::newRow("ninth") << QByteArray(" 9") << 9 << false;
        QTest::newRow("999") << QByteArray("999") << 1 << true;
        QTest::newRow("tenth") << QByteArray("10") << 1 << true;
        QTest::newRow("zero") << QByteArray("0") << 1 << true;
        QTest::newRow("negative") << QByteArray("-3") << 1 << true;
        QTest::newRow("no number") << QByteArray("Dutch") << 1 << true;
    }
    void languageBounds()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, language);
        QFETCH(bool, rejected);
        QTemporaryDir home;
        writeFile(settingsFilePath(home.path(), Computer), "[General]\r\nLanguage=" + value + "\r\n");
        const WorkstationSettings s = ReadSettings(home.path(), Computer);
        QCOMPARE(s.language, language);
        // An entry holds the section, the key, the raw text as written, the lower bound, the upper
        // bound and the default used instead. Language is bounded 1 to 9 with default 1.
        const QList<RejectedSetting> expected{
            {QStringLiteral("General"), QStringLiteral("Language"), QString::fromLatin1(value), 1, 9, 1}};
        QCOMPARE(s.rejectedSettings, rejected ? expected : QList<RejectedSetting>());
    }

    // How long a write on the server waits for another's rows: seconds, read
    // within bounds, and written back only once it is anything but the default.
    void lockTimeout_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("rejected");
        QTest::newRow("missing") << QByteArray() << 10 << false;
        QTest::newRow("one") << QByteArray("1") << 1 << false;
        QTest::newRow("longest") << QByteArray("600") << 600 << false;
        // 0 lies outside 1 to 600, so it is rejected and gives the default 10.
        QTest::newRow("zero waits for ever") << QByteArray("0") << 10 << true;
        QTest::newRow("too long") << QByteArray("601") << 10 << true;
        QTest::newRow("no number") << QByteArray("lang") << 10 << true;
    }
    void lockTimeout()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, seconds);
        QFETCH(bool, rejected);
        QTemporaryDir home;
        // A null value leaves the LockTimeout line out of the file altogether.
        writeFile(settingsFilePath(home.path(), Computer),
                  "[Database]\nDatapath=/data/\n" +
                      (value.isNull() ? QByteArray() : "LockTimeout=" + value + "\n"));
        WorkstationSettings s = ReadSettings(home.path(), Computer);
        QCOMPARE(s.lockTimeoutS, seconds);
        const QList<RejectedSetting> expected{{QStringLiteral("Database"), QStringLiteral("LockTimeout"),
                                               QString::fromLatin1(value), 1, 600, 10}};
        QCOMPARE(s.rejectedSettings, rejected ? expected : QList<RejectedSetting>());

        QVERIFY(WriteSettings(s));
        const QByteArray written = readFile(settingsFilePath(home.path(), Computer));
        // A timeout that only came from the default is not added to the file. A key already in the
        // file stays there, even one that was rejected.
        QCOMPARE(written.contains("LockTimeout="), !value.isNull());
        QCOMPARE(ReadSettings(home.path(), Computer).lockTimeoutS, seconds);
        s.lockTimeoutS = 25;
        QVERIFY(WriteSettings(s));
        // A value other than the default, here 25, is written and read back.
        QCOMPARE(ReadSettings(home.path(), Computer).lockTimeoutS, 25);
    }

    void rejectedValuesAreListed()
    {
        QTemporaryDir home;
        // Each bad key in a section is listed, in file order, while the valid PollInterval=250 is
        // kept.
        writeFile(settingsFilePath(home.path(), Computer),
                  "[Communication]\nCommandDelay=0\nPollInterval=250\nStallLimit=1001\n");
        const WorkstationSettings s = ReadSettings(home.path(), Computer);
        QCOMPARE(s.pollIntervalMs, 250);
        const QList<RejectedSetting> expected{{QStringLiteral("Communication"),
                                               QStringLiteral("CommandDelay"), QStringLiteral("0"), 1, 60000,
                                               2000},
                                              {QStringLiteral("Communication"), QStringLiteral("StallLimit"),
                                               QStringLiteral("1001"), 1, 1000, 10}};
        QCOMPARE(s.rejectedSettings, expected);
        // Message 3300 serves as the template. %1 receives the bracketed section with the key, %2
        // the raw value, %3 and %4 the bounds, and %5 the default used.
        const MessageText english(
            [](int number) { return number == 3300 ? QStringLiteral("%1=%2 [%3..%4] -> %5") : QString(); });
        QCOMPARE(rejectedSettingText(s.rejectedSettings.last(), english),
                 QStringLiteral("[Communication] StallLimit=1001 [1..1000] -> 10"));
    }
};

RUVO_TEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
