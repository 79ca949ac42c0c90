#include "WriterContext.h"

#include "Record.h"

namespace ruvo {

bool WriterContext::fail(const QVariant& rowKey, const QString& message) const
{
    out.fail(QStringLiteral("%1, row %2: %3").arg(action, rowKey.toString(), message));
    return false;
}

bool WriterContext::write(const Record& record, const QVariant& rowKey) const
{
    if (record.writeTo(out))
        return !out.failed();
    return fail(rowKey, record.overlongMessage());
}

} // namespace ruvo
