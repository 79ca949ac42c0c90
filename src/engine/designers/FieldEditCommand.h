#pragma once

#include "LabelEdit.h"
#include "LabelField.h"

#include <QUndoCommand>

namespace ruvo {

class LabelDocument;

// One change of one field slot: the slot as it was and as it becomes.
class FieldEditCommand : public QUndoCommand
{
public:
    static constexpr int Id = 1301;

    FieldEditCommand(LabelDocument& document, int number, const LabelField& before, const LabelField& after,
                     LabelEdit edit, int run);

    void undo() override;
    void redo() override;
    int id() const override { return mergesInRun(m_edit) ? Id : -1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    LabelDocument& m_document;
    int m_number;
    LabelField m_before;
    LabelField m_after;
    LabelEdit m_edit;
    int m_run;
};

} // namespace ruvo
