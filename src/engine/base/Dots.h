#pragma once

#include "Twips.h"

#include <QString>
#include <compare>

namespace ruvo {

// A length in printer dots, 8 to the millimetre: how label formats, field
// positions and logos are stored. The designers' previews draw a dot as a
// whole number of twips; printing takes the real size.
class Dots
{
public:
    static constexpr int PerMillimetre = 8;

    constexpr Dots() = default;
    constexpr explicit Dots(int value) : m_value(value) {}

    constexpr int value() const { return m_value; }
    constexpr double millimetres() const { return double(m_value) / PerMillimetre; }
    // "58 mm", "54.5 mm": the millimetres as a plain decimal number.
    QString millimetreText() const { return QString::number(millimetres()) + QStringLiteral(" mm"); }

    // The dot drawn as twipsPerDot twips.
    constexpr Twips toTwips(int twipsPerDot) const { return Twips(double(m_value) * twipsPerDot); }

    constexpr auto operator<=>(const Dots&) const = default;

private:
    int m_value = 0;
};

} // namespace ruvo
