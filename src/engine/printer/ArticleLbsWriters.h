#pragma once

#include "WriterContext.h"

// The article blocks only the LBS cable carries, built from layouts.
namespace ruvo::ArticleLbsWriters {

// X100B records, one per row, from the layout "D05" or "D05u".
bool OutputD05L(WriterContext& context, SourceRows& rows, const QString& layoutName);
// X200 records: a key and three ingredient texts, from the layout "D05X".
bool OutputD05X(WriterContext& context, SourceRows& rows);
// XB00 records: five per article with a first text line, from the layout "D05Y".
bool OutputD05Y(WriterContext& context, SourceRows& rows);

} // namespace ruvo::ArticleLbsWriters
