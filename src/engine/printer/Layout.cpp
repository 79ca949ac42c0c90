/*
 * Reads a transfer layout from the system database's output table and answers which field modes
 * each layout writer accepts. load collects the rows of one table name and version in fieldnr
 * order. acceptsMode treats rows that hold a constant and rows fed from a source column under
 * separate mode sets. writerForLayout maps a layout name to its writer.
 */
#include "Layout.h"

#include "store/Sql.h"

namespace ruvo {

Layout Layout::load(const QSqlDatabase& system, const QString& name, int version)
{
    Layout layout;
    layout.name = name;
    QSqlQuery query = Sql::select(
        system, QStringLiteral("select * from output where version = ? and \"table\" = ? order by fieldnr"),
        {version, name});
    while (query.next()) {
        LayoutRow row;
        row.fieldnr = query.value(2).toInt();
        row.mode = query.value(3).toInt();
        row.width = query.value(4).toInt();
        const QString source = query.value(5).toString().trimmed();
        // A source of "-" marks a constant row with source 0; any other text that is not a number
        // also gives source 0.
        row.constant = source == QLatin1String("-");
        row.source = row.constant ? 0 : source.toInt();
        row.separator = query.value(6).toString();
        layout.rows << row;
    }
    // An unknown name or version yields an empty layout, which OutputD14 treats as nothing to
    // write.
    return layout;
}

bool acceptsMode(LayoutWriter writer, int mode, bool constant)
{
    using W = LayoutWriter;
    // Constant rows in modes 0 and 1 are open to every writer, and any mode not listed is refused.
    if (constant) {
        switch (mode) {
        case 0:
        case 1:
            return true;
        case 10:
            return writer != W::D01 && writer != W::D14;
        case 2:
            return writer == W::D05L;
        case 32:
            return writer == W::D14;
        default:
            return false;
        }
    }
    // Rows fed from a column: D01 takes mode 2 and mode 34 only, while writers without a case of
    // their own, such as D03 and D15, take modes 0, 1 and 2.
    switch (mode) {
    case 0:
        return writer != W::D01;
    case 1:
        return writer != W::D01;
    case 2:
        return true;
    case 3:
        return writer == W::D12 || writer == W::D05L;
    case 21:
        return writer == W::D05L;
    case 29:
        return writer == W::D14;
    case 30:
        return writer == W::D13 || writer == W::D21 || writer == W::D05X || writer == W::D05Y ||
               writer == W::D14;
    case 31:
        return writer == W::D13 || writer == W::D21 || writer == W::D14;
    case 32:
        return writer == W::D12 || writer == W::D05Y;
    case 33:
        return writer == W::D05Y;
    case 34:
        return writer == W::D01;
    case 321:
    case 322:
    case 323:
        return writer == W::D05X;
    default:
        return false;
    }
}

bool writerForLayout(const QString& name, LayoutWriter& writer)
{
    // Names compare exactly and case-sensitively, and "D05" and "D05u" both map to D05L; when
    // nothing matches, writer is left as it was.
    static const QList<QPair<QString, LayoutWriter>> names{
        {QStringLiteral("D01"), LayoutWriter::D01},   {QStringLiteral("D03"), LayoutWriter::D03},
        {QStringLiteral("D12"), LayoutWriter::D12},   {QStringLiteral("D13"), LayoutWriter::D13},
        {QStringLiteral("D14"), LayoutWriter::D14},   {QStringLiteral("D15"), LayoutWriter::D15},
        {QStringLiteral("D21"), LayoutWriter::D21},   {QStringLiteral("D05"), LayoutWriter::D05L},
        {QStringLiteral("D05u"), LayoutWriter::D05L}, {QStringLiteral("D05X"), LayoutWriter::D05X},
        {QStringLiteral("D05Y"), LayoutWriter::D05Y},
    };
    for (const auto& entry : names) {
        if (entry.first == name) {
            writer = entry.second;
            return true;
        }
    }
    return false;
}

} // namespace ruvo
