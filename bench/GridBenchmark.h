#pragma once

#include <QTextStream>

namespace ruvo::bench {

// Times the article grid over count articles: the first screenful of rows,
// a search for a rare name, a sort by name; prints one figure a line.
int runGridBenchmark(int count, QTextStream& out);

} // namespace ruvo::bench
