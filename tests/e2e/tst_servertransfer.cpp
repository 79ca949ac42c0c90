#include "ServerShop.h"
#include "TestMain.h"
#include "printer/ChangeMarks.h"
#include "printer/CodePage.h"
#include "printer/TransferJob.h"
#include "store/SqliteSchema.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <map>

using namespace ruvo;

// A transfer made from the server is the transfer made from the files: the
// same bytes, in every send mode, for the sample shop and for a shop whose
// values are drawn at random; and the marks of a send are settled there by
// the same rules, across workstations.
namespace {

const QString Actions = QStringLiteral("D01;D02;D03;D05;D08;D12;D13;D14;D15;D17;D20;D21;D22;D30;D31;D45;D99");
const QString At = QStringLiteral("2026-12-11T08:05:30");
const QStringList Modes{QStringLiteral("rs232"), QStringLiteral("lbs"), QStringLiteral("file")};

QString writtenFile(const QString& mode)
{
    if (mode == QLatin1String("lbs"))
        return QStringLiteral("Output.txt");
    if (mode == QLatin1String("file"))
        return QStringLiteral("export.dat");
    return QStringLiteral("Ostracom/tx.txt");
}

// A value of the column's type that the column and the printer's field take,
// drawn from characters and numbers that make the writers' conversions work
// (umlauts, the euro sign, quotes, blanks at the ends, fractions without an
// exact binary form).
QVariant randomValue(const FieldDef& field, const QVariant& old, QRandomGenerator& random)
{
    if (!field.required && random.bounded(8) == 0)
        return QVariant(QMetaType(QMetaType::QString)); // null
    static const QString letters = QStringLiteral("abcxyzABCXYZ äöüÄÖÜß€'\"#;,.-0123456789");
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    switch (field.type) {
    case FieldType::Text:
    case FieldType::FixedText:
    case FieldType::Memo: {
        // A text the printer reads as a number stays digits.
        if (digits.match(old.toString()).hasMatch()) {
            QString number;
            for (qsizetype i = old.toString().size(); i > 0; --i)
                number += QChar(u'0' + random.bounded(10));
            return number;
        }
        const int most = field.type == FieldType::Memo ? 120 : qMin(field.size > 0 ? field.size : 40, 30);
        const int least = field.allowZeroLength ? 0 : 1;
        QString text;
        for (int i = random.bounded(least, most + 1); i > 0; --i)
            text += letters.at(random.bounded(letters.size()));
        return text;
    }
    case FieldType::Boolean:
        return random.bounded(2) == 0 ? 0 : -1;
    // One digit: the narrowest number field of a record takes it.
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        return random.bounded(0, 10);
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
        // Hundredths: most have no exact binary form, and the printer takes two places.
        return random.bounded(0, 1000) / 100.0;
    case FieldType::DateTime:
        return QDateTime(QDate(2020, 1, 1).addDays(random.bounded(3000)), QTime(random.bounded(24), 7, 3))
            .toString(Qt::ISODate);
    case FieldType::AutoIncrement:
    case FieldType::Binary:
    case FieldType::LongBinary:
        break;
    }
    return {};
}

// Every value of the sample shop's master tables that no index names, drawn
// anew; a value a column's rule refuses is left as it was.
bool randomize(const QString& masterFile, quint32 seed)
{
    const QString connection = QStringLiteral("randomize");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(masterFile);
        ok = db.open() && db.transaction();
        QRandomGenerator random(seed);
        for (const QString& table : Actions.split(u';')) {
            TableDef definition(table);
            QString error;
            if (!ok || !SqliteSchema::read(db, table, definition, error)) {
                ok = false;
                break;
            }
            QStringList keys;
            for (const IndexDef& index : definition.indexes())
                keys += index.fields;
            for (const FieldDef& field : definition.fields()) {
                if (keys.contains(field.name, Qt::CaseInsensitive) ||
                    field.name.compare(QLatin1String("Update"), Qt::CaseInsensitive) == 0)
                    continue;
                QList<QPair<qint64, QVariant>> rows;
                QSqlQuery old(QStringLiteral("select rowid, %1 from %2")
                                  .arg(Sql::quoteIdentifier(field.name), Sql::quoteIdentifier(table)),
                              db);
                while (old.next())
                    rows.append({old.value(0).toLongLong(), old.value(1)});
                QSqlQuery update(db);
                update.prepare(QStringLiteral("update %1 set %2 = ? where rowid = ?")
                                   .arg(Sql::quoteIdentifier(table), Sql::quoteIdentifier(field.name)));
                for (const auto& [row, was] : rows) {
                    const QVariant value = randomValue(field, was, random);
                    if (!value.isValid())
                        break;
                    update.addBindValue(value);
                    update.addBindValue(row);
                    update.exec(); // refused by the column's rule: the old value stays
                }
            }
        }
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// The transfer files of one home, written from its files and then, after
// migrate --to, from the server.
struct Transfers
{
    QMap<QString, QByteArray> fromFiles;
    QMap<QString, QByteArray> fromServer;
    QString failure;
};

QByteArray exportFile(const SampleHome& home, const QString& mode, QString& failure)
{
    QStringList args{QStringLiteral("export"), QStringLiteral("--actions"), Actions,
                     QStringLiteral("--mode"), mode,    QStringLiteral("--at"),
                     At};
    if (mode == QLatin1String("file"))
        args << QStringLiteral("--out") << home.path(QStringLiteral("export.txt"));
    QFile::remove(home.path(writtenFile(mode)));
    const CliRun run = home.cli(args);
    if (run.status != 0)
        failure = mode + u':' + run.err;
    return readFile(home.path(writtenFile(mode)));
}

Transfers transfers(const ServerTestDatabase& server, bool random)
{
    Transfers result;
    SampleHome home;
    if (!home.created()) {
        result.failure = QStringLiteral("init --sample failed");
        return result;
    }
    if (random && !randomize(home.path(QStringLiteral("data/ruvodat.db")), 20261213)) {
        result.failure = QStringLiteral("the shop could not be drawn");
        return result;
    }
    for (const QString& mode : Modes)
        result.fromFiles[mode] = exportFile(home, mode, result.failure);
    const CliRun migrate = home.cli({QStringLiteral("migrate"), QStringLiteral("--to"), server.url()});
    if (migrate.status != 0) {
        result.failure = migrate.err;
        return result;
    }
    appendFile(home.ini(), "[Database]\nServer=" + server.url().toUtf8() + "\n");
    for (const QString& mode : Modes)
        result.fromServer[mode] = exportFile(home, mode, result.failure);
    return result;
}

// The sample shop on the server with every article marked, and a second
// workstation's connection beside it.
class MarkedShop : public ServerShop
{
public:
    MarkedShop()
    {
        if (!ready)
            return;
        other = server.open(QStringLiteral("other-workstation"));
        ready = other.isOpen() && Sql::exec(other, QStringLiteral("set search_path to master")) &&
                Sql::exec(other, QStringLiteral("update D05 set \"Update\" = 1")) &&
                Sql::exec(other, QStringLiteral("update UPD set F2 = -1 where F1 = 'D05'"));
    }
    ~MarkedShop()
    {
        other.close();
        other = {};
        QSqlDatabase::removeDatabase(QStringLiteral("other-workstation"));
    }

    TransferResult send()
    {
        TransferJob job(master.db(), system.db(), 0, CodePage::byNumber(1252), CodePage::byNumber(850));
        TransferRequest request;
        request.actions = {QStringLiteral("D05u")};
        request.mode = SendMode::Rs232;
        request.path = home.filePath(QStringLiteral("tx.txt"));
        request.clearsMarks = true;
        return job.run(request);
    }
    // Seen from the other workstation.
    QString marked() const
    {
        return Sql::scalar(other, QStringLiteral("select string_agg(F1::text, ',' order by F1) from D05 where "
                                                 "\"Update\" = 1"))
            .toString();
    }
    QString allArticles() const
    {
        return Sql::scalar(other, QStringLiteral("select string_agg(F1::text, ',' order by F1) from D05"))
            .toString();
    }
    int updFlag() const
    {
        return Sql::scalar(other, QStringLiteral("select F2 from UPD where F1 = 'D05'")).toInt();
    }

    QSqlDatabase other;
};

} // namespace

class TestServerTransfer : public QObject
{
    Q_OBJECT

private:
    std::map<bool, ServerTestDatabase> m_servers;
    QMap<bool, Transfers> m_transfers;

