#pragma once

#include <QTextStream>

namespace ruvo::bench {

// Times the label designer's document on the sample shop's format 21 with
// every field of the catalogue printed: opening it, drawing the whole label
// as a drag redraws it (on an image of screen size) and saving it.
int runLabelBenchmark(int repetitions, QTextStream& out);

} // namespace ruvo::bench
