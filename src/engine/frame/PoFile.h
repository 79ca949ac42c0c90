#pragma once

#include "PoEntry.h"

#include <QByteArray>
#include <QList>

namespace ruvo {

// The PO format of gettext, read and written as UTF-8: comments, flags,
// msgctxt, msgid and msgstr with their continuation lines. Obsolete entries
// ("#~") are skipped; of plural forms only msgstr[0] is taken.
class PoFile
{
public:
    // Reads the whole file; false with errorLine() and error() at the first
    // line that is not PO (a broken quote, an unknown escape, a keyword out
    // of place, another charset than UTF-8), and then no entries at all.
    bool parse(const QByteArray& bytes);

    const PoEntry& header() const { return m_header; }
    const QList<PoEntry>& entries() const { return m_entries; }
    int errorLine() const { return m_errorLine; }
    const QString& error() const { return m_error; }

    // The file of a header and entries; strings are quoted and escaped.
    static QByteArray write(const PoEntry& header, const QList<PoEntry>& entries);
    static QString quote(const QString& text);

private:
    static void writeField(QString& out, const QString& keyword, const QString& text);
    bool fail(int line, const QString& why);
    bool unquote(const QString& token, int line, QString& out);
    bool finishEntry(PoEntry& entry, bool& open);

    PoEntry m_header;
    QList<PoEntry> m_entries;
    int m_errorLine = 0;
    QString m_error;
};

} // namespace ruvo
