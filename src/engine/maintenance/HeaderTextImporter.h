#pragma once

#include "TableImporter.h"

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
    SqliteStatement m_insert;
    bool m_complete = false;
};

} // namespace ruvo
