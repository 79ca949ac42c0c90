#pragma once

#include "CodePage.h"
#include "RecordStream.h"
#include "SendMode.h"
#include "base/MessageText.h"

#include <QDateTime>
#include <QMap>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

namespace ruvo {

// What to send and where to.
struct TransferRequest
{
    QStringList actions; // action names in the order chosen
    SendMode mode = SendMode::Rs232;
    QString path;               // the transfer file
    bool fileExportOem = false; // file export carries printer code page texts
    QList<int> typedKeys;       // the keys of the action "KBS"
    QDateTime now = QDateTime::currentDateTime();
};

struct TransferResult
{
    bool ok = false;
    QString error;
    qint64 records = 0;
    qint64 bytes = 0;
    QList<QPair<QString, qint64>> recordsPerAction;
    // Rows whose change marks may be cleared once the transfer is delivered,
    // by table ("D05", "D14").
    QMap<QString, QVariantList> deliveredKeys;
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

    // The name of an export file: the chosen name up to its first "." and ".dat".
    static QString exportFileName(const QString& chosen);

    // The action names this job knows (anything else writes nothing).
    static bool isKnownAction(const QString& action);

private:
    bool runAction(const QString& action, const TransferRequest& request, class WriterContext& context,
                   TransferResult& result);
    bool runActionLbs(const QString& action, const TransferRequest& request, WriterContext& context,
                      TransferResult& result);
    void collectKeys(const QString& table, const QString& where, TransferResult& result);

    QSqlDatabase m_master;
    QSqlDatabase m_system;
    qint64 m_options;
    CodePage m_ansi;
    CodePage m_oem;
    MessageText m_text;
};

} // namespace ruvo
