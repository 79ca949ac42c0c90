#pragma once

#include "store/SaveOutcome.h"

#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <QUndoStack>

namespace ruvo {

// What the label, logo and keyboard designers share: an undo stack whose
// clean state is "saved", runs of typing that merge into one step, and a
// save that checks, compares with what was read and writes in one
// transaction.
class DesignerDocument : public QObject
{
    Q_OBJECT

public:
    explicit DesignerDocument(QObject* parent = nullptr);
    ~DesignerDocument() override;

    QUndoStack* undoStack() const { return m_undo; }
    bool isChanged() const { return !m_undo->isClean(); }

    // The user left a box: the next edit is a step of its own.
    void endEditRun() { ++m_run; }
    int editRun() const { return m_run; }

    // Checks, then under the write lock compares the stored rows with what
    // was read and writes them, all or nothing. Unless overwrite is set a
    // document saved elsewhere meanwhile is left alone.
    SaveOutcome save(const QSqlDatabase& db, bool overwrite = false,
                     const QDateTime& now = QDateTime::currentDateTime());

Q_SIGNALS:
    void modifiedChanged(bool modified);
    // The rows are committed; from here on another workstation may save.
    void committed();

protected:
    // The text number of the first check a save fails, 0 when all pass.
    virtual int saveRefusal() const { return 0; }
    // Inside the transaction: unchanged is false when the stored rows are
    // no longer those read or last saved.
    virtual bool isUnchanged(const QSqlDatabase& db, bool& unchanged, DbError& error) = 0;
    virtual bool writeRows(const QSqlDatabase& db, const QDateTime& now, DbError& error) = 0;
    // Inside the transaction, after writing: what the next save compares
    // with, kept aside until afterSave() since the commit may still fail.
    virtual bool rememberSaved(const QSqlDatabase& db, DbError& error) = 0;
    // After the commit, before the document turns clean.
    virtual void afterSave() {}

private:
    QUndoStack* const m_undo;
    int m_run = 0;
};

} // namespace ruvo
