#pragma once

#include "KeyboardAssignment.h"

#include <QUndoCommand>

namespace ruvo {

class KeyboardDocument;

// One key on one level gets another assignment: a drop, or a clearing.
class KeyboardAssignCommand : public QUndoCommand
{
public:
    KeyboardAssignCommand(KeyboardDocument& document, int key, int level, KeyboardAssignment before,
                          KeyboardAssignment after, const QString& text);

    void undo() override;
    void redo() override;

private:
    KeyboardDocument& m_document;
    int m_key;
    int m_level;
    KeyboardAssignment m_before;
    KeyboardAssignment m_after;
};

} // namespace ruvo
