/*
 * End-to-end tests that drive the ruvo-cli command against a fresh SampleHome installation for
 * each test. Most round trips run the same way: export, empty or reset tables directly in the
 * SQLite file, import the export, then export again and compare line by line. Other tests feed
 * broken files or arguments and check the exit status (2 for bad arguments, 1 for files the import
 * or export refuses), the reason on stderr, and that the data did not change. The helpers each
 * open a named SQLite connection of their own and remove it before returning, so the next call can
 * add the same name again.
 */
#include "CliRunner.h"
#include "FullDevice.h"
#include "TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// What ruvo-cli export writes, ruvo-cli import reads back: an installation
// whose rows were removed is rebuilt so that the next export gives the same
// records again.
namespace {

// Semicolon-separated tables given to export --actions by exportTo and by
// fileImportKeepsWhatTheFileDoesNotCarry; D14 and D20 are exported but clearTables only resets
// some of their fields.
const QString Actions = QStringLiteral("D02;D05;D08;D14;D20;D30;D31;D99");

// Reads the whole file as Latin-1 so each byte stays one character, and splits at CRLF. A trailing
// CRLF leaves an empty last element, which is kept; both sides of a comparison have it. An
// unreadable file gives an empty list, which then fails the size comparison.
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
    // addressLength is 2 for rs232 and 0 for file, so the record code sits at that offset. An
    // rs232 LU line is cut to 2 + 4 + 6 = 12 characters and a file LU line to 10, on both sides of
    // the comparison.
    if (line.mid(addressLength, 2) == QLatin1String("LU"))
        line.truncate(addressLength + 4 + 6);
    return line;
}

// Reads the file as UTF-8 and replaces every occurrence. It returns false without writing if the
// text is not found, so a test fails when the ini no longer holds the expected setting. The file
// is only truncated after that check. A write of zero bytes also counts as failure.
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

// The lines of an exchange file, in its ANSI code page.
QStringList exchangeLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are dropped, including the one after the final CRLF, so last() is the last
    // record and a record's 1-based line number equals its index plus one.
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

// Writes every line with a terminating CRLF, encoded as Latin-1 so the 0xB6 field separator stays
// a single byte.
bool writeExchangeFile(const QString& path, const QStringList& lines)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1()) > 0;
}

// On failure the statement and the driver's error are logged, so a failing QVERIFY around it shows
// why.
bool run(const QString& sql, QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    qWarning() << sql << query.lastError().text();
    return false;
}

// Runs a statement on the database file with a connection of its own, closed again.
bool runOn(const QString& path, const QString& sql)
{
    // The inner block ends the QSqlDatabase handle before removeDatabase, which Qt wants so the
    // connection is not still in use. If open fails, run is not called and false is returned.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
        db.setDatabaseName(path);
        ok = db.open() && run(sql, db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("direct"));
    return ok;
}

// The picture of a logo row with its size, as the logo editor would show it.
QString logoOf(const QString& path, int row)
{
    // Returns "F4xF5 <sha1>" for row F1 = row, for example "96x256 " followed by the hex hash. It
    // is empty if the file does not open or the row is missing. The picture in F3 is decoded and
    // converted to RGB32, so two rows compare equal when their pixels and size match, even if
    // their stored bytes differ. Each scan line contributes width * 4 bytes. A null F3 gives a
    // null image, and so the hash of no bytes.
    QString shown;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logo"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("select F3, F4, F5 from D20 where F1 = %1").arg(row)) &&
            query.next()) {
            const QImage image =
                QImage::fromData(query.value(0).toByteArray()).convertToFormat(QImage::Format_RGB32);
            QByteArray pixels;
            for (int y = 0; y < image.height(); ++y)
                pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
            shown = query.value(1).toString() + QLatin1Char('x') + query.value(2).toString() +
                    QLatin1Char(' ') +
                    QString::fromLatin1(QCryptographicHash::hash(pixels, QCryptographicHash::Sha1).toHex());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("logo"));
    return shown;
}

} // namespace

