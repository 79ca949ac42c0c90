/*
 * One undo step that swaps a logo's picture and file name: the constructor records the document's
 * current state as the before side, so it must be built before the document changes, and
 * QUndoStack::push then calls redo to apply the after side.
 */
#include "LogoCommands.h"

#include "LogoDocument.h"

namespace ruvo {

LogoPictureChange::LogoPictureChange(LogoDocument& document, const QString& text, LogoPicture after,
                                     QString fileName)
    : QUndoCommand(text), m_document(document), m_before(document.picture()), m_after(std::move(after)),
      m_fileBefore(document.fileName()), m_fileAfter(std::move(fileName))
{}

void LogoPictureChange::undo()
{
    m_document.setPictureState(m_before, m_fileBefore);
}

void LogoPictureChange::redo()
{
    m_document.setPictureState(m_after, m_fileAfter);
}

} // namespace ruvo
