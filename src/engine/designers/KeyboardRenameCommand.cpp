/*
 * Undoable rename of a keyboard. Undo and redo set the kept name on the document, and renames made
 * one after another merge so the first before stays.
 */
#include "KeyboardRenameCommand.h"

#include "KeyboardDocument.h"

namespace ruvo {

KeyboardRenameCommand::KeyboardRenameCommand(KeyboardDocument& document, QString before, QString after,
                                             const QString& text)
    : QUndoCommand(text), m_document(document), m_before(std::move(before)), m_after(std::move(after))
{}

void KeyboardRenameCommand::undo()
{
    m_document.setName(m_before);
}

void KeyboardRenameCommand::redo()
{
    m_document.setName(m_after);
}

bool KeyboardRenameCommand::mergeWith(const QUndoCommand* other)
{
    // Only renames share this id, so the cast holds; the older command keeps its own before.
    m_after = static_cast<const KeyboardRenameCommand*>(other)->m_after;
    // Typing back to the saved name leaves nothing to undo.
    setObsolete(m_after == m_before);
    return true;
}

} // namespace ruvo
