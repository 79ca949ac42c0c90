/*
 * Runs the import jobs against both kinds of database: price lists, waiting price changes,
 * exchange files, printer data, the logo store and the console's name search. Shop installs the
 * sample shop in a temporary directory, on an SQLite file or on the test cluster, and opens it as
 * a workstation does. Data-driven slots take their backend column from addBackends, and OPEN_SHOP
 * fetches it, builds the Shop and fails when the databases did not open. Shop::rows turns any
 * query into one comparable string, the same way on either database. The last two tests end the
 * shop's server session from a second connection. They then check through a fresh connection that
 * the job gave the server's reason and wrote nothing.
 */
#include "ServerTestDatabase.h"
#include "TestMain.h"
#include "base/BuiltInTexts.h"
#include "designers/LogoStore.h"
#include "maintenance/ExchangeFiles.h"
#include "maintenance/PendingChanges.h"
#include "maintenance/PriceImport.h"
#include "maintenance/PrinterDataImport.h"
#include "masterdata/ConsoleQuery.h"
#include "store/Databases.h"
#include "store/Installation.h"
#include "store/SearchIndex.h"
#include "store/ServerConnection.h"
#include "store/ServerInstallation.h"

#include <QBuffer>
#include <QDir>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <memory>

using namespace ruvo;

namespace {

MessageText englishTexts()
{
    // Looks each message number up in the shipped built-in texts at that number plus 5000. Every
    // job below reports through these texts.
    return MessageText([](int number) { return BuiltInTexts::shipped().value(number + 5000); });
}

// The sample shop on an SQLite file or on the test cluster, opened as a
// workstation opens it.
class Shop
{
public:
    explicit Shop(const QString& backend)
    {
        // With no test cluster, or a failed server install, the constructor returns with ready
        // still false, and OPEN_SHOP then skips or fails.
        if (backend == QLatin1String("server")) {
            server = std::make_unique<ServerTestDatabase>();
            if (!server->isReady() || !ServerInstallation(server->address()).create(true).ok)
                return;
            dbs.setServer(server->url());
        } else if (!Installation(home.path(), QStringLiteral("till-1")).create(true, {}).ok) {
            return;
        }
        // Both kinds of shop take their data path from home. The server tests also write their
        // exchange files there.
        dbs.setPaths(QDir(home.path()).filePath(QStringLiteral("data")));
        // ready is true only when both steps succeed. openMaster runs only after OpenDatabases has
        // returned true.
        ready = dbs.OpenDatabases({}) && dbs.openMaster();
    }

    QSqlDatabase master() { return dbs.master().db(); }
    QSqlDatabase system() { return dbs.system().db(); }

    // The rows of a query, their values joined by ":" and the rows by " ",
    // read the same way from either kind of database.
    QString rows(const QString& sql, const QVariantList& params = {})
    {
        QStringList lines;
        DbError error;
        QSqlQuery query = Sql::select(master(), sql, params, &error);
        // A failed query comes back as an "error: " string instead of rows, so a comparison shows
        // the database's reason.
        if (error.isError())
            return QStringLiteral("error: ") + error.description;
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i)
                fields << query.value(i).toString();
            // For example, rows (101, 3.59) and (900, 4.2) come out as "101:3.59 900:4.2". Values
            // are formatted by QVariant::toString, so a price of 4.20 reads "4.2".
            lines << fields.join(u':');
        }
        return lines.join(u' ');
    }

    // Members are destroyed in reverse order of declaration. dbs goes first, then home, then
    // server, so the databases close before the directory and the test database go.
    std::unique_ptr<ServerTestDatabase> server;
    QTemporaryDir home;
    Databases dbs;
    bool ready = false;
};

// Every test runs against both kinds of database; the server's rows skip
// without a test cluster.
void addBackends()
{
    QTest::addColumn<QString>("backend");
    // Same two row names in every test that uses this, so each test has an "sqlite" and a "server"
    // row.
    QTest::newRow("sqlite") << "sqlite";
    QTest::newRow("server") << "server";
}