    const Transfers& shop(bool random)
    {
        if (!m_transfers.contains(random))
            m_transfers.insert(random, transfers(m_servers[random], random));
        return m_transfers[random];
    }

private Q_SLOTS:
    void filesAreTheSameFromBothStores_data()
    {
        QTest::addColumn<bool>("random");
        QTest::addColumn<QString>("mode");
        for (const QString& mode : Modes) {
            QTest::addRow("sample shop, %s", qPrintable(mode)) << false << mode;
            QTest::addRow("random shop, %s", qPrintable(mode)) << true << mode;
        }
    }
    void filesAreTheSameFromBothStores()
    {
        QFETCH(bool, random);
        QFETCH(QString, mode);
        REQUIRE_SERVER(m_servers[random]);
        const Transfers& t = shop(random);
        QVERIFY2(t.failure.isEmpty(), qPrintable(t.failure));
        const QByteArray files = t.fromFiles.value(mode);
        const QByteArray server = t.fromServer.value(mode);
        QVERIFY(files.size() > 1000);
        if (random) // the drawn values reached the file
            QVERIFY(files != shop(false).fromFiles.value(mode));
        if (server != files) {
            const QList<QByteArray> a = files.split('\n');
            const QList<QByteArray> b = server.split('\n');
            for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
                QVERIFY2(a[i] == b[i], qPrintable(QStringLiteral("line %1:\n%2\n%3")
                                                      .arg(i + 1)
                                                      .arg(QString::fromLatin1(a[i]), QString::fromLatin1(b[i]))));
            QCOMPARE(b.size(), a.size());
        }
    }

