/*
 * Decides which form field starts or ends the period and keeps the start date from which the end
 * picker's window is derived; loaded and startPicked set that start, and endRange reads it.
 */
#include "RecordDateRange.h"

namespace ruvo {

RecordDateRange::Role RecordDateRange::roleOf(const RecordField& field)
{
    const QString role = field.info.linkItem.trimmed().toUpper();
    if (role == QLatin1String("D1"))
        return Role::Start;
    if (role == QLatin1String("D2"))
        return Role::End;
    return Role::None;
}

RecordDateRange::Range RecordDateRange::emptyRange(Role role, const QDate& today)
{
    // Only an end picker gets an upper bound: opened on day d, it offers d through d plus 30 days.
    return {today, role == Role::End ? today.addDays(Days) : QDate()};
}

void RecordDateRange::loaded(Role role, const QDate& date, EditorRequest::Mode mode)
{
    if (role == Role::End && mode == EditorRequest::Mode::New && date.isValid())
        m_start = date;
}

void RecordDateRange::startPicked(const QDate& date)
{
    if (date.isValid())
        m_start = date;
}

std::optional<RecordDateRange::Range> RecordDateRange::endRange() const
{
    if (!m_start.isValid())
        return std::nullopt;
    return Range{m_start, m_start.addDays(Days)};
}

} // namespace ruvo
