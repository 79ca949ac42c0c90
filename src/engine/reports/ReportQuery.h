#pragma once

#include <QString>
#include <QVariantList>

namespace ruvo {

struct ReportFilters;

// The statement a report reads its rows with. The typed range goes in as
// bound parameters.
struct ReportQuery
{
    QString sql;
    QVariantList params;

    // sort is the 1-based sort choice; reports without a choice ignore it.
    static ReportQuery forReport(const ReportFilters& filters, qint64 from, qint64 to, int sort);
    // The number of rows the statement returns, for the progress.
    QString countSql() const;
};

} // namespace ruvo
