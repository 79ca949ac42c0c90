/*
 * Tests the store's PostgreSQL side against a server that ServerTestDatabase provides. The tests
 * cover installing schemas, the column types an installation declares, the errors an unreachable
 * server gives, transactions, cursors, copying a table from SQLite to the server and back, and the
 * canonical value form that checksums use. Each server test passes REQUIRE_SERVER first.
 * columnTypes and cursorValuesStayValues share one server instance in m_installed, made on the
 * first row that needs it and released in cleanupTestCase; the other tests start their own. Tables
 * are compared by row count and by TableChecksum sums over the same column list on both sides.
 */
#include "ServerTestDatabase.h"
#include "TestMain.h"
#include "base/BuiltInTexts.h"
#include "store/DatabaseHandle.h"
#include "store/Databases.h"
#include "store/Installation.h"
#include "store/RowCursor.h"
#include "store/ServerConnection.h"
#include "store/ServerCursor.h"
#include "store/ServerInstallation.h"
#include "store/ServerSchema.h"
#include "store/SqliteSchema.h"
#include "store/TableChecksum.h"
#include "store/TableCopy.h"
#include "store/Transaction.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <memory>

using namespace ruvo;

namespace {

// Gives installations and connections English messages, so the tests can search error texts for
// known words.
MessageText englishTexts()
{
    return MessageText([](int number) { return BuiltInTexts::shipped().value(number + 5000); });
}

QStringList columnsOf(const TableDef& table)
{
    QStringList names;
    for (const FieldDef& field : table.fields())
        names << field.name;
    return names;
}

// On failure it only warns and returns whatever sum holds, so the caller's comparison fails
// instead of the test stopping here.
TableChecksum::Sum checksum(const QSqlDatabase& db, const QString& table, const QStringList& columns)
{
    TableChecksum::Sum sum;
    DbError error;
    if (!TableChecksum::compute(db, table, columns, sum, error))
        qWarning() << table << error.description;
    return sum;
}

// A table with a column of every kind the installation data uses.
TableDef mixedTable()
{
    TableDef table(QStringLiteral("Mixed"));
    table.addField({QStringLiteral("Code"), FieldType::Long, 4});
    table.addField({QStringLiteral("Name"), FieldType::Text, 30});
    table.addField({QStringLiteral("Price"), FieldType::Currency});
    table.addField({QStringLiteral("Weight"), FieldType::Double});
    table.addField({QStringLiteral("Small"), FieldType::Integer});
    table.addField({QStringLiteral("Flag"), FieldType::Boolean});
    table.addField({QStringLiteral("Note"), FieldType::Memo});
    table.addField({QStringLiteral("Logo"), FieldType::LongBinary});
    table.addField({QStringLiteral("ChangeDate"), FieldType::DateTime});
    // Update is an SQL keyword used as a column name, which the server side has to quote.
    table.addField({QStringLiteral("Update"), FieldType::Long, 4, false, true, QStringLiteral("0")});
    table.AddIndex(QStringLiteral("Main"), QStringLiteral("Code"), false, true, false, false);
    return table;
}

// Values that have broken copies before: quotes, escapes, tabs and line
// breaks in texts, zero bytes in binary data, fractions that print long,
// NULL next to the text "\N".
QVariantList mixedRow(int n)
{
    // Typed null values for the text and binary columns.
    const QVariant noText(QMetaType::fromType<QString>());
    const QVariant noBytes(QMetaType::fromType<QByteArray>());
    // The length is given so the leading zero byte is kept; the row number is appended so every
    // logo differs.
    QByteArray logo("\x00\x01\xff'\\", 5);
    logo += QByteArray::number(n);
    // The values follow mixedTable's column order. For n = 12: Name is text (12 % 7 = 5), Price
    // 1.2, Weight 1/15, Small -12, Flag -1, Note the text \N, Logo NULL (12 % 4 = 0), ChangeDate
    // day 13, Update 12.
    return {n,
            n % 7 == 0 ? noText : QVariant(QStringLiteral("Käse 'n' \"Wurst\" \\%1\t\n").arg(n)),
            n * 0.1,
            n % 5 == 0 ? QVariant(double(n)) : QVariant(1.0 / (n + 3)),
            -n,
            n % 2 == 0 ? -1 : 0,
            n % 3 == 0 ? QVariant(QStringLiteral("\\N")) : noText,
            n % 4 == 0 ? noBytes : QVariant(logo),
            QStringLiteral("2026-12-%1").arg(n % 28 + 1, 2, 10, QLatin1Char('0')),
            n};
}

} // namespace

