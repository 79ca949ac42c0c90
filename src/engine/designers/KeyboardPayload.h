#pragma once

#include "KeyboardAssignment.h"

#include <optional>

namespace ruvo {

// The text a dragged key assignment travels as: parts separated by ";".
//   article  "P;96;000101;Name"
//   function "F;code;x;y;Text"
//   menu     "M;code;number;Text"
// It may come from another program, so it is checked whole before a key
// takes it: the parts, the digits and the lengths. The last part is the text
// and may itself hold ";".
namespace KeyboardPayload {

inline constexpr int ArticleDigits = 6; // what a key record carries
inline constexpr int MaxCodeDigits = 3;

QString article(qint64 number, const QString& name);
// The assignment a payload gives a key, or nothing for a payload that is
// not one of the three kinds or not well formed.
std::optional<KeyboardAssignment> parse(const QString& payload);

} // namespace KeyboardPayload

} // namespace ruvo
