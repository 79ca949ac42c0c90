#pragma once

#include "store/DbError.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ruvo {

class BuiltInTexts;

// The rows of the STRINGS table as translators change them: one row per text
// number, one column per language. Every write goes straight to the table
// the text lookup reads, so a stored text is what the program shows from the
// next lookup on.
class StringsTable
{
public:
    static constexpr int Languages = 9;
    // The language whose empty texts the editor fills from the built-in
    // table when it opens (Dutch, the third block of the built-in texts).
    static constexpr int FilledOnOpening = 3;

    enum class Outcome
    {
        Stored,
        UnknownNumber,
        NoSuchLanguage,
        TooLong,
        ControlCharacter,
        DatabaseError
    };

    // One row: the number and the texts of languages 1 .. 9 (index 0 .. 8).
    struct Row
    {
        int id = 0;
        QStringList texts;
        QString text(int language) const { return texts.value(language - 1); }
    };

    explicit StringsTable(QSqlDatabase db);

    // "L1" .. "L9"; empty for a language outside 1 .. 9.
    static QString column(int language);

    bool contains(int id) const;
    QString text(int id, int language) const;
    // Every row in the order of the numbers.
    QList<Row> rows() const;

    // Stores text as the text of language in row id; a text the column
    // cannot hold is refused and nothing changes.
    Outcome setText(int id, int language, const QString& text);

    // Gives every row whose text of language is empty the built-in text of
    // that language, where there is one. Returns the rows filled.
    int fillMissing(const BuiltInTexts& builtIn, int language);

    // Empties the table and fills it from the built-in texts, one row per
    // number with a German text, in one transaction: when it fails, the old
    // rows stay. Returns the rows written, or -1.
    int rebuild(const BuiltInTexts& builtIn);

    const DbError& lastError() const { return m_error; }

private:
    QSqlDatabase m_db;
    mutable DbError m_error;
};

} // namespace ruvo
