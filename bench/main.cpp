/*
 * Reads a benchmark name and an article count from the command line and hands off to the matching
 * benchmark, which prints its figures to standard output. The second argument must parse as an
 * integer of at least 1 for any benchmark to run. Otherwise, or for an unknown name, the usage
 * text is printed and 2 is returned. Transfer is the last branch, reached only after every other
 * name has been ruled out.
 */
#include "BackupBenchmark.h"
#include "GridBenchmark.h"
#include "ImportBenchmark.h"
#include "KeyboardBenchmark.h"
#include "LabelBenchmark.h"
#include "PriceBenchmark.h"
#include "ReportBenchmark.h"
#include "TransferBenchmark.h"
#include "base/HeadlessEnvironment.h"

#include <QGuiApplication>

int main(int argc, char* argv[])
{
    ruvo::prepareHeadlessEnvironment();
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    // A missing argument gives an empty string, so ok stays false and the usage text is shown.
    const int count = args.value(2).toInt(&ok);
    if (args.value(1) == QLatin1String("grid") && ok && count >= 1) {
        // The server form of grid needs exactly five arguments with --server third; any other
        // shape runs the file benchmark.
        if (args.size() == 5 && args.value(3) == QLatin1String("--server"))
            return ruvo::bench::runServerGridBenchmark(count, args.value(4), out);
        return ruvo::bench::runGridBenchmark(count, out);
    }
    if (args.value(1) == QLatin1String("label") && ok && count >= 1)
        return ruvo::bench::runLabelBenchmark(count, out);
    if (args.value(1) == QLatin1String("keyboard") && ok && count >= 1)
        return ruvo::bench::runKeyboardBenchmark(count, out);
    if (args.value(1) == QLatin1String("import") && ok && count >= 1)
        return ruvo::bench::runImportBenchmark(count, out);
    if (args.value(1) == QLatin1String("backup") && ok && count >= 1)
        return ruvo::bench::runBackupBenchmark(count, out);
    // Here the argument count is not checked: without a fourth argument, args.value(4) passes an
    // empty string as the server.
    if (args.value(1) == QLatin1String("prices") && ok && count >= 1 && args.value(3) == QLatin1String("--server"))
        return ruvo::bench::runServerPriceBenchmark(count, args.value(4), out);
    if (args.value(1) == QLatin1String("prices") && ok && count >= 1)
        return ruvo::bench::runPriceBenchmark(count, out);
    if (args.value(1) == QLatin1String("report") && ok && count >= 1)
        return ruvo::bench::runReportBenchmark(count, out);
    if (args.value(1) != QLatin1String("transfer") || !ok || count < 1) {
        out << "usage: ruvo-bench transfer N [--server URL]   (N articles, e.g. 1000, 10000, 100000)\n"
               "       ruvo-bench grid N [--server URL]\n"
               "       ruvo-bench label RUNS\n"
               "       ruvo-bench keyboard N\n"
               "       ruvo-bench import N\n"
               "       ruvo-bench report N\n"
               "       ruvo-bench prices N [--server URL]   (URL: an empty server database)\n"
               "       ruvo-bench backup N"
            << Qt::endl;
        return 2;
    }
    // Index 0 is the program itself, so only a later --server counts; the argument after it
    // becomes the entry, or an empty string if none follows.
    const qsizetype server = args.indexOf(QLatin1String("--server"));
    return ruvo::bench::runTransferBenchmark(count, server > 0 ? args.value(server + 1) : QString(), out);
}
