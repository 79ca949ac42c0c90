#include "CharacterSets.h"

namespace ruvo::CharacterSets {

namespace {

// Five groups of twenty sets, each with its base cell; the position in the
// group enlarges it by the factors below.
constexpr QSize baseCells[] = {{12, 17}, {16, 28}, {9, 14}, {16, 32}, {6, 9}};
constexpr int widthFactor[] = {1, 2, 3, 4, 5, 1, 2, 2, 3, 4, 3, 5, 4, 2, 2, 1, 1, 1, 1, 1};
constexpr int heightFactor[] = {1, 2, 3, 4, 5, 2, 1, 3, 2, 3, 4, 4, 5, 4, 5, 1, 1, 1, 1, 1};

} // namespace

QSize cell(int set)
{
    if (set < 0 || set >= Count)
        return {};
    // The printer prints these two narrower than their group's rule.
    if (set == 43)
        return {27, 56};
    if (set == 44)
        return {27, 70};
    const QSize base = baseCells[set / 20];
    const int k = set % 20;
    return {base.width() * widthFactor[k], base.height() * heightFactor[k]};
}

} // namespace ruvo::CharacterSets
