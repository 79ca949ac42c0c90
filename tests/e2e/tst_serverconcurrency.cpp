#include "ServerHome.h"
#include "TestMain.h"
#include "base/OptionBits.h"
#include "frame/AppContext.h"
#include "masterdata/Catalogue.h"
#include "masterdata/ConsoleQuery.h"
#include "masterdata/GridLayout.h"
#include "masterdata/LazyTableModel.h"
#include "masterdata/RecordForm.h"
#include "masterdata/RecordSave.h"
#include "services/TransferSetup.h"

#include <QSqlError>

using namespace ruvo;

namespace {

// Another workstation's connection to the same server, with a transaction
// it keeps open until told otherwise.
class OtherWorkstation
{
public:
    explicit OtherWorkstation(const ServerTestDatabase& server) { m_db = server.open(m_name); }
    ~OtherWorkstation()
    {
        m_query = QSqlQuery();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }

    bool run(const QString& sql)
    {
        m_query = QSqlQuery(m_db);
        // Rows come one at a time as they are read, as in a long read.
        m_query.setForwardOnly(true);
        const bool ok = m_query.exec(sql);
        if (!ok)
            qWarning() << sql << m_query.lastError().text();
        return ok;
    }
    QSqlQuery& query() { return m_query; }

private:
    QString m_name = QStringLiteral("other-workstation");
    QSqlDatabase m_db;
    QSqlQuery m_query;
};

// The article editor of this workstation on one article, its name typed anew.
struct ArticleEdit
{
    ArticleEdit(AppContext& context, const QString& article, const QString& name)
    {
        Databases& dbs = context.databases();
        built = form.build(dbs.system().db(), dbs.master().db(),
                           EditorRequest::forRow(QStringLiteral("D05"), article, {}, QStringLiteral("band")),
                           RecordForm::Mode::Edit, context.messages()) &&
                form.load(dbs.master().db(), {}, texts);
        if (built)
            texts[1] = name;
    }

    RecordForm form;
    QStringList texts;
    bool built = false;
};

const QDateTime Now(QDate(2027, 3, 4), QTime(10, 11, 12));

} // namespace

