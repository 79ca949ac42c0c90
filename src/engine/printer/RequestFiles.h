#pragma once

#include <QSqlDatabase>
#include <QString>

namespace ruvo {

// The transfer files of the requests for data: a first file that asks the
// printer (X00 the request line, Z00 nothing, Z01 and Z02 every operator
// deselected) and a second one that returns it to normal operation (the
// closing key record; Z01 and Z02 then the operators as stored).
namespace RequestFiles {

bool isRequest(const QString& name);

// Writes tx.txt of the phase (0 first, 1 second); false with error when it
// cannot be written.
bool write(const QString& path, const QString& request, int phase, const QSqlDatabase& master,
           QString& error);

} // namespace RequestFiles

} // namespace ruvo