class TestServerStore : public QObject
{
    Q_OBJECT

private slots:
    // The same installation data gives the same tables, columns and start
    // rows on a server as in the SQLite files.
    void initMatchesSqlite()
    {
        ServerTestDatabase server;
        REQUIRE_SERVER(server);
        ServerInstallation installation(server.address());
        installation.setMessageText(englishTexts());
        // The three created entries match the system, master and sales parts compared below.
        const ServerInstallation::Result made = installation.create(false);
        QVERIFY2(made.ok, qPrintable(made.error));
        QCOMPARE(made.created.size(), 3);

        // A local installation in a temporary folder supplies the SQLite files to compare against.
        QTemporaryDir home;
        Installation local(home.path(), QStringLiteral("TESTPC"));
        QVERIFY(local.create(false, {}).ok);
        Databases files;
        files.setPaths(local.defaultDataFolder());

        ServerConnection connection(QStringLiteral("check"));
        QVERIFY2(connection.open(server.address()), qPrintable(connection.lastError().description));
        // Pairs each server schema with the SQLite file of the same part.
        const QList<QPair<QString, DatabaseHandle*>> parts{
            {QLatin1String(ServerSchema::SystemSchema), &files.system()},
            {QLatin1String(ServerSchema::MasterSchema), &files.master()},
            {QLatin1String(ServerSchema::SalesSchema), &files.sales()}};
        for (const auto& [schema, handle] : parts) {
            QVERIFY(handle->open(true));
            QVERIFY(ServerSchema::useSchema(connection.db(), schema));
            const QStringList tables = SqliteSchema::tables(handle->db());
            QVERIFY(!tables.isEmpty());
            // Table lists must match in the same order. Columns are taken from the SQLite side and
            // used for both checksums, so both sums cover exactly the same columns.
            QCOMPARE(ServerSchema::tables(connection.db()), tables);
            for (const QString& table : tables) {
                const QStringList columns = Sql::columnNames(handle->db(), table);
                QCOMPARE(Sql::columnNames(connection.db(), table), columns);
                const TableChecksum::Sum there = checksum(connection.db(), table, columns);
                // Row counts are compared on their own first, so a difference in number shows
                // apart from a difference in content.
                QCOMPARE(there.rows, checksum(handle->db(), table, columns).rows);
                QVERIFY2(there == checksum(handle->db(), table, columns), qPrintable(schema + u'.' + table));
            }
            // Each file is closed before the next part opens.
            handle->close();
        }
    }

    // Each row names a schema, table and column, and the type that format_type must report for it
    // on the server.
    void columnTypes_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");

