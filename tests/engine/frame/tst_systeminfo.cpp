/*
 * Checks the list of labelled entries that SystemInfo builds from WorkstationSettings and a
 * caption function: Qt, SQLite and program versions, the system, the computer name and the home
 * and data folders. The caption function here turns each text number into "#n", so both the labels
 * and the values shown for unset folders reveal which text numbers were asked for. asText joins
 * the entries into one line each.
 */
#include "TestMain.h"
#include "base/Version.h"
#include "base/WorkstationSettings.h"
#include "frame/SystemInfo.h"

#include <QDir>
#include <QRegularExpression>
#include <sqlite3.h>

using namespace ruvo;

namespace {

QString caption(int number)
{
    // Returns "#" followed by the number, so every label shows the text number it came from.
    return QStringLiteral("#%1").arg(number);
}

QString valueOf(const QList<SystemInfoEntry>& entries, const QString& key)
{
    // A missing key yields a marker naming the key instead of an empty string, so a failed
    // comparison says what was missing.
    for (const SystemInfoEntry& entry : entries)
        if (entry.key == key)
            return entry.value;
    return QStringLiteral("<missing %1>").arg(key);
}

} // namespace

class TestSystemInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versions()
    {
        WorkstationSettings settings;
        const auto entries = SystemInfo::entries(settings, caption);

        // Only the first three dotted numbers are checked, and anything after them is allowed.
        static const QRegularExpression dotted(QStringLiteral("^\\d+\\.\\d+\\.\\d+"));
        QVERIFY(dotted.match(valueOf(entries, "qt")).hasMatch());
        // The Qt entry begins with the runtime version that qVersion reports.
        QVERIFY(valueOf(entries, "qt").startsWith(QLatin1String(qVersion())));
        QVERIFY2(dotted.match(valueOf(entries, "sqlite")).hasMatch(), qPrintable(valueOf(entries, "sqlite")));
        // The program entry is the program name followed by the three version constants joined
        // with dots.
        QCOMPARE(valueOf(entries, "program"),
                 QStringLiteral("RUVO %1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision));
        QVERIFY(!valueOf(entries, "system").isEmpty());
        QVERIFY(!valueOf(entries, "system").startsWith(QLatin1String("<missing")));
    }

    void theDriverAndTheLibraryAgree()
    {
        // Our SQLite calls on the driver's handles rely on both being one library.
        QCOMPARE(SystemInfo::sqliteVersion(), QString::fromLatin1(sqlite3_libversion()));
    }

    void folders_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("expectedHome");
        QTest::addColumn<QString>("expectedData");

        // Folders are shown with native separators, and a trailing separator is kept.
        QTest::newRow("set") << "/srv/shop"
                             << "/srv/shop/data/" << QDir::toNativeSeparators("/srv/shop")
                             << QDir::toNativeSeparators("/srv/shop/data/");
        // A data folder of "?" is shown as text 3658, and so is an empty home or data folder.
        QTest::newRow("data folder not chosen yet")
            << "/srv/shop"
            << "?" << QDir::toNativeSeparators("/srv/shop") << "#3658";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "#3658"
                                 << "#3658";
    }

    void folders()
    {
        QFETCH(QString, home);
        QFETCH(QString, data);
        WorkstationSettings settings;
        settings.programFolder = home;
        settings.dataFolder = data;
        settings.computerName = QStringLiteral("KASSE2");
        const auto entries = SystemInfo::entries(settings, caption);
        QTEST(valueOf(entries, "home"), "expectedHome");
        QTEST(valueOf(entries, "data"), "expectedData");
        QCOMPARE(valueOf(entries, "computer"), QStringLiteral("KASSE2"));
    }

    void theComputerNameDefaultsToTheHosts()
    {
        // With no computer name set, the host name is shown.
        const auto entries = SystemInfo::entries(WorkstationSettings{}, caption);
        QCOMPARE(valueOf(entries, "computer"), QSysInfo::machineHostName());
    }

    void captionsComeFromTheTextTable()
    {
        const auto entries = SystemInfo::entries(WorkstationSettings{}, caption);
        QStringList labels;
        for (const SystemInfoEntry& entry : entries)
            labels << entry.label;
        // Eight labels, texts 3650 to 3657, in the order of the entries.
        QCOMPARE(labels,
                 (QStringList{"#3650", "#3651", "#3652", "#3653", "#3654", "#3655", "#3656", "#3657"}));

        const QString text = SystemInfo::asText(entries);
        // asText ends every entry with a line feed, one per entry.
        QCOMPARE(text.count(u'\n'), entries.size());
        // Each line is label, colon, space and value, and the program entry comes first.
        QVERIFY(text.startsWith(QStringLiteral("#3650: RUVO ")));
        QVERIFY(text.contains(QStringLiteral("#3653: ") + SystemInfo::sqliteVersion() + u'\n'));
    }
};

RUVO_TEST_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
