#pragma once

#include <QStringList>

namespace ruvo {

// One entry of a gettext PO file as this program reads and writes it: the
// text number as context, the German text as source, the translation, and
// what the translator's tool keeps beside them.
struct PoEntry
{
    QStringList translatorComments; // "# " lines, without the mark
    QStringList otherComments;      // "#.", "#:" and "#|" lines as they stand
    QStringList flags;              // "#," flags such as "fuzzy"
    bool hasContext = false;
    QString context;
    QString msgid;
    QString msgstr;
    int line = 0; // where the entry starts in its file, 1-based

    bool isHeader() const { return !hasContext && msgid.isEmpty(); }
    bool isFuzzy() const { return flags.contains(QLatin1String("fuzzy")); }
};

} // namespace ruvo
