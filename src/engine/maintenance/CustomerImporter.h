#pragma once

#include "TableImporter.h"

#include <QSet>

namespace ruvo {

// D08, the customers: a "C1" record adds a customer, the "C2" record after
// it fills in the rest of the same customer.
class CustomerImporter : public TableImporter
{
public:
    explicit CustomerImporter(const ImportContext& context);

    bool wants(const QString& line) const override;
    bool begin() override;
    bool record(const QString& line) override;

private:
    bool addCustomer(const QString& line);
    bool completeCustomer(const QString& line);

    PreparedStatement m_insert;
    PreparedStatement m_update;
    Stamp m_stamp;
    // The table was emptied: a number added twice would be two customers.
    QSet<qint64> m_numbers;
};

} // namespace ruvo
