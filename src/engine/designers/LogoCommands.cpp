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

LogoNameChange::LogoNameChange(LogoDocument& document, QString name)
    : m_document(document), m_before(document.name()), m_after(std::move(name))
{}

void LogoNameChange::undo()
{
    m_document.setNameState(m_before);
}

void LogoNameChange::redo()
{
    m_document.setNameState(m_after);
}

bool LogoNameChange::mergeWith(const QUndoCommand* other)
{
    m_after = static_cast<const LogoNameChange*>(other)->m_after;
    return true;
}

} // namespace ruvo
