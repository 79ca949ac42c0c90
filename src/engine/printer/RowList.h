#pragma once

#include "base/MessageText.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ruvo {

// The rows a message names: each row once, with what concerns it, the first
// few in full and the others counted, so a message about 100,000 rows stays
// readable.
class RowList
{
public:
    static constexpr int Shown = 20;

    // Adds row key (once) and detail to it; details of a row are kept once each.
    void add(const QString& key, const QString& detail = {});

    bool isEmpty() const { return m_count == 0; }
    qint64 count() const { return m_count; }
    void clear();

    // "7 (F4 is negative, F11 ...), 9, and 12 more"
    QString describe(const MessageText& text) const;

private:
    struct Row
    {
        QString key;
        QStringList details;
    };
    QList<Row> m_rows; // the first Shown rows
    QSet<QString> m_keys;
    qint64 m_count = 0;
};

} // namespace ruvo
