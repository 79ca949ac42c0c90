/*
 * Undo step for one label field slot. Undo and redo hand the kept before or after slot to the
 * document, and edits of the same slot, kind and run merge into one step.
 */
#include "FieldEditCommand.h"

#include "LabelDocument.h"

namespace ruvo {

FieldEditCommand::FieldEditCommand(LabelDocument& document, int number, const LabelField& before,
                                   const LabelField& after, LabelEdit edit, int run)
    : m_document(document), m_number(number), m_before(before), m_after(after), m_edit(edit), m_run(run)
{
    // The step's text is the slot number padded to three digits: slot 7 gives "007".
    setText(QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')));
}

void FieldEditCommand::undo()
{
    m_document.applyField(m_number, m_before);
}

void FieldEditCommand::redo()
{
    m_document.applyField(m_number, m_after);
}

bool FieldEditCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const FieldEditCommand*>(other);
    if (next->m_number != m_number || next->m_edit != m_edit || next->m_run != m_run)
        return false;
    m_after = next->m_after;
    setObsolete(m_after == m_before);
    return true;
}

} // namespace ruvo
