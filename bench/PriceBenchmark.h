#pragma once

#include <QTextStream>

namespace ruvo::bench {

// A price list of N articles (a tenth of them with a new price) imported into
// a shop of N articles, against the file export of the same articles.
int runPriceBenchmark(int count, QTextStream& out);

// The same price list imported into the same shop on an SQLite file and on a
// server (server: a connection entry of an empty database).
int runServerPriceBenchmark(int count, const QString& server, QTextStream& out);

} // namespace ruvo::bench