    // Another workstation saves two articles while the printer takes the
    // file: the one with new values keeps its mark and the table its flag;
    // the one written back unchanged has been sent.
    void marksOfRowsChangedMeanwhileStay()
    {
        MarkedShop shop;
        REQUIRE_SERVER_HOME(shop);
        const QStringList articles = shop.allArticles().split(u',');
        QVERIFY(articles.size() > 2);
        const TransferResult sent = shop.send();
        QVERIFY2(sent.ok, qPrintable(sent.error));
        QVERIFY(Sql::exec(shop.other, QStringLiteral("update D05 set F4 = F4 + 1 where F1 = ?"), {articles[1]}));
        QVERIFY(Sql::exec(shop.other, QStringLiteral("update D05 set F2 = F2 where F1 = ?"), {articles[2]}));
        DbError error;
        const qint64 cleared = ChangeMarks::ClearUPDFlag(shop.master.db(), QStringLiteral("D05"),
                                                         sent.marks.value(QStringLiteral("D05")), &error);
        QVERIFY2(!error.isError(), qPrintable(error.description));
        QCOMPARE(cleared, qint64(articles.size() - 1));
        QCOMPARE(shop.marked(), articles[1]);
        QCOMPARE(shop.updFlag(), -1);
    }

    // A send through the communication program from the server, while
    // another workstation saves an article there: what the printer got loses
    // its marks, the article saved meanwhile keeps its own.
    void sendFromTheServerKeepsWhatChangedMeanwhile()
    {
        ServerTestDatabase server;
        REQUIRE_SERVER(server);
        SampleHome home;
        QVERIFY(home.created());
        QCOMPARE(home.cli({QStringLiteral("migrate"), QStringLiteral("--to"), server.url()}).status, 0);
        appendFile(home.ini(), "[Database]\nServer=" + server.url().toUtf8() + "\n");
        appendFile(home.path(QStringLiteral("ostracomstd.txt")), "-linepace 150\r\n");
        QSqlDatabase other = server.open(QStringLiteral("editor"));
        QVERIFY(Sql::exec(other, QStringLiteral("set search_path to master")));
        // Blocked articles do not go out and would keep the table's flag up by themselves.
        QVERIFY(Sql::exec(other, QStringLiteral("update D05 set \"Update\" = 0 where F31 <> 0")));
        QVERIFY(Sql::exec(other, QStringLiteral("update UPD set F2 = -1 where F1 = 'D05'")));
        const QString article =
            Sql::scalar(other, QStringLiteral("select min(F1) from D05 where F31 = 0 and \"Update\" = 1")).toString();
        QVERIFY(!article.isEmpty());

        QProcess send;
        send.start(QStringLiteral(RUVO_CLI_PATH), {QStringLiteral("--home"), home.path(), QStringLiteral("send"),
                                                   QStringLiteral("--actions"), QStringLiteral("D05u")});
        QVERIFY(QTest::qWaitFor(
            [&home] { return readFile(home.path(QStringLiteral("Ostracom/printer.txt"))).count('\n') > 2; },
            20000));
        QVERIFY(Sql::exec(other,
                          QStringLiteral("update D05 set F4 = F4 + 1, \"Update\" = 1, ChangeDate = '2026-12-13', "
                                         "ChangeTime = '23:59:59' where F1 = ?"),
                          {article}));
        QVERIFY(send.waitForFinished(120000));
        QVERIFY2(send.exitCode() == 0, send.readAllStandardError().constData());
        QCOMPARE(Sql::scalar(other, QStringLiteral("select string_agg(F1::text, ',') from D05 where \"Update\" = 1"))
                     .toString(),
                 article);
        QCOMPARE(Sql::scalar(other, QStringLiteral("select F2 from UPD where F1 = 'D05'")).toInt(), -1);
        other.close();
        other = {};
        QSqlDatabase::removeDatabase(QStringLiteral("editor"));
    }

