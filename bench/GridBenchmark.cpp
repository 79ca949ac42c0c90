#include "GridBenchmark.h"

#include "ArticleFactory.h"
#include "ProcessMemory.h"
#include "Timing.h"
#include "base/BuiltInTexts.h"
#include "masterdata/Catalogue.h"
#include "masterdata/GridLayout.h"
#include "masterdata/LazyTableModel.h"
#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"
#include "store/Sql.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

namespace ruvo::bench {

namespace {

// Rows a grid shows at once on a large screen.
constexpr int Screenful = 40;
const QString RareName = QStringLiteral("Zwetschgendatschi");

// The first screenful as a view would show it: every cell's text.
bool showFirstRows(LazyTableModel& model)
{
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

} // namespace

int runGridBenchmark(int count, QTextStream& out)
{
    QTemporaryDir dir;
    QString error;
    DatabaseHandle master(QStringLiteral("bench-grid-master"));
    DatabaseHandle system(QStringLiteral("bench-grid-system"));
    master.setPath(dir.filePath(QStringLiteral("ruvodat.db")));
    system.setPath(dir.filePath(QStringLiteral("ruvosys.db")));
    if (!InstallationData::createDatabase(master, {QStringLiteral("master")}, error) ||
        !InstallationData::createDatabase(system, {QStringLiteral("system")}, error) ||
        !fillArticles(master.db(), count, error)) {
        out << "error: " << (error.isEmpty() ? master.lastError().description : error) << Qt::endl;
        return 1;
    }
    // A few articles with a name no other has, for the search.
    const QVariantList rare{1, std::max(1, count / 2), std::max(1, count - 3)};
    for (const QVariant& number : rare)
        Sql::exec(master.db(), QStringLiteral("update D05 set F2 = ? where F1 = ?"), {RareName, number});

    const auto textOf = [](int number) { return BuiltInTexts::shipped().value(number); };
    const GridLayout layout = GridLayout::fromCatalogue(
        QStringLiteral("D05"), Catalogue::readFields(system.db(), QStringLiteral("D05")), master.db(),
        textOf);
    const QString select = QStringLiteral("select %1 from D05").arg(layout.selectList());
    const BoundQuery all{select + QStringLiteral(" order by F1"), {}};
    const BoundQuery search{select + QStringLiteral(" where F2 like ? order by F1"),
                            {u'%' + RareName.mid(2, 8) + u'%'}};

    resetPeakRss();
    LazyTableModel model;
    model.setLayout(layout);
    const double firstRows =
        bestOf3([&] { return model.setQuery(master.db(), all) && showFirstRows(model); });
    int found = 0;
    const double searched = bestOf3([&] {
        if (!model.setQuery(master.db(), search) || !showFirstRows(model))
            return false;
        found = model.rowCount();
        return found > 0;
    });
    // A header click on the name column of the grid as it opens.
    const int nameColumn = 1;
    double sorted = 1e12;
    for (int run = 0; run < 3 && sorted >= 0; ++run) {
        model.setSortKeys(layout.sortKeys);
        if (!model.setQuery(master.db(), all)) {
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
    const QString firstName = model.index(0, nameColumn).data().toString();
    // Scrolling through every row: memory stays with the pages kept.
    QElapsedTimer scroll;
    scroll.start();
    for (int row = 0; row < model.rowCount(); row += LazyTableModel::DefaultPageSize)
        model.loadRows(row, row);
    const double scrolled = scroll.nsecsElapsed() / 1e6;

    out << "articles: " << count << '\n'
        << "first_rows_ms: " << ms(firstRows) << '\n'
        << "search_ms: " << ms(searched) << '\n'
        << "search_rows: " << found << '\n'
        << "sort_ms: " << ms(sorted) << '\n'
        << "sort_first_name: " << firstName << '\n'
        << "scroll_all_ms: " << ms(scrolled) << '\n'
        << "runs: 3\n"
        << "peak_rss_mb: " << QString::number(peakRssMb(), 'f', 1) << Qt::endl;
    return firstRows < 0 || searched < 0 || sorted < 0 ? 1 : 0;
}

} // namespace ruvo::bench
