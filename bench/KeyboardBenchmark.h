#pragma once

#include <QTextStream>

namespace ruvo::bench {

// Times the keyboard designer over count articles: opening keyboard 1 with
// its article list, the list's refill after a drop, and a save with the
// article key numbers; prints one figure a line.
int runKeyboardBenchmark(int count, QTextStream& out);

} // namespace ruvo::bench
