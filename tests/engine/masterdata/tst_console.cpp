/*
 * Tests the master data console against master and system databases that are rebuilt from the
 * installed data before every test, with D05 and D16 emptied. The tests cover the catalogue tree
 * and folder nodes, printer cleanup, the grid's text search with its full-text name index, sort
 * plans, grid menu entries, opening rows, and copying and deleting records. Searches go through
 * searchKeys, which wraps a ShowSearch condition in a LoadGrid statement and reads the keys back
 * through rows; passing the database lets the condition use the name index. All writes and reads
 * go through exec and rows, which record failures in the running test.
 */
#include "TestMain.h"
#include "base/BuiltInTexts.h"
#include "base/TextOps.h"
#include "masterdata/Catalogue.h"
#include "masterdata/ConsoleEdits.h"
#include "masterdata/ConsoleMenu.h"
#include "masterdata/ConsoleOpening.h"
#include "masterdata/ConsoleQuery.h"
#include "masterdata/ConsoleTree.h"
#include "masterdata/GridLayout.h"
#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"
#include "store/SearchIndex.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QSqlRecord>
#include <QTemporaryDir>

using namespace ruvo;

namespace {

// Resolves text numbers from the texts shipped with the program, so the tree and menu tests
// compare against real captions.
QString textOf(int number)
{
    return BuiltInTexts::shipped().value(number);
}

// Builds a tree row with the icon tabelle. By default the row is visible and of art 0, which the
// tree keeps without the multi printer option.
CatalogueNode node(const QString& table, int name, int parent, bool show = true, int art = 0)
{
    CatalogueNode n;
    n.table = table;
    n.nameNumber = name;
    n.parentIndex = parent;
    n.show = show;
    n.art = art;
    n.icon = QStringLiteral("tabelle");
    return n;
}

// "key@parent" for each node below the root, in creation order.
QStringList shape(const QList<ConsoleTreeRow>& rows)
{
    // mid(1) leaves out the root row. Each entry reads key#index@parent, so a group without a
    // table shows as #2@1.
    QStringList list;
    for (const ConsoleTreeRow& row : rows.mid(1))
        list << QStringLiteral("%1#%2@%3").arg(row.key).arg(row.index).arg(row.parent);
    return list;
}

} // namespace

class TestConsole : public QObject
{
    Q_OBJECT

private:
    // Both databases sit in one temporary folder that lasts the whole run; init creates them again
    // at the same paths for every test.
    QTemporaryDir m_dir;
    std::unique_ptr<DatabaseHandle> m_master;
    std::unique_ptr<DatabaseHandle> m_system;

    QSqlDatabase master() const { return m_master->db(); }

    // Runs a statement on the master database, and a failure message names the statement. QVERIFY2
    // only returns from exec, so the test goes on after the failure is recorded.
    void exec(const QString& sql)
    {
        DbError error;
        QVERIFY2(Sql::exec(master(), sql, {}, &error), qPrintable(error.description + u' ' + sql));
    }

    // Every row of a statement, columns joined by "|", rows in order.
    QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        DbError error;
        QSqlQuery query = Sql::select(master(), sql, params, &error);
        // QVERIFY2 expands to a bare return, which a function returning QStringList cannot hold,
        // so it sits in a lambda returning void and rows goes on after reporting.
        [&] { QVERIFY2(!error.isError(), qPrintable(error.description)); }();
        QStringList out;
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < query.record().count(); ++i)
                cells << (query.value(i).isNull() ? QStringLiteral("null") : query.value(i).toString());
            out << cells.join(u'|');
        }
        return out;
    }

    // The keys a search finds, by reading the table or, given the database,
    // through its name index where the text is long enough.
    QStringList searchKeys(const QString& box, const QSqlDatabase& indexed = {},
                           const QString& table = QStringLiteral("D05"))
    {
        // searchText turns the box contents into the text to search for. Without a database the
        // condition reads the table; with one it may read through the name index.
        const BoundQuery condition = ConsoleQuery::ShowSearch(table, ConsoleQuery::searchText(box), indexed);
        const BoundQuery query = ConsoleQuery::LoadGrid(table, QStringLiteral("F1"), condition);
        return rows(query.sql, query.params);
    }
    static bool readsIndex(const QString& table, const QString& box, const QSqlDatabase& db)
    {
        // A condition counts as reading the index exactly when its statement names the index
        // table.
        return ConsoleQuery::ShowSearch(table, box, db).sql.contains(SearchIndex::indexTable(table));
    }

