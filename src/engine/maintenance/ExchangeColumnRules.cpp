/*
 * Checks a value read from an exchange file against its column: the declared text length first,
 * then StoredValueRule for a column that has a catalogue field row of the same name, matched once
 * in the constructor without regard to case.
 */
#include "ExchangeColumnRules.h"

#include "masterdata/Catalogue.h"
#include "masterdata/StoredValueRule.h"

namespace ruvo {

ExchangeColumnRules::ExchangeColumnRules(const QSqlDatabase& catalogue, const QString& table,
                                         const QList<ExchangeFormat::Column>& columns)
    : m_columns(columns)
{
    if (!catalogue.isOpen())
        return;
    // A field row describes the column of its name.
    for (const FieldInfo& field : Catalogue::readFields(catalogue, table)) {
        for (int i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i].name.compare(field.dbfname.trimmed(), Qt::CaseInsensitive) == 0)
                m_fields.insert(i, field);
        }
    }
}

bool ExchangeColumnRules::fits(int column, const QVariant& value) const
{
    if (column < 0 || column >= m_columns.size())
        return false;
    const ExchangeFormat::Column& declared = m_columns[column];
    // A text column declared 30 long refuses a 31-character value; a size of 0 sets no limit.
    if (declared.size > 0 && isTextType(declared.type) && value.toString().size() > declared.size)
        return false;
    const auto field = m_fields.constFind(column);
    return field == m_fields.cend() || StoredValueRule::fits(*field, value);
}

} // namespace ruvo
