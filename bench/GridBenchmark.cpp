/*
 * Times the article grid's lazy model on a master database of count articles. measure runs a fixed
 * sequence through LazyTableModel: the first rows, three searches, a name sort and a scroll
 * through every row. It gathers the times in Figures; print writes them with a prefix, and failed
 * reports any step left negative. runGridBenchmark measures a local shop without indexes, builds
 * the search index and measures again. runServerGridBenchmark builds the shop in files, copies it
 * to a server and measures there once. nameArticles must run first, since the searches look for
 * the names it writes.
 */
#include "GridBenchmark.h"

#include "ArticleFactory.h"
#include "ProcessMemory.h"
#include "Timing.h"
#include "base/BuiltInTexts.h"
#include "masterdata/Catalogue.h"
#include "masterdata/ConsoleQuery.h"
#include "masterdata/GridLayout.h"
#include "masterdata/LazyTableModel.h"
#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"
#include "store/SearchIndex.h"
#include "store/ServerSchema.h"
#include "store/Sql.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

namespace ruvo::bench {

namespace {

// Rows a grid shows at once on a large screen.
constexpr int Screenful = 40;
// Written by nameArticles into at most three articles.
const QString RareName = QStringLiteral("Zwetschgendatschi");
// Only "Roggenmischbrot" of the nine names contains this, so about one article in nine matches.
const QString CommonPart = QStringLiteral("mischbrot");
// A name only the articles with the highest numbers have, more of them than
// the index's answer is sorted at once for.
const QString LateName = QStringLiteral("Pflaumenkuchen");
// With count 100000 the articles above 75000 get LateName; with count 20000 the limit is count/2,
// so those above 10000.
constexpr int LateArticles = 25000;

// The first screenful as a view would show it: every cell's text.
bool showFirstRows(LazyTableModel& model)
{
    // Reading every cell's text makes the cells really load; an empty model counts as success.
    const int rows = std::min(Screenful, model.rowCount());
    if (!model.loadRows(0, rows - 1))
        return false;
    int characters = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            characters += int(model.index(row, column).data().toString().size());
    }
    return characters > 0 || rows == 0;
}

// The pages the file's tables and indexes fill, without its free pages; on
// a server the size of the master schema's tables.
double databaseMb(const QSqlDatabase& db)
{
    // On a server: pg_total_relation_size of every ordinary table ('r') in the current schema,
    // which includes the tables' indexes.
    if (Sql::isServer(db))
        return Sql::scalar(db, QStringLiteral("select sum(pg_total_relation_size(c.oid)) from pg_class c "
                                              "join pg_namespace n on n.oid = c.relnamespace "
                                              "where n.nspname = current_schema() and c.relkind = 'r'"))
                   .toDouble() /
               (1024.0 * 1024.0);
    // SQLite: used pages are page_count minus freelist_count; e.g. 900 used pages of 4096 bytes
    // give about 3.5 MB.
    const double pages = Sql::scalar(db, QStringLiteral("pragma page_count")).toDouble() -
                         Sql::scalar(db, QStringLiteral("pragma freelist_count")).toDouble();
    return pages * Sql::scalar(db, QStringLiteral("pragma page_size")).toDouble() / (1024.0 * 1024.0);
}

// The name index and the sort indexes gone, as before they were made.
bool dropIndexes(const QSqlDatabase& db)
{
    // The statements are collected first, and the block closes the trigger query before any drop
    // runs.
    QStringList statements;
    {
        // The underscores are escaped, since LIKE treats "_" as a wildcard; only names containing
        // "_Search_" match.
        QSqlQuery triggers = Sql::select(
            db, QStringLiteral("select name from sqlite_master where type = 'trigger' and name like "
                               "'%\\_Search\\_%' escape '\\'"));
        while (triggers.next())
            statements << QStringLiteral("drop trigger ") +
                              Sql::quoteIdentifier(triggers.value(0).toString());
    }
    for (const QString& table : SearchIndex::tables())
        statements << QStringLiteral("drop table if exists ") +
                          Sql::quoteIdentifier(SearchIndex::indexTable(table));
    for (const char* index : {"D05_Name", "D05_Section", "D05_Price"})
        statements << QStringLiteral("drop index if exists ") + QLatin1String(index);
    for (const QString& statement : std::as_const(statements)) {
        if (!Sql::exec(db, statement))
            return false;
    }
    // vacuum gives back the freed pages, so the database size no longer includes the dropped
    // indexes.
    return Sql::exec(db, QStringLiteral("vacuum"));
}

// Times in milliseconds; each stays -1 when its step failed or did not run.
struct Figures
{
    double firstRows = -1;
    double searched = -1;
    int found = 0;
    double searchedCommon = -1;
    // Set to -1 when counting the common search's matches fails.
    int foundCommon = 0;
    double searchedLate = -1;
    double sorted = -1;
    QString firstName;
    double scrolled = -1;
    double peakMb = -1;
    double dbMb = 0;
};

Figures measure(const QSqlDatabase& master, const GridLayout& layout)
{
    Figures f;
    const QString table = QStringLiteral("D05");
    // all lists every article. The search below types "etschgen", eight letters from inside the
    // rare name, so only a substring match finds it.
    const BoundQuery all = ConsoleQuery::LoadGrid(table, layout.selectList());
    // The console's own search, as typed into its box.
    const BoundQuery search = ConsoleQuery::LoadGrid(
        table, layout.selectList(), ConsoleQuery::ShowSearch(table, RareName.mid(2, 8), master));

    // Resetting here makes peakMb cover this measurement alone.
    resetPeakRss();
    LazyTableModel model;
    model.setLayout(layout);
    // A false result from loading or showing marks the step as failed.
    f.firstRows = bestOf3([&] { return model.setQuery(master, all) && showFirstRows(model); });
    f.searched = bestOf3([&] {
        // countAll makes rowCount the number of all matches rather than of the loaded rows; found
        // keeps the last run's count.
        if (!model.setQuery(master, search) || !showFirstRows(model) || !model.countAll())
            return false;
        f.found = model.rowCount();
        return f.found > 0;
    });
    // A part of a name many articles share: the first page shows, the rest
    // is counted afterwards.
    const BoundQuery common = ConsoleQuery::LoadGrid(table, layout.selectList(),
                                                     ConsoleQuery::ShowSearch(table, CommonPart, master));
    f.searchedCommon = bestOf3([&] { return model.setQuery(master, common) && showFirstRows(model); });
    // Counted outside the timing, so search_common_ms covers only the first screenful.
    f.foundCommon = model.countAll() ? model.rowCount() : -1;
    // The late search types "aumenkuc", from inside LateName, which only the articles with the
    // highest numbers carry.
    const BoundQuery late = ConsoleQuery::LoadGrid(table, layout.selectList(),
                                                   ConsoleQuery::ShowSearch(table, LateName.mid(3, 8), master));
    f.searchedLate = bestOf3([&] { return model.setQuery(master, late) && showFirstRows(model); });
    // A header click on the name column of the grid as it opens.
    const int nameColumn = 1;
    // Starts far above any real time so the first run sets the minimum; -1 ends the loop and
    // stays.
    double sorted = 1e12;
    for (int run = 0; run < 3 && sorted >= 0; ++run) {
        // The layout's sort keys are restored each run, so every toggle starts from the grid's
        // opening order and not from the previous toggle.
        model.setSortKeys(layout.sortKeys);
        // Loading runs before the timer: only the toggle and the first screenful are timed.
        if (!model.setQuery(master, all)) {
            sorted = -1;
            break;
        }
        QElapsedTimer timer;
        timer.start();
        model.toggleSort(nameColumn);
        if (model.lastError().isError() || !showFirstRows(model))
            sorted = -1;
        else
            sorted = std::min(sorted, timer.nsecsElapsed() / 1e6);
    }
    f.sorted = sorted;
    // From the last run, printed so the sort order can be checked by eye.
    f.firstName = model.index(0, nameColumn).data().toString();
    // Scrolling through every row: memory stays with the pages kept. The
    // count goes on as the rows are scrolled to.
    QElapsedTimer scroll;
    scroll.start();
    // After countAll, rowCount covers every row; loading one row per DefaultPageSize rows touches
    // each page once. If counting fails, scrolled stays -1.
    if (model.countAll()) {
        for (int row = 0; row < model.rowCount(); row += LazyTableModel::DefaultPageSize)
            model.loadRows(row, row);
        f.scrolled = scroll.nsecsElapsed() / 1e6;
    }
    f.peakMb = peakRssMb();
    f.dbMb = databaseMb(master);
    return f;
}

void print(QTextStream& out, const QString& prefix, const Figures& f)
{
    out << prefix << "first_rows_ms: " << ms(f.firstRows) << '\n'
        << prefix << "search_ms: " << ms(f.searched) << '\n'
        << prefix << "search_rows: " << f.found << '\n'
        << prefix << "search_common_ms: " << ms(f.searchedCommon) << '\n'
        << prefix << "search_common_rows: " << f.foundCommon << '\n'
        << prefix << "search_late_ms: " << ms(f.searchedLate) << '\n'
        << prefix << "sort_ms: " << ms(f.sorted) << '\n'
        << prefix << "sort_first_name: " << f.firstName << '\n'
        << prefix << "scroll_all_ms: " << ms(f.scrolled) << '\n'
        << prefix << "peak_rss_mb: " << QString::number(f.peakMb, 'f', 1) << '\n'
        << prefix << "db_mb: " << QString::number(f.dbMb, 'f', 1) << '\n';
}

// The row counts, memory and database size are printed but not checked.
bool failed(const Figures& f)
{
    return f.firstRows < 0 || f.searched < 0 || f.searchedCommon < 0 || f.searchedLate < 0 || f.sorted < 0 ||
           f.scrolled < 0;
}

// A few articles with a name no other has, for the search, and the late
// ones with a name of their own.
void nameArticles(const QSqlDatabase& master, int count)
{
    // max(count / 2, …) keeps LateName to at most the upper half of the articles.
    Sql::exec(master, QStringLiteral("update D05 set F2 = ? where F1 > ?"),
              {LateName, std::max(count / 2, count - LateArticles)});
    // Runs after the late update, so the article count - 3, inside the late range, ends up with
    // RareName. max(1, …) keeps small counts at valid numbers; repeated numbers just get the name
    // again.
    for (const int number : {1, std::max(1, count / 2), std::max(1, count - 3)})
        Sql::exec(master, QStringLiteral("update D05 set F2 = ? where F1 = ?"), {RareName, number});
}

GridLayout articleLayout(const QSqlDatabase& system, const QSqlDatabase& master)
{
    // Column texts come from the shipped built-in texts, looked up by number.
    const auto textOf = [](int number) { return BuiltInTexts::shipped().value(number); };
    return GridLayout::fromCatalogue(QStringLiteral("D05"),
                                     Catalogue::readFields(system, QStringLiteral("D05")), master, textOf);
}

} // namespace

