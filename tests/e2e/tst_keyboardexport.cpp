/*
 * Edits keyboard 1 of the sample home through KeyboardDocument (clears key 20, drops an article on
 * key 21 and on key 3 of level 2), saves it, then runs the CLI export of action D01 into a file
 * and reads the key records back. The database handles and the document live in an inner block, so
 * they are gone before the CLI runs.
 */
#include "CliRunner.h"
#include "TestMain.h"
#include "designers/KeyboardDocument.h"
#include "designers/KeyboardPayload.h"
#include "store/DatabaseHandle.h"

using namespace ruvo;

// What the keyboard designer saves is what the printer gets: the key records
// of keyboard 1 as the transfer writes them.
class TestKeyboardExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savedKeysReachTheKeyRecords()
    {
        SampleHome home;
        QVERIFY(home.created());
        {
            DatabaseHandle master(QStringLiteral("export-master"));
            DatabaseHandle system(QStringLiteral("export-system"));
            master.setPath(home.path(QStringLiteral("data/ruvodat.db")));
            system.setPath(home.path(QStringLiteral("data/ruvosys.db")));
            QVERIFY(master.open());
            QVERIFY(system.open());
            KeyboardDocument document(master.db(), system.db());
            QString error;
            QVERIFY2(document.LoadKeyboard(1, error), qPrintable(error));
            QVERIFY(document.Clearlabel3(20, 1));
            QVERIFY(document.drop(21, 1, KeyboardPayload::article(403, QStringLiteral("Strauchtomaten"))));
            QVERIFY(document.drop(3, 2, KeyboardPayload::article(404, QStringLiteral("Speisekartoffeln"))));
            QVERIFY2(document.SaveData(error).status == SaveOutcome::Status::Saved, qPrintable(error));
        }
        const QString out = home.path(QStringLiteral("keys.dat"));
        const CliRun run =
            home.cli({QStringLiteral("export"), QStringLiteral("--actions"), QStringLiteral("D01"),
                      QStringLiteral("--mode"), QStringLiteral("file"), QStringLiteral("--out"), out});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QList<QByteArray> records = readFile(out).split('\n');
        QVERIFY(records.size() >= 5);
        // Five records of thirteen entries (key slot, article); slots 33 to 64
        // are level 2, so key 3 on level 2 is slot 35.
        const auto entry = [&records](int slot) {
            // Slot 35: record (35 - 1) / 13 = 2, and within it position 34 - 26 = 8, so the entry
            // starts at 4 + 8 * 8 = 68. Each entry is eight characters: two for the slot and six
            // for the article.
            const int record = (slot - 1) / 13;
            return records[record].mid(4 + (slot - 1 - record * 13) * 8, 8);
        };
        // Key 19 is not edited, so it keeps article 402 from the sample data.
        QCOMPARE(entry(19), QByteArray("19000402"));
        // The cleared key carries article 0.
        QCOMPARE(entry(20), QByteArray("20000000"));
        QCOMPARE(entry(21), QByteArray("21000403"));
        QCOMPARE(entry(35), QByteArray("35000404"));
    }
};

RUVO_TEST_MAIN(TestKeyboardExport)
#include "tst_keyboardexport.moc"
