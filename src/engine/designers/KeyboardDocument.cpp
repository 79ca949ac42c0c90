/*
 * Loads one keyboard of D91 with its type, key places, key rows and the articles that may go on
 * keys. It edits the keyboard through undo steps and saves it through DesignerDocument::save.
 * LoadKeyboard must run first: it gives every key place five empty levels, and LoadKeys then fills
 * levels 1 and 2 from the stored rows. Edits reach the data only through ChangeValue steps that
 * call setAssignment or setName. A save compares the stamp and rows kept at load with the
 * database, writes, reads them back and adopts them after the commit.
 */
#include "KeyboardDocument.h"

#include "ChangeValue.h"
#include "KeyboardPayload.h"
#include "KeyboardStore.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QSet>
#include <QSqlQuery>
#include <QUndoStack>
#include <algorithm>

namespace ruvo {

namespace {

constexpr int KeyboardMissingText = 5300;
constexpr int TypeMissingText = 5301;
constexpr int ReadFailedText = 5302;
constexpr int SaveFailedText = 5303;
constexpr int AssignText = 5304;
constexpr int ClearText = 5305;
constexpr int RenameText = 5306;
constexpr int ChangedElsewhereText = 5318;

} // namespace

KeyboardDocument::KeyboardDocument(QSqlDatabase master, QSqlDatabase system, MessageText text,
                                   QObject* parent)
    : DesignerDocument(parent), m_master(std::move(master)), m_system(std::move(system)),
      m_text(std::move(text))
{}

KeyboardDocument::~KeyboardDocument() = default;

// Resolves a text number and its arguments through the MessageText given to the constructor.
QString KeyboardDocument::text(int number, const QStringList& args) const
{
    return m_text(number, args);
}

bool KeyboardDocument::LoadKeyboard(int number, QString& error)
{
    DbError dbError;
    QSqlQuery row =
        Sql::select(m_master, QStringLiteral("select F2, F3 from D91 where F1 = ?"), {number}, &dbError);
    // A failed query and a missing row get different messages: the first carries the database's
    // description, the second the keyboard number.
    if (dbError.isError()) {
        error = text(ReadFailedText, {dbError.description});
        return false;
    }
    if (!row.next()) {
        error = text(KeyboardMissingText, {QString::number(number)});
        return false;
    }
    // Column F2 is the type number looked up in the system database, F3 the keyboard's name.
    const int typeNumber = row.value(0).toInt();
    KeyboardType type;
    if (!KeyboardType::load(m_system, typeNumber, type, dbError)) {
        // When KeyboardType::load fails without a database error, the type row is missing.
        error = dbError.isError()
                    ? text(ReadFailedText, {dbError.description})
                    : text(TypeMissingText, {QString::number(typeNumber), QString::number(number)});
        return false;
    }

    // The document's state is replaced only after the row and its type were read, so a failure
    // before this point leaves the previous keyboard as it was.
    m_number = number;
    m_type = type;
    m_name = row.value(1).toString();
    m_places = KeyboardGeometry::places(m_type);
    m_keys.clear();
    m_rows.clear();
    // Each key place gets an entry with five empty levels, so a key without a row still counts for
    // hasKey and shows as blank.
    for (const KeyPlace& place : std::as_const(m_places))
        m_keys.insert(place.key, {});
    // Clearing the undo stack also makes it clean, so a freshly loaded keyboard counts as
    // unchanged.
    undoStack()->clear();
    // This stamp, together with the rows LoadKeys keeps, is what a later save compares with.
    m_savedStamp = KeyboardStore::keyboardStamp(m_master, number, dbError);
    // Articles are read only when the keys were. The signals fire even after a failure, so views
    // show whatever was loaded.
    const bool ok = LoadKeys(error) && loadArticles(error);
    Q_EMIT loaded();
    Q_EMIT nameChanged(m_name);
    Q_EMIT articlesChanged();
    return ok;
}

bool KeyboardDocument::LoadKeys(QString& error)
{
    DbError dbError;
    const QList<KeyboardKeyRow> rows = KeyboardStore::readKeys(m_master, m_number, dbError);
    if (dbError.isError()) {
        error = text(ReadFailedText, {dbError.description});
        return false;
    }
    // The rows are kept exactly as read, for the comparison in isUnchanged.
    m_savedRows = rows;
    for (const KeyboardKeyRow& row : rows) {
        // operator[] also creates an entry for a row whose key has no place in the type's layout.
        auto& levels = m_keys[row.key];
        // Level 1 comes from text1 and parameter, level 2 from text2 and p2, and levels 3 to 5
        // stay empty. A row with key 14, text1 "Bread" and parameter 205 gives level 1 code "14",
        // number "205" and kind Article.
        levels[0] = KeyboardAssignment::fromRow(row.key, row.text1, row.parameter);
        levels[1] = KeyboardAssignment::fromRow(row.key, row.text2, row.p2);
        // m_rows marks the keys whose stored levels can be edited and written back.
        m_rows.insert(row.key);
    }
    return true;
}

bool KeyboardDocument::loadArticles(QString& error)
{
    m_articles.clear();
    // A type without article keys gets an empty list, and that is no error.
    if (!m_type.plu)
        return true;
    DbError dbError;
    QSqlQuery rows = Sql::select(m_master, QStringLiteral("select F1, F2 from D05 where F31 = 0 order by F1"),
                                 {}, &dbError);
    // The loop runs only when the select succeeded. Each row gives an article number and a name.
    while (!dbError.isError() && rows.next())
        m_articles << KeyboardArticle{rows.value(0).toLongLong(), rows.value(1).toString()};
    if (dbError.isError()) {
        error = text(ReadFailedText, {dbError.description});
        return false;
    }
    return true;
}

int KeyboardDocument::nextKeyboardNumber(const QSqlDatabase& master, DbError& error)
{
    // The max over no rows is NULL, so the first keyboard gets 1; otherwise a highest number of 7
    // gives 8.
    const QVariant highest =
        Sql::scalar(master, QStringLiteral("select max(F1) from D91 where F0 = 0"), {}, &error);
    return highest.isNull() ? 1 : highest.toInt() + 1;
}

bool KeyboardDocument::SaveNewKeyboard(int number, int type, const QString& name, QString& error,
                                       const QDateTime& now)
{
    Transaction transaction(m_master);
    // Starts with the transaction's own error, so a transaction that could not begin is reported
    // below.
    DbError dbError = transaction.error();
    int created = number;
    // Suppose the form showed 5 and another workstation created 5 meanwhile, so the next number is
    // 6: max gives 6, and the keyboard is created as 6.
    if (transaction.isActive()) {
        // Another workstation may have created a keyboard since the number
        // was shown; under the write lock the number is sure.
        created = std::max(number, nextKeyboardNumber(m_master, dbError));
        // The commit happens only when both the number query and the creation succeeded.
        if (!dbError.isError() &&
            KeyboardStore::createKeyboard(m_master, m_system, created, type, name, now, dbError))
            transaction.commit();
        // An error from the query or the creation takes precedence; otherwise a failed commit
        // shows up as the transaction's error.
        dbError = dbError.isError() ? dbError : transaction.error();
    }
    if (dbError.isError()) {
        error = text(SaveFailedText, {dbError.description});
        return false;
    }
    // Loads the number actually created, which may differ from the one asked for.
    return LoadKeyboard(created, error);
}

bool KeyboardDocument::readSaved(QVariantList& stamp, QList<KeyboardKeyRow>& rows, DbError& error) const
{
    // The stamp is read first, and the keys only when that succeeded.
    stamp = KeyboardStore::keyboardStamp(m_master, m_number, error);
    if (!error.isError())
        rows = KeyboardStore::readKeys(m_master, m_number, error);
    return !error.isError();
}

SaveOutcome KeyboardDocument::SaveData(QString& error, bool overwrite, const QDateTime& now)
{
    // The shared save calls back into isUnchanged, writeRows, rememberSaved and afterSave below.
    const SaveOutcome outcome = save(m_master, overwrite, now);
    // A save made elsewhere gets its own text without a database description; any other failure
    // carries the description.
    if (outcome.status == SaveOutcome::Status::ChangedElsewhere)
        error = text(ChangedElsewhereText);
    else if (!outcome.ok())
        error = text(SaveFailedText, {outcome.error.description});
    return outcome;
}

bool KeyboardDocument::isUnchanged(const QSqlDatabase&, bool& unchanged, DbError& error)
{
    QVariantList stamp;
    QList<KeyboardKeyRow> saved;
    if (!readSaved(stamp, saved, error))
        return false;
    // Both the stamp and every key row must match what was loaded or last saved; any difference
    // counts as a save made elsewhere.
    unchanged = stamp == m_savedStamp && saved == m_savedRows;
    return true;
}

bool KeyboardDocument::writeRows(const QSqlDatabase& db, const QDateTime& now, DbError& error)
{
    QList<KeyboardKeyRow> rows;
    // keys() is sorted, so rows go out in key order, and only keys that came with a row are
    // written.
    for (const int key : keys()) {
        if (!m_rows.contains(key))
            continue;
        const auto& levels = m_keys[key];
        // Only levels 1 and 2 go into the row. article() gives 0 for function and menu keys, so
        // their numbers are not stored as articles.
        rows << KeyboardKeyRow{key, levels[0].article(), levels[0].text, levels[1].article(), levels[1].text};
    }
    // Chained with &&: the first write that fails stops the rest and leaves error set for save()
    // to report.
    return KeyboardStore::writeKeys(db, m_number, rows, now, error) &&
           KeyboardStore::writeName(db, m_number, m_name, now, error) &&
           KeyboardStore::UpdateKeyboard(db, now, error) &&
           KeyboardStore::markKeyboardsChanged(db, now, error);
}

bool KeyboardDocument::rememberSaved(const QSqlDatabase&, DbError& error)
{
    // Read before the commit: after it, a save elsewhere could pass for ours.
    return readSaved(m_writtenStamp, m_writtenRows, error);
}

void KeyboardDocument::afterSave()
{
    // Adopted only here, after the commit, so a failed commit keeps comparing with the older
    // state.
    m_savedStamp = m_writtenStamp;
    m_savedRows = m_writtenRows;
}

QSize KeyboardDocument::areaSize() const
{
    return KeyboardGeometry::areaSize(m_type.rows, m_type.columns);
}

QList<int> KeyboardDocument::keys() const
{
    // QHash has no order, so sorting returns the keys in ascending number.
    QList<int> list = m_keys.keys();
    std::sort(list.begin(), list.end());
    return list;
}

void KeyboardDocument::rename(const QString& name)
{
    // An unchanged name pushes no step.
    if (name == m_name)
        return;
    // Every rename uses MergeId::KeyboardName with target 0 and edit 0, so renames within one edit
    // run merge into one step.
    undoStack()->push(new ChangeValue<KeyboardDocument, QString>(*this, &KeyboardDocument::setName, m_name,
                                                                 name, text(RenameText),
                                                                 {MergeId::KeyboardName, 0, 0, editRun()}));
}

KeyboardAssignment KeyboardDocument::assignment(int key, int level) const
{
    const auto it = m_keys.constFind(key);
    // Levels are counted from 1 here and stored from 0; an unknown key or a level out of range
    // gives an empty assignment.
    if (it == m_keys.constEnd() || level < 1 || level > Levels)
        return {};
    return (*it)[level - 1];
}

bool KeyboardDocument::isEditable(int key, int level) const
{
    if (!m_keys.contains(key) || level < 1 || level > Levels)
        return false;
    // A key without a row could not keep what it is given on a stored level.
    if (level <= StoredLevels && !m_rows.contains(key))
        return false;
    // Past the row check, levels 3 to 5 stay editable even for a key without a row, since they are
    // never written.
    return !assignment(key, level).isLocked();
}

bool KeyboardDocument::drop(int key, int level, const QString& payload)
{
    if (!isEditable(key, level))
        return false;
    // A payload that does not parse changes nothing and pushes no step.
    const std::optional<KeyboardAssignment> parsed = KeyboardPayload::parse(payload);
    if (!parsed)
        return false;
    const KeyboardAssignment before = assignment(key, level);
    // Dropping what the key already carries pushes no step.
    if (*parsed == before)
        return false;
    pushAssignment(key, level, before, *parsed, text(AssignText, {QString::number(key)}));
    return true;
}

bool KeyboardDocument::Clearlabel3(int key, int level)
{
    if (!isEditable(key, level))
        return false;
    const KeyboardAssignment before = assignment(key, level);
    // A blank key, whether empty or a row key without an article, has nothing to clear.
    if (before.isBlank())
        return false;
    // Clearing sets an empty assignment, so writeRows later stores article 0 and an empty text for
    // that level.
    pushAssignment(key, level, before, {}, text(ClearText, {QString::number(key)}));
    return true;
}

void KeyboardDocument::pushAssignment(int key, int level, const KeyboardAssignment& before,
                                      const KeyboardAssignment& after, const QString& stepText)
{
    // The lambda captures key and level, and the default Merge leaves each drop and clearing a
    // step of its own.
    undoStack()->push(new ChangeValue<KeyboardDocument, KeyboardAssignment>(
        *this,
        [key, level](KeyboardDocument& document, const KeyboardAssignment& value) {
            document.setAssignment(key, level, value);
        },
        before, after, stepText));
}

QList<KeyboardArticle> KeyboardDocument::availableArticles() const
{
    QSet<qint64> onKeys;
    // Only levels 1 and 2 are collected, since they are the stored ones; an article placed only on
    // levels 3 to 5 stays in the list.
    for (const auto& levels : m_keys) {
        for (int level = 0; level < StoredLevels; ++level)
            onKeys.insert(levels[level].article());
    }
    QList<KeyboardArticle> list;
    // Keeps the order of m_articles, which is ascending by number as loaded.
    for (const KeyboardArticle& article : m_articles) {
        if (!onKeys.contains(article.number))
            list << article;
    }
    return list;
}

void KeyboardDocument::setAssignment(int key, int level, const KeyboardAssignment& assignment)
{
    // A call with an unknown key or a level out of range is ignored, and no signal is emitted.
    if (!m_keys.contains(key) || level < 1 || level > Levels)
        return;
    m_keys[key][level - 1] = assignment;
    Q_EMIT keyChanged(key, level);
    // Any change of an assignment may put an article on a key or take it off, so the article list
    // is refreshed each time.
    Q_EMIT articlesChanged();
}

void KeyboardDocument::setName(const QString& name)
{
    m_name = name;
    Q_EMIT nameChanged(name);
}

} // namespace ruvo