// QFETCH declares backend, which a test may read later. REQUIRE_SERVER comes before QVERIFY2, so a
// missing cluster skips the server row instead of failing it.
#define OPEN_SHOP(shop)                                                                                      \
    QFETCH(QString, backend);                                                                                \
    Shop shop(backend);                                                                                      \
    if (backend == QLatin1String("server"))                                                                  \
        REQUIRE_SERVER(*shop.server);                                                                        \
    QVERIFY2(shop.ready, qPrintable(shop.dbs.master().lastError().description))

PriceImport::Result importPrices(Shop& shop, const QByteArray& bytes, const QString& mapping,
                                 PriceImport::Options options = {},
                                 const std::function<bool(qint64)>& progress = {})
{
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    QString error;
    // The mapping pairs file columns with D05 columns, for example "1=F1,2=F2,3=F4". The
    // "noheader" form reads the first line as data.
    const std::optional<PriceMapping> parsed = PriceMapping::parse(mapping, error);
    // Every call overrides the caller's user. It is the value that ends up in ChangeUser and in
    // the pending-change description.
    options.user = QStringLiteral("Preisliste");
    PriceImport importer(shop.master(), shop.system());
    // A fixed import time keeps the results the same on every run.
    return importer.run(file, CodePage::byNumber(1252), *parsed, options, progress,
                        QDateTime(QDate(2026, 12, 14), QTime(6, 0)));
}

// Prices use a decimal comma. The test below finds 101 changed, 102 unchanged and 900 added, so
// the shop's price for 102 already equals 0.39.
const QByteArray PriceList = "Nummer;Name;Preis\n"
                             "101;Roggenmischbrot;3,59\n"
                             "102;Weizenbrötchen;0,39\n"
                             "900;Neues Brot;4,20\n";

} // namespace

