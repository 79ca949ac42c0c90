#pragma once

#include "base/MessageText.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <optional>

namespace ruvo {

class RowCursor;
struct ReportColumn;

// The content of a report cell by the column's field type, HTML-escaped
// wherever a value from the database lands. Looks up texts by number, the
// character sets of the label fields and the ingredient codes, each code
// once per report.
class ReportCell
{
public:
    static constexpr int IngredientRow = 44;
    static constexpr char Blank[] = "&nbsp;";

    ReportCell(const QSqlDatabase& master, const QSqlDatabase& system, MessageText texts);

    QString render(const ReportColumn& column, const RowCursor& row);
    // An article text line with its ingredient codes replaced by their texts,
    // escaped and right-trimmed.
    QString ingredientLine(const QString& line);

    static QString rightTrimmed(const QString& text);

private:
    QString value(const RowCursor& row, int column) const;
    QString characterSet(qint64 number);
    std::optional<QString> ingredient(int code);

    MessageText m_texts;
    QSqlQuery m_characterSets;
    QSqlQuery m_ingredients;
    QHash<qint64, QString> m_characterSetCache;
    QHash<int, std::optional<QString>> m_ingredientCache;
};

} // namespace ruvo
