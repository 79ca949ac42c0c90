/*
 * Data-driven tests for the string helpers in TextOps: parsing a leading number, sign padding,
 * trimming and splitting paths, extracting '|' fields, normalizing IPv4 text, converting between
 * flags and lists, SQL date literals, HTML escaping and placeholder replacement.
 */
#include "TestMain.h"
#include "base/TextOps.h"

using namespace ruvo;

class TestTextOps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // leadingNumber skips leading spaces and reads the longest numeric prefix. "12ab3" gives 12,
    // and "4e" gives 4 because an exponent with no digits is dropped. Input with no digits, such
    // as "", "abc" or a lone "-", gives 0.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("sign-padded") << " 1" << 1.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("stops at junk") << "12ab3" << 12.0;
        QTest::newRow("negative") << "  -7" << -7.0;
        QTest::newRow("decimal") << "2.5x" << 2.5;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("dangling exponent") << "4e" << 4.0;
        QTest::newRow("lone sign") << "-" << 0.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(ruvo::leadingNumber(text), expected);
    }

    // Values that are not negative get a leading space where a minus sign would go, so 1 and -3
    // both come out two characters wide.
    void signPadded()
    {
        QCOMPARE(ruvo::signPadded(1), QStringLiteral(" 1"));
        QCOMPARE(ruvo::signPadded(-3), QStringLiteral("-3"));
        QCOMPARE(ruvo::signPadded(0), QStringLiteral(" 0"));
        QCOMPARE(ruvo::signPadded(256), QStringLiteral(" 256"));
    }

    // TrimPath removes surrounding blanks and any run of trailing '/' or '\' separators. A path
    // made only of separators comes out empty.
    void trimPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslashes") << "c:\\data\\\\\\"
                                     << "c:\\data";
        QTest::newRow("slashes and blanks") << "  /srv/data///  "
                                            << "/srv/data";
        QTest::newRow("nothing to trim") << "/srv/data"
                                         << "/srv/data";
        QTest::newRow("only separators") << "\\\\"
                                         << "";
    }
    void trimPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(TrimPath(path), expected);
    }

    // Fields are counted from 1. n = 0 and n beyond the number of fields both give "", and so does
    // an empty field after a trailing separator. Text without a separator is field 1 in full.
    void getField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << "a|b|c" << 1 << "a";
        QTest::newRow("middle") << "a|b|c" << 2 << "b";
        QTest::newRow("last is the rest") << "a|b|c" << 3 << "c";
        QTest::newRow("beyond") << "a|b|c" << 4 << "";
        QTest::newRow("no separator") << "abc" << 1 << "abc";
        QTest::newRow("empty second") << "prog|" << 2 << "";
        QTest::newRow("zero") << "a|b" << 0 << "";
    }
    void getField()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(GetField(text, QStringLiteral("|"), n), expected);
    }

    // Each dot-separated part is read as a number, so leading zeros drop out ("001" becomes "1").
    // Missing parts and parts that are not numbers become 0. Values above 255 pass through
    // unchanged.
    void normalizeIP_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("leading zeros") << "192.168.001.010"
                                       << "192.168.1.10";
        QTest::newRow("empty") << ""
                               << "0.0.0.0";
        QTest::newRow("trailing zero in part") << "10.0.0.07"
                                               << "10.0.0.7";
        QTest::newRow("missing parts") << "10.1"
                                       << "10.1.0.0";
        QTest::newRow("junk") << "a.b.c.d"
                              << "0.0.0.0";
        QTest::newRow("no range check") << "300.1.1.1"
                                        << "300.1.1.1";
    }
    void normalizeIP()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(NormalizeIP(text), expected);
    }

    // 274 = 256 + 16 + 2, so with 16 entries exactly list[1], list[4] and list[8] are true.
    // ListToFlags adds those back to 274. A requested count of 0 yields a list of 29 entries.
    void flagsRoundTrip()
    {
        const QList<bool> list = FlagsToList(256 + 16 + 2, 16);
        QCOMPARE(list.size(), 16);
        QVERIFY(list[1] && list[4] && list[8]);
        QCOMPARE(list.count(true), 3);
        QCOMPARE(ListToFlags(list), 274.0);
        QCOMPARE(FlagsToList(0, 0).size(), 29);
    }

    // The folder keeps its trailing separator. Text with no separator comes back whole as the
    // folder with an empty name, and "?" gives two empty parts.
    void splitPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("windows") << "c:\\data\\ruvodat.mdb"
                                 << "c:\\data\\"
                                 << "ruvodat.mdb";
        QTest::newRow("unix") << "/srv/data/ruvodat.db"
                              << "/srv/data/"
                              << "ruvodat.db";
        QTest::newRow("question mark") << "?"
                                       << ""
                                       << "";
        QTest::newRow("no separator") << "file.txt"
                                      << "file.txt"
                                      << "";
    }
    void splitPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        const PathParts parts = SplitPath(path);
        QCOMPARE(parts.folder, folder);
        QCOMPARE(parts.name, name);
    }

    // Month/day/year without leading zeros, between '#' marks.
    void sqlDate()
    {
        QCOMPARE(SqlDate(QDate(2024, 3, 7)), QStringLiteral("#3/7/2024#"));
        QCOMPARE(SqlDate(QDate(2024, 12, 31)), QStringLiteral("#12/31/2024#"));
    }

    // Besides the entities, CR LF becomes "<br>" and an apostrophe becomes "&#39;".
    void htmlText()
    {
        QCOMPARE(HtmlText(QStringLiteral("a<b & 'c'\r\n")), QStringLiteral("a&lt;b &amp; &#39;c&#39;<br>"));
        // "&" first, so the entities of the later steps are not escaped again.
        QCOMPARE(HtmlText(QStringLiteral("<&>")), QStringLiteral("&lt;&amp;&gt;"));
    }

    void replacePlaceholder()
    {
        QCOMPARE(ReplacePlaceholder(QStringLiteral("%x and %x"), QStringLiteral("%x"), QStringLiteral("1")),
                 QStringLiteral("1 and 1"));
        // A value holding the placeholder is not replaced again (no endless loop).
        QCOMPARE(ReplacePlaceholder(QStringLiteral("[%x]"), QStringLiteral("%x"), QStringLiteral("%x%x")),
                 QStringLiteral("[%x%x]"));
    }
};

RUVO_TEST_MAIN(TestTextOps)
#include "tst_textops.moc"
