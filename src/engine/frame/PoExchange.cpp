/*
 * Exports one language of the strings table as PO bytes and imports PO files back in a single
 * transaction. Export pairs each row that has a German text with its stored note and records how
 * many entries went out. Import parses the file, checks the header's language and the column, and
 * screens each entry before storing its note and its text. A failed store rolls back everything.
 * describe turns the result into lines for the user.
 */
#include "PoExchange.h"

#include "PoFile.h"
#include "StringsTable.h"
#include "TextRules.h"
#include "base/OutputFile.h"
#include "base/Version.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace ruvo {

namespace {

// Fuzzy flags and translator comments of the PO files, by number and language.
constexpr char NotesTable[] = "STRINGSPO";

QString languageCode(int language)
{
    // Language 1 gives de, 2 gives en and 3 gives nl; any other number gives an empty code.
    static const char* const codes[] = {"de", "en", "nl"};
    return language >= 1 && language <= 3 ? QLatin1String(codes[language - 1]) : QString();
}

QString headerText(int language)
{
    // The revision date is taken in UTC to match the fixed +0000 offset.
    const QString date = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm+0000"));
    // The first arg call fills %1 to %3; the second fills the remaining %4 with the language
    // number that headerLanguage reads back.
    return QStringLiteral("Project-Id-Version: RUVO %1\n"
                          "PO-Revision-Date: %2\n"
                          "Last-Translator: \n"
                          "Language-Team: \n"
                          "Language: %3\n"
                          "MIME-Version: 1.0\n"
                          "Content-Type: text/plain; charset=UTF-8\n"
                          "Content-Transfer-Encoding: 8bit\n"
                          "Plural-Forms: nplurals=2; plural=(n != 1);\n"
                          "X-RUVO-Language: %4\n")
        .arg(QLatin1String(VersionText), date, languageCode(language))
        .arg(language);
}

// The language a file of this program names in its header, 0 for none.
int headerLanguage(const PoEntry& header)
{
    // The prefix is 16 characters, so "X-RUVO-Language: 2" yields 2; a missing or non-numeric
    // value gives 0.
    for (const QString& line : header.msgstr.split(u'\n')) {
        if (line.startsWith(QLatin1String("X-RUVO-Language:")))
            return line.mid(16).trimmed().toInt();
    }
    return 0;
}

} // namespace

PoExchange::PoExchange(QSqlDatabase db) : m_db(std::move(db)) {}

QHash<int, PoExchange::Note> PoExchange::readNotes(int language) const
{
    QHash<int, Note> notes;
    // Until the first note is stored the table does not exist, and export then has no notes.
    if (!Sql::tableExists(m_db, QLatin1String(NotesTable)))
        return notes;
    QSqlQuery query = Sql::select(
        m_db,
        QStringLiteral("select ID, Fuzzy, Comments from %1 where Lang = ?").arg(QLatin1String(NotesTable)),
        {language});
    while (query.next()) {
        Note note;
        note.fuzzy = query.value(1).toInt() != 0;
        const QString comments = query.value(2).toString();
        // An empty column gives no comments instead of a single empty comment line.
        if (!comments.isEmpty())
            note.comments = comments.split(u'\n');
        notes.insert(query.value(0).toInt(), note);
    }
    return notes;
}

bool PoExchange::storeNote(int id, int language, const Note& note)
{
    const QString table = QLatin1String(NotesTable);
    // The table is created when a note is first stored, keyed by number and language, so each pair
    // has at most one note.
    if (!Sql::exec(
            m_db, QStringLiteral("create table if not exists %1 (ID integer not null, Lang integer not null, "
                                 "Fuzzy integer not null default 0, Comments text, primary key (ID, Lang))")
                      .arg(table)))
        return false;
    // A note with neither the flag nor comments is deleted rather than stored, so the table holds
    // only notes that carry something.
    if (!note.fuzzy && note.comments.isEmpty())
        return Sql::exec(m_db, QStringLiteral("delete from %1 where ID = ? and Lang = ?").arg(table),
                         {id, language});
    // Insert or replace overwrites an earlier note of the same pair; the comments are joined by
    // line breaks that readNotes splits again.
    return Sql::exec(
        m_db,
        QStringLiteral("insert or replace into %1 (ID, Lang, Fuzzy, Comments) values (?, ?, ?, ?)")
            .arg(table),
        {id, language, note.fuzzy ? 1 : 0, note.comments.join(u'\n')});
}

QByteArray PoExchange::exportPo(int language) const
{
    PoEntry header;
    header.translatorComments << QStringLiteral("RUVO texts, language %1").arg(language);
    header.msgstr = headerText(language);
    const QHash<int, Note> notes = readNotes(language);
    QList<PoEntry> entries;
    for (const StringsTable::Row& row : StringsTable(m_db).rows()) {
        // The German text is the source every translation is made from.
        if (row.text(1).isEmpty())
            continue;
        PoEntry entry;
        entry.hasContext = true;
        entry.context = QString::number(row.id);
        entry.msgid = row.text(1);
        entry.msgstr = row.text(language);
        // A row without a note gets a default one: no comments, not fuzzy.
        const Note note = notes.value(row.id);
        entry.translatorComments = note.comments;
        if (note.fuzzy)
            entry.flags << QStringLiteral("fuzzy");
        entries << entry;
    }
    // The count is set here, which is why m_written is mutable in a const method.
    m_written = int(entries.size());
    return PoFile::write(header, entries);
}

