#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ruvo {

// What each report offers the user before it runs: its caption, the range
// of numbers it covers with the labels of the two fields, its sort choices,
// and whether it can also be written as tab-separated text.
struct ReportFilters
{
    static constexpr int ToLabelText = 2655;

    QString key;
    int captionText = 0;
    // The report reads a range of numbers ("from" and "to" fields).
    bool hasRange = false;
    int fromLabelText = 0;
    qint64 fromDefault = 0;
    qint64 toDefault = 0;
    // Texts of the sort choices, the first preselected; empty: no choice.
    QList<int> sortTexts;
    int sortListWidthTwips = 0;
    // A note shown under the fields (where the article file goes).
    int noteText = 0;
    bool csvVisible = false;
    // The master table the report reads, also the table of the
    // tab-separated file.
    QString table;
    // A text in front of the range in the page header, or the header alone.
    int scopeText = 0;
    // The wide list with its fixed number of articles per page.
    bool wide = false;

    bool isArticleFile() const { return key == QLatin1String("A001"); }

    // The filters of a key; nothing for a key that names no report.
    static std::optional<ReportFilters> forKey(const QString& key);
    static QStringList keys();
};

} // namespace ruvo
