#pragma once

#include "WriterContext.h"

#include <QDateTime>
#include <QStringView>
#include <functional>
#include <span>

namespace ruvo {

struct TransferRequest;

// What a writer of an action gets: the selected rows, the request, and a way
// to open further selections of the action's table (the LBS follow-ups).
struct ActionRun
{
    WriterContext& context;
    SourceRows& rows;
    const TransferRequest& request;
    std::function<bool(const QString& where, SourceRows& rows)> open;
};

// One entry of the transfer view's list: which rows it selects and which
// writer turns them into records, through the communication program and
// over the LBS cable.
struct TransferAction
{
    using Writer = bool (*)(ActionRun& run);

    const char* name;            // "D05u"
    const char* table;           // the source table; nullptr for records without rows
    const char* where;           // the selection; "" for all rows
    int caption;                 // text number of the caption
    Writer writer;               // nullptr: writes nothing
    Writer lbsWriter;            // nullptr: the LBS cable does not carry it
    bool marksDelivered = false; // the change marks of the sent rows are cleared after delivery
    bool request = false;        // asks the printer for data instead of sending

    QString tableName() const { return table ? QLatin1String(table) : QString(); }
};

namespace TransferActions {

std::span<const TransferAction> all();
// nullptr for a name no action has.
const TransferAction* find(QStringView name);

} // namespace TransferActions

} // namespace ruvo
