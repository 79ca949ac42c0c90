#pragma once

#include <QDateTime>
#include <QSqlRecord>
#include <QVariantMap>

namespace ruvo {

// Every saved row of a master table carries when and by whom it was changed.
// Dates are stored as yyyy-MM-dd, times as HH:mm:ss; an empty user is the
// program itself.
QVariantMap changeStampValues(const QString& user, const QDateTime& now = QDateTime::currentDateTime());
void StampChange(QSqlRecord& record, const QString& user,
                 const QDateTime& now = QDateTime::currentDateTime());

} // namespace ruvo
