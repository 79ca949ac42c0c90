/*
 * Collects the distinct keys of rows with their distinct details, keeping at most Shown rows but
 * counting every key; describe() adds the count of the keys not shown.
 */
#include "RowList.h"

namespace ruvo {

void RowList::add(const QString& key, const QString& detail)
{
    // Records of one row come one after the other, so the last row is the usual match.
    Row* row = !m_rows.isEmpty() && m_rows.back().key == key ? &m_rows.back() : nullptr;
    if (!row) {
        // A key that was seen before but is not in the last row is looked up among the shown rows.
        // If it is not there, it lies beyond Shown and its detail is dropped.
        if (m_keys.contains(key)) {
            for (Row& shown : m_rows) {
                if (shown.key == key)
                    row = &shown;
            }
            if (!row)
                return; // counted already, beyond the rows shown
        } else {
            // New keys are counted even when no row is kept for them, which gives describe() its
            // number of keys not shown.
            m_keys.insert(key);
            ++m_count;
            if (m_rows.size() >= Shown)
                return;
            m_rows.append({key, {}});
            row = &m_rows.back();
        }
    }
    // Empty details and details already listed for the row are skipped.
    if (!detail.isEmpty() && !row->details.contains(detail))
        row->details << detail;
}

void RowList::clear()
{
    m_rows.clear();
    m_keys.clear();
    m_count = 0;
}

QString RowList::describe(const MessageText& text) const
{
    QStringList parts;
    bool details = false;
    for (const Row& row : m_rows) {
        details = details || !row.details.isEmpty();
        // An empty key is shown as "" so it stays visible.
        const QString key = row.key.isEmpty() ? QStringLiteral("\"\"") : row.key;
        parts << (row.details.isEmpty()
                      ? key
                      : QStringLiteral("%1 (%2)").arg(key, row.details.join(QLatin1String(", "))));
    }
    // Text 3207 gets the number of keys left out, for example 3 when 13 keys were counted and 10
    // shown.
    if (m_count > m_rows.size())
        parts << text(3207, {QString::number(m_count - m_rows.size())});
    // Rows are separated by "; " once any row lists details, since the details themselves are
    // joined with ", ".
    return parts.join(details ? QLatin1String("; ") : QLatin1String(", "));
}

} // namespace ruvo
