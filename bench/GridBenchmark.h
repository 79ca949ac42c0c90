#pragma once

#include <QTextStream>

namespace ruvo::bench {

// Times the article grid over count articles: the first screenful of rows,
// a search for a rare name, a sort by name; prints one figure a line.
int runGridBenchmark(int count, QTextStream& out);

// The same grid with the shop's databases on the PostgreSQL server of the
// connection entry: the shop is made in files and copied there as a
// migration does (replacing what an earlier run left).
int runServerGridBenchmark(int count, const QString& entry, QTextStream& out);

} // namespace ruvo::bench
