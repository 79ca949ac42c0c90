#include "CliRunner.h"
#include "ServerTestDatabase.h"
#include "TestMain.h"
#include "store/DatabaseHandle.h"
#include "store/SearchIndex.h"
#include "store/ServerSchema.h"
#include "store/SqliteSchema.h"
#include "store/TableChecksum.h"

#include <QTemporaryDir>

using namespace ruvo;

namespace {

using Sums = QMap<QString, TableChecksum::Sum>;

// Every table's checksum of one database, by name.
Sums sums(const QSqlDatabase& db)
{
    Sums result;
    const QStringList tables = Sql::isServer(db) ? ServerSchema::tables(db) : SqliteSchema::tables(db);
    for (const QString& table : tables) {
        TableChecksum::Sum sum;
        DbError error;
        if (!TableChecksum::compute(db, table, Sql::columnNames(db, table), sum, error))
            qWarning() << table << error.description;
        result.insert(table, sum);
    }
    return result;
}

struct FileSet
{
    QString schema;
    QString file;
};

const QList<FileSet> fileSets{{QStringLiteral("system"), QStringLiteral("data/ruvosys.db")},
                              {QStringLiteral("master"), QStringLiteral("data/ruvodat.db")},
                              {QStringLiteral("sales"), QStringLiteral("data/ruvoums.db")}};

Sums fileSums(const QString& path)
{
    DatabaseHandle handle(QStringLiteral("check"));
    handle.setPath(path);
    return handle.open(true) ? sums(handle.db()) : Sums{};
}

bool runSql(const QString& path, const QString& sql, const QVariantList& values = {})
{
    DatabaseHandle handle(QStringLiteral("edit"));
    handle.setPath(path);
    return handle.open() && Sql::exec(handle.db(), sql, values);
}

Sums serverSums(const ServerTestDatabase& server, const QString& schema)
{
    const QString connection = QStringLiteral("check-") + schema;
    Sums result;
    {
        QSqlDatabase db = server.open(connection);
        if (ServerSchema::useSchema(db, schema))
            result = sums(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

} // namespace

class TestServerMigrate : public QObject
{
    Q_OBJECT

private slots:
    // The sample shop goes to the server and back unchanged: every table, its
    // rows, row numbers, stamps and marks.
    void roundTrip()
    {
        ServerTestDatabase server;
        REQUIRE_SERVER(server);
        SampleHome home;
        QVERIFY(home.created());
        // Texts that need escaping, a changed row with its stamp and a deleted
        // one, so the row numbers have a gap.
        const QString master = home.path(QStringLiteral("data/ruvodat.db"));
        QVERIFY(runSql(master, QStringLiteral("insert into D30 (F1, F3) values (?, ?)"),
                       {990, QStringLiteral("Zeile 1\nZeile 2\t'Käse' \\ \"Brot\"")}));
        QVERIFY(runSql(master, QStringLiteral("update D01 set \"Update\" = -1, ChangeUser = 'Kasse 2', "
                                              "ChangeDate = '2026-12-01', ChangeTime = '08:15:00'")));
        QVERIFY(runSql(master, QStringLiteral("delete from D01 where rowid = (select min(rowid) from D01)")));
        QMap<QString, Sums> before;
        for (const FileSet& set : fileSets) {
            before.insert(set.schema, fileSums(home.path(set.file)));
            QVERIFY(!before[set.schema].isEmpty());
        }

        const CliRun to = home.cli({QStringLiteral("migrate"), QStringLiteral("--to"), server.url()});
        QVERIFY2(to.status == 0, qPrintable(to.err));
        for (const FileSet& set : fileSets)
            QCOMPARE(serverSums(server, set.schema), before[set.schema]);
        // The server's search reads its trigram index of the names.
        {
            const QString connection = QStringLiteral("check-index");
            {
                QSqlDatabase db = server.open(connection);
                QVERIFY(ServerSchema::useSchema(db, QStringLiteral("master")));
                for (const QString& table : SearchIndex::tables())
                    QVERIFY2(SearchIndex::usable(db, table), qPrintable(table));
                db.close();
            }
            QSqlDatabase::removeDatabase(connection);
        }

        // The home changes after the copy; coming back brings the server's state.
        QVERIFY(runSql(master, QStringLiteral("delete from D30")));
        QVERIFY(runSql(home.path(QStringLiteral("data/ruvoums.db")), QStringLiteral("delete from Z01")));
        const CliRun from = home.cli({QStringLiteral("migrate"), QStringLiteral("--from"), server.url()});
        QVERIFY2(from.status == 0, qPrintable(from.err));
        for (const FileSet& set : fileSets)
            QCOMPARE(fileSums(home.path(set.file)), before[set.schema]);
        // The console's name index is made again from the articles that came back.
        {
            DatabaseHandle back(QStringLiteral("back"));
            back.setPath(master);
            QVERIFY(back.open(true));
            QVERIFY(SearchIndex::present(back.db()));
            QVERIFY(SearchIndex::usable(back.db(), QStringLiteral("D05")));
        }
        // The replaced files are kept, with the change made after the copy.
        const QStringList backups =
            QDir(home.path(QStringLiteral("Backup"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(backups.size(), 1);
        const QString kept =
            home.path(QStringLiteral("Backup/") + backups.first() + QStringLiteral("/ruvodat.db"));
        QCOMPARE(fileSums(kept).value(QStringLiteral("D30")).rows, 0);
        QVERIFY(from.out.contains(backups.first()));
        // The text database stays where it was.
        QVERIFY(QFileInfo::exists(home.path(QStringLiteral("data/ruvorx.db"))));
        QVERIFY(!QFileInfo::exists(
            home.path(QStringLiteral("Backup/") + backups.first() + QStringLiteral("/ruvorx.db"))));
    }

    void refusedIntoFilledTarget()
    {
        ServerTestDatabase server;
        REQUIRE_SERVER(server);
        SampleHome home;
        QVERIFY(home.created());
        QVERIFY(home.cli({QStringLiteral("migrate"), QStringLiteral("--to"), server.url()}).status == 0);
        const Sums first = serverSums(server, QStringLiteral("master"));

        const QString master = home.path(QStringLiteral("data/ruvodat.db"));
        QVERIFY(runSql(master, QStringLiteral("delete from D30")));
        const CliRun again = home.cli({QStringLiteral("migrate"), QStringLiteral("--to"), server.url()});
        QCOMPARE(again.status, 1);
        QVERIFY2(again.err.contains(QLatin1String("--replace")), qPrintable(again.err));
        QVERIFY2(again.err.contains(QLatin1String("master.D")), qPrintable(again.err));
        QCOMPARE(serverSums(server, QStringLiteral("master")), first);

        const CliRun replaced = home.cli(
            {QStringLiteral("migrate"), QStringLiteral("--to"), server.url(), QStringLiteral("--replace")});
        QVERIFY2(replaced.status == 0, qPrintable(replaced.err));
        QCOMPARE(serverSums(server, QStringLiteral("master")), fileSums(master));
        QCOMPARE(serverSums(server, QStringLiteral("master")).value(QStringLiteral("D30")).rows, 0);
    }

    // A row the server refuses ends the copy and leaves the server as it was:
    // the whole copy is one transaction.
    void failedCopyLeavesNothing()
    {
        ServerTestDatabase server;
        REQUIRE_SERVER(server);
        SampleHome home;
        QVERIFY(home.created());
        // SQLite keeps a text longer than its column; the server does not.
        QVERIFY(runSql(home.path(QStringLiteral("data/ruvoums.db")),
                       QStringLiteral("insert into Z02 (Code, Name) values (1, ?)"), {QString(60, u'x')}));
        const CliRun to = home.cli({QStringLiteral("migrate"), QStringLiteral("--to"), server.url()});
        QCOMPARE(to.status, 1);
        QVERIFY2(to.err.contains(QLatin1String("Z02")), qPrintable(to.err));
        QVERIFY2(to.err.contains(QLatin1String("character varying(50)")), qPrintable(to.err));
        QSqlDatabase db = server.open(QStringLiteral("after"));
        QCOMPARE(ServerSchema::userTables(db), QStringList());
    }

    void fromEmptyServerChangesNothing()
    {
        ServerTestDatabase server;
        REQUIRE_SERVER(server);
        SampleHome home;
        QVERIFY(home.created());
        const QByteArray master = readFile(home.path(QStringLiteral("data/ruvodat.db")));
        const CliRun from = home.cli({QStringLiteral("migrate"), QStringLiteral("--from"), server.url()});
        QCOMPARE(from.status, 1);
        QVERIFY2(from.err.contains(server.name()), qPrintable(from.err));
        QCOMPARE(readFile(home.path(QStringLiteral("data/ruvodat.db"))), master);
        QVERIFY(!QFileInfo::exists(home.path(QStringLiteral("Backup"))) ||
                QDir(home.path(QStringLiteral("Backup"))).isEmpty());
    }

    void initOnServer()
    {
        ServerTestDatabase server;
        REQUIRE_SERVER(server);
        QTemporaryDir home;
        const CliRun init = runCli({QStringLiteral("--home"), home.path(), QStringLiteral("init"),
                                    QStringLiteral("--server"), server.url(), QStringLiteral("--sample")});
        QVERIFY2(init.status == 0, qPrintable(init.err));
        QCOMPARE(init.out.count(u'\n'), 3);
        // The sample shop's articles are there.
        QVERIFY(serverSums(server, QStringLiteral("master")).value(QStringLiteral("D01")).rows > 0);
        // Nothing local was made in place of the server's data.
        QVERIFY(!QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral("data/ruvodat.db"))));

        const CliRun again = runCli({QStringLiteral("--home"), home.path(), QStringLiteral("init"),
                                     QStringLiteral("--server"), server.url()});
        QCOMPARE(again.status, 1);
        QVERIFY2(again.err.contains(QLatin1String("master.D")), qPrintable(again.err));
    }

    // Refused before any server is asked.
    void badEntries_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("named");
        QTest::newRow("password") << QStringList{QStringLiteral("migrate"), QStringLiteral("--to"),
                                                 QStringLiteral("postgresql://shop:secret@server/ruvo")}
                                  << "~/.pgpass";
        QTest::newRow("no database") << QStringList{QStringLiteral("init"), QStringLiteral("--server"),
                                                    QStringLiteral("postgresql://shop@server")}
                                     << "postgresql://shop@server";
        QTest::newRow("both directions")
            << QStringList{QStringLiteral("migrate"), QStringLiteral("--to"),
                           QStringLiteral("postgresql://a@b/c"), QStringLiteral("--from"),
                           QStringLiteral("postgresql://a@b/c")}
            << "--from URL";
    }

    void badEntries()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        QTemporaryDir home;
        const CliRun run = runCli(QStringList{QStringLiteral("--home"), home.path()} + args);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(named), qPrintable(run.err));
        QVERIFY(!run.err.contains(QLatin1String("secret")));
    }

    // A home without an installation has no files to copy or to replace.
    void homeWithoutInstallation()
    {
        QTemporaryDir home;
        const CliRun from = runCli({QStringLiteral("--home"), home.path(), QStringLiteral("migrate"),
                                    QStringLiteral("--from"),
                                    QStringLiteral("postgresql://ruvo@/ruvo?host=/nonexistent-ruvo-socket")});
        QCOMPARE(from.status, 1);
        QVERIFY2(from.err.contains(QLatin1String("ruvo-cli init")), qPrintable(from.err));
        QCOMPARE(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void unreachableServer()
    {
        SampleHome home;
        QVERIFY(home.created());
        const CliRun to = home.cli({QStringLiteral("migrate"), QStringLiteral("--to"),
                                    QStringLiteral("postgresql://ruvo@/ruvo?host=/nonexistent-ruvo-socket")});
        QCOMPARE(to.status, 1);
        // libpq's own words, whatever the installation's language.
        QVERIFY2(to.err.contains(QLatin1String("No such file or directory")), qPrintable(to.err));
    }
};

RUVO_TEST_MAIN(TestServerMigrate)
#include "tst_servermigrate.moc"