class TestImportBackends : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void priceImportAndWaitingChanges_data() { addBackends(); }
    void priceImportAndWaitingChanges()
    {
        OPEN_SHOP(shop);
        QVERIFY(
            Sql::exec(shop.master(), QStringLiteral("update D05 set \"Update\" = 0, ChangeUser = 'Anna'")));
        const PriceImport::Result result = importPrices(shop, PriceList, QStringLiteral("1=F1,2=F2,3=F4"));
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QVERIFY(result.written);
        QCOMPARE(result.added, 1);
        QCOMPARE(result.changed, 1);
        QCOMPARE(result.unchanged, 1);
        QCOMPARE(
            shop.rows(QStringLiteral("select F1, F4, ChangeUser from D05 where \"Update\" <> 0 order by F1")),
            QStringLiteral("101:3.59:Preisliste 900:4.2:Preisliste"));

        // A later price waits for its day, then the apply writes it.
        PriceImport::Options later;
        // An import dated later than its run does not change D05. It leaves one pending change, so
        // 102 still costs 0.39.
        later.at = QDate(2027, 1, 1);
        const PriceImport::Result waiting =
            importPrices(shop, "102;Weizenbrötchen;0,45\n", QStringLiteral("1=F1,2=F2,3=F4,noheader"), later);
        QVERIFY2(waiting.error.isEmpty(), qPrintable(waiting.error));
        QCOMPARE(waiting.changed, 1);
        QCOMPARE(shop.rows(QStringLiteral("select F4 from D05 where F1 = 102")), QStringLiteral("0.39"));
        DbError error;
        const QList<PendingChanges::Change> pending = PendingChanges::list(shop.master(), &error);
        QVERIFY2(!error.isError(), qPrintable(error.description));
        QCOMPARE(pending.size(), 1);
        QCOMPARE(PendingChanges::describe(pending.first()),
                 QStringLiteral("01.01.2027  %1  102  F4  0.45  (Preisliste)").arg(pending.first().number));

        const ArticleValueRule rule(shop.master(), shop.system());
        // Applying on the day before the change writes nothing. On the day itself it writes the
        // price, keeps the list's user as ChangeUser rather than the applying user, and empties
        // PND.
        const PendingChanges::Result early = PendingChanges::applyDue(
            shop.master(), rule, QDate(2026, 12, 31), QStringLiteral("Kasse"), englishTexts());
        QVERIFY2(early.ok(), qPrintable(early.error.description));
        QCOMPARE(early.applied, 0);
        const PendingChanges::Result due = PendingChanges::applyDue(shop.master(), rule, QDate(2027, 1, 1),
                                                                    QStringLiteral("Kasse"), englishTexts());
        QVERIFY2(due.ok(), qPrintable(due.error.description));
        QCOMPARE(due.applied, 1);
        QCOMPARE(shop.rows(QStringLiteral("select F4, ChangeUser from D05 where F1 = 102")),
                 QStringLiteral("0.45:Preisliste"));
        QCOMPARE(shop.rows(QStringLiteral("select count(*) from PND")), QStringLiteral("0"));
    }

    // Whole tables out to an exchange file and back: rows found by their
    // "Main" index take the file's values again, removed rows come back.
    void exchangeTablesRoundTrip_data() { addBackends(); }
    void exchangeTablesRoundTrip()
    {
        OPEN_SHOP(shop);
        // Code 1 is the system database and code 2 the master, as in tst_exchangefile.
        const ExchangeFiles files({shop.system(), shop.master(), QSqlDatabase(), QSqlDatabase()},
                                  CodePage::byNumber(1252), englishTexts());
        const QString articles = QStringLiteral("select F1, F2, F4 from D05 order by F1");
        const QString before = shop.rows(articles);
        const QString path = shop.home.filePath(QStringLiteral("tables.dat"));
        const ExchangeFiles::Outcome written = files.exportTables(path, {QStringLiteral("D05")});
        QVERIFY2(written.ok, qPrintable(written.message));
        // More than two lines, so the file holds at least the header and several D05 rows.
        QVERIFY(written.lines > 2);

        QVERIFY(
            Sql::exec(shop.master(), QStringLiteral("update D05 set F2 = 'Anders', F4 = 9 where F1 = 101")));
        QVERIFY(Sql::exec(shop.master(), QStringLiteral("delete from D05 where F1 = 102")));
        const ExchangeFiles::Outcome read = files.importTables(path);
        QVERIFY2(read.ok, qPrintable(read.message));
        QCOMPARE(shop.rows(articles), before);
        QCOMPARE(shop.rows(QStringLiteral("select ChangeUser from D05 where F1 = 102")),
                 QStringLiteral("RUVOImport"));
    }

    // A label format out and back in: its D14 row kept by number, its D16
    // rows in place of those it had.
    void exchangeLabelRoundTrip_data() { addBackends(); }
    void exchangeLabelRoundTrip()
    {
        OPEN_SHOP(shop);
        QVERIFY(Sql::exec(shop.master(),
                          QStringLiteral("update D14 set F2 = 'Eigen', F3 = 464, F4 = 320 where F1 = 21")));
        // Format 21 gets exactly two fields, 1 and 44, before the export.
        QVERIFY(Sql::exec(shop.master(), QStringLiteral("delete from D16 where F1 = 21")));
        QVERIFY(Sql::exec(shop.master(),
                          QStringLiteral("insert into D16 (F1, F2, F4, F5) values (21, 1, 10, 20)")));
        QVERIFY(Sql::exec(shop.master(),
                          QStringLiteral("insert into D16 (F1, F2, F4, F5) values (21, 44, 30, 40)")));
        const ExchangeFiles files({shop.system(), shop.master(), QSqlDatabase(), QSqlDatabase()},
                                  CodePage::byNumber(1252), englishTexts());
        const QString path = shop.home.filePath(QStringLiteral("Label21.dat"));
        const ExchangeFiles::Outcome written = files.exportLabel(path, 21);
        QVERIFY2(written.ok, qPrintable(written.message));

        // The name is changed and field 7 added after the export. The import restores the name and
        // leaves only fields 1 and 44.
        QVERIFY(Sql::exec(shop.master(), QStringLiteral("update D14 set F2 = 'Anders' where F1 = 21")));
        QVERIFY(Sql::exec(shop.master(),
                          QStringLiteral("insert into D16 (F1, F2, F4, F5) values (21, 7, 1, 1)")));
        const ExchangeFiles::Outcome read = files.importLabel(path);
        QVERIFY2(read.ok, qPrintable(read.message));
        QCOMPARE(read.format, 21);
        QCOMPARE(shop.rows(QStringLiteral("select F2, F3, F4 from D14 where F1 = 21")),
                 QStringLiteral("Eigen:464:320"));
        QCOMPARE(shop.rows(QStringLiteral("select F2, F4, F5 from D16 where F1 = 21 order by F2")),
                 QStringLiteral("1:10:20 44:30:40"));
    }

    // The printer's records of a label format (its size, then its fields)
    // and of a logo replace what the shop had.
    void printerDataLabelAndLogo_data() { addBackends(); }
    void printerDataLabelAndLogo()
    {
        OPEN_SHOP(shop);
        QVERIFY(Sql::exec(shop.master(), QStringLiteral("update D14 set F3 = 0, F4 = 0 where F1 = 21")));
        // As the writers close a record: filled with "0" to 130 characters.
        const auto record = [](const QString& body) {
            // The record is prefixed with "00" and filled with '0' on the right to 130 characters.
            // A longer body is left as it is.
            return (QStringLiteral("00") + body).leftJustified(130, u'0');
        };
        const QString entries = QStringLiteral("0010120244005000000") +
                                QStringLiteral("0440100500003000000") + QString(19 * 4, u'0');
        const QString labels =
            record(QStringLiteral("4R00A21") + QString(32, u' ') + QStringLiteral("04640320")) +
            QStringLiteral("\r\n") + record(QStringLiteral("LR00A21") + entries) + QStringLiteral("\r\n");
        const CodePage ansi = CodePage::byNumber(1252);
        const ImportContext context{shop.master(), shop.system(), englishTexts()};
        QByteArray bytes = ansi.encode(labels);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // The D14 import also writes the format's fields. It sets the size to 464 by 320 and gives
        // format 21 the fields 1 and 44 with their new values, all stamped with the import's user.
        const TableImport label = PrinterDataImport(context, ansi).importTable(QStringLiteral("D14"), buffer);
        QVERIFY2(label.status == TableImport::Status::Imported, qPrintable(label.message));
        QCOMPARE(shop.rows(QStringLiteral("select F3, F4 from D14 where F1 = 21")),
                 QStringLiteral("464:320"));
        QCOMPARE(shop.rows(QStringLiteral("select F2, F4, F5 from D16 where F1 = 21 order by F2")),
                 QStringLiteral("1:12:244 44:10:500"));
        QCOMPARE(shop.rows(QStringLiteral("select distinct ChangeUser from D16 where F1 = 21")),
                 QStringLiteral("RUVOImport"));

        // Logo slot 2, one byte a row: the logo of row 12 gets a picture.
        QByteArray logo = ansi.encode(QStringList{record(QStringLiteral("L00002001002")),
                                                  record(QStringLiteral("LD0002000281FF")),
                                                  record(QStringLiteral("L00002000000"))}
                                          .join(QStringLiteral("\r\n")) +
                                      QStringLiteral("\r\n"));
        QBuffer logoBuffer(&logo);
        logoBuffer.open(QIODevice::ReadOnly);
        const TableImport logos =
            PrinterDataImport(context, ansi).importTable(QStringLiteral("D20"), logoBuffer);
        QVERIFY2(logos.status == TableImport::Status::Imported, qPrintable(logos.message));
        // Exactly one D20 row is written. Its picture, read back through LogoStore, must load as
        // an image 8 wide and 2 high.
        QCOMPARE(logos.rows, 1);
        QCOMPARE(shop.rows(QStringLiteral("select F4, F5, ChangeUser from D20 where F1 = 12")),
                 QStringLiteral("2:8:RUVOImport"));
        LogoStore::Row row;
        DbError error;
        QVERIFY(LogoStore::find(shop.master(), 12, row, &error));
        QImage image;
        QVERIFY(image.loadFromData(row.picture));
        QCOMPARE(image.size(), QSize(8, 2));
    }

    // An article's records replace the article table.
    void printerDataArticles_data() { addBackends(); }
    void printerDataArticles()
    {
        OPEN_SHOP(shop);
        const auto record = [](const QString& body) {
            return (QStringLiteral("00") + body).leftJustified(130, u'0');
        };
        const QString name = QStringLiteral("Roggenbrot").leftJustified(24, u' ');
        const QString records =
            QStringList{record(QStringLiteral("L200M000101007") + name + QString(48, u' ') +
                               QStringLiteral("00000349")),
                        record(QStringLiteral("L3000001013")),
                        record(QStringLiteral("X4000001010") + QStringLiteral("1Zeile") + QChar(27))}
                .join(QStringLiteral("\r\n")) +
            QStringLiteral("\r\n");
        const CodePage ansi = CodePage::byNumber(1252);
        QByteArray bytes = ansi.encode(records);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // The three records must produce one D05 row with article 101 and price 3.49, stamped with
        // the import's user.
        const TableImport result = PrinterDataImport({shop.master(), shop.system(), englishTexts()}, ansi)
                                       .importTable(QStringLiteral("D05"), buffer);
        QVERIFY2(result.status == TableImport::Status::Imported, qPrintable(result.message));
        QCOMPARE(shop.rows(QStringLiteral("select F1, F4, F5, F6, ChangeUser from D05")),
                 QStringLiteral("101:3.49:3:7:RUVOImport"));
    }

    void logoStoreWritesAndClears_data() { addBackends(); }
    void logoStoreWritesAndClears()
    {
        OPEN_SHOP(shop);
        // A mono 8 by 4 picture filled with index 1, saved as PNG bytes for the store.
        QImage picture(8, 4, QImage::Format_Mono);
        picture.fill(1);
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&out, "PNG"));
        const QDateTime now(QDate(2026, 12, 14), QTime(7, 0));
        DbError error;
        LogoStore::Values logo;
        logo.number = 60;
        logo.name = QStringLiteral("Neu");
        logo.picture = png;
        logo.height = 4;
        logo.width = 8;
        QVERIFY2(LogoStore::write(shop.master(), logo, now, &error), qPrintable(error.description));
        LogoStore::Row row;
        QVERIFY(LogoStore::find(shop.master(), 60, row, &error));
        QCOMPARE(row.name, QStringLiteral("Neu"));
        QCOMPARE(row.picture, png);
        // clearPicture empties the picture in the row passed back as well. The D20 row keeps its
        // name, has height and width set to 0, and is flagged for update.
        QVERIFY(LogoStore::clearPicture(shop.master(), 60, now, &error, &row));
        QVERIFY(row.picture.isEmpty());
        QCOMPARE(shop.rows(QStringLiteral("select F2, F4, F5, \"Update\" from D20 where F1 = 60")),
                 QStringLiteral("Neu:0:0:1"));
    }

    // The console's name search finds the same rows on either kind of
    // database: any case, umlauts, and the characters LIKE would take for
    // patterns taken as they are.
    void nameSearchFindsTheSameRows_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        // Each expected number is 9001 plus the name's index below. For example, "a_b" finds only
        // "Kuchen a_b" (9006) and not "axb" (9010), so '_' is taken literally. "tt 50%" finds 9005
        // but not "50 Torte ab".
        const QList<QPair<QString, QString>> cases{
            {QStringLiteral("BROT"), QStringLiteral("9001 9002 9003")},
            {QStringLiteral("übe"), QStringLiteral("9004")},
            {QStringLiteral("ÜBER"), QStringLiteral("9004")},
            {QStringLiteral("tt 50%"), QStringLiteral("9005")},
            {QStringLiteral("a_b"), QStringLiteral("9006")},
            {QStringLiteral("x\\y"), QStringLiteral("9007")},
            {QStringLiteral("o'c"), QStringLiteral("9008")},
            {QStringLiteral("ro"), QStringLiteral("9001 9002 9003")},
            {QStringLiteral("Strudel"), QString()},
            // Letters whose folded case is another letter than their lower case.
            {QStringLiteral("ος"), QStringLiteral("9011")},
            {QStringLiteral("0μg"), QStringLiteral("9012")},
        };
        // Every text gets both backends as separate rows, named by backend and text.
        for (const QString& backend : {QStringLiteral("sqlite"), QStringLiteral("server")}) {
            for (const auto& [text, found] : cases)
                QTest::addRow("%s %s", qPrintable(backend), qPrintable(text)) << backend << text << found;
        }
    }
    void nameSearchFindsTheSameRows()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        OPEN_SHOP(shop);
        // Empties D05 so that only the names inserted here can match.
        QVERIFY(Sql::exec(shop.master(), QStringLiteral("delete from D05")));
        const QStringList names{QStringLiteral("Roggenbrot"),
                                QStringLiteral("BROTZEIT"),
                                QStringLiteral("Vollkorn-Brot"),
                                QStringLiteral("Überraschung"),
                                QStringLiteral("Rabatt 50% Torte"),
                                QStringLiteral("Kuchen a_b"),
                                QStringLiteral("Pfad x\\y"),
                                QStringLiteral("O'Connor Pie"),
                                QStringLiteral("50 Torte ab"),
                                QStringLiteral("axb"),
                                QStringLiteral("ΟΔΟΣ"),
                                QStringLiteral("Folsäure 200µg")};
        for (int i = 0; i < names.size(); ++i)
            QVERIFY(Sql::exec(shop.master(), QStringLiteral("insert into D05 (F1, F2) values (?, ?)"),
                              {9001 + i, names[i]}));
        // The server needs a trigram index on the names, which must exist already. The SQLite
        // connection has to be prepared by ConsoleQuery before the search runs.
        if (backend == QLatin1String("server"))
            QVERIFY2(SearchIndex::usable(shop.master(), QStringLiteral("D05")),
                     "init made no trigram index of the names");
        else
            QVERIFY(ConsoleQuery::prepareConnection(shop.master()));
        const BoundQuery query =
            ConsoleQuery::LoadGrid(QStringLiteral("D05"), QStringLiteral("F1"),
                                   ConsoleQuery::ShowSearch(QStringLiteral("D05"), text, shop.master()));
        // The query's bound parameters are passed through, so the search text is never pasted into
        // the SQL.
        QCOMPARE(shop.rows(query.sql, query.params), found);
    }

    // A server that went away since the shop was opened: every job says so
    // with the server's reason and writes nothing.
    void serverGoneBeforeTheJob_data()
    {
        QTest::addColumn<QString>("job");
        QTest::newRow("price list") << "prices";
        QTest::newRow("waiting changes") << "apply";
        QTest::newRow("exchange file") << "exchange";
        QTest::newRow("printer data") << "printer";
        QTest::newRow("logo") << "logo";
    }
    void serverGoneBeforeTheJob()
    {
        QFETCH(QString, job);
        Shop shop(QStringLiteral("server"));
        REQUIRE_SERVER(*shop.server);
        QVERIFY(shop.ready);
        const QString path = shop.home.filePath(QStringLiteral("tables.dat"));
        const CodePage ansi = CodePage::byNumber(1252);
        const ExchangeFiles files({shop.system(), shop.master(), QSqlDatabase(), QSqlDatabase()}, ansi,
                                  englishTexts());
        // The export is written while the session still lives. Deleting article 101 afterwards
        // means an import that ran would bring it back.
        QVERIFY(files.exportTables(path, {QStringLiteral("D05")}).ok);
        QVERIFY(Sql::exec(shop.master(), QStringLiteral("delete from D05 where F1 = 101")));
        // The shop's own session id. A second connection ends that session, and the block closes
        // the second connection again before any job starts.
        const qlonglong pid =
            Sql::scalar(shop.master(), QStringLiteral("select pg_backend_pid()")).toLongLong();
        {
            ServerConnection other(QStringLiteral("terminate"));
            QVERIFY(other.open(shop.server->address()));
            QVERIFY(Sql::exec(other.db(), QStringLiteral("select pg_terminate_backend(?)"), {pid}));
        }

        QString error;
        if (job == QLatin1String("prices")) {
            // The price list would write 101 and add 900. The check below finds neither.
            error = importPrices(shop, PriceList, QStringLiteral("1=F1,2=F2,3=F4")).error;
        } else if (job == QLatin1String("apply")) {
            const PendingChanges::Result result =
                PendingChanges::applyDue(shop.master(), ArticleValueRule(shop.master(), shop.system()),
                                         QDate(2027, 1, 1), QStringLiteral("Kasse"), englishTexts());
            error = result.error.description;
        } else if (job == QLatin1String("exchange")) {
            const ExchangeFiles::Outcome read = files.importTables(path);
            error = read.ok ? QString() : read.message;
        } else if (job == QLatin1String("printer")) {
            // A logo record for slot 2. Before the session ended, logo 12 held the name "Logo 12".
            QByteArray bytes = ansi.encode(QStringLiteral("00L00002001002").leftJustified(130, u'0') +
                                           QStringLiteral("\r\n"));
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            const TableImport result = PrinterDataImport({shop.master(), shop.system(), englishTexts()}, ansi)
                                           .importTable(QStringLiteral("D20"), buffer);
            // Only a Failed status counts as an error. Any other status leaves the string empty,
            // so the check below fails.
            error = result.status == TableImport::Status::Failed ? result.message : QString();
        } else {
            DbError failure;
            LogoStore::Values logo;
            logo.number = 12;
            logo.name = QStringLiteral("Neu");
            // Writing logo 12 under a new name must fail without changing its stored name.
            LogoStore::write(shop.master(), logo, QDateTime::currentDateTime(), &failure);
            error = failure.description;
        }
        // The wording differs between the points where the dead session is noticed, so any of the
        // server's three phrasings is accepted.
        QVERIFY2(error.contains(QLatin1String("terminat"), Qt::CaseInsensitive) ||
                     error.contains(QLatin1String("server closed the connection")) ||
                     error.contains(QLatin1String("no connection to the server")),
                 qPrintable(error));

        // A fresh connection, because the shop's own session is gone. Neither 101 nor 900 may
        // exist, and logo 12 must keep its old name.
        ServerConnection check(QStringLiteral("check"));
        QVERIFY(check.open(shop.server->address()));
        QCOMPARE(Sql::scalar(check.db(),
                             QStringLiteral("select count(*) from master.\"D05\" where \"F1\" in (101, 900)"))
                     .toInt(),
                 0);
        QCOMPARE(
            Sql::scalar(check.db(), QStringLiteral("select \"F2\" from master.\"D20\" where \"F1\" = 12"))
                .toString(),
            QStringLiteral("Logo 12"));
    }

    // The server goes away in the middle of a price list: the reason is the
    // server's, and nothing of the list is written.
    void droppedConnectionWritesNothing()
    {
        Shop shop(QStringLiteral("server"));
        REQUIRE_SERVER(*shop.server);
        QVERIFY(shop.ready);
        const qlonglong pid =
            Sql::scalar(shop.master(), QStringLiteral("select pg_backend_pid()")).toLongLong();
        QByteArray list = "Nummer;Name;Preis\n";
        // Fifty rows numbered 5000 to 5049, each a new article.
        for (int i = 0; i < 50; ++i)
            list += QByteArray::number(5000 + i) + ";Neu;1,00\n";
        int lines = 0;
        const PriceImport::Result result =
            importPrices(shop, list, QStringLiteral("1=F1,2=F2,3=F4"), {}, [&](qint64) {
                if (++lines == 20) {
                    ServerConnection other(QStringLiteral("terminate"));
                    if (other.open(shop.server->address()))
                        Sql::exec(other.db(), QStringLiteral("select pg_terminate_backend(?)"), {pid});
                }
                return true;
            });
        // The import reports nothing written. Through a fresh connection, no article from 5000
        // upward may exist, so the rows read before the session ended were not kept either.
        QVERIFY(!result.written);
        QVERIFY2(result.error.contains(QLatin1String("terminat"), Qt::CaseInsensitive) ||
                     result.error.contains(QLatin1String("server closed the connection")),
                 qPrintable(result.error));

        ServerConnection check(QStringLiteral("check"));
        QVERIFY(check.open(shop.server->address()));
        QCOMPARE(Sql::scalar(check.db(),
                             QStringLiteral("select count(*) from master.\"D05\" where \"F1\" >= 5000"))
                     .toInt(),
                 0);
    }
};

RUVO_TEST_MAIN(TestImportBackends)
#include "tst_importbackends.moc"