class TestServerConcurrency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every connection of the workstation waits for locked rows as long as
    // its settings say, and no longer.
    void lockTimeoutFromTheSettings_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QString>("timeout");
        QTest::newRow("default") << QByteArray() << "10s";
        QTest::newRow("set") << QByteArray("LockTimeout=3\n") << "3s";
        QTest::newRow("out of range") << QByteArray("LockTimeout=0\n") << "10s";
    }
    void lockTimeoutFromTheSettings()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QString, timeout);
        ServerHome h(setting);
        REQUIRE_SERVER_HOME(h);
        AppContext context(h.home.path(), {}, Computer);
        context.OpenDatabases();
        Databases& dbs = context.databases();
        QVERIFY(dbs.openMaster());
        for (DatabaseHandle* handle : {&dbs.system(), &dbs.master(), &dbs.sales()})
            QCOMPARE(Sql::scalar(handle->db(), QStringLiteral("select current_setting('lock_timeout')"))
                         .toString(),
                     timeout);
        // A new value applies to the open connections at once.
        dbs.setLockTimeout(2);
        QCOMPARE(Sql::scalar(dbs.master().db(), QStringLiteral("select current_setting('lock_timeout')"))
                     .toString(),
                 QStringLiteral("2s"));
    }

    // Another workstation's write holds what the save must change: the save
    // gives up after the lock timeout with a message that says so, nothing
    // of it is written, and the same input saves once the other is done.
    void saveGivesWayToAnotherWrite_data()
    {
        QTest::addColumn<QString>("holding");
        QTest::newRow("the same article") << "update master.\"D05\" set \"F2\" = 'Andere' where \"F1\" = %1";
        QTest::newRow("another article") << "update master.\"D05\" set \"F2\" = 'Andere' where \"F1\" <> %1";
        // The change marks a transfer clears: the save's own row is written
        // by then, and must go again.
        QTest::newRow("the change marks") << "update master.\"UPD\" set \"F2\" = 0";
    }
    void saveGivesWayToAnotherWrite()
    {
        QFETCH(QString, holding);
        ServerHome h("LockTimeout=1\n");
        REQUIRE_SERVER_HOME(h);
        AppContext context(h.home.path(), {}, Computer);
        context.OpenDatabases();
        QVERIFY(context.databases().openMaster());
        const QString article = h.rows(QStringLiteral("select min(\"F1\") from master.\"D05\"")).value(0);
        const QString row = QStringLiteral("select \"F2\", \"ChangeDate\", \"Update\" from master.\"D05\" "
                                           "where \"F1\" = ") +
                            article;
        const QString marks = QStringLiteral("select \"F1\", \"F2\", \"F3\" from master.\"UPD\" order by 1");
        const QStringList rowBefore = h.rows(row);
        const QStringList marksBefore = h.rows(marks);

        ArticleEdit edit(context, article, QStringLiteral("Bergkäse"));
        QVERIFY2(edit.built, qPrintable(edit.form.error()));
        RecordSave save(edit.form, context.databases().master().db());
        {
            OtherWorkstation other(h.server);
            QVERIFY(other.run(QStringLiteral("begin")));
            QVERIFY(other.run(holding.contains(QLatin1String("%1")) ? holding.arg(article) : holding));

            const RecordSave::Result held = save.SaveData(edit.texts, false, Now);
            QCOMPARE(held.status, SaveOutcome::Status::Failed);
            QVERIFY2(held.error.isLockTimeout(), qPrintable(held.error.description));
            QCOMPARE(held.messageNumber, 4010);
            QCOMPARE(held.message, context.messages()(4010, {QStringLiteral("D05"), held.error.description}));
            QVERIFY2(held.message.contains(QLatin1String("D05")), qPrintable(held.message));
            QCOMPARE(h.rows(row), rowBefore);
            QCOMPARE(h.rows(marks), marksBefore);
            QCOMPARE(edit.texts[1], QStringLiteral("Bergkäse"));
            QVERIFY(other.run(QStringLiteral("rollback")));
        }
        // The connection is usable again and the input was kept.
        const RecordSave::Result saved = save.SaveData(edit.texts, false, Now);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        QCOMPARE(h.rows(row).value(0).section(u'\t', 0, 1), QStringLiteral("Bergkäse\t2027-03-04"));
    }

    // Readers never hold up a save: another workstation in the middle of a
    // long read (a transaction with its rows still coming) and this
    // workstation's own grid, still counting, on the connection the save
    // uses.
    void longReadsDoNotStopASave()
    {
        ServerHome h("LockTimeout=1\n");
        REQUIRE_SERVER_HOME(h);
        AppContext context(h.home.path(), {}, Computer);
        context.OpenDatabases();
        Databases& dbs = context.databases();
        QVERIFY(dbs.openMaster());
        const QSqlDatabase master = dbs.master().db();
        const QString article = h.rows(QStringLiteral("select min(\"F1\") from master.\"D05\"")).value(0);
        const QString name = QStringLiteral("select \"F2\" from master.\"D05\" where \"F1\" = ") + article;
        const QString nameBefore = h.rows(name).value(0);
        const int articles = h.rows(QStringLiteral("select count(*) from master.\"D05\"")).value(0).toInt();
        QVERIFY(articles > 4);

        OtherWorkstation other(h.server);
        QVERIFY(other.run(QStringLiteral("begin isolation level repeatable read")));
        QVERIFY(other.run(QStringLiteral("select \"F1\", \"F2\" from master.\"D05\" order by \"F1\"")));
        QVERIFY(other.query().next());

        LazyTableModel grid;
        grid.setPageSize(2);
        QVERIFY(grid.setQuery(master, ConsoleQuery::LoadGrid(QStringLiteral("D05"), {})));
        QVERIFY(grid.isCounting());

        ArticleEdit edit(context, article, QStringLiteral("Bergkäse"));
        QVERIFY2(edit.built, qPrintable(edit.form.error()));
        const RecordSave::Result saved = RecordSave(edit.form, master).SaveData(edit.texts, false, Now);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        QCOMPARE(h.rows(name), QStringList{QStringLiteral("Bergkäse")});

        // The grid counts on and reads every page after the save.
        QVERIFY2(grid.countAll(), qPrintable(grid.lastError().description));
        QCOMPARE(grid.rowCount(), articles);
        QVERIFY2(grid.loadRows(0, articles - 1), qPrintable(grid.lastError().description));
        // The other reader still sees the rows as they were when it began.
        QVERIFY(other.query().next());
        QVERIFY(other.run(QStringLiteral("select \"F2\" from master.\"D05\" where \"F1\" = ") + article));
        QVERIFY(other.query().next());
        QCOMPARE(other.query().value(0).toString(), nameBefore);
        QVERIFY(other.run(QStringLiteral("commit")));
    }

    // The grid on a server reads any page, in any order, as the rows stand.
    void gridPagesOnTheServer_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("pages of three") << 3 << false;
        QTest::newRow("last page first") << 3 << true;
        QTest::newRow("one page") << 10000 << false;
    }
    void gridPagesOnTheServer()
    {
        QFETCH(int, pageSize);
        QFETCH(bool, backwards);
        ServerHome h;
        REQUIRE_SERVER_HOME(h);
        AppContext context(h.home.path(), {}, Computer);
        context.OpenDatabases();
        Databases& dbs = context.databases();
        QVERIFY(dbs.openMaster());
        const QStringList articles =
            h.rows(QStringLiteral("select \"F1\", \"F2\" from master.\"D05\" order by \"F1\""));
        QVERIFY(articles.size() > 6);

        LazyTableModel grid;
        grid.setPageSize(pageSize);
        grid.setCachedPages(int(articles.size()));
        QVERIFY(grid.setQuery(dbs.master().db(),
                              ConsoleQuery::LoadGrid(QStringLiteral("D05"), QStringLiteral("F1, F2"))));
        // No statement stays open between two pages.
        QVERIFY(!grid.isReading());
        QVERIFY(grid.countAll());
        QCOMPARE(grid.rowCount(), articles.size());
        const int pages = (int(articles.size()) + pageSize - 1) / pageSize;
        for (int i = 0; i < pages; ++i) {
            const int page = backwards ? pages - 1 - i : i;
            QVERIFY2(grid.loadRows(page * pageSize, page * pageSize),
                     qPrintable(grid.lastError().description));
            QVERIFY(!grid.isReading());
        }
        QVERIFY(grid.loadRows(0, grid.rowCount() - 1));
        QStringList shown;
        for (int r = 0; r < grid.rowCount(); ++r)
            shown << grid.value(r, 0).toString() + u'\t' + grid.value(r, 1).toString();
        QCOMPARE(shown, articles);
    }

    // A head office with several printers (MultiPrinter) keeps its stores in
    // the server's FIL: a send goes to the chosen store's address.
    void storePrinterFromTheServer_data()
    {
        QTest::addColumn<int>("store");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("refusal");
        QTest::newRow("first store") << 1 << "10.0.1.20" << 0;
        QTest::newRow("another store") << 7 << "10.0.7.20" << 0;
        QTest::newRow("no such store") << 3 << "" << 3120;
        QTest::newRow("no store chosen") << 0 << "" << 3119;
        QTest::newRow("store without address") << 8 << "" << 3125;
    }
    void storePrinterFromTheServer()
    {
        QFETCH(int, store);
        QFETCH(QString, address);
        QFETCH(int, refusal);
        ServerHome h("[General]\nFlags=256\nStdPort=3\n");
        REQUIRE_SERVER_HOME(h);
        h.rows(QStringLiteral("update master.\"FIL\" set \"Name\" = 'Zentrale', \"IPAddress\" = '10.0.1.20' "
                              "where \"StoreNo\" = 1"));
        h.rows(QStringLiteral("insert into master.\"FIL\" (\"StoreNo\", \"Name\", \"IPAddress\") values "
                              "(7, 'Filiale Nord', '10.0.7.20'), (8, 'Filiale Süd', '')"));
        AppContext context(h.home.path(), {}, Computer);
        context.OpenDatabases();
        QVERIFY(context.settings().HasOption(Option::MultiPrinter));
        QVERIFY(context.databases().openMaster());
        TransferSetup setup(context);
        QString error;
        const QList<TransferSetup::Store> stores = setup.stores(error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList listed;
        for (const TransferSetup::Store& s : stores)
            listed << QStringLiteral("%1 %2 %3").arg(s.number).arg(s.name, s.address);
        QCOMPARE(listed,
                 (QStringList{QStringLiteral("1 Zentrale 10.0.1.20"),
                              QStringLiteral("7 Filiale Nord 10.0.7.20"), QStringLiteral("8 Filiale Süd ")}));
        TransferOutcome outcome;
        outcome.status = TransferOutcome::Status::Done;
        QCOMPARE(setup.address(SendMode::Ethernet, store, outcome), address);
        if (refusal == 0) {
            QCOMPARE(outcome.status, TransferOutcome::Status::Done);
        } else {
            QCOMPARE(outcome.status, TransferOutcome::Status::Refused);
            QCOMPARE(outcome.message, context.messages()(refusal, {QString::number(store)}));
        }
    }
};

RUVO_TEST_MAIN(TestServerConcurrency)
#include "tst_serverconcurrency.moc"
