#pragma once

#include <QString>

namespace ruvo {

// A header line placed the way its print style prints it: plain styles
// trimmed, the normal wide styles centred in the whole line, the double-width
// styles cut to half the line and centred in that half.
namespace HeaderText {

QString format(const QString& text, int printStyle, int maxLength);

} // namespace HeaderText

} // namespace ruvo
