#pragma once

#include <QTextStream>

namespace ruvo::bench {

// Exports count articles in file mode, imports the file into a fresh
// installation and prints both times, their ratio and the peak memory.
int runImportBenchmark(int count, QTextStream& out);

} // namespace ruvo::bench
