#pragma once

#include <QTextStream>

namespace ruvo::bench {

// Backs up, checks and compacts a master database of count articles and
// compares the backup with a plain copy of the file.
int runBackupBenchmark(int count, QTextStream& out);

} // namespace ruvo::bench
