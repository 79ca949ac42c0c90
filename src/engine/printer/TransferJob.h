#pragma once

#include "ChangeMarks.h"
#include "CodePage.h"
#include "RecordStream.h"
#include "SendMode.h"
#include "base/MessageText.h"

#include <QDateTime>
#include <QMap>
#include <QSqlDatabase>
#include <QStringList>

namespace ruvo {

struct ActionRun;
struct SourceRows;

// What to send and where to.
struct TransferRequest
{
    QStringList actions; // action names in the order chosen
    SendMode mode = SendMode::Rs232;
    QString path; // the transfer file
    // A file export of an installation on the LBS cable: composed as for the
    // cable, texts in the printer's code page.
    bool lbsComposition = false;
    QList<int> typedKeys; // the keys of the action "KBS"
    QDateTime now = QDateTime::currentDateTime();
    // The transfer may clear the change marks of what it carries (a send, the
    // LBS file): the marked rows are kept as they were read.
    bool clearsMarks = false;
    // The caller copied those marks already through its own connection
    // (TransferJob::takeMarks): the run leaves them to the caller.
    bool marksTaken = false;
    // The program's own transfer file (tx.txt, Output.txt): a symbolic link
    // put in its place is replaced, never written through.
    bool ownFile = false;

    bool composedForLbs() const
    {
        return mode == SendMode::Lbs || (mode == SendMode::FileExport && lbsComposition);
    }
};

struct TransferResult
{
    bool ok = false;
    QString error;
    qint64 records = 0;
    qint64 bytes = 0;
    QList<QPair<QString, qint64>> recordsPerAction;
    // The snapshots of the rows marked as changed when the transfer read
    // them, by table ("D05", "D14"): once the transfer is delivered, the marks
    // of those rows still as they were go (ChangeMarks). They live in the
    // master connection's temporary database until cleared or discarded.
    QMap<QString, QString> marks;
    // What the user should know of a file that was written all the same
    // (characters the printer's code page lacks, ...).
    QStringList notices;

    bool wroteSomething() const { return bytes > 0; }
};

// Builds the transfer file of a send: for every action the rows it selects,
// through its writers, in the order of the actions. The file appears only
// when it is complete; a failed or cancelled export leaves nothing behind.
class TransferJob
{
public:
    TransferJob(QSqlDatabase master, QSqlDatabase system, qint64 options, const CodePage& ansi,
                const CodePage& oem);

    // Messages in the user's language; the built-in German texts without it.
    void setMessageText(MessageText text) { m_text = std::move(text); }

    TransferResult run(const TransferRequest& request, const ProgressCallback& progress = {});
    // The marks a run of request would copy, copied now on this job's
    // connection: for a run that writes through a connection of its own on
    // another thread, while the marks must be cleared through this one.
    // Table to snapshot; error says why when the database fails (then
    // nothing is kept).
    QMap<QString, QString> takeMarks(const TransferRequest& request, QString& error) const;

    // The name of an export file: the chosen name up to its first "." and ".dat".
    static QString exportFileName(const QString& chosen);

private:
    bool runAction(const QString& name, const TransferRequest& request, class WriterContext& context,
                   TransferResult& result);
    bool open(const QString& table, const QString& where, SourceRows& rows, RecordStream& out) const;
    bool failOnDatabase(const QSqlDatabase& db, const QString& cause, RecordStream& out) const;
    void discardMarks(TransferResult& result) const;

    QSqlDatabase m_master;
    QSqlDatabase m_system;
    qint64 m_options;
    CodePage m_ansi;
    CodePage m_oem;
    MessageText m_text;
};

} // namespace ruvo
