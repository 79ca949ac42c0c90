#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ruvo {

// One row of a record layout (table "output"): which field comes next in a
// record, where its value comes from, how wide and how it is encoded.
struct LayoutRow
{
    int fieldnr = 0;
    int mode = 0;
    int width = 0;
    bool constant = false; // source "-"
    int source = 0;        // position of the source column
    QString separator;     // "", "NL" or a text written after the field
};

// The writers that build records from layouts; each accepts its own modes.
enum class LayoutWriter
{
    D01,
    D03,
    D12,
    D13,
    D14,
    D15,
    D21,
    D05L,
    D05X,
    D05Y
};

struct Layout
{
    QString name;
    QList<LayoutRow> rows;

    bool isEmpty() const { return rows.isEmpty(); }

    // The rows of a layout name and version, in field order. The columns of
    // "output" are read by position: version, table, fieldnr, format, width,
    // source, separator.
    static Layout load(const QSqlDatabase& system, const QString& name, int version = 1);
};

// Whether the writer knows how to encode the mode (constant: source "-").
bool acceptsMode(LayoutWriter writer, int mode, bool constant);

// The writer that uses a layout name, for checking layouts.
bool writerForLayout(const QString& name, LayoutWriter& writer);

} // namespace ruvo
