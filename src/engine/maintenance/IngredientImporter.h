#pragma once

#include "TableImporter.h"

namespace ruvo {

// D99, the ingredient codes: the "X9" records carry one stream of texts,
// each ended by the character 1; the n-th text is code n (from 0). The codes
// not in the file stay as they are.
class IngredientImporter : public TableImporter
{
public:
    explicit IngredientImporter(const ImportContext& context);

    bool wants(const QString& line) const override;
    bool begin() override;
    bool record(const QString& line) override;

private:
    bool store(const QString& text);

    PreparedStatement m_find;
    PreparedStatement m_update;
    PreparedStatement m_insert;
    // The text after the last separator so far; what is left at the end is
    // the fill of the last record.
    QString m_pending;
    qint64 m_next = 0;
    // The writer numbers the records from 1 and marks the last one: a number
    // out of turn or a record after the last is a record repeated or lost,
    // which would shift every code after it.
    qint64 m_sequence = 1;
    bool m_ended = false;
    Stamp m_stamp;
};

} // namespace ruvo
