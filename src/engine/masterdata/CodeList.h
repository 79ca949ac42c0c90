#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ruvo {

struct DbError;

// The ingredient codes the code picker offers: every code of D99 that has a
// text, in code order, and the search through them.
class CodeList
{
public:
    struct Entry
    {
        QString code; // four digits
        QString text;
    };

    bool load(const QSqlDatabase& master, DbError* error = nullptr);
    const QList<Entry>& entries() const { return m_entries; }

    // The first entry after from (from -1: from the start), going round to
    // the first, whose code or text holds text regardless of case; -1 when
    // none does.
    static int findNext(const QList<Entry>& entries, int from, const QString& text);

private:
    QList<Entry> m_entries;
};

} // namespace ruvo
