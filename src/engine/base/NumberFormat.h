#pragma once

#include <QString>

namespace ruvo {

// Formats a number by a pattern of the kind the catalogue and the layouts
// use: "0" digits that are always shown, "#" digits shown when needed, one
// "." for the decimal point ("00", "0.00", "#0.000", "00.00"). Rounds half
// away from zero. decimal is the separator written for the ".".
QString formatNumber(double value, const QString& pattern, QChar decimal = u'.');

} // namespace ruvo
