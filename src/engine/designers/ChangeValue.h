#pragma once

#include "MergeId.h"

#include <QUndoCommand>
#include <functional>
#include <utility>

namespace ruvo {

// One value of a document changes. The keys typed into one box in one run
// of typing (the same merge id, target and edit) are one step, and typing
// back to where the run started leaves no step at all. Other edits, such as
// a drag's drop or an arrow key, have MergeId::None and are steps of their own.
template <typename Document, typename T> class ChangeValue : public QUndoCommand
{
public:
    using Apply = std::function<void(Document&, const T&)>;

    struct Merge
    {
        MergeId id = MergeId::None;
        int target = 0; // which value: a field's number, a key and level
        int edit = 0;   // what of it
        int run = 0;    // the document's edit run
    };

    ChangeValue(Document& document, Apply apply, T before, T after, const QString& text, Merge merge = {})
        : QUndoCommand(text), m_document(document), m_apply(std::move(apply)), m_before(std::move(before)),
          m_after(std::move(after)), m_merge(merge)
    {}

    void undo() override { m_apply(m_document, m_before); }
    void redo() override { m_apply(m_document, m_after); }
    int id() const override { return int(m_merge.id); }

    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const ChangeValue*>(other);
        if (next->m_merge.target != m_merge.target || next->m_merge.edit != m_merge.edit ||
            next->m_merge.run != m_merge.run)
            return false;
        m_after = next->m_after;
        setObsolete(m_after == m_before);
        return true;
    }

private:
    Document& m_document;
    Apply m_apply;
    T m_before;
    T m_after;
    Merge m_merge;
};

} // namespace ruvo
