#pragma once

#include "DatabaseCreation.h"

namespace ruvo {

// The sales totals read from the printer and the display choices for them.
namespace SalesDatabase {

// The tables in the order they are created: SETI, T01, T02, Z01 .. Z04.
QList<TableCreator> tableCreators();

bool Create_Sales_Database(const QString& path, const MessageSink& sink);

} // namespace SalesDatabase

} // namespace ruvo
