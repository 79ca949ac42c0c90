#pragma once

#include <QString>

namespace ruvo {

// A label format's own values beside its fields: name and size in dots.
struct LabelHeader
{
    static constexpr int DefaultWidth = 432;  // 54 mm
    static constexpr int DefaultHeight = 608; // 76 mm
    static constexpr int MaxWidth = 832;      // 104 mm, the printer's head
    static constexpr int MaxHeight = 2400;    // 300 mm
    static constexpr int NameLength = 12;

    QString name;
    int width = DefaultWidth;
    int height = DefaultHeight;

    bool operator==(const LabelHeader&) const = default;
};

} // namespace ruvo
