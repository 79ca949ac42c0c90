/*
 * Writes when and by whom a row changed into the ChangeDate, ChangeTime and ChangeUser fields,
 * from one shared map of values.
 */
#include "ChangeStamp.h"

#include "base/Version.h"

namespace ruvo {

QVariantMap changeStampValues(const QString& user, const QDateTime& now)
{
    return {
        {QStringLiteral("ChangeDate"), now.date().toString(Qt::ISODate)},
        {QStringLiteral("ChangeTime"), now.time().toString(QStringLiteral("HH:mm:ss"))},
        {QStringLiteral("ChangeUser"), user.isEmpty() ? QString::fromLatin1(ProgramTitle) : user},
    };
}

// Only the fields the record actually has are set; a record without ChangeUser, for example, gets
// the date and time only.
void StampChange(QSqlRecord& record, const QString& user, const QDateTime& now)
{
    const QVariantMap values = changeStampValues(user, now);
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (record.indexOf(it.key()) >= 0)
            record.setValue(it.key(), it.value());
    }
}

} // namespace ruvo
