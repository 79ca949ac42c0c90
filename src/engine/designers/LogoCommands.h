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

// The name as typed; a run of keys in the box is one step.
class LogoNameChange : public QUndoCommand
{
public:
    LogoNameChange(LogoDocument& document, QString name);

    void undo() override;
    void redo() override;
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    LogoDocument& m_document;
    QString m_before;
    QString m_after;
};

} // namespace ruvo
