#pragma once

#include <QRect>
#include <QRectF>
#include <cmath>

namespace ruvo {

// A length in twips, 1440 to the inch: how window positions and sizes are
// stored in the settings and given by the catalogue. Converted to and from
// pixels here only, with the screen's logical resolution.
class Twips
{
public:
    static constexpr double PerInch = 1440.0;

    constexpr Twips() = default;
    constexpr explicit Twips(double value) : m_value(value) {}

    static Twips fromPixels(double pixels, double dotsPerInch)
    {
        return Twips(pixels * PerInch / dotsPerInch);
    }
    int toPixels(double dotsPerInch) const { return int(std::lround(m_value * dotsPerInch / PerInch)); }

    constexpr double value() const { return m_value; }
    constexpr bool operator==(const Twips&) const = default;

    // A rectangle of pixels as twips, and back.
    static QRectF rectFromPixels(const QRect& pixels, double dotsPerInch)
    {
        const double f = PerInch / dotsPerInch;
        return {pixels.x() * f, pixels.y() * f, pixels.width() * f, pixels.height() * f};
    }
    static QRect rectToPixels(const QRectF& twips, double dotsPerInch)
    {
        const auto px = [dotsPerInch](double t) { return int(std::lround(t * dotsPerInch / PerInch)); };
        return {px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())};
    }

private:
    double m_value = 0;
};

} // namespace ruvo
