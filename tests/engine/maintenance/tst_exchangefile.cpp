#include "TestMain.h"
#include "engine/printer/WriterFixture.h"
#include "maintenance/ExchangeFiles.h"
#include "maintenance/ExchangeFormat.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ruvo;

namespace {

const QChar P(0xB6);

} // namespace

class TestExchangeFile : public QObject
{
    Q_OBJECT

private:
    WriterFixture* m_fixture = nullptr;
    QTemporaryDir* m_dir = nullptr;
    CodePage m_ansi = CodePage::byNumber(1252);

    ExchangeFiles files() const
    {
        return ExchangeFiles({m_fixture->system(), m_fixture->master(), QSqlDatabase(), QSqlDatabase()},
                             m_ansi, WriterFixture::english());
    }
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QStringList fileLines(const QString& name) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = m_ansi.decode(file.readAll()).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }
    void writeFile(const QString& name, const QStringList& lines) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(m_ansi.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    void exec(const QString& sql, const QVariantList& params = {})
    {
        QVERIFY2(Sql::exec(m_fixture->master(), sql, params), qPrintable(sql));
    }
    QString rows(const QString& sql) const
    {
        return Sql::scalar(m_fixture->master(),
                           QStringLiteral("select group_concat(r, ' ') from (%1)").arg(sql))
            .toString();
    }
    // Format 21 with twelve fields, as the label designer leaves it.
    void labelTwentyOne()
    {
        exec(QStringLiteral("insert into D14 (F1, F2, F3, F4, \"Update\", ChangeDate) values "
                            "(21, 'Std 58x40', 464, 320, 1, '2026-12-01')"));
        for (int field = 1; field <= 12; ++field)
            exec(QStringLiteral("insert into D16 (F1, F2, F4, F5, F8) values (21, ?, ?, 10, 1)"),
                 {field, field * 10});
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = new WriterFixture;
        m_dir = new QTemporaryDir;
        for (const char* table : {"D14", "D16", "D20", "D30"})
            m_fixture->installed(m_fixture->master(), QStringLiteral("master"), QLatin1String(table));
    }
    void cleanup()
    {
        delete m_fixture;
        delete m_dir;
    }

    void labelExportWritesHeaderFormatAndFields()
    {
        labelTwentyOne();
        exec(QStringLiteral("insert into D16 (F1, F2) values (22, 1)"));
        const ExchangeFiles::Outcome outcome = files().exportLabel(path(QStringLiteral("Label21.dat")), 21);
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        const QStringList lines = fileLines(QStringLiteral("Label21.dat"));
        QCOMPARE(lines.size(), 14);
        QCOMPARE(lines[0], QStringLiteral("[RUVO]"));
        // D14 up to its change stamp: F1, F2, F3, F4, Update.
        QCOMPARE(lines[1],
                 QStringList({"D14", " 2 ", " 5 ", "21", "Std 58x40", "464", "320", "1", ""}).join(P));
        for (int i = 2; i < 14; ++i)
            QVERIFY(lines[i].startsWith(QStringLiteral("D16") + P + QStringLiteral(" 2 ") + P +
                                        QStringLiteral(" 12 ") + P + QStringLiteral("21") + P));
    }

    void valueForms_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("written");
        QTest::newRow("memo of two lines")
            << QVariant(QStringLiteral("eins\r\nzwei")) << int(FieldType::Memo) << "eins$$zwei";
        QTest::newRow("empty text") << QVariant() << int(FieldType::Text) << "";
        QTest::newRow("yes") << QVariant(-1) << int(FieldType::Boolean) << "-1";
        QTest::newRow("empty yes/no") << QVariant() << int(FieldType::Boolean) << "0";
        QTest::newRow("empty number") << QVariant() << int(FieldType::Long) << "0";
        QTest::newRow("decimal") << QVariant(3.49) << int(FieldType::Double) << "3.49";
        QTest::newRow("binary") << QVariant(QByteArray("\x00\xAB\x7f", 3)) << int(FieldType::LongBinary)
                                << "00AB7F";
    }
    void valueForms()
    {
        QFETCH(QVariant, value);
        QFETCH(int, type);
        QFETCH(QString, written);
        QCOMPARE(ExchangeFormat::write(value, FieldType(type)), written);
        bool ok = false;
        const QVariant back = ExchangeFormat::read(written, FieldType(type), ok);
        QVERIFY(ok);
        if (!value.isNull())
            QCOMPARE(back.toString(), value.toString());
    }

    void dateComesBackAsStored()
    {
        const QString written = ExchangeFormat::write(QStringLiteral("2026-12-01"), FieldType::DateTime);
        QVERIFY(written.contains(QStringLiteral("2026")));
        bool ok = false;
        QCOMPARE(ExchangeFormat::read(written, FieldType::DateTime, ok).toString(),
                 QStringLiteral("2026-12-01"));
        QVERIFY(
            ExchangeFormat::read(QString(), FieldType::DateTime, ok).isNull()); // leaves the column as it is
    }

    void memoRoundTrip()
    {
        exec(QStringLiteral("insert into D30 (F1, F2, F3) values (1, 'Brot', ?)"),
             {QStringLiteral("Zeile 1\r\nZeile 2")});
        QVERIFY(files().exportTables(path(QStringLiteral("d30.dat")), {QStringLiteral("D30")}).ok);
        QVERIFY(fileLines(QStringLiteral("d30.dat"))[1].contains(QStringLiteral("Zeile 1$$Zeile 2")));
        exec(QStringLiteral("delete from D30"));
        const ExchangeFiles::Outcome outcome = files().importTables(path(QStringLiteral("d30.dat")));
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        QCOMPARE(rows(QStringLiteral("select F3 as r from D30")), QStringLiteral("Zeile 1\r\nZeile 2"));
    }

    void labelOverExistingFormat()
    {
        labelTwentyOne();
        QVERIFY(files().exportLabel(path(QStringLiteral("Label21.dat")), 21).ok);
        exec(QStringLiteral("update D14 set F2 = 'geändert', F3 = 1"));
        exec(QStringLiteral("delete from D16 where F2 > 2"));
        exec(QStringLiteral("insert into D16 (F1, F2) values (21, 99)"));
        exec(QStringLiteral("insert into D16 (F1, F2) values (23, 1)"));
        const ExchangeFiles::Outcome outcome = files().importLabel(path(QStringLiteral("Label21.dat")));
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        QCOMPARE(outcome.format, 21);
        QCOMPARE(rows(QStringLiteral("select F1 || F2 || F3 as r from D14")),
                 QStringLiteral("21Std 58x40464"));
        QCOMPARE(rows(QStringLiteral("select count(*) as r from D16 where F1 = 21")), QStringLiteral("12"));
        QCOMPARE(rows(QStringLiteral("select count(*) as r from D16 where F2 = 99 or F1 = 23")),
                 QStringLiteral("1"));
    }

    void labelOfNewFormatIsAdded()
    {
        labelTwentyOne();
        QVERIFY(files().exportLabel(path(QStringLiteral("Label21.dat")), 21).ok);
        exec(QStringLiteral("delete from D14"));
        exec(QStringLiteral("delete from D16"));
        QVERIFY(files().importLabel(path(QStringLiteral("Label21.dat"))).ok);
        QVERIFY(files().exportLabel(path(QStringLiteral("again.dat")), 21).ok);
        QCOMPARE(fileLines(QStringLiteral("again.dat")), fileLines(QStringLiteral("Label21.dat")));
    }

    // A label file that cannot be read changes nothing.
    void malformedLabelFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        const QString d14 = QStringList({"D14", " 2 ", " 5 ", "21", "Neu", "1", "2", "0", ""}).join(P);
        QTest::newRow("missing separator")
            << QStringList{"[RUVO]", QString(d14).remove(P + QStringLiteral("Neu"))};
        QTest::newRow("extra separator") << QStringList{"[RUVO]", d14 + P};
        QTest::newRow("absurd value count")
            << QStringList{"[RUVO]", QString(d14).replace(" 5 ", " 99999999999 ")};
        QTest::newRow("negative value count") << QStringList{"[RUVO]", QString(d14).replace(" 5 ", " -3 ")};
        QTest::newRow("unknown database") << QStringList{"[RUVO]", QString(d14).replace(" 2 ", " 7 ")};
        QTest::newRow("database not open") << QStringList{"[RUVO]", QString(d14).replace(" 2 ", " 3 ")};
        QTest::newRow("letters in a number") << QStringList{
            "[RUVO]", QString(d14).replace(P + QStringLiteral("1") + P, P + QStringLiteral("x") + P)};
        QTest::newRow("bad field line")
            << QStringList{"[RUVO]", d14, QStringList({"D16", " 2 ", " 3 ", "21", "1", "abc", ""}).join(P)};
        // The label import reads D14 and D16 only; the import of all tables reads this one too.
        QTest::newRow("odd hex digits")
            << QStringList{"[RUVO]", d14, QStringList({"D20", " 2 ", " 3 ", "11", "x", "ABC", ""}).join(P)};
        QTest::newRow("not hex digits")
            << QStringList{"[RUVO]", d14, QStringList({"D20", " 2 ", " 3 ", "11", "x", "GG", ""}).join(P)};
    }
    void malformedLabelFile()
    {
        QFETCH(QStringList, lines);
        labelTwentyOne();
        writeFile(QStringLiteral("bad.dat"), lines);
        const bool logo = lines.last().startsWith(QLatin1String("D20"));
        const ExchangeFiles::Outcome outcome = logo ? files().importTables(path(QStringLiteral("bad.dat")))
                                                    : files().importLabel(path(QStringLiteral("bad.dat")));
        QVERIFY(!outcome.ok);
        QVERIFY(outcome.message.contains(QStringLiteral("line ")));
        QCOMPARE(rows(QStringLiteral("select F1 || F2 || F3 as r from D14")),
                 QStringLiteral("21Std 58x40464"));
        QCOMPARE(rows(QStringLiteral("select count(*) as r from D16")), QStringLiteral("12"));
    }

    void otherHeaderIsNotRead()
    {
        labelTwentyOne();
        writeFile(QStringLiteral("other.dat"),
                  {"[OTHER]", QStringList({"D14", " 2 ", " 2 ", "21", "Neu", ""}).join(P)});
        const ExchangeFiles::Outcome outcome = files().importLabel(path(QStringLiteral("other.dat")));
        QVERIFY(!outcome.exchangeFile);
        QCOMPARE(rows(QStringLiteral("select F2 as r from D14")), QStringLiteral("Std 58x40"));
    }
};

RUVO_TEST_MAIN(TestExchangeFile)
#include "tst_exchangefile.moc"
