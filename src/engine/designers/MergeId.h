#pragma once

namespace ruvo {

// The undo stack merges only commands of equal id; one list keeps the ids
// of all designers apart.
enum class MergeId
{
    None = -1,
    LabelField = 1,
    LabelHeader,
    LogoName,
    KeyboardName
};

} // namespace ruvo