private Q_SLOTS:
    // init and cleanup run around each test, so every test starts from freshly installed data with
    // no articles and no label fields. prepareConnection is checked on the new connection before
    // any test statement runs.
    void init()
    {
        m_master = std::make_unique<DatabaseHandle>(QStringLiteral("console-master"));
        m_system = std::make_unique<DatabaseHandle>(QStringLiteral("console-system"));
        m_master->setPath(m_dir.filePath(QStringLiteral("ruvodat.db")));
        m_system->setPath(m_dir.filePath(QStringLiteral("ruvosys.db")));
        QString error;
        QVERIFY2(InstallationData::createDatabase(*m_master, {QStringLiteral("master")}, error),
                 qPrintable(error));
        QVERIFY2(InstallationData::createDatabase(*m_system, {QStringLiteral("system")}, error),
                 qPrintable(error));
        exec(QStringLiteral("delete from D05"));
        exec(QStringLiteral("delete from D16"));
        QVERIFY(ConsoleQuery::prepareConnection(master()));
    }
    void cleanup()
    {
        m_master.reset();
        m_system.reset();
    }

    void treeSkipsHiddenAndPrinterRows_data()
    {
        QTest::addColumn<bool>("multiPrinter");
        QTest::addColumn<QStringList>("expected");
        // Row 3 is hidden, so the row naming parent 3 hangs under the node
        // created third (D13), not under the hidden one.
        QTest::newRow("one printer") << false << QStringList{"#2@1", "D05#3@2", "D13#4@1", "D14#5@4"};
        // With several printers FIL is created fourth, so every later index moves up by one. D14
        // still names parent 4 and so hangs under FIL instead of D13.
        QTest::newRow("several printers")
            << true << QStringList{"#2@1", "D05#3@2", "FIL#4@2", "D13#5@1", "D14#6@4"};
    }
    void treeSkipsHiddenAndPrinterRows()
    {
        QFETCH(bool, multiPrinter);
        QFETCH(QStringList, expected);
        // By position, the rows are a group, D05 under it, a hidden D99, the printer row FIL with
        // art 1, D13 under the root, and D14 naming parent 4.
        const QList<CatalogueNode> nodes{
            node({}, 1426, 1),
            node(QStringLiteral("D05"), 1407, 2),
            node(QStringLiteral("D99"), 4521, 2, false),
            node(QStringLiteral("FIL"), 2635, 2, true, 1),
            node(QStringLiteral("D13"), 1448, 1),
            node(QStringLiteral("D14"), 1415, 4),
        };
        const QList<ConsoleTreeRow> tree = ConsoleTree::LoadTree(nodes, multiPrinter, textOf);
        QCOMPARE(shape(tree), expected);
        // The root carries the master data caption, in bold, with tag 0. A table node's tag reads
        // TAB;table;database, which tableOfTag and databaseOfTag take apart again.
        QCOMPARE(tree.first().text, QStringLiteral("Stammdaten"));
        QVERIFY(tree.first().bold);
        QCOMPARE(tree.first().tag, QStringLiteral("0"));
        QCOMPARE(tree[2].tag, QStringLiteral("TAB;D05;2"));
        QCOMPARE(ConsoleTreeRow::tableOfTag(tree[2].tag), QStringLiteral("D05"));
        QCOMPARE(ConsoleTreeRow::databaseOfTag(tree[2].tag), 2);
        QCOMPARE(tree[2].text, QStringLiteral("Artikel"));
    }

    void installedTreeShowsPrintersOnlyWithTheOption()
    {
        DbError error;
        // Reads the catalogue installed in the system database; the option adds exactly one node,
        // the printer table FIL.
        const QList<CatalogueNode> nodes = Catalogue::readNodes(m_system->db(), &error);
        QVERIFY(!error.isError());
        const auto keys = [&](bool multi) {
            QStringList list;
            for (const ConsoleTreeRow& row : ConsoleTree::LoadTree(nodes, multi, textOf))
                list << row.key;
            return list;
        };
        QVERIFY(!keys(false).contains(QStringLiteral("FIL")));
        QVERIFY(keys(true).contains(QStringLiteral("FIL")));
        QCOMPARE(keys(true).size(), keys(false).size() + 1);
    }

    void folderIconsTurnOnExpand()
    {
        // expandedIcon appends 1 to a folder icon and collapsedIcon removes it again; other icons
        // such as plu stay as they are.
        QCOMPARE(ConsoleTree::expandedIcon(QStringLiteral("tabelle")), QStringLiteral("tabelle1"));
        QCOMPARE(ConsoleTree::collapsedIcon(QStringLiteral("tabelle1")), QStringLiteral("tabelle"));
        QCOMPARE(ConsoleTree::expandedIcon(QStringLiteral("plu")), QStringLiteral("plu"));
    }

    // Two nodes open a folder instead of a grid; a table never does.
    void folderNodesOpenTheirFolders_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        QTest::newRow("home") << "EXP1" << "/home/shop";
        QTest::newRow("backups") << "EXP2" << "/home/shop/Backup";
        QTest::newRow("a table") << "D05" << "";
        QTest::newRow("a group") << "" << "";
        QTest::newRow("an unknown folder key") << "EXP3" << "";
    }
    void folderNodesOpenTheirFolders()
    {
        QFETCH(QString, key);
        QFETCH(QString, path);
        // folderNode gives None exactly when folderPath yields no path. EXP1 opens the given home
        // folder and EXP2 its Backup subfolder.
        const ConsoleTree::FolderNode node = ConsoleTree::folderNode(key);
        QCOMPARE(node == ConsoleTree::FolderNode::None, path.isEmpty());
        QCOMPARE(ConsoleTree::folderPath(node, QStringLiteral("/home/shop")), path);
    }

    void clearFilNamesThePlaceholderPrinter_data()
    {
        QTest::addColumn<bool>("multiPrinter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Only with several printers is the placeholder name 1450 replaced and the address reset.
        // A real name, or a single printer, leaves both as they were.
        QTest::newRow("placeholder, several printers") << true << "1450"
                                                       << "Drucker 1|0.0.0.0";
        QTest::newRow("placeholder, one printer") << false << "1450"
                                                  << "1450|10.1.1.1";
        QTest::newRow("named printer kept") << true << "Theke"
                                            << "Theke|10.1.1.1";
    }
    void clearFilNamesThePlaceholderPrinter()
    {
        QFETCH(bool, multiPrinter);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // Sets the name and address of every FIL row; afterwards only the row with StoreNo 1 is
        // checked.
        QVERIFY(
            Sql::exec(master(), QStringLiteral("update FIL set Name = ?, IPAddress = '10.1.1.1'"), {name}));
        DbError error;
        QVERIFY2(ConsoleTree::ClearFIL(master(), multiPrinter, {}, &error), qPrintable(error.description));
        QCOMPARE(rows(QStringLiteral("select Name, IPAddress from FIL where StoreNo = 1")),
                 QStringList{expected});
    }

    void search_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("keys");
        // The keys come back sorted by number although the rows were inserted out of order. A box
        // that starts with a number finds that key and every later one. Text matches anywhere in
        // the name, in any case, with %, _, quotes and inner stars taken literally. One character,
        // a lone star or an empty box filters nothing.
        const QStringList all{"5", "12", "13", "20", "21", "22", "23", "24", "25", "27", "28", "29", "30"};
        QTest::newRow("number: from that number on") << "12" << all.mid(1);
        QTest::newRow("number with text after it") << "20x" << all.mid(3);
        QTest::newRow("text in any case") << "BROT" << QStringList{"5", "12"};
        QTest::newRow("inside a word") << "genbr" << QStringList{"5"};
        QTest::newRow("umlauts in any case") << "käse" << QStringList{"20", "21"};
        QTest::newRow("umlaut in capitals") << "ÄSE" << QStringList{"20", "21"};
        QTest::newRow("umlaut and sharp s") << "süß" << QStringList{"27"};
        QTest::newRow("trigrams of the text in another order") << "brotbr" << QStringList{};
        // Two characters still filter: ro finds Roggenbrot and Weizenbrot, and nothing else.
        QTest::newRow("two characters") << "ro" << QStringList{"5", "12"};
        QTest::newRow("two characters with percent") << "0%" << QStringList{"22", "28"};
        QTest::newRow("percent and underscore") << "%_" << QStringList{"28"};
        // a_c finds nothing although abc is stored, because the underscore matches only itself.
        QTest::newRow("underscore as any character") << "a_c" << QStringList{};
        QTest::newRow("double quote") << "\"Bio" << QStringList{"29"};
        QTest::newRow("quote taken literally") << "Bio's" << QStringList{"20"};
        QTest::newRow("percent taken literally") << "% Frucht" << QStringList{"22"};
        QTest::newRow("underscore taken literally") << "a_b" << QStringList{"24"};
        QTest::newRow("star inside taken literally") << "r*t" << QStringList{"25"};
        QTest::newRow("star alone: all") << "*" << all;
        QTest::newRow("one character: all") << "b" << all;
        QTest::newRow("empty: all") << "" << all;
        QTest::newRow("no match") << "Zucker" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, keys);
        // Row 26, whose name is null, is written and removed again, so the search runs after both
        // writes and 26 never appears in the expected keys.
        exec(QStringLiteral("insert into D05 (F1, F2) values (25, 'Star*t'), (12, 'Weizenbrot'), "
                            "(5, 'Roggenbrot'), (13, 'Milch'), (20, 'Bio''s Käse'), (21, 'KÄSE hart'), "
                            "(22, 'Saft 10% Frucht'), (23, 'Saft 10 Frucht'), (24, 'a_b'), (26, null), "
                            "(27, 'SÜSS oder SÜß'), (28, '50%_Rabatt'), (29, '\"Bio\" Apfel'), (30, 'abc')"));
        exec(QStringLiteral("delete from D05 where F2 is null"));
        QCOMPARE(searchKeys(box), keys);
        // Through the name index the same rows, whenever the text has three characters.
        QCOMPARE(searchKeys(box, master()), keys);
        // The index is read only for texts of at least three characters that are not a lone star
        // and do not start with a number. genbr goes through it, while 12 and ro read the table.
        const QString text = ConsoleQuery::searchText(box);
        QCOMPARE(readsIndex(QStringLiteral("D05"), text, master()),
                 text.size() >= 3 && text != QLatin1String("*") && leadingNumber(text) <= 0);
    }

    // The name index is written with the rows: a search through it finds a
    // name as soon as it is stored and no longer once it is changed or gone.
    void nameIndexFollowsEveryWrite_data()
    {
        QTest::addColumn<QString>("table");
        for (const QString& table : SearchIndex::tables())
            QTest::newRow(qPrintable(table)) << table;
    }
    // Runs once for every table SearchIndex lists, checking after each write that the index
    // follows. MISCH finds 1. After the rename to Dinkelbrot only kelb does. A change of key keeps
    // the entry under the new key 3. After the delete, brot finds nothing, because Kümmelbrötchen
    // holds bröt, which BRÖT still finds.
    void nameIndexFollowsEveryWrite()
    {
        QFETCH(QString, table);
        QVERIFY(SearchIndex::usable(master(), table));
        const QString t = Sql::quoteIdentifier(table);
        exec(QStringLiteral("delete from %1").arg(t));
        exec(QStringLiteral("insert into %1 (F1, F2) values (1, 'Roggenmischbrot'), (2, 'Kümmelbrötchen')")
                 .arg(t));
        QCOMPARE(searchKeys(QStringLiteral("MISCH"), master(), table), QStringList{"1"});
        exec(QStringLiteral("update %1 set F2 = 'Dinkelbrot' where F1 = 1").arg(t));
        QCOMPARE(searchKeys(QStringLiteral("misch"), master(), table), QStringList{});
        QCOMPARE(searchKeys(QStringLiteral("kelb"), master(), table), QStringList{"1"});
        // A change of another column leaves the name's entry as it is.
        exec(QStringLiteral("update %1 set F1 = 3 where F1 = 1").arg(t));
        QCOMPARE(searchKeys(QStringLiteral("kelb"), master(), table), QStringList{"3"});
        exec(QStringLiteral("delete from %1 where F1 = 3").arg(t));
        QCOMPARE(searchKeys(QStringLiteral("brot"), master(), table), QStringList{});
        QCOMPARE(searchKeys(QStringLiteral("BRÖT"), master(), table), QStringList{"2"});
        // Inserting 'integrity-check' into an SQLite FTS5 table under the table's own name makes
        // SQLite check the index against its content, and the insert fails on any mismatch.
        const QString index = Sql::quoteIdentifier(SearchIndex::indexTable(table));
        DbError error;
        QVERIFY2(Sql::exec(master(),
                           QStringLiteral("insert into %1 (%1) values ('integrity-check')").arg(index), {},
                           &error),
                 qPrintable(error.description));
    }

    // A name index that cannot be read leaves the search to the table.
    void aDamagedIndexIsPassedBy()
    {
        exec(QStringLiteral("insert into D05 (F1, F2) values (1, 'Roggenmischbrot'), (2, 'Weizenbrot'), (3, 'Milch')"));
        // Overwrites every stored block after the first in the FTS5 shadow table, so a match query
        // on the index errors and the direct query below gives no valid value.
        exec(QStringLiteral("update D05_Search_data set block = x'ffffffffffff' where id > 1"));
        QVERIFY(!Sql::scalar(master(), QStringLiteral("select count(*) from D05_Search where D05_Search match ?"),
                             {SearchIndex::matchExpression(QStringLiteral("brot"))})
                     .isValid());
        // ShowSearch detects that the index cannot be read and builds a table condition instead,
        // and the search still finds both breads.
        QVERIFY(!readsIndex(QStringLiteral("D05"), QStringLiteral("brot"), master()));
        QCOMPARE(searchKeys(QStringLiteral("BROT"), master()), (QStringList{"1", "2"}));
    }

    // Many rows found through the index are read along the grid's order
    // instead of being sorted at once; they are the same rows.
    void manyRowsFoundAreTheSameRows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("sortedAtOnce");
        QTest::newRow("a few") << 40 << true;
        QTest::newRow("many") << 21000 << false;
    }
    void manyRowsFoundAreTheSameRows()
    {
        QFETCH(int, count);
        QFETCH(bool, sortedAtOnce);
        {
            Transaction transaction(master());
            QSqlQuery insert(master());
            insert.prepare(QStringLiteral("insert into D05 (F1, F2) values (?, ?)"));
            // Writes 2 × count rows. Odd numbers hold "Roggen n Mischbrot" and match MISCHBROT.
            // Even numbers hold "Brotmisch" after an x, or an X for multiples of seven, and must
            // not match. So 40 gives 40 matches, the first key 1 and the last 79.
            for (int n = 1; n <= 2 * count; ++n) {
                insert.addBindValue(n);
                // Every other row holds the text, in turns of case; a few hold its trigrams apart.
                insert.addBindValue(n % 2
                                        ? QStringLiteral("Roggen %1 Mischbrot").arg(n)
                                        : QStringLiteral("%1 Brotmisch %2").arg(n % 7 ? u'x' : u'X').arg(n));
                QVERIFY(insert.exec());
            }
            QVERIFY(transaction.commit());
        }
        const BoundQuery condition =
            ConsoleQuery::ShowSearch(QStringLiteral("D05"), QStringLiteral("MISCHBROT"), master());
        QVERIFY(condition.sql.contains(SearchIndex::indexTable(QStringLiteral("D05"))));
        // +rowid in the statement marks the read along the grid's order; the test expects it for
        // 21000 matches and not for 40.
        QCOMPARE(condition.sql.contains(QStringLiteral("+rowid")), !sortedAtOnce);
        const QStringList found = searchKeys(QStringLiteral("MISCHBROT"), master());
        QCOMPARE(found.size(), count);
        // The indexed search must give the same keys as a plain table scan.
        QCOMPARE(found, searchKeys(QStringLiteral("MISCHBROT")));
        QCOMPARE(found.first(), QStringLiteral("1"));
        QCOMPARE(found.last(), QString::number(2 * count - 1));
    }

    // The index folds case its own way, the search's condition Qt's way: for
    // every letter of the Basic Multilingual Plane that has another case, a
    // text holding it in the other case finds the same rows either way. The
    // Latin letters go through the index; others whose case the index folds
    // otherwise (Cyrillic beside its old variants) are read from the table.
    void indexAndScanFoldEveryLetterAlike()
    {
        exec(QStringLiteral("delete from D05"));
        QStringList texts;
        {
            Transaction transaction(master());
            QSqlQuery insert(master());
            insert.prepare(QStringLiteral("insert into D05 (F1, F2) values (?, ?)"));
            int number = 0;
            // For each BMP letter from A on, the other case is the first of its upper, lower or
            // folded forms that differs from it yet folds the same. The letter is stored in xLyz
            // and searched for as xOy: Ä is stored in xÄyz and searched for as xäy. Letters with
            // no such form are left out. Keys count up from 1, so texts[i] belongs to key i + 1.
            for (char32_t c = 0x41; c < 0x10000; ++c) {
                const QChar letter(c);
                if (letter.isSurrogate() || !letter.isLetter())
                    continue;
                const QString folded = QString(letter).toCaseFolded();
                for (const QString& other : {QString(letter).toUpper(), QString(letter).toLower(), folded}) {
                    if (other == QString(letter) || other.toCaseFolded() != folded)
                        continue;
                    insert.addBindValue(++number);
                    insert.addBindValue(QStringLiteral("x") + letter + QStringLiteral("yz"));
                    QVERIFY(insert.exec());
                    texts << QStringLiteral("x") + other + QStringLiteral("y");
                    break;
                }
            }
            QVERIFY(transaction.commit());
        }
        QStringList differ;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QStringList wanted = searchKeys(texts[i]);
            // The table scan must find the letter's own row, and the indexed search exactly the
            // same keys. mid strips the x and y and keeps the other form, which can be more than
            // one character.
            if (!wanted.contains(QString::number(i + 1)) || searchKeys(texts[i], master()) != wanted)
                differ << texts[i].mid(1, texts[i].size() - 2);
        }
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(u' ')));
        // Latin letters, the title case ǅ among them, go through the index; the Cyrillic в is read
        // from the table.
        QVERIFY(readsIndex(QStringLiteral("D05"), QStringLiteral("xÄy"), master()));
        QVERIFY(readsIndex(QStringLiteral("D05"), QStringLiteral("xǅy"), master()));
        QVERIFY(!readsIndex(QStringLiteral("D05"), QStringLiteral("xвy"), master()));
    }

    // A header click reads the first page through the index of the column
    // sorted by, either way round; a column without one sorts every row.
    void sortReadsTheFirstPageThroughAnIndex_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("index");
        // Grid columns 0 to 3 have the indexes named here; column 4, F3, has none.
        const QStringList names{"D05_Main", "D05_Name", "D05_Price", "D05_Section"};
        for (int column = 0; column < names.size(); ++column) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                QTest::addRow("%s %s", qPrintable(names[column]),
                              order == Qt::AscendingOrder ? "asc" : "desc")
                    << column << int(order) << names[column];
            }
        }
        QTest::newRow("no index") << 4 << int(Qt::AscendingOrder) << QString();
    }
    void sortReadsTheFirstPageThroughAnIndex()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QString, index);
        QList<GridColumn> columns;
        for (const char* name : {"F1", "F2", "F4", "F5", "F3"}) {
            GridColumn c;
            c.name = QLatin1String(name);
            columns << c;
        }
        // The search conditions are built without a database, so no name index enters the
        // statement. With or without search text, the sort must read the sorted column's index.
        for (const QString& box : {QString(), QStringLiteral("brot")}) {
            const BoundQuery grid =
                ConsoleQuery::LoadGrid(QStringLiteral("D05"), QStringLiteral("F1, F2, F4, F5, F3"),
                                       ConsoleQuery::ShowSearch(QStringLiteral("D05"), box));
            const BoundQuery page = GridSql::page(
                grid, GridSql::orderBy(columns, {GridSort{column, Qt::SortOrder(order)}}), 0, 256);
            // SQLite's query plan reports a TEMP B-TREE when it has to sort the rows itself, and
            // names the index it reads otherwise. The page is the first 256 rows.
            const QString plan =
                rows(QStringLiteral("explain query plan ") + page.sql, page.params).join(u'\n');
            QVERIFY2(plan.contains(QStringLiteral("TEMP B-TREE")) == index.isEmpty(), qPrintable(plan));
            if (!index.isEmpty())
                QVERIFY2(plan.contains(QStringLiteral("INDEX ") + index), qPrintable(plan));
        }
    }

    void searchOnlyForSearchableTables()
    {
        // D14 has no search, so its condition is empty. A condition built for D05 is dropped from
        // a D14 grid, which leaves neither a where clause nor parameters.
        QVERIFY(ConsoleQuery::ShowSearch(QStringLiteral("D14"), QStringLiteral("12")).isEmpty());
        const BoundQuery q = ConsoleQuery::LoadGrid(QStringLiteral("D14"), QStringLiteral("\"F1\""),
                                                    ConsoleQuery::ShowSearch(QStringLiteral("D05"), "12"));
        QVERIFY(q.params.isEmpty());
        QVERIFY(!q.sql.contains(QStringLiteral("where")));
    }

    // Finding the saved row again: the key as the editor had it against the
    // cell as the grid holds it.
    void rowMatch_data()
    {
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<bool>("match");
        // matches compares numbers as numbers, so 12.50 kept as text equals 12.5 and 120 differs
        // from 12. A null or invalid cell never equals 0. Text is compared after trimming blanks
        // on both sides, but whole and with its case.
        QTest::newRow("number as number") << QVariant(12.0) << "12" << true;
        QTest::newRow("number kept as text") << QVariant(QStringLiteral("12.50")) << "12.5" << true;
        QTest::newRow("other number") << QVariant(120) << "12" << false;
        QTest::newRow("empty cell is no zero") << QVariant(QMetaType::fromType<double>()) << "0" << false;
        QTest::newRow("no cell is no zero") << QVariant() << "0" << false;
        QTest::newRow("zero") << QVariant(0) << " 0 " << true;
        QTest::newRow("text, blanks aside") << QVariant(QStringLiteral("Band  ")) << " Band" << true;
        QTest::newRow("text, whole") << QVariant(QStringLiteral("Band 2")) << "Band" << false;
        QTest::newRow("text, case") << QVariant(QStringLiteral("band")) << "Band" << false;
    }
    void rowMatch()
    {
        QFETCH(QVariant, cell);
        QFETCH(QString, wanted);
        QFETCH(bool, match);
        QCOMPARE(ConsoleQuery::matches(cell, wanted), match);
    }

    void gridStatementOfLabelFieldsKeepsKeyOrder()
    {
        // The rows are written out of key order. LoadGrid with the layout's columns returns them
        // by F1 and then F2, numerically, so 21|3 comes before 21|9.
        exec(QStringLiteral(
            "insert into D16 (F1, F2, F3) values (22, 2, 1), (21, 9, 1), (22, 1, 1), (21, 3, 1)"));
        DbError error;
        const GridLayout layout = GridLayout::fromCatalogue(
            QStringLiteral("D16"), Catalogue::readFields(m_system->db(), QStringLiteral("D16"), &error),
            master(), textOf);
        const BoundQuery q = ConsoleQuery::LoadGrid(QStringLiteral("D16"), layout.selectList());
        const QStringList got = rows(q.sql, q.params);
        QStringList keys;
        for (const QString& row : got)
            keys << row.section(u'|', 0, 1);
        QCOMPARE(keys, (QStringList{"21|3", "21|9", "22|1", "22|2"}));
        // A table without shown columns selects all of them.
        QCOMPARE(ConsoleQuery::LoadGrid(QStringLiteral("D45"), {}).sql,
                 QStringLiteral("select * from \"D45\""));
    }

    void gridMenuEntriesPerTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("entries");        // with every window present
        QTest::addColumn<QStringList>("withoutReports"); // before the report view exists
        QTest::newRow("articles") << "D05"
                                  << QStringList{"mnugridnew", "mnukopieren", "mnugriddelete", "mnugridprint", "mnugridexport"}
                                  << QStringList{"mnugridnew", "mnukopieren", "mnugriddelete"};
        QTest::newRow("recipes") << "D30" << QStringList{"mnugridnew", "mnukopieren", "mnugridprint"}
                                 << QStringList{"mnugridnew", "mnukopieren"};
        QTest::newRow("notes") << "D31" << QStringList{"mnugridnew", "mnukopieren", "mnugridprint"}
                               << QStringList{"mnugridnew", "mnukopieren"};
        QTest::newRow("customers: no copy")
            << "D08" << QStringList{"mnugridnew"} << QStringList{"mnugridnew"};
        QTest::newRow("logos") << "D20" << QStringList{"mnugriddelete"} << QStringList{"mnugriddelete"};
        // A label format's export writes a label file, no report.
        QTest::newRow("label formats")
            << "D14" << QStringList{"mnukopieren", "mnugridprint", "mnugridexport", "mnugridimport"}
            << QStringList{"mnukopieren", "mnugridexport", "mnugridimport"};
        QTest::newRow("ingredient codes") << "D99" << QStringList{"mnugridprint"} << QStringList{};
        QTest::newRow("header texts") << "D02" << QStringList{"mnugridprint"} << QStringList{};
        QTest::newRow("printers") << "FIL" << QStringList{"mnugridnew"} << QStringList{"mnugridnew"};
        QTest::newRow("keyboards") << "D91" << QStringList{"mnugridnew"} << QStringList{"mnugridnew"};
        QTest::newRow("tares: change and cancel only") << "D15" << QStringList{} << QStringList{};
    }
    void gridMenuEntriesPerTable()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, withoutReports);
        // The entries with every view present, then with none. Entries that need the report view
        // drop out and the rest stay in their order.
        QCOMPARE(ConsoleMenu::entriesFor(table, ConsoleMenu::AllViews), entries);
        QCOMPARE(ConsoleMenu::entriesFor(table, {}), withoutReports);
        // Change and Cancel are offered for every table with or without views, even for D15, whose
        // menu lists nothing.
        for (const ConsoleMenu::Views present : {ConsoleMenu::Views(), ConsoleMenu::AllViews}) {
            QVERIFY(ConsoleMenu::offers(table, ConsoleMenu::Change, present));
            QVERIFY(ConsoleMenu::offers(table, ConsoleMenu::Cancel, present));
        }
        // Delete needs no view, so it is offered exactly where the menu lists it.
        QCOMPARE(ConsoleMenu::offers(table, ConsoleMenu::Delete, {}), entries.contains("mnugriddelete"));
        // What is not shown is not run either.
        QCOMPARE(ConsoleMenu::offers(table, ConsoleMenu::Print, {}), false);
        QCOMPARE(ConsoleMenu::offers(table, ConsoleMenu::Print, ConsoleMenu::AllViews),
                 entries.contains("mnugridprint"));
    }

    // The articles' Office file is a report too; the label file export is not.
    void entriesThatNeedTheReportView_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("needsReport");
        QTest::newRow("articles: print") << "D05" << int(ConsoleMenu::Print) << true;
        QTest::newRow("label formats: print") << "D14" << int(ConsoleMenu::Print) << true;
        QTest::newRow("articles: Office file") << "D05" << int(ConsoleMenu::Export) << true;
        QTest::newRow("label formats: label file") << "D14" << int(ConsoleMenu::Export) << false;
        QTest::newRow("label formats: import") << "D14" << int(ConsoleMenu::Import) << false;
        QTest::newRow("articles: new") << "D05" << int(ConsoleMenu::New) << false;
    }
    void entriesThatNeedTheReportView()
    {
        QFETCH(QString, table);
        QFETCH(int, code);
        QFETCH(bool, needsReport);
        // needs names the views an entry depends on; no view outside AllViews may appear.
        const ConsoleMenu::Views needs = ConsoleMenu::needs(table, ConsoleMenu::Code(code));
        QCOMPARE(needs.testFlag(ConsoleMenu::View::Report), needsReport);
        QCOMPARE(needs & ~ConsoleMenu::AllViews, ConsoleMenu::Views());
    }

    void reportRequests_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("request");
        // Each request is the report code and the table's report text separated by three
        // semicolons; a table without a report gives empty text.
        QTest::newRow("articles") << "D05"
                                  << "S001;;;Artikelliste anzeigen/drucken";
        QTest::newRow("label formats") << "D14"
                                       << "S003;;;Etikettenformate anzeigen/drucken";
        QTest::newRow("ingredients") << "D99"
                                     << "S002;;;Zutatenliste anzeigen/drucken";
        QTest::newRow("header texts") << "D02"
                                      << "S006;;;Kopfzeilen anzeigen/drucken";
        QTest::newRow("customers: none") << "D08"
                                         << "";
    }
    void reportRequests()
    {
        QFETCH(QString, table);
        QFETCH(QString, request);
        QCOMPARE(ConsoleMenu::reportRequest(table, textOf), request);
    }

    void openingARow_data()
    {
        using T = ConsoleOpening::Target;
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QVariant>("column2");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("request");
        const int none = int(EditorRequest::Mode::None);
        const int isNew = int(EditorRequest::Mode::New);
        // An internal label format (20) or logo (10) is refused with a text number. A missing or
        // empty key opens nothing.
        QTest::newRow("internal label format")
            << "D14" << QVariant(20) << QVariant() << none << int(T::Refused) << 4694 << "";
        QTest::newRow("user label format") << "D14" << QVariant(21) << QVariant() << none
                                           << int(T::LabelDesigner) << 0 << "D14;21;2;;;Band   ";
        QTest::newRow("internal logo")
            << "D20" << QVariant(10) << QVariant() << none << int(T::Refused) << 4618 << "";
        QTest::newRow("user logo") << "D20" << QVariant(11) << QVariant() << none << int(T::LogoEditor) << 0
                                   << "D20;11;2;;;Band   ";
        QTest::newRow("logo without key")
            << "D20" << QVariant() << QVariant() << none << int(T::Nothing) << 0 << "";
        // An edit request reads table;key;second;;;band. The second part is column2 when given, so
        // D16 puts field 7 there, and otherwise the second argument of open, 2. A new record gives
        // table;;;;band.
        QTest::newRow("label field: field number second")
            << "D16" << QVariant(21) << QVariant(7) << none << int(T::RecordEditor) << 0
            << "D16;21;7;;;Band   ";
        QTest::newRow("keyboard") << "D91" << QVariant(1) << QVariant() << none << int(T::KeyboardDesigner)
                                  << 0 << "D91;1;2;;;Band   ";
        QTest::newRow("article") << "D05" << QVariant(101.0) << QVariant() << none << int(T::RecordEditor)
                                 << 0 << "D05;101;2;;;Band   ";
        QTest::newRow("empty key") << "D05" << QVariant(QString()) << QVariant() << none << int(T::Nothing)
                                   << 0 << "";
        QTest::newRow("new article") << "D05" << QVariant(101) << QVariant() << isNew << int(T::RecordEditor)
                                     << 0 << "D05;;;;Band   ";
        QTest::newRow("new label format: record editor")
            << "D14" << QVariant(3) << QVariant() << isNew << int(T::RecordEditor) << 0 << "D14;;;;Band   ";
        QTest::newRow("new logo") << "D20" << QVariant() << QVariant() << isNew << int(T::LogoEditor) << 0
                                  << "D20;;;;Band   ";
    }
    void openingARow()
    {
        QFETCH(QString, table);
        QFETCH(QVariant, key);
        QFETCH(QVariant, column2);
        QFETCH(int, mode);
        QFETCH(int, target);
        QFETCH(int, refusal);
        QFETCH(QString, request);
        // Every row opens with database 2 and the band text "Band   ".
        const ConsoleOpening opening = ConsoleOpening::open(table, 2, key, column2, QStringLiteral("Band   "),
                                                            EditorRequest::Mode(mode));
        QCOMPARE(int(opening.target), target);
        QCOMPARE(opening.refusal, refusal);
        QCOMPARE(opening.request.text(), request);
        if (target == int(ConsoleOpening::Target::Refused) || target == int(ConsoleOpening::Target::Nothing))
            return;
        // Opening a row switches the editor from "none" to "edit"; "new" stays.
        QCOMPARE(int(opening.mode), mode == int(EditorRequest::Mode::None) ? 0 : mode);
    }

    void refusalIcons()
    {
        // The refusal icon depends on the table: a warning for D14 and information for D20.
        QCOMPARE(ConsoleOpening::open("D14", 2, 1, {}, {}, EditorRequest::Mode::None).refusalIcon,
                 UserMessage::Icon::Warning);
        QCOMPARE(ConsoleOpening::open("D20", 2, 1, {}, {}, EditorRequest::Mode::None).refusalIcon,
                 UserMessage::Icon::Information);
    }

    void editorRequestParts()
    {
        // forRow builds the four parts in order. fromText takes apart a request with empty keys,
        // where the fifth part is the band and also reads as the number 4.
        const EditorRequest row = EditorRequest::forRow("D16", "21", "7", "Felder   ");
        QCOMPARE(row.table(), QStringLiteral("D16"));
        QCOMPARE(row.key1(), QStringLiteral("21"));
        QCOMPARE(row.key2(), QStringLiteral("7"));
        QCOMPARE(row.band(), QStringLiteral("Felder   "));
        const EditorRequest fresh = EditorRequest::fromText(QStringLiteral("D05;;;;4"));
        QCOMPARE(fresh.band(), QStringLiteral("4"));
        QCOMPARE(fresh.part5Number(), 4.0);
        QVERIFY(fresh.key1().isEmpty());
    }

    void copyLabelFormatReplacesTargetFields()
    {
        // Source format 21 has fields 1 and 40; target 30 has fields 1, 2 and 3.
        exec(QStringLiteral(
            "insert into D16 (F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, \"Update\") values "
            "(21, 1, 4527, 12, 244, 0, 5, 1, 0, 0, 0, 1), (21, 40, 4600, 0, 0, 0, 0, 1, 300, 4, 2, 1), "
            "(30, 1, 4527, 1, 1, 0, 0, 1, 0, 0, 0, 1), (30, 2, 4528, 1, 1, 0, 0, 1, 0, 0, 0, 1), "
            "(30, 3, 4529, 1, 1, 0, 0, 1, 0, 0, 0, 1)"));
        exec(QStringLiteral("update D14 set F2 = 'Quelle', F3 = 464, F4 = 320 where F1 = 21"));
        exec(QStringLiteral("update D14 set F2 = 'Ziel', F3 = 1, F4 = 2 where F1 = 30"));
        // Copies format 21 onto 30 as user Anna. The copied rows come out with Update 0 and
        // ChangeUser Anna, although the source rows have Update 1.
        const ConsoleEdits::Outcome outcome = ConsoleEdits::copyLabelFormat(master(), 21, 30, "Anna");
        QVERIFY2(outcome.done(), qPrintable(outcome.error.description));
        // The target's old fields are gone; the line keeps its length, width and thickness.
        QCOMPARE(rows("select F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, \"Update\", ChangeUser from D16 "
                      "where F1 = 30 order by F2"),
                 (QStringList{"1|4527|12|244|0|5|1|0|0|0|0|Anna", "40|4600|0|0|0|0|1|300|4|2|0|Anna"}));
        // The size comes along, the name stays the target's.
        QCOMPARE(rows("select F2, F3, F4, ChangeUser from D14 where F1 = 30"),
                 QStringList{"Ziel|464|320|Anna"});
        // The change date is stamped along with the user.
        QVERIFY(!rows("select ChangeDate from D14 where F1 = 30").first().isEmpty());
        // The source is untouched.
        QCOMPARE(rows("select count(*) from D16 where F1 = 21"), QStringList{"2"});
    }

    void copyLabelFormatRefusals_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("dropTargetFormat");
        QTest::addColumn<int>("result");
        // A target must be another user format: 5, 51 and the source 21 itself are invalid. A
        // target without its D14 row is missing, and 0 asks for nothing.
        QTest::newRow("internal target") << 5 << false << int(ConsoleEdits::Result::InvalidTarget);
        QTest::newRow("beyond the user formats") << 51 << false << int(ConsoleEdits::Result::InvalidTarget);
        QTest::newRow("onto itself") << 21 << false << int(ConsoleEdits::Result::InvalidTarget);
        QTest::newRow("target without its D14 row") << 30 << true << int(ConsoleEdits::Result::MissingTarget);
        QTest::newRow("zero") << 0 << false << int(ConsoleEdits::Result::NothingToDo);
    }
    void copyLabelFormatRefusals()
    {
        QFETCH(int, target);
        QFETCH(bool, dropTargetFormat);
        QFETCH(int, result);
        exec(QStringLiteral("insert into D16 (F1, F2) values (21, 1), (30, 5), (5, 5)"));
        if (dropTargetFormat)
            exec(QStringLiteral("delete from D14 where F1 = 30"));
        // Whatever the refusal, no D16 row changes.
        const QStringList before = rows("select * from D16 order by F1, F2");
        QCOMPARE(int(ConsoleEdits::copyLabelFormat(master(), 21, target).result), result);
        QCOMPARE(rows("select * from D16 order by F1, F2"), before);
    }

    void failedCopyLeavesTargetAsItWas()
    {
        exec(QStringLiteral("insert into D16 (F1, F2) values (21, 1), (21, 99), (30, 5), (30, 6)"));
        // The second field cannot be written: the target must keep its old fields.
        exec(QStringLiteral("create trigger refuse before insert on D16 when new.F1 = 30 and new.F2 = 99 "
                            "begin select raise(abort, 'refused'); end"));
        const QStringList before = rows("select F1, F2 from D16 order by F1, F2");
        const ConsoleEdits::Outcome outcome = ConsoleEdits::copyLabelFormat(master(), 21, 30);
        QCOMPARE(int(outcome.result), int(ConsoleEdits::Result::Failed));
        QVERIFY(outcome.error.description.contains("refused"));
        // The target's fields 5 and 6 are back, so removing the old fields and writing the copies
        // succeed or fail together.
        QCOMPARE(rows("select F1, F2 from D16 order by F1, F2"), before);
    }

    void copyArticleToExistingNumberWritesNothing_data()
    {
        QTest::addColumn<double>("source");
        QTest::addColumn<double>("target");
        QTest::addColumn<int>("result");
        // Each refusal leaves every D05 row as it was.
        QTest::newRow("existing target") << 101.0 << 102.0 << int(ConsoleEdits::Result::TargetExists);
        QTest::newRow("missing source") << 999.0 << 103.0 << int(ConsoleEdits::Result::MissingSource);
        QTest::newRow("zero target") << 101.0 << 0.0 << int(ConsoleEdits::Result::NothingToDo);
    }
    void copyArticleToExistingNumberWritesNothing()
    {
        QFETCH(double, source);
        QFETCH(double, target);
        QFETCH(int, result);
        exec(QStringLiteral("insert into D05 (F1, F2, F4) values (101, 'Brot', 3.49), (102, 'Milch', 0.99)"));
        const QStringList before = rows("select * from D05 order by F1");
        QCOMPARE(int(ConsoleEdits::copyRecord(master(), "D05", source, target).result), result);
        QCOMPARE(rows("select * from D05 order by F1"), before);
    }

    void copyArticleTakesEveryColumnButKeyboardKey()
    {
        exec(QStringLiteral("insert into D05 (F1, F2, F4, F6, F32, F33, \"Update\") "
                            "values (101, 'Brot', 3.49, 7, 11, 12, 1)"));
        QVERIFY(ConsoleEdits::copyRecord(master(), "D05", 101, 150, "Anna").done());
        // Every column comes along except F6, which is 0 in the copy. Update becomes 0 and
        // ChangeUser is set.
        QCOMPARE(rows("select F1, F2, F4, F6, F32, F33, \"Update\", ChangeUser from D05 where F1 = 150"),
                 QStringList{"150|Brot|3.49|0|11|12|0|Anna"});
    }

    void copyRecipeMarksItForSending()
    {
        exec(QStringLiteral("delete from D30"));
        exec(
            QStringLiteral("insert into D30 (F1, F2, F3, \"Update\") values (4, 'Teig', 'Mehl, Wasser', 0)"));
        // A copied recipe's Update goes from 0 to 1.
        QVERIFY(ConsoleEdits::copyRecord(master(), "D30", 4, 9).done());
        QCOMPARE(rows("select F2, F3, \"Update\" from D30 where F1 = 9"), QStringList{"Teig|Mehl, Wasser|1"});
        // Tables the console does not copy.
        QCOMPARE(int(ConsoleEdits::copyRecord(master(), "D14", 21, 30).result),
                 int(ConsoleEdits::Result::NothingToDo));
    }

    void deletingALogoKeepsItsRow()
    {
        exec(QStringLiteral("delete from D20"));
        exec(QStringLiteral("insert into D20 (F1, F2, F3, F4, F5) values (11, 'Brot', x'424D3E', 96, 256), "
                            "(12, 'Fisch', x'424D', 8, 8)"));
        // Deleting logo 11 keeps the row with its name, leaves an empty image (length 0, not null)
        // and zero sizes, and stamps the user. Logo 12 is untouched.
        QVERIFY(ConsoleEdits::DeleteRecord(master(), "D20", 11, "Anna").done());
        QCOMPARE(rows("select F1, F2, length(F3), F4, F5, ChangeUser from D20 order by F1"),
                 (QStringList{"11|Brot|0|0|0|Anna", "12|Fisch|2|8|8|null"}));
    }

    void deletingAnArticleRemovesIt()
    {
        exec(QStringLiteral("insert into D05 (F1, F2) values (101, 'Brot'), (102, 'Milch')"));
        QVERIFY(ConsoleEdits::DeleteRecord(master(), "D05", 101).done());
        QCOMPARE(rows("select F1 from D05"), QStringList{"102"});
        // Other tables are never deleted from here.
        QCOMPARE(int(ConsoleEdits::DeleteRecord(master(), "D14", 21).result),
                 int(ConsoleEdits::Result::NothingToDo));
        // Row 21 of the installed D14 data is still there.
        QCOMPARE(rows("select count(*) from D14 where F1 = 21"), QStringList{"1"});
    }

    void labelTargetsAreTheOtherUserFormats()
    {
        // User formats run from 21 to 50, which is 30 numbers; leaving out 23 gives 29 targets.
        const QList<int> targets = ConsoleEdits::labelTargets(23);
        QCOMPARE(targets.size(), 29);
        QCOMPARE(targets.first(), 21);
        QCOMPARE(targets.last(), 50);
        QVERIFY(!targets.contains(23));
    }
};

RUVO_TEST_MAIN(TestConsole)
#include "tst_console.moc"
