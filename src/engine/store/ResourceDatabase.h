#pragma once

#include "DatabaseCreation.h"

#include <QSqlDatabase>

namespace ruvo {

class BuiltInTexts;

// The STRINGS table of all texts in nine languages, edited by translators.
namespace ResourceDatabase {

TableDef Create_Strings_Table();

bool Create_Resource_Database(const QString& path, const MessageSink& sink);

// Fills an empty STRINGS table from the built-in texts, one row per German
// text number. Returns the number of rows written.
int FillStrings(const QSqlDatabase& db, const BuiltInTexts& texts);
// The rows of FillStrings within the caller's transaction; a row that cannot
// be written is left out.
int AppendStrings(const QSqlDatabase& db, const BuiltInTexts& texts);

} // namespace ResourceDatabase

} // namespace ruvo