int runGridBenchmark(int count, QTextStream& out)
{
    QTemporaryDir dir;
    QString error;
    DatabaseHandle master(QStringLiteral("bench-grid-master"));
    DatabaseHandle system(QStringLiteral("bench-grid-system"));
    master.setPath(dir.filePath(QStringLiteral("ruvodat.db")));
    system.setPath(dir.filePath(QStringLiteral("ruvosys.db")));
    // The articles are written without the indexes, as an installation from
    // before them holds them; the indexes come afterwards, as at its update.
    if (!InstallationData::createDatabase(master, {QStringLiteral("master")}, error) ||
        !InstallationData::createDatabase(system, {QStringLiteral("system")}, error) ||
        !dropIndexes(master.db()) || !fillArticles(master.db(), count, error)) {
        // dropIndexes leaves error empty, so its failure is reported from the handle's last error.
        out << "error: " << (error.isEmpty() ? master.lastError().description : error) << Qt::endl;
        return 1;
    }
    nameArticles(master.db(), count);
    // Called before any grid query runs on the connection.
    ConsoleQuery::prepareConnection(master.db());
    const GridLayout layout = articleLayout(system.db(), master.db());

    // Both measurements use the same database and layout; only the search index built between them
    // differs.
    const Figures plain = measure(master.db(), layout);
    QElapsedTimer indexing;
    indexing.start();
    DbError failure;
    if (!SearchIndex::create(master.db(), &failure)) {
        out << "error: " << failure.description << Qt::endl;
        return 1;
    }
    const double indexMs = indexing.nsecsElapsed() / 1e6;
    const Figures indexed = measure(master.db(), layout);

    out << "articles: " << count << '\n';
    // The indexed figures print without a prefix, the figures without the index under
    // "without_index.".
    print(out, QString(), indexed);
    out << "index_build_ms: " << ms(indexMs) << '\n';
    print(out, QStringLiteral("without_index."), plain);
    out << "runs: 3" << Qt::endl;
    // The exit code is 1 when either measurement has a failed step.
    return failed(plain) || failed(indexed) ? 1 : 0;
}

