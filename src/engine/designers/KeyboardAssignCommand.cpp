/*
 * Undo step for one key on one level. Undo and redo write the kept before or after assignment
 * through KeyboardDocument::setAssignment, which emits the key and article signals.
 */
#include "KeyboardAssignCommand.h"

#include "KeyboardDocument.h"

namespace ruvo {

KeyboardAssignCommand::KeyboardAssignCommand(KeyboardDocument& document, int key, int level,
                                             KeyboardAssignment before, KeyboardAssignment after,
                                             const QString& text)
    : QUndoCommand(text), m_document(document), m_key(key), m_level(level), m_before(std::move(before)),
      m_after(std::move(after))
{}

void KeyboardAssignCommand::undo()
{
    m_document.setAssignment(m_key, m_level, m_before);
}

void KeyboardAssignCommand::redo()
{
    m_document.setAssignment(m_key, m_level, m_after);
}

} // namespace ruvo