// Each slot builds its own SampleHome, so no test sees another's changes.
class TestImportRoundTrip : public QObject
{
    Q_OBJECT

private:
    // Exports in mode and returns the path of the file written.
    QString exportTo(const SampleHome& home, const QString& mode, const QString& name)
    {
        // In file mode the export goes to --out. In other modes the CLI writes Ostracom/tx.txt in
        // the home, which is copied to name so the second export does not overwrite the first. A
        // failing export only logs stderr; the comparison afterwards then fails.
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
        // QFile::copy does not overwrite an existing file, so any old copy is removed first.
        QFile::remove(copy);
        QFile::copy(home.path(QStringLiteral("Ostracom/tx.txt")), copy);
        return copy;
    }

    // Removes the rows the import rebuilds; the logo and label format rows
    // stay (the import fills them in) but lose what the file carries.
    void clearTables(const SampleHome& home, QHash<QString, int>& counts)
    {
        // Records each table's row count in counts before deleting, for callers to check. A
        // failing QVERIFY returns from this helper only; QTest still marks the test failed.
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
        // Logo rows keep their F1 but lose picture and size. The import has to write these back,
        // and the logo check in exportImportExport depends on that.
        QVERIFY(run(QStringLiteral("update D20 set F3 = null, F4 = 0, F5 = 0"), db));
        QVERIFY(run(QStringLiteral("update D14 set F3 = 0, F4 = 0"), db));
        db.close();
        // Releasing the handle before removeDatabase lets the connection be removed while it is
        // not in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("roundtrip"));
    }

private Q_SLOTS:
    // A file export of an installation on the LBS cable carries its texts in
    // the OEM page; the sample's names with umlauts must come back as they were.
    void exportImportExport_data()
    {
        // addressLength is the prefix length passed to comparable. lbs switches the ini to the LBS
        // cable before exporting.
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
        // Turns StdPort 1 into StdPort 2 in the ini. The test fails here if the sample ini lacks
        // that exact text.
        if (lbs)
            QVERIFY(replaceInFile(home.ini(), QStringLiteral("StdPort= 1"), QStringLiteral("StdPort= 2")));
        const QString first = exportTo(home, mode, QStringLiteral("first.dat"));
        QHash<QString, int> counts;
        clearTables(home, counts);
        // Guards against a round trip that passes only because the sample had no articles or
        // format fields.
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
        // The second export runs after the import, so every line in it comes from imported rows.
        const QStringList after = lines(exportTo(home, mode, QStringLiteral("second.dat")));
        QCOMPARE(after.size(), before.size());
        int logoData = 0;
        for (qsizetype i = 0; i < before.size(); ++i) {
            QCOMPARE(comparable(after[i], addressLength), comparable(before[i], addressLength));
            // Counts lines whose record code is LD, or which start with 4T; the bool adds as 0 or
            // 1.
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
        // The counts are not used here; clearing empties D16 so the import has to rebuild the
        // format's fields.
        clearTables(home, counts);
        const CliRun imported = home.cli(
            {QStringLiteral("exchange"), QStringLiteral("import"), first, QStringLiteral("--label")});
        QCOMPARE(imported.status, 0);
        const QString second = home.path(QStringLiteral("again.dat"));
        QCOMPARE(home.cli({QStringLiteral("exchange"), QStringLiteral("export"), second,
                           QStringLiteral("--label"), QStringLiteral("21")})
                     .status,
                 0);
        // Compares the whole files, including the trailing empty element.
        QCOMPARE(lines(second), lines(first));
        // More than three lines shows the export held field lines, not just a header.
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
        // One LS header line: the text "Kopf", then the tags 02, 03 and 04, each with a 24-space
        // text, padded with '0' to 130 bytes. The import reports it as four D02 rows.
        const QByteArray header = QByteArray("00LS0001") + QByteArray("Kopf").leftJustified(24) + "02" +
                                  QByteArray(24, ' ') + "03" + QByteArray(24, ' ') + "04" +
                                  QByteArray(24, ' ');
        file.write(header.leftJustified(130, '0') + "\r\n" +
                   QByteArray("00L200M00x101").leftJustified(130, '0') + "\r\n");
        file.close();
        // Counts D05 through the CLI's own sql command, so before and after are compared as
        // printed text.
        const CliRun before =
            home.cli({QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
                      QStringLiteral("select count(*) from D05")});
        const CliRun result = home.cli({QStringLiteral("import"), file.fileName(), QStringLiteral("--tables"),
                                        QStringLiteral("D02;D05")});
        // Status 1 even though D02 was imported, because one table failed.
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(QStringLiteral("D05")) && result.err.contains(QStringLiteral("Zeile 2")),
                 qPrintable(result.err));
        QVERIFY(result.out.contains(QStringLiteral("D02: 4 ")));
        const CliRun after = home.cli({QStringLiteral("sql"), QStringLiteral("--db"),
                                       QStringLiteral("master"), QStringLiteral("select count(*) from D05")});
        QCOMPARE(after.out, before.out);
    }

