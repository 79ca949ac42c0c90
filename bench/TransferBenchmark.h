#pragma once

#include <QTextStream>

namespace ruvo::bench {

// Times the article records of count articles in RS-232 mode against a plain
// scan of the same rows that writes as many bytes; prints one figure a line.
// With a server entry, the shop is copied there too and the same send from
// the server is timed against the one from the files.
int runTransferBenchmark(int count, const QString& serverEntry, QTextStream& out);

} // namespace ruvo::bench
