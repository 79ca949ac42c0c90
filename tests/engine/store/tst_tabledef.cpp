/*
 * Tests TableDef, Transaction, Sql quoting, ReportDatabaseError and StampChange on a SQLite file.
 * init opens a new DatabaseHandle on t.db in the temporary folder before each test, and cleanup
 * drops it afterwards. m_dir lives as long as the test object, so every test uses the same folder.
 * The TableDef test builds a table, then checks through inserts that the defaults, the unique
 * index, the required and zero-length rules and the validation rule with its message all reach the
 * database.
 */
#include "TestMain.h"
#include "store/ChangeStamp.h"
#include "store/DatabaseError.h"
#include "store/DatabaseHandle.h"
#include "store/Sql.h"
#include "store/TableDef.h"
#include "store/Transaction.h"

#include <QSqlField>
#include <QTemporaryDir>

using namespace ruvo;

class TestTableDef : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DatabaseHandle> m_handle;

private Q_SLOTS:
    void init()
    {
        m_handle = std::make_unique<DatabaseHandle>(QStringLiteral("t"));
        m_handle->setPath(m_dir.filePath(QStringLiteral("t.db")));
        QVERIFY(m_handle->createNew());
    }
    void cleanup() { m_handle.reset(); }

    void fieldsAndIndexes()
    {
        TableDef table(QStringLiteral("Update")); // a keyword as a table name
        // The numeric type codes are passed as they stand; 99 is refused below.
        QVERIFY(table.AddField(QStringLiteral("ID"), 4, 4, true, false, QStringLiteral("0")));
        QVERIFY(table.AddField(QStringLiteral("Name"), 10, 30, false, false));
        QVERIFY(table.AddField(QStringLiteral("Group"), 10, 30, false, true, QStringLiteral("it's")));
        QVERIFY(table.AddField(QStringLiteral("Price"), 5, 8, false, false, {}, QStringLiteral("Price >= 0"),
                               QStringLiteral("Price must not be negative")));
        QVERIFY(table.AddIndex(QStringLiteral("ID"), QStringLiteral("ID"), false, true, false, false));
        // Both these calls are refused and leave the four earlier fields as they were.
        QVERIFY(!table.AddField(QStringLiteral("name"), 10, 5, false, true));
        QVERIFY(!table.AddField(QStringLiteral("X"), 99, 5, false, true));
        QCOMPARE(table.fieldError().number, 3191); // the first failure is kept
        // An index on a field that does not exist is refused.
        QVERIFY(!table.AddIndex(QStringLiteral("bad"), QStringLiteral("Nope"), false, false, false, false));
        QCOMPARE(table.fields().size(), 4);

        DbError error;
        // The table name Update has to be quoted when the table is created.
        QVERIFY2(table.create(m_handle->db(), &error), qPrintable(error.description));
        const QSqlDatabase db = m_handle->db();
        QVERIFY(Sql::exec(db, QStringLiteral("insert into \"Update\" (ID, Name) values (?, ?)"),
                          {1, QStringLiteral("a")}));
        // Group was left out of the insert, so it takes its default, quote included.
        QCOMPARE(Sql::scalar(db, QStringLiteral("select \"Group\" from \"Update\"")).toString(),
                 QStringLiteral("it's"));
        // Unique index, zero length not allowed, validation rule, required.
        QVERIFY(!Sql::exec(db, QStringLiteral("insert into \"Update\" (ID, Name) values (?, ?)"),
                           {1, QStringLiteral("b")}));
        // Name refuses empty text, but Group accepts it, so the rule applies per field.
        QVERIFY(!Sql::exec(db, QStringLiteral("insert into \"Update\" (ID, Name) values (?, ?)"),
                           {2, QString(u""_qs)}));
        QVERIFY(Sql::exec(db, QStringLiteral("insert into \"Update\" (ID, \"Group\") values (?, ?)"),
                          {3, QString(u""_qs)}));
        // A NULL ID is refused.
        QVERIFY(!Sql::exec(db, QStringLiteral("insert into \"Update\" (ID, Name) values (NULL, 'c')")));
        // The rule's own message reaches error.description.
        QVERIFY(
            !Sql::exec(db, QStringLiteral("insert into \"Update\" (ID, Price) values (4, -1)"), {}, &error));
        QVERIFY2(error.description.contains(QLatin1String("Price must not be negative")),
                 qPrintable(error.description));
    }

    void transactionRollsBackUnlessCommitted()
    {
        const QSqlDatabase db = m_handle->db();
        QVERIFY(Sql::exec(db, QStringLiteral("create table t (a integer)")));
        {
            // Destroyed without a commit, so the insert is rolled back.
            Transaction transaction(db);
            QVERIFY(transaction.isActive());
            QVERIFY(Sql::exec(db, QStringLiteral("insert into t values (1)")));
        }
        QCOMPARE(Sql::scalar(db, QStringLiteral("select count(*) from t")).toInt(), 0);
        {
            Transaction transaction(db);
            // A bound value is stored as given, with its quote and semicolon intact.
            QVERIFY(Sql::exec(db, QStringLiteral("insert into t values (?)"),
                              {QStringLiteral("x'); drop table t; --")}));
            QVERIFY(transaction.commit());
        }
        QCOMPARE(Sql::scalar(db, QStringLiteral("select a from t")).toString(),
                 QStringLiteral("x'); drop table t; --"));
        // An embedded double quote is doubled inside the quoted name.
        QCOMPARE(Sql::quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    }

    void reportDatabaseError()
    {
        const UserMessage message = ReportDatabaseError(
            QStringLiteral("RUVO"), QStringLiteral("Create_T01_Table"), {3024, QString()});
        // The caption joins the database name with a fixed suffix.
        QCOMPARE(message.caption, QStringLiteral("RUVO-database error"));
        QCOMPARE(message.icon, UserMessage::Icon::Error);
        // An empty description leaves the text ending in two CR LF pairs.
        QCOMPARE(
            message.text,
            QStringLiteral("Error 3024 occured for database'RUVO' in module 'Create_T01_Table':\r\n\r\n"));
    }

    void stampChange()
    {
        // A fixed time, so the stamp strings are known in advance.
        const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 3));
        QSqlRecord record;
        for (const char* name : {"F1", "Update", "ChangeDate", "ChangeTime", "ChangeUser"})
            record.append(QSqlField(QLatin1String(name)));
        // An empty user stamps RUVO, and F1 keeps its NULL.
        StampChange(record, {}, now);
        QCOMPARE(record.value(QStringLiteral("ChangeDate")).toString(), QStringLiteral("2024-03-07"));
        QCOMPARE(record.value(QStringLiteral("ChangeTime")).toString(), QStringLiteral("09:05:03"));
        QCOMPARE(record.value(QStringLiteral("ChangeUser")).toString(), QStringLiteral("RUVO"));
        QVERIFY(record.value(QStringLiteral("F1")).isNull());
        // A named user replaces the default.
        StampChange(record, QStringLiteral("Anna"), now);
        QCOMPARE(record.value(QStringLiteral("ChangeUser")).toString(), QStringLiteral("Anna"));
    }
};

RUVO_TEST_MAIN(TestTableDef)
#include "tst_tabledef.moc"
