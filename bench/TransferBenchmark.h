#pragma once

#include <QTextStream>

namespace ruvo::bench {

// Times the article records of count articles in RS-232 mode against a plain
// scan of the same rows that writes as many bytes; prints one figure a line.
int runTransferBenchmark(int count, QTextStream& out);

} // namespace ruvo::bench
