#include "CliRunner.h"
#include "TestMain.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// What ruvo-cli export writes, ruvo-cli import reads back: an installation
// whose rows were removed is rebuilt so that the next export gives the same
// records again.
namespace {

const QString Actions = QStringLiteral("D02;D05;D08;D14;D20;D30;D31;D99");

QStringList lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
}

// The extra line of an article (LU) is not read back: only its code and
// article number can come back.
QString comparable(QString line, int addressLength)
{
    if (line.mid(addressLength, 2) == QLatin1String("LU"))
        line.truncate(addressLength + 4 + 6);
    return line;
}

bool replaceInFile(const QString& path, const QString& before, const QString& after)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    if (!text.contains(before) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.replace(before, after).toUtf8()) > 0;
}

bool run(const QString& sql, QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    qWarning() << sql << query.lastError().text();
    return false;
}

} // namespace

class TestImportRoundTrip : public QObject
{
    Q_OBJECT

private:
    // Exports in mode and returns the path of the file written.
    QString exportTo(const SampleHome& home, const QString& mode, const QString& name)
    {
        QStringList args{QStringLiteral("export"), QStringLiteral("--mode"), mode,
                         QStringLiteral("--actions"), Actions};
        if (mode == QLatin1String("file"))
            args << QStringLiteral("--out") << home.path(name);
        const CliRun result = home.cli(args);
        if (result.status != 0)
            qWarning() << result.err;
        if (mode == QLatin1String("file"))
            return home.path(name);
        const QString copy = home.path(name);
        QFile::remove(copy);
        QFile::copy(home.path(QStringLiteral("Ostracom/tx.txt")), copy);
        return copy;
    }

    // Removes the rows the import rebuilds; the logo and label format rows
    // stay (the import fills them in) but lose what the file carries.
    void clearTables(const SampleHome& home, QHash<QString, int>& counts)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("roundtrip"));
        db.setDatabaseName(home.path(QStringLiteral("data/ruvodat.db")));
        QVERIFY(db.open());
        for (const char* name : {"D02", "D05", "D08", "D16", "D30", "D31", "D99"}) {
            const QString table = QLatin1String(name);
            QSqlQuery count(db);
            QVERIFY(count.exec(QStringLiteral("select count(*) from ") + table) && count.next());
            counts[table] = count.value(0).toInt();
            QVERIFY(run(QStringLiteral("delete from ") + table, db));
        }
        QVERIFY(run(QStringLiteral("update D20 set F3 = null, F4 = 0, F5 = 0"), db));
        QVERIFY(run(QStringLiteral("update D14 set F3 = 0, F4 = 0"), db));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("roundtrip"));
    }

