/*
 * Checks that ServerNames::adapt rewrites SQL so each name found in a catalog of tables and
 * columns comes back double-quoted in the catalog's spelling. adapt_data pairs an input statement
 * with the text the server should get. adapt builds one fixed catalog and compares each pair
 * against it. The rows cover case, names that two tables spell differently, SQL words, string
 * literals, function calls, aliases, casts, comments, and aliases added to unnamed subqueries in a
 * from clause.
 */
#include "TestMain.h"
#include "store/ServerNames.h"

using namespace ruvo;

class TestServerNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void adapt_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("server");
        // f1, F2 and d05 match the catalog's F1, F2 and D05 whatever their case, so each comes
        // back quoted in the catalog's spelling; the placeholder is left alone.
        QTest::newRow("bare names in any case") << "select f1, F2 from d05 where F1 >= ?"
                                                << "select \"F1\", \"F2\" from \"D05\" where \"F1\" >= ?";
        // A name already quoted in another case is still matched, so "TABLE" becomes "table" as
        // the field table spells it.
        QTest::newRow("quoted in another case") << "select * from field where \"TABLE\" = ?"
                                                << "select * from \"field\" where \"table\" = ?";
        // FIELDNR is spelled fieldnr in field and FieldNr in data; data is the table named here,
        // so its spelling wins.
        QTest::newRow("the spelling of the table named") << "select \"Table\", FIELDNR from data"
                                                         << "select \"Table\", \"FieldNr\" from \"data\"";
        // Here no named table has fieldnr, and the catalog holds two spellings of it, so it stays
        // bare while D05 is still quoted.
        QTest::newRow("a name of two spellings without its table stays") << "select fieldnr from D05"
                                                                         << "select fieldnr from \"D05\"";
        // order and by stay as written, and fieldnr takes field's spelling because field is the
        // table named.
        QTest::newRow("a word of SQL is no name")
            << "select * from field where \"table\" = ? order by fieldnr"
            << "select * from \"field\" where \"table\" = ? order by \"fieldnr\"";
        // Text in single quotes stays untouched, even a doubled quote and words that match catalog
        // names.
        QTest::newRow("text values stay")
            << "select F1 from D05 where F2 = 'd05 f1' or F3 = 'it''s F2'"
            << "select \"F1\" from \"D05\" where \"F2\" = 'd05 f1' or \"F3\" = 'it''s F2'";
        // Name is a column of D05, but followed by an opening parenthesis it counts as a function
        // and stays bare.
        QTest::newRow("a function named like a column") << "select max(F1), Name(F2) from D05"
                                                        << "select max(\"F1\"), Name(\"F2\") from \"D05\"";
        // The insert's table comes before its column list, yet f1 and F2 are still matched against
        // D05.
        QTest::newRow("the table of an insert before its columns")
            << "insert into d05 (f1, F2) values (?, lower(?))"
            << "insert into \"D05\" (\"F1\", \"F2\") values (?, lower(?))";
        // x is an alias that is not in the catalog, so it stays; the F1 after "x." is still
        // quoted.
        QTest::newRow("an unknown name stays") << "select x.F1 from D05 x"
                                               << "select x.\"F1\" from \"D05\" x";
        // The type after :: stays bare, even though Name is a column of D05.
        QTest::newRow("a type after ::") << "select F2::name from D05"
                                         << "select \"F2\"::name from \"D05\"";
        // 1e5 is not read as a name, and the F2 after -- is comment text, so it stays.
        QTest::newRow("numbers and comments") << "select 1e5, F1 from D05 -- F2\n"
                                              << "select 1e5, \"F1\" from \"D05\" -- F2\n";
        // An unnamed subquery in from gets an alias right after its closing parenthesis, before
        // limit.
        QTest::newRow("a subquery in from gets a name")
            << "select * from (select F1 from D05) limit 0"
            << "select * from (select \"F1\" from \"D05\") as subquery_1 limit 0";
        // A word after the closing parenthesis already names the subquery, so no alias is added.
        QTest::newRow("a named subquery keeps its name")
            << "select count(*) from (select F1 from D05) rows"
            << "select count(*) from (select \"F1\" from \"D05\") rows";
        // Aliases are numbered in the order the subqueries close: the inner one gets subquery_1
        // and the outer one subquery_2.
        QTest::newRow("nested subqueries")
            << "select count(*) from (select * from (select F1 from D05) where F1 in (1, 2))"
            << "select count(*) from (select * from (select \"F1\" from \"D05\") as subquery_1 where \"F1\" "
               "in (1, 2)) "
               "as subquery_2";
        // A parenthesis after in is no from clause, so it gets no alias.
        QTest::newRow("a list in parentheses is no subquery")
            << "select F1 from D05 where F1 in (select F1 from D05)"
            << "select \"F1\" from \"D05\" where \"F1\" in (select \"F1\" from \"D05\")";
    }
    void adapt()
    {
        QFETCH(QString, sql);
        QFETCH(QString, server);
        // The catalog holds D05 with five columns and field with three. data repeats two of
        // field's names in other cases. rowid is spelled the same in both D05 and field.
        ServerNames::Catalog names;
        for (const QString& column : {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"),
                                      QStringLiteral("Name"), QStringLiteral("rowid")})
            names.add(QStringLiteral("D05"), column);
        for (const QString& column :
             {QStringLiteral("table"), QStringLiteral("fieldnr"), QStringLiteral("rowid")})
            names.add(QStringLiteral("field"), column);
        // Another table spells two of those names otherwise.
        names.add(QStringLiteral("data"), QStringLiteral("Table"));
        names.add(QStringLiteral("data"), QStringLiteral("FieldNr"));
        QCOMPARE(ServerNames::adapt(sql, names), server);
    }
};

RUVO_TEST_MAIN(TestServerNames)
#include "tst_servernames.moc"
