#include "TestMain.h"
#include "WriterFixture.h"
#include "printer/ArticleLbsWriters.h"
#include "printer/ArticleWriter.h"

using namespace ruvo;

namespace {

QString filled(const QString& text, int length = 130)
{
    return text + QString(length - text.size(), u'0');
}

const QString Esc = QString(QChar(27));

} // namespace

class TestArticleWriter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WriterFixture> f;

    void article(const QString& columns, const QString& values)
    {
        f->table(f->master(), QStringLiteral("@table|D05\n@rows|") + columns + u'\n' + values + u'\n');
    }

    QStringList write(SendMode mode, qint64 options = 0)
    {
        WriterContext context = f->context(mode, QStringLiteral("D05"), options);
        SourceRows rows = f->rows(QStringLiteral("select * from D05 order by F1"));
        if (!ArticleWriter::OutputD05(context, rows))
            return {f->out().error()};
        return f->records();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<WriterFixture>();
        f->installed(f->master(), QStringLiteral("master"), QStringLiteral("D05"));
    }
    void cleanup() { f.reset(); }

    void fixedBlock()
    {
        article(QStringLiteral("F1|F2|F3|F4|F6|F5|F14|F15|F13"),
                QStringLiteral("42|Brot||1.5|3|2|Mehl|#0012Salz|Vom Bäcker"));
        const QStringList records = write(SendMode::Rs232);
        QCOMPARE(records.size(), 9);
        QCOMPARE(records[0], filled(QStringLiteral("00L200M000042003Brot") + QString(20 + 48, u' ') +
                                    QStringLiteral("00000150")));
        QVERIFY2(records[1].startsWith(QStringLiteral("00L3000000422")), qPrintable(records[1]));
        QCOMPARE(records[2],
                 filled(QStringLiteral("00L4000000420") + QStringLiteral(" M e h l").leftJustified(48) +
                        QStringLiteral("0000421") + QStringLiteral("A0012  S a l z").leftJustified(48)));
        for (int i = 3; i <= 6; ++i)
            QVERIFY(records[i].startsWith(QStringLiteral("00L400000042%1").arg(2 * (i - 2))));
        QCOMPARE(records[7],
                 filled(QStringLiteral("00LU00000042") + QStringLiteral("Vom Bäcker").leftJustified(48)));
        // An empty long text still has its record: the end mark alone.
        QCOMPARE(records[8], filled(QStringLiteral("00X40000004201") + Esc));
        for (const QString& record : records)
            QCOMPARE(record.size(), 130);
    }

    void withoutAddress()
    {
        article(QStringLiteral("F1|F2|F4"), QStringLiteral("7|Käse|0.125"));
        const QStringList records = write(SendMode::Lbs);
        // The printer's code page for texts in LBS mode: "ä" is byte 0x84.
        QCOMPARE(records[0], filled(QStringLiteral("X100M000007000K") + QChar(0x201E) + QStringLiteral("se") +
                                        QString(20 + 48, u' ') + QStringLiteral("00000012"),
                                    128));
        for (const QString& record : records)
            QCOMPARE(record.size(), 128);
    }

    void optionBitsJoinTexts()
    {
        article(QStringLiteral("F1|F4|F14"), QStringLiteral("1|1|#0012"));
        const QStringList records = write(SendMode::Rs232, 2 | 4);
        QVERIFY2(records[2].startsWith(QStringLiteral("00L4000000010A0012  ") + QChar(21) +
                                       QStringLiteral(" ") + QChar(24)),
                 qPrintable(records[2]));
    }

    void longText_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("pieces");
        const auto x = [](int n) { return QString(n, u'x'); };
        QTest::newRow("300") << 300 << QStringList{x(116), x(116), x(68) + Esc};
        QTest::newRow("exactly 116") << 116 << QStringList{x(116)};
        QTest::newRow("115") << 115 << QStringList{x(115) + Esc};
        QTest::newRow("232") << 232 << QStringList{x(116), x(116)};
    }
    void longText()
    {
        QFETCH(int, length);
        QFETCH(QStringList, pieces);
        article(QStringLiteral("F1|F4|F24"), QStringLiteral("5|1|") + QString(length, u'x'));
        const QStringList records = write(SendMode::Rs232).mid(8);
        QCOMPARE(records.size(), pieces.size());
        for (int i = 0; i < pieces.size(); ++i)
            QCOMPARE(records[i], filled(QStringLiteral("00X400000005%1").arg(i + 1, 2, 10, QLatin1Char('0')) +
                                        pieces[i]));
    }

    void articlesWithoutPriceStopTheExport()
    {
        article(QStringLiteral("F1|F4"), QStringLiteral("3|1"));
        article(QStringLiteral("F1|F4"), QStringLiteral("7|\\N"));
        article(QStringLiteral("F1|F4"), QStringLiteral("9|\\N"));
        const QStringList result = write(SendMode::Rs232);
        QCOMPARE(result,
                 QStringList{QStringLiteral("D05: these articles have no price and cannot be sent: 7, 9")});
    }

    void textLinesOfLbs()
    {
        f->layout(QStringLiteral("D05Y"), 1, 2, 6, QStringLiteral("0"));
        f->layout(QStringLiteral("D05Y"), 2, 30, 1, QStringLiteral("-0"));
        f->layout(QStringLiteral("D05Y"), 3, 33, 3, QStringLiteral("0"));
        f->layout(QStringLiteral("D05Y"), 4, 32, 224, QStringLiteral("13"));
        article(QStringLiteral("F1|F4|F14"), QStringLiteral("1|1|Zucker"));
        article(QStringLiteral("F1|F4|F14"), QStringLiteral("2|1|"));
        WriterContext context = f->context(SendMode::Lbs, QStringLiteral("D05"));
        SourceRows rows = f->rows(QStringLiteral("select * from D05 order by F1"));
        QVERIFY2(ArticleLbsWriters::OutputD05Y(context, rows), qPrintable(f->out().error()));
        const QStringList records = f->records();
        QCOMPARE(records.size(), 5); // article 2 has no first text line
        // The text piece is trimmed like every text of these records.
        QCOMPARE(
            records[0],
            filled(QStringLiteral("XB000000011112") + QStringLiteral("Z u c k e r").leftJustified(112), 128));
        QCOMPARE(records[4],
                 filled(QStringLiteral("XB00000001506") + QStringLiteral("4") + QString(64, u' '), 128));
    }

    void ingredientRecordsOfLbs()
    {
        f->layout(QStringLiteral("D05X"), 1, 2, 6, QStringLiteral("0"));
        f->layout(QStringLiteral("D05X"), 2, 30, 1, QStringLiteral("0"));
        f->layout(QStringLiteral("D05X"), 3, 321, 48, QStringLiteral("13"));
        f->layout(QStringLiteral("D05X"), 4, 322, 48, QStringLiteral("14"));
        f->layout(QStringLiteral("D05X"), 5, 323, 20, QStringLiteral("15"));
        article(QStringLiteral("F1|F4|F14|F15"), QStringLiteral("12|1|Ei|#0020"));
        WriterContext context = f->context(SendMode::Lbs, QStringLiteral("D05"));
        SourceRows rows = f->rows(QStringLiteral("select * from D05"));
        QVERIFY2(ArticleLbsWriters::OutputD05X(context, rows), qPrintable(f->out().error()));
        const QString key = QStringLiteral("0000121");
        QCOMPARE(f->records(),
                 (QStringList{
                     filled(QStringLiteral("X200") + key + QStringLiteral("1") +
                                QStringLiteral(" E i").leftJustified(48) + key + QStringLiteral("2") +
                                QStringLiteral("0020").leftJustified(48),
                            128),
                     filled(QStringLiteral("X200") + key + QStringLiteral("3") + QString(20, u' '), 128)}));
    }
};

RUVO_TEST_MAIN(TestArticleWriter)
#include "tst_articlewriter.moc"
