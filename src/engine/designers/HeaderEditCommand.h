/*
 * Declares the undo step for a label header. Unlike a field edit, its id is constant, so
 * QUndoStack offers each following header edit to mergeWith, which decides by edit kind and run.
 */
#pragma once

#include "LabelEdit.h"
#include "LabelHeader.h"

#include <QUndoCommand>

namespace ruvo {

class LabelDocument;

// One change of a format's name or size.
class HeaderEditCommand : public QUndoCommand
{
public:
    static constexpr int Id = 1302;

    HeaderEditCommand(LabelDocument& document, const LabelHeader& before, const LabelHeader& after,
                      LabelEdit edit, int run);

    void undo() override;
    void redo() override;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    LabelDocument& m_document;
    LabelHeader m_before;
    LabelHeader m_after;
    LabelEdit m_edit;
    int m_run;
};

} // namespace ruvo
