#pragma once

#include "TableImporter.h"

#include <QSet>

namespace ruvo {

// D02, the header lines: four numbered texts in every "LS" record.
class HeaderTextImporter : public TableImporter
{
public:
    explicit HeaderTextImporter(const ImportContext& context);

    bool wants(const QString& line) const override;
    bool begin() override;
    bool record(const QString& line) override;
    bool complete() const override { return m_complete; }

private:
    PreparedStatement m_insert;
    Stamp m_stamp;
    QSet<qint64> m_numbers; // the table was emptied: a number twice would be two lines
    bool m_complete = false;
};

} // namespace ruvo