bool PoExchange::writePo(int language, const QString& path)
{
    m_error.clear();
    // exportPo does not check the language itself, so the column is checked here first.
    if (StringsTable::column(language).isEmpty()) {
        m_error = QStringLiteral("language %1").arg(language);
        return false;
    }
    const QByteArray bytes = exportPo(language);
    QDir().mkpath(QFileInfo(path).absolutePath());
    OutputFile file(path);
    if (!file.open() || !file.write(bytes) || !file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

PoExchange::ImportResult PoExchange::importPo(const QByteArray& bytes, int language)
{
    ImportResult result;
    PoFile file;
    if (!file.parse(bytes)) {
        result.parsed = false;
        result.errorLine = file.errorLine();
        result.parseError = file.error();
        return result;
    }
    // A header that names no language is accepted for any language; one that names another is
    // refused at the header's line.
    const int named = headerLanguage(file.header());
    if (named != 0 && named != language) {
        result.parsed = false;
        result.errorLine = file.header().line;
        result.parseError = QStringLiteral("the file holds language %1").arg(named);
        return result;
    }
    if (StringsTable::column(language).isEmpty()) {
        result.parsed = false;
        result.parseError = QStringLiteral("language %1").arg(language);
        return result;
    }

    // Counted over the whole file first, so every entry of a repeated number is skipped, not only
    // the later ones.
    QHash<QString, int> seen;
    for (const PoEntry& entry : file.entries())
        ++seen[entry.context];

    Transaction transaction(m_db);
    if (!transaction.isActive()) {
        result.stored = false;
        result.storeError = transaction.error().description;
        return result;
    }
    StringsTable table(m_db);
    QSet<int> reportedTwice;
    for (const PoEntry& entry : file.entries()) {
        bool isNumber = false;
        const int id = entry.context.toInt(&isNumber);
        // An entry without a numeric context, or whose number is not in the table, is reported by
        // its context, or by its msgid when it has none.
        if (!entry.hasContext || !isNumber || !table.contains(id)) {
            result.unknown << (entry.hasContext ? entry.context : entry.msgid);
            continue;
        }
        if (seen.value(entry.context) > 1) {
            // A number repeated three times is still listed once.
            if (!reportedTwice.contains(id))
                result.duplicate << id;
            reportedTwice.insert(id);
            continue;
        }
        // Placeholders are compared with the German text; an empty translation skips the check.
        if (!entry.msgstr.isEmpty() && !TextRules::samePlaceholders(table.text(id, 1), entry.msgstr)) {
            result.placeholders << id;
            continue;
        }
        // The note is stored before the empty check, so a fuzzy flag or comments are kept even for
        // an untranslated entry.
        if (!storeNote(id, language, {entry.isFuzzy(), entry.translatorComments})) {
            result.stored = false;
            result.storeError = m_db.lastError().text();
            break;
        }
        if (entry.msgstr.isEmpty()) {
            result.empty << id;
            continue;
        }
        // An unchanged text is neither rewritten nor counted as changed.
        if (table.text(id, language) == entry.msgstr)
            continue;
        switch (table.setText(id, language, entry.msgstr)) {
        case StringsTable::Outcome::Stored:
            ++result.changed;
            break;
        // The too-long and control-character outcomes only skip the entry; any other outcome
        // aborts the import.
        case StringsTable::Outcome::TooLong:
            result.tooLong << id;
            break;
        case StringsTable::Outcome::ControlCharacter:
            result.controlCharacter << id;
            break;
        default:
            result.stored = false;
            result.storeError = table.lastError().description;
            break;
        }
        if (!result.stored)
            break;
    }
    // Commit is tried only when every store succeeded.
    if (result.stored && !transaction.commit()) {
        result.stored = false;
        result.storeError = transaction.error().description;
    }
    // After a rollback nothing was kept, so changed is reset to 0.
    if (!result.stored) {
        transaction.rollback();
        result.changed = 0;
    }
    return result;
}

QStringList PoExchange::describe(const ImportResult& result, const QString& fileName, const MessageText& text)
{
    // A parse failure or a store failure gives a single line, with none of the lines for single
    // entries.
    if (!result.parsed)
        return {text(3954, {fileName, QString::number(result.errorLine), result.parseError})};
    if (!result.stored)
        return {text(3958, {result.storeError})};
    QStringList lines{text(3949, {QString::number(result.changed)})};
    for (const QString& context : result.unknown)
        lines << text(3950, {context});
    // Each list gives one line per id, in a fixed order: duplicate, placeholders, too long,
    // control character.
    const auto each = [&](const QList<int>& ids, int number) {
        for (const int id : ids)
            lines << text(number, {QString::number(id)});
    };
    each(result.duplicate, 3952);
    each(result.placeholders, 3953);
    each(result.tooLong, 3941);
    each(result.controlCharacter, 3942);
    // Untranslated texts are many in a new language: one line names them all.
    if (!result.empty.isEmpty()) {
        QStringList ids;
        for (const int id : result.empty)
            ids << QString::number(id);
        // E.g. empty ids 12 and 40 give one line naming "12, 40".
        lines << text(3951, {ids.join(QLatin1String(", "))});
    }
    return lines;
}

} // namespace ruvo
