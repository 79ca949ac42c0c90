/*
 * Tests TextLookup, which turns a text number into a display string from a built-in table or a
 * resource database, using the language, text mode and option flags in WorkstationSettings.
 * TextLookup reads the settings object it was given while it runs: the tests change textMode and
 * flags after construction and see the results change. InitLanguage must run first, and it
 * overwrites textMode, so callers set the mode afterwards. Data rows cover language columns,
 * falling back to the number itself, placeholders, line breaks and "[n] " prefixes. Other tests
 * check the shipped tables and the resource database path.
 */
#include "TestMain.h"
#include "frame/TextLookup.h"
#include "base/Version.h"
#include "store/DatabaseHandle.h"
#include "store/ResourceDatabase.h"
#include "store/Sql.h"

#include <QTemporaryDir>

using namespace ruvo;

namespace {

// Built the same way the %App.Major.%App.Minor.%App.Revision placeholders are expected to expand,
// so text 1302 can be compared against it.
const QString Version = QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision);

BuiltInTexts fixtureTexts()
{
    return BuiltInTexts::parse("number\tde\ten\tnl\n"
                               "2\t5000\t\t\n"
                               "3\t0\t\t\n"
                               "1001\tHinweis\tNote\tOpmerking\n"
                               "1302\tVersion:  %App.Major.%App.Minor.%App.Revision\tVersion:  "
                               "%App.Major.%App.Minor.%App.Revision\t\n"
                               "1400\tZeile 1^L^LZeile 3\tLine 1^L^LLine 3\t\n"
                               "1401\t%xF1 von %xF2 (%AppCaption)\t%xF1 of %xF2\t\n"
                               "1402\t\tEnglish only\t\n"
                               "1403\t%Err.Number|%Err.Description\t\t\n");
}

} // namespace

class TestTextLookup : public QObject
{
    Q_OBJECT

private:
    // Kept outside the TextLookup so its fields can be changed between InitLanguage and LoadText.
    WorkstationSettings m_settings;
    BuiltInTexts m_texts = fixtureTexts();

