#pragma once

#include <QTextStream>

namespace ruvo::bench {

// Writes the article list of count articles as HTML and as tab-separated
// text, and their file export for comparison, and prints the times, the
// ratio of the HTML list to the export and the peak memory.
int runReportBenchmark(int count, QTextStream& out);

} // namespace ruvo::bench
