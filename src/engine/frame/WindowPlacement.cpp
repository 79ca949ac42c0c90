#include "WindowPlacement.h"

#include <QStringList>

namespace ruvo {

std::optional<QRectF> parsePosition(const QString& position)
{
    const QStringList parts = position.split(u',');
    if (position.trimmed() == QLatin1String("?") || parts.size() != 4)
        return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // Whole numbers of 16 bits, as they were always stored.
        const int value = parts[i].trimmed().toInt(&ok);
        if (!ok || value < -32768 || value > 32767)
            return std::nullopt;
        values[i] = value;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRectF(values[0], values[1], values[2], values[3]);
}

QRectF Size_Form(const QString& position, const QRectF& workArea)
{
    if (const std::optional<QRectF> stored = parsePosition(position))
        return *stored;
    if (workArea.width() <= 9600)
        return workArea;
    const QRectF standard(0, 0, 9600, 7200);
    return QRectF(workArea.center() - standard.center(), standard.size());
}

} // namespace ruvo
