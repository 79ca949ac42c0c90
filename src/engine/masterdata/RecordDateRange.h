#pragma once

#include "EditorRequest.h"
#include "RecordField.h"

#include <QDate>
#include <optional>

namespace ruvo {

// The record editor's period of two date pickers: the field marked "D1"
// starts it, the one marked "D2" ends it at most 30 days later. An empty
// picker offers no day before today; an empty end no day past 30 days from
// today.
class RecordDateRange
{
public:
    enum class Role
    {
        None,
        Start, // "D1"
        End    // "D2"
    };

    struct Range
    {
        QDate earliest;
        QDate latest; // invalid: no limit
        bool operator==(const Range&) const = default;
    };

    static constexpr int Days = 30;

    static Role roleOf(const RecordField& field);
    // The days a picker offers while it holds no date.
    static Range emptyRange(Role role, const QDate& today);

    // A picker was filled as the form opened. A new record's end date then
    // starts the period until a start date is picked.
    void loaded(Role role, const QDate& date, EditorRequest::Mode mode);
    // The user picked a start date.
    void startPicked(const QDate& date);
    // The days the end picker offers when it takes the focus; nothing while
    // the period has no start.
    std::optional<Range> endRange() const;

private:
    QDate m_start;
};

} // namespace ruvo
