/*
 * Runs the save the designers share: first the subclass's checks, then one transaction in which
 * the stored rows are compared, written and read back, and only after a good commit the steps that
 * make the document clean.
 */
#include "DesignerDocument.h"

#include "store/Transaction.h"

namespace ruvo {

DesignerDocument::DesignerDocument(QObject* parent) : QObject(parent), m_undo(new QUndoStack(this))
{
    // The undo stack's clean state stands for "saved", so modified is just its negation.
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) { Q_EMIT modifiedChanged(!clean); });
}

DesignerDocument::~DesignerDocument() = default;

SaveOutcome DesignerDocument::save(const QSqlDatabase& db, bool overwrite, const QDateTime& now)
{
    if (const int refusal = saveRefusal(); refusal != 0)
        return SaveOutcome::refused(refusal);
    Transaction transaction(db);
    if (!transaction.isActive())
        return SaveOutcome::failed(transaction.error());
    DbError error;
    bool unchanged = true;
    if (!isUnchanged(db, unchanged, error))
        return SaveOutcome::failed(error);
    if (!unchanged && !overwrite)
        return SaveOutcome::changedElsewhere();
    if (!writeRows(db, now, error) || !rememberSaved(db, error))
        return SaveOutcome::failed(error);
    if (!transaction.commit())
        return SaveOutcome::failed(transaction.error());
    Q_EMIT committed();
    afterSave();
    // Every earlier return leaves the stack unclean, so a save that failed still counts as
    // changed.
    m_undo->setClean();
    endEditRun();
    return {};
}

} // namespace ruvo