        QTest::newRow("Long") << "master"
                              << "D15"
                              << "F1"
                              << "integer";
        QTest::newRow("keyword column") << "master"
                                        << "D15"
                                        << "Update"
                                        << "integer";
        // A DateTime column is stored on the server as text.
        QTest::newRow("date as ISO text") << "master"
                                          << "D15"
                                          << "ChangeDate"
                                          << "text";
        QTest::newRow("Text(30)") << "master"
                                  << "D15"
                                  << "ChangeUser"
                                  << "character varying(30)";
        QTest::newRow("Double") << "master"
                                << "D05"
                                << "F4"
                                << "double precision";
        QTest::newRow("Integer") << "master"
                                 << "D05"
                                 << "F12"
                                 << "smallint";
        QTest::newRow("Memo") << "master"
                              << "D05"
                              << "F24"
                              << "text";
        QTest::newRow("LongBinary") << "master"
                                    << "D20"
                                    << "F3"
                                    << "bytea";
        // smallint rather than a boolean type, so the stored -1 survives.
        QTest::newRow("Boolean keeps -1") << "system"
                                          << "field"
                                          << "colshow"
                                          << "smallint";
        QTest::newRow("keyword Boolean") << "system"
                                         << "field"
                                         << "Index"
                                         << "smallint";
        QTest::newRow("sales date") << "sales"
                                    << "T01"
                                    << "Date"
                                    << "text";
        QTest::newRow("sales Single") << "sales"
                                      << "Z03"
                                      << "D1"
                                      << "double precision";
    }

    void columnTypes()
    {
        QFETCH(QString, schema);
        QFETCH(QString, table);
        QFETCH(QString, column);
        // One installation serves every row.
        if (!m_installed) {
            m_installed = std::make_unique<ServerTestDatabase>();
            REQUIRE_SERVER(*m_installed);
            QVERIFY(ServerInstallation(m_installed->address()).create(false).ok);
        }
        const ServerTestDatabase& server = *m_installed;
        REQUIRE_SERVER(server);
        ServerConnection connection(QStringLiteral("check"));
        QVERIFY(connection.open(server.address()));
        // Reads the declared type from the PostgreSQL catalog. Names there compare exactly, so a
        // wrong case in schema, table or column gives no row.
        const QString type =
            Sql::scalar(
                connection.db(),
                QStringLiteral("select format_type(a.atttypid, a.atttypmod) from pg_attribute a join "
                               "pg_class c on c.oid = a.attrelid join pg_namespace n on n.oid = "
                               "c.relnamespace where n.nspname = ? and c.relname = ? and a.attname = ?"),
                {schema, table, column})
                .toString();
        QTEST(type, "type");

        // The row number comes last, after the columns that writers read by position.
        QVERIFY(ServerSchema::useSchema(connection.db(), schema));
        QSqlQuery all =
            Sql::select(connection.db(), QStringLiteral("select * from %1").arg(Sql::quoteIdentifier(table)));
        QVERIFY(all.isActive());
        const QSqlRecord record = all.record();
        QCOMPARE(record.fieldName(record.count() - 1), QLatin1String(ServerSchema::RowIdColumn));
        // select * returns one column more than Sql::columnNames, so columnNames leaves the row
        // number out.
        QCOMPARE(record.count(), Sql::columnNames(connection.db(), table).size() + 1);
    }

    void initRefusedWhenTablesExist()
    {
        ServerTestDatabase server;
        REQUIRE_SERVER(server);
        {
            ServerConnection connection(QStringLiteral("prepare"));
            QVERIFY(connection.open(server.address()));
            // A user table in public that the installation did not make.
            QVERIFY(
                Sql::exec(connection.db(), QStringLiteral("create table public.\"Orders\" (id integer)")));
        }
        ServerInstallation installation(server.address());
        installation.setMessageText(englishTexts());
        const ServerInstallation::Result result = installation.create(true);
        QVERIFY(!result.ok);
        // The refusal names the table that is in the way, and create(true) makes nothing.
        QVERIFY2(result.error.contains(QLatin1String("public.Orders")), qPrintable(result.error));
        QVERIFY(result.created.isEmpty());
        ServerConnection connection(QStringLiteral("check"));
        QVERIFY(connection.open(server.address()));
        // The table is still the only user table afterwards.
        QCOMPARE(ServerSchema::userTables(connection.db()), QStringList{QStringLiteral("public.Orders")});
    }

    void unreachableServer_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("socket");
        QTest::addColumn<QString>("reason");

        QTest::newRow("no such socket folder") << "ruvo"
                                               << "/nonexistent-ruvo-socket"
                                               << "No such file or directory";
        // An empty socket makes the test use the cluster's host, so only the database name is
        // wrong.
        QTest::newRow("no such database") << "nosuchdb"
                                          << ""
                                          << "database \"nosuchdb\" does not exist";
    }

    // The server's own reason reaches the user.
    void unreachableServer()
    {
        QFETCH(QString, database);
        QFETCH(QString, socket);
        QFETCH(QString, reason);
        if (socket.isEmpty()) {
            if (!ServerTestDatabase::clusterGiven())
                QSKIP("no PostgreSQL test cluster (RUVO_TEST_PG_HOST)");
            socket = qEnvironmentVariable("RUVO_TEST_PG_HOST");
        }
        if (!ServerConnection::driverAvailable())
            QSKIP("no QPSQL driver");
        // The socket path goes percent-encoded into the host query value.
        const ServerAddress address =
            ServerAddress::parse(QStringLiteral("postgresql://ruvo@/%1?host=%2")
                                     .arg(database, QString::fromLatin1(QUrl::toPercentEncoding(socket))));
        QVERIFY(address.isValid());
        ServerConnection connection(QStringLiteral("unreachable"));
        QVERIFY(!connection.open(address));
        const QString message = connection.describeError(englishTexts());
        QVERIFY2(message.contains(reason), qPrintable(message));
        // The message carries both the server's reason and the address entry it tried.
        QVERIFY2(message.contains(address.entry()), qPrintable(message));

        ServerInstallation installation(address);
        installation.setMessageText(englishTexts());
        // The installation fails on the same address and reports the same reason.
        const ServerInstallation::Result result = installation.create(false);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    }

    // A transaction on the server keeps its rows only when committed.
    void transactionOnServer()
    {
        ServerTestDatabase server;
        REQUIRE_SERVER(server);
        ServerConnection connection(QStringLiteral("tx"));
        QVERIFY(connection.open(server.address()));
        const QSqlDatabase db = connection.db();
        QVERIFY(mixedTable().create(db));
        {
            Transaction transaction(db);
            QVERIFY2(transaction.isActive(), qPrintable(transaction.error().description));
            QVERIFY(Sql::exec(db, QStringLiteral("insert into \"Mixed\" (\"Code\") values (?)"), {1}));
        }
        QCOMPARE(Sql::scalar(db, QStringLiteral("select count(*) from \"Mixed\"")).toInt(), 0);
        {
            Transaction transaction(db);
            QVERIFY(Sql::exec(db, QStringLiteral("insert into \"Mixed\" (\"Code\") values (?)"), {2}));
            QVERIFY(transaction.commit());
        }
        QCOMPARE(Sql::scalar(db, QStringLiteral("select \"Code\" from \"Mixed\"")).toInt(), 2);
        // The lower-case name finds Mixed, so tableExists ignores case.
        QVERIFY(Sql::tableExists(db, QStringLiteral("mixed")));
        QVERIFY(!Sql::tableExists(db, QStringLiteral("Other")));
    }

    // A table's rows read through a cursor while other statements run on the
    // same connection (a writer's lookups) all arrive, across batches, and
    // what is written meanwhile does not change what the cursor reads.
    void cursorReadsEveryRowBesideOtherStatements()
    {
        ServerTestDatabase server;
        REQUIRE_SERVER(server);
        ServerConnection connection(QStringLiteral("cursor"));
        QVERIFY(connection.open(server.address()));
        const QSqlDatabase db = connection.db();
        QVERIFY(mixedTable().create(db));
        // Two full batches plus 500 rows, so reading crosses two batch boundaries and ends on a
        // partial batch.
        const int rows = ServerCursor::BatchRows * 2 + 500;
        QVERIFY(Sql::exec(db, QStringLiteral("insert into \"Mixed\" (\"Code\") select g from "
                                             "generate_series(1, ?) g"),
                          {rows}));
        RowCursor cursor(db, QStringLiteral("select \"Code\" from \"Mixed\" where \"Code\" > ? order by 1"), {0});
        QVERIFY2(cursor.isValid(), qPrintable(cursor.error().description));
        int read = 0;
        while (cursor.next()) {
            // Codes come back in ascending order, each equal to its position counted from 1.
            QCOMPARE(cursor.number(0), double(read + 1));
            ++read;
            // Each earlier pass added one row, so before this pass's insert the count is rows +
            // read - 1; on the third row read it is rows + 2.
            QCOMPARE(Sql::scalar(db, QStringLiteral("select count(*) from \"Mixed\"")).toInt(), rows + read - 1);
            // Negative codes keep the rows written during reading apart from the ones being read.
            QVERIFY(Sql::exec(db, QStringLiteral("insert into \"Mixed\" (\"Code\") values (?)"), {-read}));
        }
        QVERIFY(!cursor.error().isError());
        QCOMPARE(read, rows);
    }

    // Values go into a cursor's statement as literals: each comes back as it
    // was, and a "?" in quotes or a comment is no placeholder.
    void cursorValuesStayValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("quote") << QVariant(QStringLiteral("O'Brien'); drop table \"Mixed\"; --"));
        QTest::newRow("backslash") << QVariant(QStringLiteral("a\\' or 1=1 --"));
        QTest::newRow("umlauts") << QVariant(QStringLiteral("Käse ß €"));
        QTest::newRow("question mark") << QVariant(QStringLiteral("?"));
        QTest::newRow("number") << QVariant(2.5);
        QTest::newRow("whole number") << QVariant(42);
        // A typed null string, so the cursor must report NULL, not empty text.
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString));
    }
    void cursorValuesStayValues()
    {
        QFETCH(QVariant, value);
        // Only a connection is needed here, so no installation is made.
        if (!m_installed)
            m_installed = std::make_unique<ServerTestDatabase>();
        REQUIRE_SERVER(*m_installed);
        ServerConnection connection(QStringLiteral("values"));
        QVERIFY(connection.open(m_installed->address()));
        // Only the first and last ? are placeholders; the others are inside a string, a quoted
        // name and a comment. value fills the first and "x" the last.
        RowCursor cursor(connection.db(),
                         QStringLiteral("select ?, '?' as \"a?\" -- not ? this\n, ?"), {value, QStringLiteral("x")});
        QVERIFY2(cursor.next(), qPrintable(cursor.error().description));
        QCOMPARE(cursor.isNull(0), value.isNull());
        if (!value.isNull())
            QCOMPARE(cursor.text(0), value.toString());
        QCOMPARE(cursor.text(1), QStringLiteral("?"));
        QCOMPARE(cursor.text(2), QStringLiteral("x"));
    }

    void rowCopy_data()
    {
        QTest::addColumn<int>("rows");
        // The batch size depends on the column count plus one for the row number. The rows are
        // empty, one row, exactly one batch, and one row past two batches.
        const int batch = TableCopy::batchRows(int(mixedTable().fields().size()) + 1);
        QTest::newRow("empty") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("one batch") << batch;
        QTest::newRow("two batches and one") << 2 * batch + 1;
    }

    // SQLite file -> server -> new SQLite file keeps every value, its row
    // number and the checksum; new rows on the server number on after the
    // copied ones.
    void rowCopy()
    {
        QFETCH(int, rows);
        ServerTestDatabase server;
        REQUIRE_SERVER(server);
        QTemporaryDir dir;
        const TableDef table = mixedTable();
        DatabaseHandle source(QStringLiteral("source"));
        source.setPath(dir.filePath(QStringLiteral("source.db")));
        QVERIFY(source.createNew());
        QVERIFY(table.create(source.db()));
        // One transaction around all the inserts.
        Transaction filling(source.db());
        // Gaps in the row numbers, as deletions leave them.
        for (int n = 1; n <= rows; ++n) {
            // rowid is n * 3, so rows 1, 2, 3 get numbers 3, 6, 9, leaving gaps.
            QVariantList values{n * 3};
            values << mixedRow(n);
            QVERIFY(Sql::exec(
                source.db(),
                QStringLiteral("insert into \"Mixed\" (rowid, \"Code\", \"Name\", \"Price\", \"Weight\", "
                               "\"Small\", \"Flag\", \"Note\", \"Logo\", \"ChangeDate\", \"Update\") "
                               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                values));
        }
        QVERIFY(filling.commit());
        const QStringList columns = columnsOf(table);
        const TableChecksum::Sum original = checksum(source.db(), table.name(), columns);
        QCOMPARE(original.rows, rows);

        ServerConnection connection(QStringLiteral("copy"));
        QVERIFY(connection.open(server.address()));
        QVERIFY(table.create(connection.db()));
        // Starts at -1, so a copy that never sets the count fails the comparison.
        qint64 copied = -1;
        DbError error;
        QVERIFY2(TableCopy::copy(source.db(), connection.db(), table, copied, error),
                 qPrintable(error.description));
        QCOMPARE(copied, rows);
        QCOMPARE(checksum(connection.db(), table.name(), columns), original);

        DatabaseHandle back(QStringLiteral("back"));
        back.setPath(dir.filePath(QStringLiteral("back.db")));
        QVERIFY(back.createNew());
        // The server table's layout is read back into a new TableDef instead of reusing
        // mixedTable, so the return trip tests ServerSchema::definition.
        TableDef kept(table.name());
        QString message;
        QVERIFY2(ServerSchema::definition(connection.db(), table.name(), kept, message), qPrintable(message));
        QVERIFY(kept.create(back.db()));
        QCOMPARE(SqliteSchema::tables(back.db()), QStringList{table.name()});
        // Copies from the server into the new SQLite file, reusing copied and error.
        QVERIFY2(TableCopy::copy(connection.db(), back.db(), kept, copied, error),
                 qPrintable(error.description));
        QCOMPARE(checksum(back.db(), table.name(), columns), original);
        // The same layout as the file it came from, types included.
        QCOMPARE(
            Sql::scalar(back.db(), QStringLiteral("select sql from sqlite_master where name = 'Mixed'")),
            Sql::scalar(source.db(), QStringLiteral("select sql from sqlite_master where name = 'Mixed'")));
        // The values themselves, not only their sum.
        QSqlQuery a = Sql::select(source.db(), QStringLiteral("select * from \"Mixed\" order by rowid"));
        QSqlQuery b = Sql::select(back.db(), QStringLiteral("select * from \"Mixed\" order by rowid"));
        while (a.next()) {
            QVERIFY(b.next());
            for (int i = 0; i < int(columns.size()); ++i)
                QCOMPARE(b.value(i), a.value(i));
        }
        // Neither side may have rows left over.
        QVERIFY(!b.next());

        QVERIFY(
            Sql::exec(connection.db(), QStringLiteral("insert into \"Mixed\" (\"Code\") values (?)"), {-1}));
        // The server numbers on after the highest copied row: with rows = 1 the copied rowid is 3,
        // so the new row gets 4; with rows = 0 it gets 1.
        QCOMPARE(
            Sql::scalar(connection.db(), QStringLiteral("select rowid from \"Mixed\" where \"Code\" = -1"))
                .toLongLong(),
            qint64(rows) * 3 + 1);
    }

    void canonicalValues_data()
    {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<bool>("same");

        // Equal numbers of different types must share one form, and the double 0.1 must match the
        // text "0.1".
        QTest::newRow("3.0 and 3") << QVariant(3.0) << QVariant(qlonglong(3)) << true;
        QTest::newRow("int and long long") << QVariant(int(-7)) << QVariant(qlonglong(-7)) << true;
        QTest::newRow("0.1 stays 0.1") << QVariant(0.1) << QVariant(QStringLiteral("0.1")) << true;
        QTest::newRow("0.1 and 0.1000001") << QVariant(0.1) << QVariant(0.1000001) << false;
        // NULL must differ from the text \N and from empty text. A real tab must differ from an
        // escaped one, and bytes from the same letters as text.
        QTest::newRow("NULL and the text \\N")
            << QVariant(QMetaType::fromType<QString>()) << QVariant(QStringLiteral("\\N")) << false;
        QTest::newRow("NULL and empty text")
            << QVariant(QMetaType::fromType<QString>()) << QVariant(QString("")) << false;
        QTest::newRow("tab inside and tab between")
            << QVariant(QStringLiteral("a\tb")) << QVariant(QStringLiteral("a\\tb")) << false;
        QTest::newRow("bytes and their text")
            << QVariant(QByteArray("AB")) << QVariant(QStringLiteral("AB")) << false;
    }

    void canonicalValues()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(bool, same);
        QCOMPARE(TableChecksum::canonical(a) == TableChecksum::canonical(b), same);
    }

    // Releases the shared server after the last test.
    void cleanupTestCase() { m_installed.reset(); }

private:
    // Shared by columnTypes and cursorValuesStayValues; null until the first of them runs.
    std::unique_ptr<ServerTestDatabase> m_installed;
};

RUVO_TEST_MAIN(TestServerStore)
#include "tst_serverstore.moc"
