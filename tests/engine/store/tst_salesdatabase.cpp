#include "TestMain.h"
#include "store/DatabaseHandle.h"
#include "store/SalesDatabase.h"
#include "store/Sql.h"

#include <QTemporaryDir>

using namespace ruvo;

namespace {

// "name TYPE default" of every column, in order.
QStringList columnsOf(const QSqlDatabase& db, const QString& table)
{
    QStringList columns;
    QSqlQuery query =
        Sql::select(db, QStringLiteral("select name, type, dflt_value from pragma_table_info(?)"), {table});
    while (query.next()) {
        QString column = query.value(0).toString() + u' ' + query.value(1).toString();
        if (!query.value(2).isNull())
            column += u' ' + query.value(2).toString();
        columns << column;
    }
    return columns;
}

QStringList pairs(const QString& letters, const QString& type)
{
    QStringList columns;
    for (QChar letter : letters)
        columns << letter + QStringLiteral("1 ") + type + QStringLiteral(" 0")
                << letter + QStringLiteral("2 ") + type + QStringLiteral(" 0");
    return columns;
}

} // namespace

class TestSalesDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tables_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        const QStringList totals = QStringList{"Date DATETIME"} + pairs("ABCDEFGH", "DOUBLE");
        const QStringList articles{"Date DATETIME",   "Code INTEGER 0",  "Name VARCHAR(50)", "Type INTEGER 0",
                                   "Weight DOUBLE 0", "Amount DOUBLE 0", "Items INTEGER 0"};
        QTest::newRow("SETI") << "SETI" << QStringList{"Tabelle VARCHAR(10)", "Felder VARCHAR(250)"};
        QTest::newRow("T01") << "T01" << totals;
        QTest::newRow("T02") << "T02" << articles;
        QTest::newRow("Z01") << "Z01" << totals;
        QTest::newRow("Z02") << "Z02" << articles;
        QTest::newRow("Z03") << "Z03"
                             << QStringList{"Date DATETIME", "Operator INTEGER 0", "Name VARCHAR(50)"} +
                                    pairs("ABC", "DOUBLE") + pairs("DEF", "FLOAT");
        QStringList z04{"Date DATETIME"};
        for (int i = 1; i <= 5; ++i)
            z04 << QStringLiteral("Percent%1 VARCHAR(50)").arg(i)
                << QStringLiteral("Value%1 DOUBLE 0").arg(i);
        QTest::newRow("Z04") << "Z04" << z04;
    }
    void tables()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ruvoums.db"));
        QVERIFY(SalesDatabase::Create_Sales_Database(path, {}));
        DatabaseHandle handle(QStringLiteral("t"));
        handle.setPath(path);
        QVERIFY(handle.open());
        QCOMPARE(columnsOf(handle.db(), table), columns);
        QCOMPARE(
            Sql::scalar(handle.db(), QStringLiteral("select count(*) from ") + Sql::quoteIdentifier(table))
                .toInt(),
            0);
        QCOMPARE(Sql::scalar(handle.db(),
                             QStringLiteral("select count(*) from sqlite_master where type = 'table'"))
                     .toInt(),
                 7);
        // Nothing else in the file: the sales tables have no index.
        QCOMPARE(Sql::scalar(handle.db(),
                             QStringLiteral("select count(*) from sqlite_master where type = 'index'"))
                     .toInt(),
                 0);
    }

    void messages()
    {
        QTemporaryDir dir;
        QList<UserMessage> shown;
        const MessageSink sink = [&shown](const UserMessage& m) { shown << m; };

        const QString bare = dir.filePath(QStringLiteral("sales"));
        QVERIFY(SalesDatabase::Create_Sales_Database(bare, sink));
        QVERIFY(QFileInfo::exists(bare + QStringLiteral(".db")));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("RUVO"));
        QCOMPARE(shown[0].icon, UserMessage::Icon::Information);
        QCOMPARE(shown[0].text, QStringLiteral("Database '%1.db' successfully generated.").arg(bare));

        // A path holding ".db" anywhere is taken as it is.
        const QString odd = dir.filePath(QStringLiteral("x.dbfiles"));
        QVERIFY(SalesDatabase::Create_Sales_Database(odd, {}));
        QVERIFY(QFileInfo::exists(odd));

        shown.clear();
        const QString unreachable = dir.filePath(QStringLiteral("no/such/folder/ruvoums.db"));
        QVERIFY(!SalesDatabase::Create_Sales_Database(unreachable, sink));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].caption, QStringLiteral("RUVO-database error"));
        QVERIFY2(shown[0].text.contains(
                     QLatin1String(" occured for database'RUVO' in module 'Create_Sales_Database':\r\n\r\n")),
                 qPrintable(shown[0].text));
        QCOMPARE(shown[1].icon, UserMessage::Icon::Error);
        QCOMPARE(shown[1].text, QStringLiteral("Database '%1' could not be generated!").arg(unreachable));
        QVERIFY(!QFileInfo::exists(unreachable));
    }

    void recreatingReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ruvoums.db"));
        QVERIFY(SalesDatabase::Create_Sales_Database(path, {}));
        {
            DatabaseHandle handle(QStringLiteral("t"));
            handle.setPath(path);
            QVERIFY(handle.open());
            QVERIFY(Sql::exec(handle.db(), QStringLiteral("insert into T01 (A1) values (?)"), {5}));
        }
        QVERIFY(SalesDatabase::Create_Sales_Database(path, {}));
        DatabaseHandle handle(QStringLiteral("t"));
        handle.setPath(path);
        QVERIFY(handle.open());
        QCOMPARE(Sql::scalar(handle.db(), QStringLiteral("select count(*) from T01")).toInt(), 0);
    }
};

RUVO_TEST_MAIN(TestSalesDatabase)
#include "tst_salesdatabase.moc"
