#pragma once

#include "WriterContext.h"

#include <QDateTime>

// Writers whose record formats are fixed in the program.
namespace ruvo::FixedWriters {

bool OutputD02(WriterContext& context, SourceRows& rows); // header texts
bool OutputD08(WriterContext& context, SourceRows& rows); // customers
bool OutputD22(WriterContext& context, SourceRows& rows); // EAN-128 barcodes
// Recipes (kind 'R', D30) and notes (kind 'C', D31).
bool OutputD30(WriterContext& context, SourceRows& rows, QChar kind);
bool OutputD45(WriterContext& context, SourceRows& rows, const QDateTime& now); // printer configuration
bool OutputD99(WriterContext& context, SourceRows& rows);                       // ingredient codes

} // namespace ruvo::FixedWriters
