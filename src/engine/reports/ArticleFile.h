#pragma once

#include "base/MessageText.h"

#include <QString>

namespace ruvo {

class ReportOutput;
class RowCursor;

// The article list for office programs: number, name in quotes and price,
// with the section in front when the list is sorted by section.
class ArticleFile
{
public:
    static constexpr int SortChoices = 4;

    // "A001-003.txt" for the third sort choice.
    static QString fileName(int sort);
    static bool showsSection(int sort) { return sort >= 3; }

    ArticleFile(ReportOutput& out, int sort);

    void writeHeader(const MessageText& texts);
    // A row of ReportQuery's article statement: F1, F2, F4, F5.
    void writeRow(const RowCursor& row);

    qint64 rows() const { return m_rows; }

private:
    ReportOutput& m_out;
    bool m_section;
    QString m_line;
    qint64 m_rows = 0;
};

} // namespace ruvo
