/*
 * Reads the transfer view's actions from the system database's AKT and keeps which actions, and
 * which printer, the user has checked. LoadActions builds the entries, and the constructor takes
 * them and sizes the check lists from them and from the printer count, so the checks stay parallel
 * to the entries. choice() turns the checks into what the send button runs.
 */
#include "ActionList.h"

#include "RequestFiles.h"
#include "base/OptionBits.h"
#include "store/Sql.h"

namespace ruvo {

QList<ActionEntry> ActionList::LoadActions(const QSqlDatabase& system, SendMode mode, qint64 flags,
                                           const TextOf& textOf, DbError* error)
{
    // The job types are a comma-separated list pasted into the in (...) clause.
    QString jobTypes;
    switch (mode) {
    case SendMode::FileExport:
        jobTypes = QStringLiteral("3");
        break;
    case SendMode::Lbs:
        jobTypes = QStringLiteral("1");
        break;
    case SendMode::Rs232:
    case SendMode::Ethernet:
        jobTypes =
            hasOption(flags, Option::ExtraActions) ? QStringLiteral("1, 2, 7") : QStringLiteral("1, 2");
        break;
    }
    DbError dbError;
    QSqlQuery query = Sql::select(
        system,
        QStringLiteral("select Job, Color, Aktion, Status from AKT where jobtype in (%1) order by sort")
            .arg(jobTypes),
        {}, &dbError);
    // The caller's error is written whether or not the select failed; on failure an empty list is
    // returned.
    if (error)
        *error = dbError;
    QList<ActionEntry> entries;
    if (dbError.isError())
        return entries;
    while (query.next()) {
        ActionEntry entry;
        entry.caption = textOf ? textOf(query.value(0).toInt()) : QString();
        entry.action = query.value(2).toString().trimmed();
        entry.status = query.value(3).toInt();
        // Only status 0 to 2 with a non-empty action gets a remembered key: action "D05u" with
        // status 1 gives "D05u;1". Any other row keeps its caption but is grey and, with
        // remembered empty, can never be checked.
        if (entry.status >= 0 && entry.status <= 2 && !entry.action.isEmpty()) {
            entry.color = query.value(1).toInt();
            entry.remembered = entry.action + u';' + QString::number(entry.status);
        } else {
            entry.color = GreyColor;
        }
        entries.append(entry);
    }
    return entries;
}

QColor ActionList::paletteColor(int index)
{
    static const QRgb palette[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                     0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                     0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    return QColor(index >= 0 && index < 16 ? palette[index] : palette[0]);
}

// Without several printers the printer checks are empty, so storeCount() is 0 and setStoreChecked
// ignores every row.
ActionList::ActionList(QList<ActionEntry> entries, int storeCount, bool multiPrinter)
    : m_entries(std::move(entries)), m_checked(m_entries.size(), false),
      m_storeChecked(multiPrinter ? storeCount : 0, false), m_multiPrinter(multiPrinter)
{}

bool ActionList::setChecked(int row, bool checked)
{
    if (row < 0 || row >= m_entries.size())
        return false;
    if (checked && !m_entries[row].available())
        return false;
    m_checked[row] = checked;
    return true;
}

void ActionList::setStoreChecked(int row, bool checked)
{
    if (row < 0 || row >= m_storeChecked.size())
        return;
    // Clearing all of them first keeps at most one printer checked; unchecking changes only that
    // row.
    if (checked)
        m_storeChecked.fill(false);
    m_storeChecked[row] = checked;
}

int ActionList::checkedStore() const
{
    // indexOf gives -1 when no printer is checked.
    return int(m_storeChecked.indexOf(true));
}

bool ActionList::CheckForChanged() const
{
    if (m_multiPrinter)
        return checkedStore() >= 0;
    return m_checked.contains(true);
}

void ActionList::ClearList()
{
    m_checked.fill(false);
}

ActionList::Choice ActionList::choice(bool haveTypedKeys) const
{
    Choice choice;
    bool requestSeen = false;
    // Walks the list in order, so the actions keep the list's order, and only the first checked
    // request is kept.
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        const ActionEntry& entry = m_entries[row];
        if (!m_checked[row] || !entry.available())
            continue;
        if (entry.isRequest()) {
            if (!requestSeen)
                choice.request = entry.action;
            requestSeen = true;
            continue;
        }
        if (entry.action == QLatin1String("KBS") && !haveTypedKeys)
            continue;
        choice.actions << entry.action;
    }
    // For example, with D05u (status 0) and a status-2 request both checked, the actions end up
    // empty and only the request runs, unless RequestFiles does not know it.
    if (requestSeen) {
        choice.actions.clear();
        if (!RequestFiles::isRequest(choice.request))
            choice.request.clear();
    }
    return choice;
}

} // namespace ruvo
