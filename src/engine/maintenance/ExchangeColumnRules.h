#pragma once

#include "ExchangeFormat.h"
#include "masterdata/FieldInfo.h"

#include <QHash>

namespace ruvo {

// What a value read from an exchange file must be before it is written: a
// text no longer than its column is declared and, in a master table, a value
// the record editor could have stored in the field the catalogue describes
// for the column. A file is not trusted more than a user at the keyboard.
class ExchangeColumnRules
{
public:
    ExchangeColumnRules() = default;
    // catalogue: the system database whose catalogue describes the table, or
    // an invalid one for a table the record editor does not edit.
    ExchangeColumnRules(const QSqlDatabase& catalogue, const QString& table,
                        const QList<ExchangeFormat::Column>& columns);

    // Whether value may be written into column (an index into columns).
    bool fits(int column, const QVariant& value) const;

private:
    QList<ExchangeFormat::Column> m_columns;
    QHash<int, FieldInfo> m_fields; // by column index
};

} // namespace ruvo