int runServerGridBenchmark(int count, const QString& entry, QTextStream& out)
{
    const ServerAddress address = ServerAddress::parse(entry);
    if (!address.isValid()) {
        out << "error: the server entry is not valid" << Qt::endl;
        // A bad entry returns 2; every other failure returns 1.
        return 2;
    }
    QTemporaryDir dir;
    QString error;
    {
        DatabaseHandle master(QStringLiteral("bench-grid-file-master"));
        DatabaseHandle system(QStringLiteral("bench-grid-file-system"));
        if (!createShop(dir.path(), master, system, count, error)) {
            out << "error: " << (error.isEmpty() ? master.lastError().description : error) << Qt::endl;
            return 1;
        }
        // The names are written in the files, so the server receives them with the copy.
        nameArticles(master.db(), count);
    }
    QElapsedTimer copying;
    // The copy time includes making the sales database as well as the migration.
    copying.start();
    if (!copyShopToServer(dir.path(), entry, error)) {
        out << "error: " << error << Qt::endl;
        return 1;
    }
    const double copyMs = copying.nsecsElapsed() / 1e6;

    DatabaseHandle master(QStringLiteral("bench-grid-server-master"));
    DatabaseHandle system(QStringLiteral("bench-grid-server-system"));
    master.setServer(address, QLatin1String(ServerSchema::MasterSchema));
    system.setServer(address, QLatin1String(ServerSchema::SystemSchema));
    if (!master.open() || !system.open()) {
        // If master opened, the failure came from system, so that handle's error is reported.
        out << "error: "
            << (master.isOpen() ? system.lastError().description : master.lastError().description)
            << Qt::endl;
        return 1;
    }
    // Measured once: there is no run without the index on the server.
    const Figures figures = measure(master.db(), articleLayout(system.db(), master.db()));
    out << "articles: " << count << '\n' << "backend: server" << '\n';
    print(out, QString(), figures);
    out << "copy_to_server_ms: " << ms(copyMs) << '\n' << "runs: 3" << Qt::endl;
    return failed(figures) ? 1 : 0;
}

} // namespace ruvo::bench