    // Builds a fresh lookup for each call, so no state carries over between data rows. The steps
    // run in a fixed order: settings, InitLanguage, then textMode, caption and substitutions, and
    // finally LoadText.
    QString lookup(int number, int language, int textMode = 0, double flags = 0)
    {
        // Resets the settings to their defaults so that flags or a mode from the previous call
        // cannot leak into this one.
        m_settings = {};
        m_settings.language = language;
        m_settings.flags = flags;
        DatabaseHandle resource(QStringLiteral("test"));
        TextLookup texts(m_settings, resource, m_texts);
        texts.InitLanguage();
        // Set after InitLanguage, because InitLanguage overwrites textMode (see
        // initLanguageTakesTextModeFromTable).
        m_settings.textMode = textMode;
        texts.setAppCaption(QStringLiteral("Editor"));
        // Substitutions 1 and 2 feed %xF1 and %xF2 in text 1401. German gives "3 von 9 (Editor)",
        // where %AppCaption takes the caption set above.
        texts.setSubstitution(1, QStringLiteral("3"));
        texts.setSubstitution(2, QStringLiteral("9"));
        return texts.LoadText(number);
    }

private Q_SLOTS:
    // Languages 1, 2 and 3 pick the de, en and nl columns. Whenever no text is found (an empty
    // cell, an unknown number, or language 5 with no column), the result is the number as a
    // string. Modes 1 and 2 put "[number] " in front of the result, even when that result is only
    // the fallback number.
    void builtInTable_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("textMode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German") << 1001 << 1 << 0 << "Hinweis";
        QTest::newRow("English") << 1001 << 2 << 0 << "Note";
        QTest::newRow("Dutch") << 1001 << 3 << 0 << "Opmerking";
        QTest::newRow("no Dutch text") << 1302 << 3 << 0 << "1302";
        QTest::newRow("language without texts") << 1001 << 5 << 0 << "1001";
        QTest::newRow("unknown number") << 4321 << 1 << 0 << "4321";
        QTest::newRow("empty German") << 1402 << 1 << 0 << "1402";
        QTest::newRow("version placeholders") << 1302 << 1 << 0 << QStringLiteral("Version:  ") + Version;
        // Each ^L becomes "\n ". So "Zeile 1^L^LZeile 3" becomes "Zeile 1" + "\n " + "\n " +
        // "Zeile 3".
        QTest::newRow("two line breaks") << 1400 << 1 << 0 << "Zeile 1\n \n Zeile 3";
        QTest::newRow("shared substitutions") << 1401 << 1 << 0 << "3 von 9 (Editor)";
        // With no error recorded, %Err.Number expands to "0" and %Err.Description expands to an
        // empty string.
        QTest::newRow("error state is clear") << 1403 << 1 << 0 << "0|";
        QTest::newRow("mode 1 prefix") << 1001 << 1 << 1 << "[1001] Hinweis";
        QTest::newRow("mode 2 prefix") << 1001 << 2 << 2 << "[1001] Note";
        QTest::newRow("prefix on a missing text") << 4321 << 1 << 1 << "[4321] 4321";
    }
    void builtInTable()
    {
        QFETCH(int, number);
        QFETCH(int, language);
        QFETCH(int, textMode);
        QFETCH(QString, expected);
        QCOMPARE(lookup(number, language, textMode), expected);
    }

    // Flags 4|128 = 132 turn on the "[n] " prefix with text mode 0. Bit 4 on its own does not.
    void optionBits4And128ShowNumbers()
    {
        QCOMPARE(lookup(1001, 1, 0, 4 | 128), QStringLiteral("[1001] Hinweis"));
        QCOMPARE(lookup(1001, 1, 0, 4), QStringLiteral("Hinweis"));
    }

    // InitLanguage replaces the textMode of 2 taken from the settings with 0. For language 3 it
    // sets the language offset to 10000.
    void initLanguageTakesTextModeFromTable()
    {
        WorkstationSettings settings;
        settings.language = 3;
        settings.textMode = 2; // from the settings file
        DatabaseHandle resource(QStringLiteral("test"));
        TextLookup texts(settings, resource, m_texts);
        texts.InitLanguage();
        QCOMPARE(texts.languageOffset(), 10000);
        QCOMPARE(settings.textMode, 0);
    }

    // In the shipped table, each English text sits 5000 above its German one; for example, 1001
    // "Hinweis" pairs with 6001 "Note". The loop checks every German number from 1000 to 4999 for
    // its partner.
    void shippedTableHasTheFixedTexts()
    {
        const BuiltInTexts& shipped = BuiltInTexts::shipped();
        QCOMPARE(shipped.value(2), QStringLiteral("5000"));
        QCOMPARE(shipped.value(3), QStringLiteral("0"));
        QCOMPARE(shipped.value(11), QStringLiteral("Deutsch"));
        QCOMPARE(shipped.value(19), QStringLiteral("Language  9"));
        QCOMPARE(shipped.value(1001), QStringLiteral("Hinweis"));
        QCOMPARE(shipped.value(6001), QStringLiteral("Note"));
        QCOMPARE(shipped.value(1110), QStringLiteral("Editor für Ostra TR-7200"));
        QCOMPARE(shipped.value(2198), QStringLiteral("Keine Kommunikation mit dem Drucker!"));
        QVERIFY(!shipped.contains(12019));
        // Every German text has its English one.
        for (int number : shipped.numbers()) {
            if (number >= 1000 && number < 5000)
                QVERIFY2(shipped.contains(number + 5000), qPrintable(QString::number(number)));
        }
    }

    // merge adds a parsed file to the running table and returns the numbers it already held. A
    // non-empty list means two shipped files define the same number; the message then names the
    // first of them.
    void shippedFilesDoNotOverlap()
    {
        BuiltInTexts all;
        for (const QString& path : BuiltInTexts::shippedFiles()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QList<int> twice = all.merge(BuiltInTexts::parse(file.readAll()));
            QVERIFY2(twice.isEmpty(),
                     qPrintable(QStringLiteral("%1 defines again: %2").arg(path).arg(twice.value(0))));
        }
    }

    // Creates a resource database, fills its STRINGS table from the fixture, and then changes the
    // English text of 1001. This shows whether the answer came from the database or from the
    // built-in table. The added "used" column lets the test see which rows a lookup in text mode 2
    // marks.
    void resourceDatabaseMode()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ruvorx.db"));
        QVERIFY(ResourceDatabase::Create_Resource_Database(path, {}));
        {
            DatabaseHandle filler(QStringLiteral("fill"));
            filler.setPath(path);
            QVERIFY(filler.open());
            QVERIFY(ResourceDatabase::FillStrings(filler.db(), m_texts) > 0);
            QVERIFY(Sql::exec(filler.db(),
                              QStringLiteral("update STRINGS set L2 = 'Notice^Lplease' where ID = 1001")));
            QVERIFY(Sql::exec(filler.db(),
                              QStringLiteral("alter table STRINGS add column used INTEGER default 0")));
        }

        WorkstationSettings settings;
        settings.language = 2;
        settings.flags = 16;
        DatabaseHandle resource(QStringLiteral("res"));
        resource.setPath(path);
        TextLookup texts(settings, resource, m_texts);
        texts.InitLanguage();
        // The database text "Notice^Lplease" goes through the same ^L conversion as a built-in
        // text.
        QCOMPARE(texts.LoadText(1001), QStringLiteral("Notice\n please"));
        QVERIFY(texts.resourceMode());
        // No fall-back to the built-in table once the resource database answers:
        // 1402 has no German text, so it got no row.
        QCOMPARE(texts.LoadText(1402), QStringLiteral("1402"));
        QCOMPARE(texts.LoadText(4321), QStringLiteral("4321"));

        // With text mode 2, the lookup prefixes 1302 and sets used = 1 on its row. Row 1001,
        // looked up earlier in mode 0, keeps used = 0.
        settings.textMode = 2;
        QCOMPARE(texts.LoadText(1302), QStringLiteral("[1302] Version:  ") + Version);
        QCOMPARE(
            Sql::scalar(resource.db(), QStringLiteral("select used from STRINGS where ID = 1302")).toInt(),
            1);
        QCOMPARE(
            Sql::scalar(resource.db(), QStringLiteral("select used from STRINGS where ID = 1001")).toInt(),
            0);

        // Option switched off while the mode is on: neither source answers.
        settings.textMode = 0;
        settings.flags = 0;
        QCOMPARE(texts.LoadText(1001), QStringLiteral("1001"));
    }

    // Flag 16 asks for the resource database, but the file does not exist. The lookup falls back
    // to the built-in German text, stays out of resource mode, and does not create the file.
    void missingResourceDatabaseFallsBack()
    {
        QTemporaryDir dir;
        WorkstationSettings settings;
        settings.flags = 16;
        DatabaseHandle resource(QStringLiteral("res"));
        resource.setPath(dir.filePath(QStringLiteral("ruvorx.db")));
        TextLookup texts(settings, resource, m_texts);
        texts.InitLanguage();
        QCOMPARE(texts.LoadText(1001), QStringLiteral("Hinweis"));
        QVERIFY(!texts.resourceMode());
        QVERIFY(!QFileInfo::exists(resource.path())); // a lookup never creates it
    }
};

RUVO_TEST_MAIN(TestTextLookup)
#include "tst_textlookup.moc"
