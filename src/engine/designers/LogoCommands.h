#pragma once

#include "LogoPicture.h"

#include <QString>
#include <QUndoCommand>

namespace ruvo {

class LogoDocument;

// A new picture for the logo: a loaded file, a paint run, a stroke of the
// pixel editor. Holds both pictures whole, so undo gives back every pixel.
class LogoPictureChange : public QUndoCommand
{
public:
    LogoPictureChange(LogoDocument& document, const QString& text, LogoPicture after, QString fileName);

    void undo() override;
    void redo() override;

private:
    LogoDocument& m_document;
    LogoPicture m_before;
    LogoPicture m_after;
    QString m_fileBefore;
    QString m_fileAfter;
};

} // namespace ruvo
