#include "WindowPlacement.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ruvo {

namespace {

// Positions are stored as whole numbers of 16 bits.
constexpr double MaxStoredTwips = 32000;

} // namespace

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
    // Four fifths of a larger screen, never less than 9600 x 7200 twips (640 x
    // 480 pixels) and never more than the stored position can hold.
    const auto side = [](double area, double least) {
        return std::min(MaxStoredTwips, std::max(least, std::round(area * 0.8)));
    };
    const QSizeF size(std::min(workArea.width(), side(workArea.width(), 9600)),
                      std::min(workArea.height(), side(workArea.height(), 7200)));
    return QRectF(QPointF(std::round(workArea.center().x() - size.width() / 2),
                          std::round(workArea.center().y() - size.height() / 2)),
                  size);
}

} // namespace ruvo
