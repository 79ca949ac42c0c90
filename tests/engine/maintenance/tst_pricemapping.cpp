/*
 * Tests PriceMapping's typed form. parse turns text such as "1=F1,2=F4,noheader" into a mapping or
 * an error, check tests it against a list of article columns, and text writes it back in one
 * normalised form. A second test saves a mapping under a name in a folder, then lists and reloads
 * it. It also checks that names which are empty, hidden or reach outside the folder are refused.
 */
#include "TestMain.h"
#include "maintenance/PriceMapping.h"

#include <QTemporaryDir>

using namespace ruvo;

// The mapping of a price file's columns: typed, checked, saved by name.
class TestPriceMapping : public QObject
{
    Q_OBJECT

    const QStringList m_articles{"F1", "F2", "F3", "F4", "F5", "F13"};

private Q_SLOTS:
    void typedMappings_data()
    {
        // typed is the text as a user enters it. fault is the error from parse or check, empty
        // when the mapping is valid. written is what text() gives back for a valid mapping.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "1=F1,2=F2,4=f4" << "" << "1=F1,2=F2,4=F4";
        // Spaces around the parts are dropped, pairs are sorted by column and noheader is written
        // last.
        QTest::newRow("no header, spaces") << " 3 = F1 , noheader, 1=F4" << "" << "1=F4,3=F1,noheader";
        QTest::newRow("not a pair") << "1=F1,F2" << "\"F2\" is not COLUMN=FIELD" << "";
        // Columns count from 1, so column 0 does not form a valid pair.
        QTest::newRow("column 0") << "0=F1" << "\"0=F1\" is not COLUMN=FIELD" << "";
        QTest::newRow("column twice") << "1=F1,1=F2" << "column 1 is mapped twice" << "";
        // Field names are upper-cased, and everything after "=" is taken as one name, so
        // "UPDATE;DROP" is reported as an unknown column.
        QTest::newRow("unknown field") << "1=F1,2=Update;drop" << "column 2: UPDATE;DROP is not a column of the articles"
                                       << "";
        QTest::newRow("field twice") << "1=F1,2=F4,3=F4" << "F4 is filled from two columns" << "";
        // Every mapping must fill F1, the article number that rows are matched by.
        QTest::newRow("no number") << "2=F2" << "no column gives the article number (F1)" << "";
    }
    void typedMappings()
    {
        QFETCH(QString, typed);
        QFETCH(QString, fault);
        QFETCH(QString, written);
        QString error;
        const std::optional<PriceMapping> mapping = PriceMapping::parse(typed, error);
        // Some faults are caught by parse and the rest by check, so both are compared as one
        // result.
        const QString found = mapping ? mapping->check(m_articles) : error;
        QCOMPARE(found, fault);
        if (fault.isEmpty())
            QCOMPARE(mapping->text(), written);
    }

    void savedByNameOnlyInItsFolder()
    {
        QTemporaryDir home;
        QString error;
        // noheader makes header false, which must survive the save and the load.
        const PriceMapping mapping = *PriceMapping::parse(QStringLiteral("2=F1,1=F4,noheader"), error);
        QVERIFY(PriceMapping::save(home.path(), QStringLiteral("Großhandel"), mapping, error));
        QCOMPARE(PriceMapping::names(home.path()), QStringList{QStringLiteral("Großhandel")});
        const std::optional<PriceMapping> loaded = PriceMapping::load(home.path(), QStringLiteral("Großhandel"), error);
        QVERIFY(loaded);
        QCOMPARE(loaded->text(), mapping.text());
        QVERIFY(!loaded->header);
        // Names that climb out of the folder, are absolute or empty, start with a dot or hold a
        // backslash must be refused for both saving and loading.
        for (const char* name : {"../escape", "/etc/x", "", ".hidden", "a\\b"}) {
            QVERIFY2(!PriceMapping::save(home.path(), QLatin1String(name), mapping, error), name);
            QVERIFY(!PriceMapping::load(home.path(), QLatin1String(name), error));
        }
        // None of the refused saves left a file behind, so only the one good name is listed.
        QCOMPARE(PriceMapping::names(home.path()).size(), 1);
    }
};

RUVO_TEST_MAIN(TestPriceMapping)
#include "tst_pricemapping.moc"
