#pragma once

#include "TransferOutcome.h"

#include <QMap>
#include <QString>

namespace ruvo {

class AppContext;

// The change marks a transfer carried: cleared once the printer has what
// they mark, given back when it does not.
class MarkClearing
{
public:
    explicit MarkClearing(AppContext& context);

    // Clears the marks of the result, table by table, into the outcome's
    // cleared list. At the first table that fails the outcome fails with
    // its reason; that table's marks and those after it stay. False then.
    bool clear(const TransferResult& result, TransferOutcome& outcome) const;
    // Every mark stays.
    void discard(const QMap<QString, QString>& marks) const;

private:
    AppContext& m_context;
};

} // namespace ruvo
