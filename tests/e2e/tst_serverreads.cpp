#include "ServerHome.h"
#include "TestMain.h"
#include "base/SettingsFile.h"
#include "frame/AppContext.h"
#include "frame/StartSequence.h"
#include "masterdata/Catalogue.h"
#include "masterdata/ConsoleQuery.h"
#include "masterdata/GridLayout.h"
#include "masterdata/LazyTableModel.h"
#include "masterdata/RecordForm.h"
#include "masterdata/RecordSave.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace ruvo;

class TestServerReads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The names are written as SQLite takes them, in any case and unquoted.
    void cliQueryReadsTheServer()
    {
        ServerHome h;
        REQUIRE_SERVER_HOME(h);
        const QStringList expected =
            h.rows(QStringLiteral("select \"F1\", \"F2\" from master.\"D05\" order by \"F1\" limit 3"));
        QCOMPARE(expected.size(), 3);
        const CliRun run = h.cli({QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
                                  QStringLiteral("select f1, F2 from d05 order by F1 limit 3")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.out, expected.join(u'\n') + u'\n');

        const CliRun system =
            h.cli({QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("system"),
                   QStringLiteral("select count(*) from (select * from field where \"TABLE\" = 'D05')")});
        QVERIFY2(system.status == 0, qPrintable(system.err));
        QVERIFY2(system.out.trimmed().toInt() > 5, qPrintable(system.out));
    }

    void cliQueryDoesNotWrite_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("delete") << "delete from D05";
        QTest::newRow("delete returning") << "delete from D05 returning F1";
        QTest::newRow("two statements") << "select 1; delete from D05";
        QTest::newRow("commit first") << "commit; delete from D05";
    }
    void cliQueryDoesNotWrite()
    {
        QFETCH(QString, sql);
        ServerHome h;
        REQUIRE_SERVER_HOME(h);
        const QStringList before = h.rows(QStringLiteral("select count(*) from master.\"D05\""));
        const CliRun run =
            h.cli({QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"), sql});
        QCOMPARE(run.status, 1);
        QCOMPARE(h.rows(QStringLiteral("select count(*) from master.\"D05\"")), before);
        QVERIFY(before.value(0).toInt() > 0);
    }

    void catalogueAndGrid()
    {
        ServerHome h;
        REQUIRE_SERVER_HOME(h);
        AppContext context(h.home.path(), {}, Computer);
        context.OpenDatabases();
        QVERIFY(context.settings().dataPathValid);
        Databases& dbs = context.databases();
        QVERIFY2(dbs.openMaster(), qPrintable(dbs.master().lastError().description));
        QVERIFY(dbs.master().isServer());
        // A master made at the current layout needs no update before the first view.
        QCOMPARE(StartSequence(context).afterMainWindowShown(), StartSequence::Next::FirstView);

        DbError error;
        const QList<FieldInfo> fields =
            Catalogue::readFields(dbs.system().db(), QStringLiteral("D05"), &error);
        QVERIFY2(!error.isError(), qPrintable(error.description));
        QCOMPARE(
            QString::number(fields.size()),
            h.rows(QStringLiteral("select count(*) from system.field where \"table\" = 'D05'")).value(0));
        const QList<CatalogueNode> nodes = Catalogue::readNodes(dbs.system().db(), &error);
        QVERIFY2(!error.isError(), qPrintable(error.description));
        QVERIFY(!Catalogue::buildTree(nodes, false).isEmpty());

        // The console's grid of the articles with the catalogue's columns, all
        // of them, then a search by name.
        const QSqlDatabase master = dbs.master().db();
        const GridLayout layout = GridLayout::fromCatalogue(
            QStringLiteral("D05"), fields, master, [](int number) { return QString::number(number); });
        LazyTableModel grid;
        grid.setLayout(layout);
        QVERIFY2(grid.setQuery(master, ConsoleQuery::LoadGrid(QStringLiteral("D05"), layout.selectList())),
                 qPrintable(grid.lastError().description));
        QCOMPARE(grid.columns().first().name, QStringLiteral("F1"));
        QVERIFY(grid.countAll());
        const QStringList articles =
            h.rows(QStringLiteral("select \"F1\", \"F2\" from master.\"D05\" order by \"F1\""));
        QCOMPARE(grid.rowCount(), articles.size());
        QCOMPARE(grid.value(0, 0).toString(), articles.first().section(u'\t', 0, 0));
        QCOMPARE(grid.value(grid.rowCount() - 1, 0).toString(), articles.last().section(u'\t', 0, 0));

        const QString name = articles.first().section(u'\t', 1);
        const QString part = name.mid(1, 3).toUpper();
        QVERIFY(grid.setQuery(
            master, ConsoleQuery::LoadGrid(QStringLiteral("D05"), layout.selectList(),
                                           ConsoleQuery::ShowSearch(QStringLiteral("D05"), part, master))));
        QVERIFY(grid.countAll());
        QVERIFY(grid.rowCount() >= 1);
        int nameColumn = -1;
        for (int c = 0; c < grid.columns().size(); ++c)
            if (grid.columns().at(c).name == QLatin1String("F2"))
                nameColumn = c;
        QVERIFY(nameColumn >= 0);
        for (int r = 0; r < grid.rowCount(); ++r)
            QVERIFY2(grid.value(r, nameColumn).toString().toUpper().contains(part),
                     qPrintable(grid.value(r, nameColumn).toString()));
    }

    void articleSavedOnTheServer()
    {
        ServerHome h;
        REQUIRE_SERVER_HOME(h);
        AppContext context(h.home.path(), {}, Computer);
        context.OpenDatabases();
        Databases& dbs = context.databases();
        QVERIFY(dbs.openMaster());
        RecordForm form;
        QVERIFY2(form.build(dbs.system().db(), dbs.master().db(),
                            EditorRequest::forNew(QStringLiteral("D05"), QStringLiteral("band")),
                            RecordForm::Mode::New, context.messages()),
                 qPrintable(form.error()));
        QStringList texts;
        QVERIFY2(form.load(dbs.master().db(), {}, texts), qPrintable(form.error()));
        texts[0] = QStringLiteral("777");
        texts[1] = QStringLiteral("Bergkäse");
        const QDateTime now(QDate(2027, 3, 4), QTime(10, 11, 12));
        const RecordSave::Result result = RecordSave(form, dbs.master().db()).SaveData(texts, false, now);
        QVERIFY2(result.ok(), qPrintable(result.message));
        QCOMPARE(h.rows(QStringLiteral("select \"F2\", \"Update\" from master.\"D05\" where \"F1\" = 777")),
                 QStringList{QStringLiteral("Bergkäse\t1")});
        // The articles are marked as changed for the next transfer, with the day.
        QCOMPARE(h.rows(QStringLiteral("select \"F2\", \"F3\" from master.\"UPD\" where \"F1\" = 'D05'")),
                 QStringList{QStringLiteral("-1\t2027-03-04")});
        // The row number the form keeps is the server's own for the new row.
        QCOMPARE(QString::number(form.rowId()),
                 h.rows(QStringLiteral("select rowid from master.\"D05\" where \"F1\" = 777")).value(0));
    }

    // Another workstation saved the article since it was loaded: the save asks
    // before it overwrites, on the server as on the file.
    void changeStampQuestionOnTheServer()
    {
        ServerHome h;
        REQUIRE_SERVER_HOME(h);
        AppContext context(h.home.path(), {}, Computer);
        context.OpenDatabases();
        Databases& dbs = context.databases();
        QVERIFY(dbs.openMaster());
        const QString article = h.rows(QStringLiteral("select min(\"F1\") from master.\"D05\"")).value(0);
        RecordForm form;
        QVERIFY2(form.build(dbs.system().db(), dbs.master().db(),
                            EditorRequest::forRow(QStringLiteral("D05"), article, {}, QStringLiteral("band")),
                            RecordForm::Mode::Edit, context.messages()),
                 qPrintable(form.error()));
        QStringList texts;
        QVERIFY2(form.load(dbs.master().db(), {}, texts), qPrintable(form.error()));
        texts[1] = QStringLiteral("Mein Name");
        h.rows(QStringLiteral("update master.\"D05\" set \"ChangeTime\" = '23:59:59', \"F2\" = 'Ihr Name' "
                              "where \"F1\" = %1")
                   .arg(article));
        const QDateTime now(QDate(2027, 3, 4), QTime(10, 11, 12));
        RecordSave save(form, dbs.master().db());
        const RecordSave::Result asked = save.SaveData(texts, false, now);
        QCOMPARE(asked.status, SaveOutcome::Status::ChangedElsewhere);
        const QString where = QStringLiteral(" from master.\"D05\" where \"F1\" = ") + article;
        QCOMPARE(h.rows(QStringLiteral("select \"F2\"") + where), QStringList{QStringLiteral("Ihr Name")});
        const RecordSave::Result overwritten = save.SaveData(texts, true, now);
        QVERIFY2(overwritten.ok(), qPrintable(overwritten.message));
        QCOMPARE(h.rows(QStringLiteral("select \"F2\", \"ChangeTime\"") + where),
                 QStringList{QStringLiteral("Mein Name\t10:11:12")});
    }

    // A database without the installation's schemas: the reason names the one missing.
    void emptyServerDatabaseIsNamed()
    {
        ServerTestDatabase server;
        REQUIRE_SERVER(server);
        QTemporaryDir home;
        writeFile(settingsFilePath(home.path(), Computer), "[Database]\nDatapath=" + home.path().toUtf8() +
                                                               "/\nServer=" + server.url().toUtf8() + "\n");
        AppContext context(home.path(), {}, Computer);
        QList<UserMessage> said;
        context.setMessageSink([&said](const UserMessage& message) { said << message; });
        context.OpenDatabases();
        QVERIFY(!context.settings().dataPathValid);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].text.contains(QLatin1String("\"system\"")), qPrintable(said[0].text));
        QVERIFY2(said[0].text.contains(server.name()), qPrintable(said[0].text));
        // Nothing was made in the data folder in its place.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList());
    }

    // A server that cannot be had is said so with its reason; the files the
    // data folder holds are never read in its place.
    void unreachableServerIsNoFile_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no server there") << "postgresql://ruvo@/ruvo?host=/nonexistent-ruvo-socket"
                                         << "/nonexistent-ruvo-socket";
        QTest::newRow("password") << "postgresql://ruvo:geheim@db.shop/ruvo"
                                  << "Kennwort";
    }
    void unreachableServerIsNoFile()
    {
        QFETCH(QString, entry);
        QFETCH(QString, reason);
        SampleHome home;
        QVERIFY(home.created());
        appendFile(home.ini(), "[Database]\nServer=" + entry.toUtf8() + "\n");
        const QList<QStringList> commands{
            {QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
             QStringLiteral("select count(*) from D05")},
            {QStringLiteral("prices"), QStringLiteral("pending")},
            {QStringLiteral("export"), QStringLiteral("--actions"), QStringLiteral("D05"), QStringLiteral("--mode"),
             QStringLiteral("file"), QStringLiteral("--out"), home.path(QStringLiteral("out.txt"))},
        };
        for (const QStringList& command : commands) {
            const CliRun run = home.cli(command);
            QCOMPARE(run.status, 1);
            QCOMPARE(run.out, QString());
            QVERIFY2(run.err.contains(reason), qPrintable(command.first() + u':' + run.err));
            QVERIFY(!run.err.contains(QLatin1String("geheim")));
        }

        // The editor's start: the same reason in a message, and no database open.
        AppContext context(home.path());
        QList<UserMessage> said;
        context.setMessageSink([&said](const UserMessage& message) { said << message; });
        context.OpenDatabases();
        QVERIFY(!context.settings().dataPathValid);
        QVERIFY(!context.databases().system().isOpen());
        QVERIFY(!context.databases().sales().isOpen());
        QVERIFY(!context.databases().openMaster());
        QCOMPARE(said.size(), 1);
        QCOMPARE(said[0].icon, UserMessage::Icon::Error);
        QVERIFY2(said[0].text.contains(reason), qPrintable(said[0].text));
        QVERIFY(!said[0].text.contains(QLatin1String("geheim")));
    }

    // With the data on a server the files of the data folder are not the data:
    // a copy of them must not pass for a backup, nor be restored, cleaned up
    // or updated in the server's place.
    void fileWorkIsRefusedForAServer_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("backup") << QStringList{QStringLiteral("backup")};
        QTest::newRow("restore") << QStringList{QStringLiteral("restore"), QStringLiteral("20260101-000000")};
        QTest::newRow("cleanup") << QStringList{QStringLiteral("cleanup"), QStringLiteral("--tables"),
                                                QStringLiteral("D05"), QStringLiteral("--yes")};
        QTest::newRow("upgrade") << QStringList{QStringLiteral("upgrade")};
    }
    void fileWorkIsRefusedForAServer()
    {
        QFETCH(QStringList, args);
        SampleHome home;
        QVERIFY(home.created());
        appendFile(home.ini(), "[Database]\nServer=postgresql://ruvo@/ruvo?host=/nonexistent-ruvo-socket\n");
        const QStringList before = QDir(home.path(QStringLiteral("Backup"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const CliRun run = home.cli(args);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("nicht in Dateien")), qPrintable(run.err));
        QCOMPARE(QDir(home.path(QStringLiteral("Backup"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
};

RUVO_TEST_MAIN(TestServerReads)
#include "tst_serverreads.moc"
