#pragma once

#include <QTextStream>

namespace ruvo::bench {

// A price list of N articles (a tenth of them with a new price) imported into
// a shop of N articles, against the file export of the same articles.
int runPriceBenchmark(int count, QTextStream& out);

} // namespace ruvo::bench
