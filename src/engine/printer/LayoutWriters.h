#pragma once

#include "WriterContext.h"

// The writers whose records are described by layouts of the system database.
namespace ruvo::LayoutWriters {

bool OutputD01(WriterContext& context, SourceRows& rows);
bool OutputD03(WriterContext& context, SourceRows& rows);
bool OutputD12(WriterContext& context, SourceRows& rows);
bool OutputD13(WriterContext& context, SourceRows& rows);
bool OutputD15(WriterContext& context, SourceRows& rows);
bool OutputD21(WriterContext& context, SourceRows& rows);

} // namespace ruvo::LayoutWriters
