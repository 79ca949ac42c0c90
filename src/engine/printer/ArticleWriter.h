#pragma once

#include "WriterContext.h"

namespace ruvo::ArticleWriter {

// The fixed block of every selected article: L200M (X100M), L300, five L400,
// LU00 and the X400 long-text records. An article without a price stops the
// export with the numbers of all such articles.
bool OutputD05(WriterContext& context, SourceRows& rows);

// The long-text records of one article, built in record; line ends of text
// become line feeds. key names the article in messages.
void writeLongText(WriterContext& context, class Record& record, const QString& number, QString& text,
                   const QString& key);

} // namespace ruvo::ArticleWriter
