#pragma once

#include "base/MessageText.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

namespace ruvo {

// One language of the STRINGS table exchanged with translators' tools as a
// gettext PO file: an entry per text with a German text, the number as
// msgctxt, the German text as msgid and the language's text as msgstr.
// Fuzzy flags and translator comments are kept beside the table, so they
// come back in the next export.
class PoExchange
{
public:
    struct ImportResult
    {
        // The file could not be read as PO: nothing was changed.
        bool parsed = true;
        int errorLine = 0;
        QString parseError;
        // The changes could not be stored: nothing was changed.
        bool stored = true;
        QString storeError;

        int changed = 0;
        QStringList unknown;     // contexts that name no row of the table
        QList<int> empty;        // no translation in the file
        QList<int> duplicate;    // more than one entry: none taken
        QList<int> placeholders; // placeholders or line breaks differ from the German text
        QList<int> tooLong;
        QList<int> controlCharacter;

        bool ok() const { return parsed && stored; }
    };

    explicit PoExchange(QSqlDatabase db);

    // The file of language 1 .. 9.
    QByteArray exportPo(int language) const;
    // Writes it to path (whole or not at all); false with error().
    bool writePo(int language, const QString& path);

    // Takes the translations of a PO file into language, in one transaction.
    ImportResult importPo(const QByteArray& bytes, int language);

    // What an import did, a line each, for the user.
    static QStringList describe(const ImportResult& result, const QString& fileName, const MessageText& text);

    const QString& error() const { return m_error; }
    // The entries of the last file exported.
    int entriesWritten() const { return m_written; }

private:
    struct Note
    {
        bool fuzzy = false;
        QStringList comments;
    };
    QHash<int, Note> readNotes(int language) const;
    bool storeNote(int id, int language, const Note& note);

    QSqlDatabase m_db;
    QString m_error;
    mutable int m_written = 0;
};

} // namespace ruvo