    // A file the import cannot take as a whole is refused with the reason.
    void importRefusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("content"); // of "in.txt"; "-" for a folder of that name
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        const QStringList importFile{QStringLiteral("import"), QStringLiteral("in.txt")};
        // A valid header line, so in the last row the file has records but none of D05 or D08.
        const QByteArray header = QByteArray("00LS0001").leftJustified(130, ' ') + "\r\n";
        QTest::newRow("no file") << QStringList{QStringLiteral("import")} << QByteArray() << 2 << "usage";
        QTest::newRow("unknown table")
            << importFile + QStringList{QStringLiteral("--tables"), QStringLiteral("D05;D77")} << header << 2
            << "D77";
        // QString() passes an empty value to --tables.
        QTest::newRow("no table named") << importFile + QStringList{QStringLiteral("--tables"), QString()}
                                        << header << 2 << "Keine Tabelle";
        QTest::newRow("missing file") << QStringList{QStringLiteral("import"), QStringLiteral("missing.txt")}
                                      << QByteArray() << 1 << "gibt es nicht";
        QTest::newRow("folder") << importFile << QByteArray("-") << 1 << "ist ein Ordner";
        QTest::newRow("empty file") << importFile << QByteArray("") << 1 << "ist leer";
        QTest::newRow("no record the import knows")
            << importFile << QByteArray("Lieber Kunde,\r\nbis bald.\r\n") << 1 << "keine Datens";
        QTest::newRow("no record of the tables named")
            << importFile + QStringList{QStringLiteral("--tables"), QStringLiteral("D05;D08")} << header << 1
            << "D05, D08";
    }
    void importRefusesBadArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        QFETCH(QString, reason);
        SampleHome home;
        QVERIFY(home.created());
        // A content of "-" makes in.txt a folder. Rows with empty content still write an empty
        // in.txt, which those rows do not name.
        if (content == "-") {
            QVERIFY(QDir(home.path()).mkdir(QStringLiteral("in.txt")));
        } else {
            QFile file(home.path(QStringLiteral("in.txt")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Only arguments ending in .txt are made paths in the home, so missing.txt points to a
        // file that does not exist there.
        for (QString& arg : args) {
            if (arg.endsWith(QLatin1String(".txt")))
                arg = home.path(arg);
        }
        const CliRun result = home.cli(args);
        QCOMPARE(result.status, status);
        QVERIFY2(result.err.contains(reason), qPrintable(result.err));
    }

    // The fields of the printer's own formats and the logos of every user slot
    // are carried through a file export and its import.
    void fileImportKeepsWhatTheFileDoesNotCarry()
    {
        SampleHome home;
        QVERIFY(home.created());
        const QString master = home.path(QStringLiteral("data/ruvodat.db"));
        // Adds a format-5 field row with F4 = 10 and F5 = 20, which must still read 10,20 after
        // the import.
        QVERIFY(runOn(master, QStringLiteral("insert into D16 (F1, F2, F4, F5) values (5, 1, 10, 20)")));
        // Logo 18 gets the picture of logo 11.
        QVERIFY(runOn(master, QStringLiteral("update D20 set (F3, F4, F5) = (select F3, F4, F5 from D20 "
                                             "where F1 = 11) where F1 = 18")));
        const QString file = home.path(QStringLiteral("all.dat"));
        const CliRun exported =
            home.cli({QStringLiteral("export"), QStringLiteral("--mode"), QStringLiteral("file"),
                      QStringLiteral("--actions"), Actions, QStringLiteral("--out"), file});
        QCOMPARE(exported.status, 0);
        const auto query = [&home](const QString& sql) {
            return home.cli({QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"), sql})
                .out;
        };
        // logoOf compares pixels and size, so this shows the copy from logo 11 took effect before
        // the export.
        const QString logo = logoOf(master, 18);
        QCOMPARE(logo, logoOf(master, 11));
        QVERIFY(logo.startsWith(QStringLiteral("96x256 ")));
        // Logo 18 is wiped after the export, so only the import can restore it.
        QVERIFY(runOn(master, QStringLiteral("update D20 set F3 = null, F4 = 0, F5 = 0 where F1 = 18")));
        const CliRun imported = home.cli({QStringLiteral("import"), file});
        QCOMPARE(imported.status, 0);
        QCOMPARE(query(QStringLiteral("select F4 || ',' || F5 from D16 where F1 = 5")).trimmed(),
                 QStringLiteral("10,20"));
        // Equal strings mean the import restored the same size and pixels.
        QCOMPARE(logoOf(master, 18), logo);
    }

    // The exchange import takes what the record editor takes, from every
    // catalogued master table of the sample shop; what the editor refuses,
    // and rows for the system database not asked for, fail the file with
    // the line named and change nothing.
    void exchangeImportRefusesWhatTheEditorWould()
    {
        SampleHome home;
        QVERIFY(home.created());
        const QString all = home.path(QStringLiteral("all.dat"));
        const QString tables =
            QStringLiteral("D02;D03;D05;D08;D12;D13;D14;D15;D16;D17;D20;D21;D22;D24;D30;D31;D45;D91;D99;FIL");
        QCOMPARE(home.cli({QStringLiteral("exchange"), QStringLiteral("export"), all,
                           QStringLiteral("--tables"), tables})
                     .status,
                 0);
        // The unchanged export must import cleanly before any broken copy is tried.
        const CliRun again = home.cli({QStringLiteral("exchange"), QStringLiteral("import"), all});
        QVERIFY2(again.status == 0, qPrintable(again.err));

        // 0xB6 separates the fields of an exchange line.
        const QChar pilcrow(0xB6);
        QStringList article;
        // Takes the first D05 line only; its fields are the template for each broken record.
        for (const QString& line : exchangeLines(all)) {
            if (line.startsWith(QLatin1String("D05")) && article.isEmpty())
                article = line.split(pilcrow);
        }
        // More than ten fields means indices 3, 4 and 6 exist.
        QVERIFY(article.size() > 10);
        const QStringList query{QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
                                QStringLiteral("select group_concat(F1 || F2 || F4) from D05")};
        const QString before = home.cli(query).out;
        const QString bad = home.path(QStringLiteral("bad.dat"));
        // Each tuple gives the field index, the value the editor refuses there, and the column the
        // error must name: a negative F1, a negative F4, a control character in F2, and an F2 of
        // 100000 characters.
        for (const auto& [at, value, column] :
             {std::tuple{3, QStringLiteral("-5"), "F1"}, std::tuple{6, QStringLiteral("-12.5"), "F4"},
              std::tuple{4, QStringLiteral("Br\x01ot"), "F2"}, std::tuple{4, QString(100000, u'x'), "F2"}}) {
            QStringList changed = article;
            changed[at] = value;
            QVERIFY(writeExchangeFile(bad, {QStringLiteral("[RUVO]"), changed.join(pilcrow)}));
            const CliRun refused = home.cli({QStringLiteral("exchange"), QStringLiteral("import"), bad});
            QCOMPARE(refused.status, 1);
            QVERIFY2(refused.err.contains(QStringLiteral("Zeile 2")) &&
                         refused.err.contains(QLatin1String(column)),
                     qPrintable(refused.err));
            QCOMPARE(home.cli(query).out, before);
        }

        // Rows for the system database: refused, then read when asked for.
        const QString system = home.path(QStringLiteral("system.dat"));
        // One row for the system database's output table, naming table X99, which the count below
        // looks for.
        QVERIFY(writeExchangeFile(
            system,
            {QStringLiteral("[RUVO]"),
             QStringList({"output", " 1 ", " 7 ", "9", "X99", "1", "0", "6", "F1", "", ""}).join(pilcrow)}));
        const QStringList outputRows{QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("system"),
                                     QStringLiteral("select count(*) from output where \"table\" = 'X99'")};
        // Without --system the row is refused and nothing is written, so the count stays 0.
        const CliRun refused = home.cli({QStringLiteral("exchange"), QStringLiteral("import"), system});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("Zeile 2")), qPrintable(refused.err));
        QCOMPARE(home.cli(outputRows).out.trimmed(), QStringLiteral("0"));
        // The same file with --system imports and adds the one row.
        const CliRun asked = home.cli(
            {QStringLiteral("exchange"), QStringLiteral("import"), system, QStringLiteral("--system")});
        QVERIFY2(asked.status == 0, qPrintable(asked.err));
        QCOMPARE(home.cli(outputRows).out.trimmed(), QStringLiteral("1"));
        // runCli runs without a home, so --help alone must list the option.
        QVERIFY(runCli({QStringLiteral("--help")}).out.contains(QLatin1String("--system")));
    }

    // A label file names one format: a field line of another format fails
    // the import and both formats keep their fields.
    void labelFileWithFieldsOfAnotherFormat()
    {
        SampleHome home;
        QVERIFY(home.created());
        const QString file = home.path(QStringLiteral("Label21.dat"));
        QCOMPARE(home.cli({QStringLiteral("exchange"), QStringLiteral("export"), file,
                           QStringLiteral("--label"), QStringLiteral("21")})
                     .status,
                 0);
        QStringList lines = exchangeLines(file);
        QVERIFY(lines.size() > 3);
        const QChar pilcrow(0xB6);
        // The last line is taken as a field line of format 21. Setting field 3 to 22 makes a line
        // for another format, appended at the end.
        QStringList field = lines.last().split(pilcrow);
        field[3] = QStringLiteral("22");
        lines << field.join(pilcrow);
        QVERIFY(writeExchangeFile(file, lines));
        const QStringList query{QStringLiteral("sql"), QStringLiteral("--db"), QStringLiteral("master"),
                                QStringLiteral("select F1, count(*) from D16 group by F1")};
        const QString before = home.cli(query).out;
        const CliRun result =
            home.cli({QStringLiteral("exchange"), QStringLiteral("import"), file, QStringLiteral("--label")});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(QStringLiteral("Zeile %1").arg(lines.size())), qPrintable(result.err));
        // The per-format counts are the same, so neither format 21 nor format 22 lost or gained
        // fields.
        QCOMPARE(home.cli(query).out, before);
    }

    // An export to a full device fails, names it and leaves the device in place.
    void exchangeExportToFullDevice()
    {
        SampleHome home;
        QVERIFY(home.created());
        const QString full = home.path(QStringLiteral("full"));
        // The test is skipped where no full device can be made at that path.
        if (!makeFullDevice(full))
            QSKIP("no full device can be made here");
        // Both the table export and the label export must fail the same way.
        for (const QStringList& args : {QStringList{QStringLiteral("--tables"), QStringLiteral("D05;D16")},
                                        QStringList{QStringLiteral("--label"), QStringLiteral("21")}}) {
            const CliRun result =
                home.cli(QStringList{QStringLiteral("exchange"), QStringLiteral("export"), full} + args);
            QCOMPARE(result.status, 1);
            QVERIFY2(result.err.contains(full), qPrintable(result.err));
            QVERIFY(!result.out.contains(QStringLiteral("geschrieben")));
            // The failed export must not leave a regular file in place of the device.
            QVERIFY(isCharacterDevice(full));
        }
    }
};

RUVO_TEST_MAIN(TestImportRoundTrip)
#include "tst_importroundtrip.moc"