    // A head office on the server sends to one of its stores: the store's
    // printer from FIL gets it, and the log names the store.
    void headOfficeSendsToAStore()
    {
        ServerTestDatabase server;
        REQUIRE_SERVER(server);
        SampleHome home;
        QVERIFY(home.created());
        QCOMPARE(home.cli({QStringLiteral("migrate"), QStringLiteral("--to"), server.url()}).status, 0);
        QByteArray ini = readFile(home.ini());
        QVERIFY(ini.contains("Flags= 0\n"));
        ini.replace("Flags= 0\n", "Flags= 256\n"); // several printers
        writeFile(home.ini(), ini + "[Database]\nServer=" + server.url().toUtf8() + "\n");
        QSqlDatabase other = server.open(QStringLiteral("office"));
        QVERIFY(Sql::exec(other, QStringLiteral("set search_path to master")));
        QVERIFY(Sql::exec(other, QStringLiteral("delete from FIL")));
        DbError error;
        QVERIFY2(Sql::exec(other, QStringLiteral("insert into FIL (StoreNo, Name, IPAddress) values "
                                                 "(1, 'Zentrale', '10.0.0.1'), (2, 'Filiale Nord', '10.0.0.2')"),
                           {}, &error),
                 qPrintable(error.description));
        other.close();
        other = {};
        QSqlDatabase::removeDatabase(QStringLiteral("office"));

        const CliRun run = home.cli({QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D12"),
                                     QStringLiteral("--mode"), QStringLiteral("ip"), QStringLiteral("--store"),
                                     QStringLiteral("2")});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QVERIFY(readFile(home.path(QStringLiteral("Ostracom/Ostctrl.txt"))).contains("10.0.0.2"));
        const QByteArray log = readFile(home.path(QStringLiteral("transfer.log")));
        QVERIFY2(log.contains("\tstore=2 (Filiale Nord)\t"), log.constData());
    }

    // The connection is lost between the send and its delivery: the clearing
    // fails with the server's reason and every mark stays for the next send.
    void lostConnectionKeepsTheMarks()
    {
        MarkedShop shop;
        REQUIRE_SERVER_HOME(shop);
        const QString before = shop.marked();
        QVERIFY(!before.isEmpty());
        const TransferResult sent = shop.send();
        QVERIFY2(sent.ok, qPrintable(sent.error));
        QVERIFY(Sql::exec(shop.other, QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                                     "where datname = current_database() and pid <> "
                                                     "pg_backend_pid()")));
        DbError error;
        QCOMPARE(ChangeMarks::ClearUPDFlag(shop.master.db(), QStringLiteral("D05"),
                                           sent.marks.value(QStringLiteral("D05")), &error),
                 qint64(-1));
        QVERIFY(error.isError());
        QVERIFY(!error.description.isEmpty());
        QCOMPARE(shop.marked(), before);
        QCOMPARE(shop.updFlag(), -1);
    }
};

RUVO_TEST_MAIN(TestServerTransfer)
#include "tst_servertransfer.moc"