private Q_SLOTS:
    // A file export of an installation on the LBS cable carries its texts in
    // the OEM page; the sample's names with umlauts must come back as they were.
    void exportImportExport_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("addressLength");
        QTest::addColumn<bool>("lbs");
        QTest::newRow("rs232") << "rs232" << 2 << false;
        QTest::newRow("file") << "file" << 0 << false;
        QTest::newRow("file for the LBS cable") << "file" << 0 << true;
    }
    void exportImportExport()
    {
        QFETCH(QString, mode);
        QFETCH(int, addressLength);
        QFETCH(bool, lbs);
        SampleHome home;
        QVERIFY(home.created());
        if (lbs)
            QVERIFY(replaceInFile(home.ini(), QStringLiteral("StdPort= 1"), QStringLiteral("StdPort= 2")));
        const QString first = exportTo(home, mode, QStringLiteral("first.dat"));
        QHash<QString, int> counts;
        clearTables(home, counts);
        QVERIFY(counts.value(QStringLiteral("D05")) > 0 && counts.value(QStringLiteral("D16")) > 0);

        const CliRun imported = home.cli({QStringLiteral("import"), first});
        QCOMPARE(imported.status, 0);
        QVERIFY2(imported.err.isEmpty(), qPrintable(imported.err));
        // The blocked article is not exported, so one row fewer comes back.
        QVERIFY(
            imported.out.contains(QStringLiteral("D05: %1 ").arg(counts.value(QStringLiteral("D05")) - 1)));
        QVERIFY(imported.out.contains(QStringLiteral("D02: %1 ").arg(counts.value(QStringLiteral("D02")))));

        QStringList before = lines(first);
        // The blocked article goes over the LBS cable as X100B, which is no article to import.
        before.removeIf([](const QString& line) { return line.startsWith(QLatin1String("X100B")); });
        const QStringList after = lines(exportTo(home, mode, QStringLiteral("second.dat")));
        QCOMPARE(after.size(), before.size());
        int logoData = 0;
        for (qsizetype i = 0; i < before.size(); ++i) {
            QCOMPARE(comparable(after[i], addressLength), comparable(before[i], addressLength));
            logoData += before[i].mid(addressLength, 2) == QLatin1String("LD") ||
                        before[i].startsWith(QLatin1String("4T"));
        }
        QVERIFY(logoData > 0); // the logo pictures came back too
        if (lbs)               // the umlauts went out in the OEM page and came back
            QVERIFY(before.join(QString()).contains(QChar(0x84)));
    }

    void labelThroughExchangeFile()
    {
        SampleHome home;
        QVERIFY(home.created());
        const QString first = home.path(QStringLiteral("Label21.dat"));
        QCOMPARE(home.cli({QStringLiteral("exchange"), QStringLiteral("export"), first,
                           QStringLiteral("--label"), QStringLiteral("21")})
                     .status,
                 0);
        QHash<QString, int> counts;
        clearTables(home, counts);
        const CliRun imported = home.cli(
            {QStringLiteral("exchange"), QStringLiteral("import"), first, QStringLiteral("--label")});
        QCOMPARE(imported.status, 0);
        const QString second = home.path(QStringLiteral("again.dat"));
        QCOMPARE(home.cli({QStringLiteral("exchange"), QStringLiteral("export"), second,
                           QStringLiteral("--label"), QStringLiteral("21")})
                     .status,
                 0);
        QCOMPARE(lines(second), lines(first));
        QVERIFY(lines(first).size() > 3);
        // A printer data file is no exchange file.
        QCOMPARE(home.cli({QStringLiteral("exchange"), QStringLiteral("import"), home.ini()}).status, 1);
    }

    // A record that cannot be read fails its table, names the line and leaves
    // the table as it was; the other tables of the file are imported.
    void unreadableRecordFailsItsTableOnly()
    {
        SampleHome home;
        QVERIFY(home.created());
        QFile file(home.path(QStringLiteral("bad.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray header = QByteArray("00LS0001") + QByteArray("Kopf").leftJustified(24) + "02" +
                                  QByteArray(24, ' ') + "03" + QByteArray(24, ' ') + "04" +
                                  QByteArray(24, ' ');
        file.write(header.leftJustified(130, '0') + "\r\n" +
                   QByteArray("00L200M00x101").leftJustified(130, '0') + "\r\n");
        file.close();
        const CliRun before =
            home.cli({QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
                      QStringLiteral("select count(*) from D05")});
        const CliRun result = home.cli({QStringLiteral("import"), file.fileName(), QStringLiteral("--tables"),
                                        QStringLiteral("D02;D05")});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(QStringLiteral("D05")) && result.err.contains(QStringLiteral("Zeile 2")),
                 qPrintable(result.err));
        QVERIFY(result.out.contains(QStringLiteral("D02: 4 ")));
        const CliRun after = home.cli({QStringLiteral("sql"), QStringLiteral("--db"),
                                       QStringLiteral("master"), QStringLiteral("select count(*) from D05")});
        QCOMPARE(after.out, before.out);
    }

    void importRefusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("no file") << QStringList{QStringLiteral("import")} << 2;
        QTest::newRow("unknown table") << QStringList{QStringLiteral("import"), QStringLiteral("x.txt"),
                                                      QStringLiteral("--tables"), QStringLiteral("D05;D77")}
                                       << 2;
        QTest::newRow("missing file")
            << QStringList{QStringLiteral("import"), QStringLiteral("missing.txt")} << 1;
    }
    void importRefusesBadArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        SampleHome home;
        const CliRun result = home.cli(args);
        QCOMPARE(result.status, status);
        QVERIFY(!result.err.isEmpty());
    }
};

RUVO_TEST_MAIN(TestImportRoundTrip)
#include "tst_importroundtrip.moc"
