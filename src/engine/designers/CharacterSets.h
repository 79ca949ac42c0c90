#pragma once

#include <QSize>

namespace ruvo::CharacterSets {

constexpr int Count = 100;

// The character cell of a printer character set 0 .. 99 in dots (width x
// height), for the preview; an unknown set has an empty cell.
QSize cell(int set);

} // namespace ruvo::CharacterSets
