/*
 * Applies a label format's kept before or after header to the document on undo and redo. Header
 * edits of one kind in one run merge into one step.
 */
#include "HeaderEditCommand.h"

#include "LabelDocument.h"

namespace ruvo {

HeaderEditCommand::HeaderEditCommand(LabelDocument& document, const LabelHeader& before,
                                     const LabelHeader& after, LabelEdit edit, int run)
    : m_document(document), m_before(before), m_after(after), m_edit(edit), m_run(run)
{
    setText(after.name);
}

void HeaderEditCommand::undo()
{
    m_document.applyHeader(m_before);
}

void HeaderEditCommand::redo()
{
    m_document.applyHeader(m_after);
}

bool HeaderEditCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const HeaderEditCommand*>(other);
    // applyHeader takes no slot, so only the edit kind and the run are compared.
    if (next->m_edit != m_edit || next->m_run != m_run)
        return false;
    m_after = next->m_after;
    setObsolete(m_after == m_before);
    return true;
}

} // namespace ruvo
