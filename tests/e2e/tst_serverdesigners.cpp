#include "ServerShop.h"
#include "TestMain.h"
#include "base/BuiltInTexts.h"
#include "designers/KeyboardDocument.h"
#include "designers/KeyboardPayload.h"
#include "designers/LabelDocument.h"

using namespace ruvo;

// The designers save to the server as to the files: a label format and a
// keyboard, read back there as they were saved.
namespace {

const QDateTime SavedAt(QDate(2026, 12, 13), QTime(7, 0, 0));

QString textOf(int number)
{
    return BuiltInTexts::shipped().value(number);
}

QList<LabelField> fieldsOf(const LabelDocument& doc)
{
    QList<LabelField> fields;
    for (int n = LabelField::FirstNumber; n <= LabelField::LastNumber; ++n)
        fields << doc.field(n);
    return fields;
}

} // namespace

class TestServerDesigners : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labelFormat()
    {
        ServerShop shop;
        REQUIRE_SERVER_HOME(shop);
        const auto caption = [](int n) { return QStringLiteral("#%1").arg(n); };
        LabelDocument doc;
        DbError error;
        QVERIFY2(doc.load(shop.master.db(), shop.system.db(), 21, caption, error), qPrintable(error.description));
        doc.setName(QStringLiteral("Neu"));
        const SaveOutcome saved = doc.Daten_sichern(shop.master.db(), SavedAt);
        QVERIFY2(saved.ok(), qPrintable(saved.error.description));
        QCOMPARE(shop.value(QStringLiteral("select F2 || '|' || \"Update\" || '|' || ChangeDate from D14 where F1 = 21")),
                 QStringLiteral("Neu|1|2026-12-13"));
        QCOMPARE(shop.value(QStringLiteral("select F2 from UPD where F1 = 'D14'")), QStringLiteral("-1"));

        LabelDocument again;
        QVERIFY2(again.load(shop.master.db(), shop.system.db(), 21, caption, error), qPrintable(error.description));
        QCOMPARE(again.header(), doc.header());
        QCOMPARE(fieldsOf(again), fieldsOf(doc));
    }

    void keyboard()
    {
        ServerShop shop;
        REQUIRE_SERVER_HOME(shop);
        KeyboardDocument doc(shop.master.db(), shop.system.db(), MessageText(textOf));
        QString error;
        QVERIFY2(doc.LoadKeyboard(1, error), qPrintable(error));
        QVERIFY(doc.Clearlabel3(5, 1));
        QVERIFY(doc.drop(5, 2, KeyboardPayload::article(105, QStringLiteral("Kuchen"))));
        doc.rename(QStringLiteral("Theke"));
        QVERIFY2(doc.SaveData(error, false, SavedAt).status == SaveOutcome::Status::Saved, qPrintable(error));
        QCOMPARE(shop.value(QStringLiteral("select F3 from D91 where F1 = 1")), QStringLiteral("Theke"));
        QCOMPARE(shop.value(QStringLiteral("select F6 from D05 where F1 = 105")), QStringLiteral("35"));

        KeyboardDocument again(shop.master.db(), shop.system.db(), MessageText(textOf));
        QVERIFY2(again.LoadKeyboard(1, error), qPrintable(error));
        QCOMPARE(again.name(), QStringLiteral("Theke"));
        QCOMPARE(again.assignment(5, 2).article(), 105);
        QCOMPARE(again.assignment(5, 1).toString(), QStringLiteral("5;;0")); // the key keeps its number only
    }
};

RUVO_TEST_MAIN(TestServerDesigners)
#include "tst_serverdesigners.moc"
