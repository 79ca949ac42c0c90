#pragma once

namespace ruvo {

// What one edit of a label format changes. Edits of the same kind on the
// same field in one run (typing into one box) are one undo step; a drag, an
// arrow key, a tick or a rotation is always a step of its own.
enum class LabelEdit
{
    X,
    Y,
    Rotation,
    Parameter,
    F9,
    F10,
    F11,
    Move,
    Tick,
    Name,
    Width,
    Height
};

inline bool mergesInRun(LabelEdit edit)
{
    return edit != LabelEdit::Move && edit != LabelEdit::Tick && edit != LabelEdit::Rotation;
}

} // namespace ruvo
