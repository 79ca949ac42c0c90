#pragma once

#include "base/Dots.h"

#include <QString>

namespace ruvo {

// A label format's own values beside its fields: name and size in dots.
struct LabelHeader
{
    static constexpr Dots DefaultWidth{432};  // 54 mm
    static constexpr Dots DefaultHeight{608}; // 76 mm
    static constexpr Dots MaxWidth{832};      // 104 mm, the printer's head
    static constexpr Dots MaxHeight{2400};    // 300 mm
    static constexpr int NameLength = 12;

    QString name;
    Dots width = DefaultWidth;
    Dots height = DefaultHeight;

    bool operator==(const LabelHeader&) const = default;
};

} // namespace ruvo
