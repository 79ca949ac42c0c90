#include "CliRunner.h"
#include "TestMain.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

// A price list from a nightly line: the summary, the refused lines, the
// marks of exactly the changed articles, and a mapping kept by name.
class TestPricesCommand : public QObject
{
    Q_OBJECT

    SampleHome m_home;

    // Lists every marked row as F1=F4, separated by spaces. coalesce turns the NULL that
    // group_concat gives over no rows into an empty string, so "nothing marked" compares equal to
    // QString(). With only 101 marked at 3.59 the result is "101=3.59".
    QString marked() const
    {
        return m_home
            .cli({QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
                  QStringLiteral("select coalesce(group_concat(F1 || '=' || F4, ' '), '') from D05 where \"Update\" <> 0")})
            .out.trimmed();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.created());
        // The sql command must answer on the master database before any test relies on marked().
        QVERIFY(m_home.cli({QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
                            QStringLiteral("select 1")})
                    .status == 0);
    }

    void importMarksTheChangedArticles()
    {
        const QString file = m_home.path(QStringLiteral("preise.csv"));
        writeFile(file, "Nummer,Preis\n101,\"3,59\"\n102,0.39\n103,teuer\n");
        // The sample's articles start marked, as if they had never been sent.
        {
            // The handle lives in its own block, so no QSqlDatabase copy is left when
            // removeDatabase drops the connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sent"));
            db.setDatabaseName(m_home.path(QStringLiteral("data/ruvodat.db")));
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("update D05 set \"Update\" = 0")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("sent"));
        QCOMPARE(marked(), QString());

        const CliRun dry = m_home.cli({QStringLiteral("prices"), QStringLiteral("import"), file, QStringLiteral("--columns"),
                                       QStringLiteral("1=F1,2=F4"), QStringLiteral("--save-map"), QStringLiteral("Kasse"),
                                       QStringLiteral("--dry-run")});
        // Status 1 reports the refused line even on a dry run. The counts trace the file: 101
        // changed, 102 unchanged, 103 refused, nothing new.
        QCOMPARE(dry.status, 1);
        QVERIFY2(dry.out.contains(QStringLiteral("0 neu, 1 geändert, 1 unverändert, 1 abgewiesen")), qPrintable(dry.out));
        QVERIFY2(dry.out.contains(QStringLiteral("Zeile 4: Preis nimmt \"teuer\" nicht an")), qPrintable(dry.out));
        // The dry run marks nothing, but its --save-map still stores the mapping as Kasse, which
        // the next run loads with --map.
        QCOMPARE(marked(), QString());

        const CliRun done = m_home.cli({QStringLiteral("prices"), QStringLiteral("import"), file, QStringLiteral("--map"),
                                        QStringLiteral("Kasse")});
        // 103 is refused again, so the status is 1 again. Only 101 is marked, with its 3,59 stored
        // as 3.59.
        QCOMPARE(done.status, 1);
        QCOMPARE(marked(), QStringLiteral("101=3.59"));

        const CliRun neither = m_home.cli({QStringLiteral("prices"), QStringLiteral("import"), file});
        // Without --columns or --map the call is a usage error with status 2, as is a map name
        // that leads out of its folder.
        QCOMPARE(neither.status, 2);
        const CliRun escape = m_home.cli({QStringLiteral("prices"), QStringLiteral("import"), file, QStringLiteral("--map"),
                                          QStringLiteral("../ruvo")});
        QCOMPARE(escape.status, 2);
    }

    // The road a shop takes: a list with three new prices and one the shop
    // already has, then "send changed articles": the printer gets exactly the
    // three, at their new prices.
    void changedPricesAndOnlyThemReachThePrinter()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sent"));
            db.setDatabaseName(m_home.path(QStringLiteral("data/ruvodat.db")));
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("update D05 set \"Update\" = 0")));
            // Clears the UPD flags as well as the row marks, so only this import can raise them.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("update UPD set F2 = 0")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("sent"));
        const QString file = m_home.path(QStringLiteral("montag.csv"));
        // Semicolons, CRLF line ends and decimal commas. 202 at 11,99 is the price the shop
        // already has, so the import marks only 201, 203 and 204.
        writeFile(file, "Nr;Preis\r\n201;13,50\r\n202;11,99\r\n203;15,25\r\n204;11,11\r\n");
        const CliRun imported = m_home.cli({QStringLiteral("prices"), QStringLiteral("import"), file,
                                            QStringLiteral("--columns"), QStringLiteral("1=F1,2=F4")});
        QVERIFY2(imported.status == 0, qPrintable(imported.err));
        const CliRun sent = m_home.cli({QStringLiteral("send"), QStringLiteral("--actions"), QStringLiteral("D05u")});
        QVERIFY2(sent.status == 0, qPrintable(sent.err));
        QStringList articles;
        for (const QByteArray& line : readFile(m_home.path(QStringLiteral("Ostracom/printer.txt"))).split('\n')) {
            // Takes only the printer lines with L200 at offset 2. Characters 7 to 12 give the
            // number and 88 to 95 the price in cents, zero-padded: 13,50 reads 00001350.
            if (line.mid(2, 4) == "L200")
                articles << QString::fromLatin1(line.mid(7, 6)) + u' ' +
                                QString::fromLatin1(line.mid(88, 8));
        }
        // 202 is missing because it was never marked, and the send clears the marks of the three
        // it sent.
        QCOMPARE(articles, (QStringList{"000201 00001350", "000203 00001525", "000204 00001111"}));
        QCOMPARE(marked(), QString());
    }

    // A price for tomorrow waits; once its day has come, one cron line
    // applies it and sends the changed article.
    void aPriceForTomorrowGoesOutTomorrow()
    {
        const QString file = m_home.path(QStringLiteral("morgen.csv"));
        writeFile(file, "Nr;Preis\n201;9,99\n202;11,99\n");
        // In the dd.MM.yyyy form that --at takes and that the import echoes back on stdout.
        const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("dd.MM.yyyy"));
        const CliRun bad = m_home.cli({QStringLiteral("prices"), QStringLiteral("import"), file, QStringLiteral("--columns"),
                                       QStringLiteral("1=F1,2=F4"), QStringLiteral("--at"), QStringLiteral("31.02.2027")});
        // 31.02.2027 is no date, so --at is refused with status 2.
        QCOMPARE(bad.status, 2);
        const CliRun imported = m_home.cli({QStringLiteral("prices"), QStringLiteral("import"), file,
                                            QStringLiteral("--columns"), QStringLiteral("1=F1,2=F4"),
                                            QStringLiteral("--at"), tomorrow});
        QVERIFY2(imported.status == 0, qPrintable(imported.err));
        QVERIFY2(imported.out.contains(tomorrow), qPrintable(imported.out));
        // A dated import raises no marks; it only stores a pending change.
        QCOMPARE(marked(), QString());
        const CliRun pending = m_home.cli({QStringLiteral("prices"), QStringLiteral("pending")});
        QCOMPARE(pending.status, 0);
        // Only 201 is pending, because 202 already has 11,99. Its line must give the date, 201,
        // field F4, the value 9.99 and the source.
        QVERIFY2(pending.out.contains(tomorrow + QStringLiteral("  1  201  F4  9.99  (RUVOImport)")),
                 qPrintable(pending.out));

        const CliRun early = m_home.cli({QStringLiteral("prices"), QStringLiteral("apply")});
        QCOMPARE(early.status, 0);
        // Before its date, apply finds nothing due and marks nothing.
        QVERIFY2(early.out.contains(QStringLiteral("0 geplante Änderungen")), qPrintable(early.out));
        QCOMPARE(marked(), QString());

        // The night passes.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("night"));
            db.setDatabaseName(m_home.path(QStringLiteral("data/ruvodat.db")));
            QVERIFY(db.open());
            // Rewrites F5 of every PND row to today's ISO date, so the change stored for tomorrow
            // is due now without waiting a day.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("update PND set F5 = '%1'")
                                           .arg(QDate::currentDate().toString(Qt::ISODate))));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("night"));
        // --send applies the due change and sends the changed article in the same run.
        const CliRun applied = m_home.cli({QStringLiteral("prices"), QStringLiteral("apply"), QStringLiteral("--send")});
        QVERIFY2(applied.status == 0, qPrintable(applied.err));
        QVERIFY2(applied.out.contains(QStringLiteral("1 geplante Änderungen übernommen, 1 Artikel geändert")),
                 qPrintable(applied.out));
        QStringList articles;
        for (const QByteArray& line : readFile(m_home.path(QStringLiteral("Ostracom/printer.txt"))).split('\n')) {
            if (line.mid(2, 4) == "L200")
                articles << QString::fromLatin1(line.mid(7, 6)) + u' ' + QString::fromLatin1(line.mid(88, 8));
        }
        // 201 goes out at 9,99, zero-padded to 00000999. Afterwards no mark is left and nothing is
        // pending.
        QVERIFY2(articles.contains(QStringLiteral("000201 00000999")), qPrintable(articles.join(u',')));
        QCOMPARE(marked(), QString());
        QVERIFY(m_home.cli({QStringLiteral("prices"), QStringLiteral("pending")}).out.contains(
            QStringLiteral("Keine geplanten Änderungen")));
    }
};

RUVO_TEST_MAIN(TestPricesCommand)
#include "tst_pricescommand.moc"
