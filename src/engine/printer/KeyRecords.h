#pragma once

#include "WriterContext.h"

#include <QDateTime>

// Records the printer takes as key presses: operators, the clock, keys typed
// on the on-screen keyboard and the requests for data.
namespace ruvo::KeyRecords {

// "00KB00", the number of keys, the key numbers, "0" fill to 130 and a line end.
QString keyRecord(const QList<int>& keys);

// The key numbers that program one operator (D17: F1 number, F2 name, F3 active).
QList<int> operatorKeys(int number, const QString& name, bool active);
// The key numbers that set the printer's clock.
QList<int> clockKeys(const QDateTime& now);
// Key numbers of a text in the printer's typing keys.
QList<int> textKeys(const QString& text);

bool OutputD17(WriterContext& context, SourceRows& rows, bool deselect);
bool OutputS01(WriterContext& context, const QDateTime& now);
bool OutputKBS(WriterContext& context, const QList<int>& keys);

// The request line of an X reading: a key record without line end.
QString OutputX00();
// The record that returns the printer to normal operation after a request.
QString closingKeyRecord();

} // namespace ruvo::KeyRecords
