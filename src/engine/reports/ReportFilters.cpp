/*
 * Holds the fixed table of report filters, built once on first use and shared by every lookup.
 * forKey returns a copy of the row whose key matches ignoring case, and keys lists the keys in
 * table order.
 */
#include "ReportFilters.h"

namespace ruvo {

namespace {

QList<ReportFilters> table()
{
    QList<ReportFilters> rows;
    ReportFilters s001;
    s001.key = QStringLiteral("S001");
    s001.captionText = 2650;
    s001.hasRange = true;
    s001.fromLabelText = 2651;
    s001.fromDefault = 1;
    s001.toDefault = 99999;
    s001.csvVisible = true;
    s001.table = QStringLiteral("D05");
    s001.wide = true;
    rows << s001;

    ReportFilters s002;
    s002.key = QStringLiteral("S002");
    s002.captionText = 2645;
    s002.hasRange = true;
    s002.fromLabelText = 2633;
    s002.fromDefault = 0;
    s002.toDefault = 9999;
    s002.sortTexts = {2664, 2665};
    s002.csvVisible = true;
    s002.table = QStringLiteral("D99");
    rows << s002;

    ReportFilters s003;
    s003.key = QStringLiteral("S003");
    s003.captionText = 2644;
    s003.hasRange = true;
    s003.fromLabelText = 2658;
    s003.fromDefault = 21;
    s003.toDefault = 50;
    s003.table = QStringLiteral("D16");
    rows << s003;

    ReportFilters s004;
    s004.key = QStringLiteral("S004");
    s004.captionText = 2661;
    s004.hasRange = true;
    s004.fromLabelText = 2659;
    s004.fromDefault = 0;
    s004.toDefault = 100;
    s004.csvVisible = true;
    s004.table = QStringLiteral("D30");
    s004.scopeText = 2227;
    rows << s004;

    // S005 starts as a copy of S004, so it keeps S004's range, label, defaults and csvVisible and
    // changes only caption, table and scope text.
    ReportFilters s005 = s004;
    s005.key = QStringLiteral("S005");
    s005.captionText = 2662;
    s005.table = QStringLiteral("D31");
    s005.scopeText = 2228;
    rows << s005;

    // S006 has no range, so its page header shows only the scope text.
    ReportFilters s006;
    s006.key = QStringLiteral("S006");
    s006.captionText = 2663;
    s006.csvVisible = true;
    s006.table = QStringLiteral("D02");
    s006.scopeText = 4478;
    rows << s006;

    // A001 does not set csvVisible, yet ReportRun offers it only as tab-separated text, keyed on
    // isArticleFile.
    ReportFilters a001;
    a001.key = QStringLiteral("A001");
    a001.captionText = 1225;
    a001.sortTexts = {1422, 1423, 1424, 1425};
    a001.sortListWidthTwips = 4000;
    a001.noteText = 1121;
    a001.table = QStringLiteral("D05");
    rows << a001;
    return rows;
}

const QList<ReportFilters>& rows()
{
    // A function-local static is built once, under the C++11 rules for thread-safe initialisation,
    // and the same list is returned after that.
    static const QList<ReportFilters> all = table();
    return all;
}

} // namespace

std::optional<ReportFilters> ReportFilters::forKey(const QString& key)
{
    // This is a linear search and the first match wins, so "s002" finds S002.
    for (const ReportFilters& row : rows())
        if (row.key.compare(key, Qt::CaseInsensitive) == 0)
            return row;
    return std::nullopt;
}

QStringList ReportFilters::keys()
{
    QStringList keys;
    for (const ReportFilters& row : rows())
        keys << row.key;
    return keys;
}

} // namespace ruvo
