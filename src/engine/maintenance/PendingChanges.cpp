/*
 * Keeps and applies the dated article changes of PND. list reads every row. applyDue walks the due
 * rows page by page through readPage, has ArticleValueRule convert and check each value, writes it
 * into its D05 article through ChangeWriter and deletes the row it handled, all inside one
 * Transaction. report and startNotice turn the Result into message lines.
 */
#include "PendingChanges.h"

#include "ArticleValueRule.h"
#include "base/MessageText.h"
#include "masterdata/ChangeFlags.h"
#include "masterdata/RecordSave.h"
#include "masterdata/TableNames.h"
#include "store/ChangeStamp.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QHash>
#include <QSet>
#include <QSqlError>

namespace ruvo {

namespace {

// Reads six columns beginning at first, so the same code serves a select with or without a leading
// rowid; only the first ten characters of the day are parsed, which also takes a date stored with
// a time after it.
PendingChanges::Change changeOf(const QSqlQuery& row, int first)
{
    PendingChanges::Change change;
    change.number = row.value(first).toLongLong();
    change.article = row.value(first + 1).toLongLong();
    change.column = row.value(first + 2).toString().trimmed();
    change.value = row.value(first + 3).toString();
    change.from = QDate::fromString(row.value(first + 4).toString().left(10), Qt::ISODate);
    change.enteredBy = row.value(first + 5).toString();
    return change;
}

} // namespace

bool PendingChanges::present(const QSqlDatabase& master, DbError* error)
{
    return Sql::tableExists(master, Tables::PendingChanges, error);
}

QList<PendingChanges::Change> PendingChanges::list(const QSqlDatabase& master, DbError* error)
{
    QList<Change> changes;
    QSqlQuery rows = Sql::select(
        master, QStringLiteral("select F1, F2, F3, F4, F5, F6 from PND order by F5, F1"), {}, error);
    while (rows.next())
        changes << changeOf(rows, 0);
    return changes;
}

namespace {

using DueRow = QPair<qlonglong, PendingChanges::Change>; // PND's rowid and the change

// The next page of due changes after (lastDay, lastNumber) in day order;
// dates are ISO text, so the text order is the day order.
bool readPage(const QSqlDatabase& master, const QDate& day, QString& lastDay, qlonglong& lastNumber,
              QList<DueRow>& page, DbError& error)
{
    // Keyset paging: each page starts after the last day and number seen, not at an offset,
    // because applied rows leave the table while kept rows stay, so an offset would skip or repeat
    // rows.
    page.clear();
    QSqlQuery due =
        Sql::select(master,
                    QStringLiteral("select rowid, F1, F2, F3, F4, F5, F6 from PND where F5 <= ? "
                                   "and (F5 > ? or (F5 = ? and F1 > ?)) order by F5, F1 limit 1000"),
                    {day.toString(Qt::ISODate), lastDay, lastDay, lastNumber}, &error);
    if (error.isError())
        return false;
    // Up to 1000 rows, each moving lastDay and lastNumber on; an empty page ends the caller's
    // loop.
    while (due.next()) {
        page << qMakePair(due.value(0).toLongLong(), changeOf(due, 1));
        lastDay = due.value(5).toString();
        lastNumber = due.value(1).toLongLong();
    }
    if (due.lastError().isValid()) {
        error = DbError::fromSql(due.lastError());
        return false;
    }
    return true;
}

// The statements an apply repeats for every change, prepared once: finding
// the article, writing one column of it (one statement per column), and
// removing the change.
class ChangeWriter
{
public:
    explicit ChangeWriter(const QSqlDatabase& master)
        : m_master(master), m_find(Sql::prepare(master, QStringLiteral("select rowid from D05 where F1 = ?"))),
          m_done(Sql::prepare(master, QStringLiteral("delete from PND where rowid = ?")))
    {}

    // The article's rowid, 0 when it is gone.
    bool find(qlonglong number, qlonglong& article)
    {
        m_find.bindValue(0, number);
        if (!m_find.exec())
            return fail(m_find);
        article = m_find.next() ? m_find.value(0).toLongLong() : 0;
        // finish frees the result set so the statement can run again for the next change.
        m_find.finish();
        return true;
    }

    bool write(qlonglong article, const QString& column, const QVariant& stored, const QVariantMap& stamp)
    {
        // One update statement per column, cached under the upper-case name so "f4" and "F4" share
        // it; the column is quoted into the text because a name cannot be bound.
        auto writer = m_writers.find(column.toUpper());
        if (writer == m_writers.end()) {
            DbError failure;
            writer = m_writers.insert(
                column.toUpper(), Sql::prepare(m_master,
                                               QStringLiteral("update D05 set %1 = ?, \"Update\" = ?, ChangeDate = ?, "
                                                              "ChangeTime = ?, ChangeUser = ? where rowid = ?")
                                                   .arg(Sql::quoteIdentifier(column)),
                                               &failure));
            if (failure.isError()) {
                m_error = failure;
                return false;
            }
        }
        const QVariantList values{stored,
                                  RecordSave::updateValue(Tables::Articles),
                                  stamp.value(QStringLiteral("ChangeDate")),
                                  stamp.value(QStringLiteral("ChangeTime")),
                                  stamp.value(QStringLiteral("ChangeUser")),
                                  article};
        for (int i = 0; i < values.size(); ++i)
            writer->bindValue(i, values[i]);
        // A failed exec records its error in m_error, which applyDue checks after the page.
        return writer->exec() || fail(*writer);
    }

    bool remove(qlonglong row)
    {
        m_done.bindValue(0, row);
        return m_done.exec() || fail(m_done);
    }

    const DbError& error() const { return m_error; }

private:
    bool fail(const QSqlQuery& query)
    {
        m_error = DbError::fromSql(query.lastError());
        return false;
    }

    QSqlDatabase m_master;
    QSqlQuery m_find;
    QSqlQuery m_done;
    QHash<QString, QSqlQuery> m_writers;
    DbError m_error;
};

} // namespace

PendingChanges::Result PendingChanges::applyDue(const QSqlDatabase& master, const ArticleValueRule& rule,
                                                const QDate& day, const QString& user,
                                                const MessageText& texts, const QDateTime& now)
{
    Result result;
    if (rule.error().isError()) {
        result.error = rule.error();
        return result;
    }
    // Every write below happens inside this transaction; each return before commit leaves them
    // uncommitted.
    Transaction transaction(master);
    if (!transaction.isActive()) {
        result.error = transaction.error();
        return result;
    }
    ChangeWriter writer(master);
    QSet<qlonglong> articles;
    // A page of due changes at a time, each read whole before it is written:
    // the rows of PND go while they are applied, and a price list of a whole
    // shop for one day does not sit in memory at once.
    QString lastDay = QStringLiteral(""); // not null: it is compared
    // Starting with an empty day and number -1, the first page takes the due rows from the very
    // start.
    qlonglong lastNumber = -1;
    QList<DueRow> page;
    while (readPage(master, day, lastDay, lastNumber, page, result.error) && !page.isEmpty()) {
        for (const auto& [row, change] : std::as_const(page)) {
            qlonglong article = 0;
            // A failed lookup or remove breaks out of the page; the error check after it then
            // returns without commit.
            if (!writer.find(change.article, article))
                break;
            // Deleting the row keeps such a change from being reported again at the next apply.
            if (article == 0) {
                result.dropped << change;
                if (!writer.remove(row))
                    break;
                continue;
            }
            QVariant stored;
            QString reason;
            // The number is what finds the article: a change of it would make
            // the next change of the same article miss it.
            if (!rule.isMappable(change.column) ||
                change.column.compare(QLatin1String("F1"), Qt::CaseInsensitive) == 0)
                reason = texts(3726, {change.column});
            else
                rule.storedValue(change.column, change.value, stored, reason);
            // A refused change keeps its row in PND for the next apply; the cursor has already
            // passed it, so this apply does not read it again.
            if (!reason.isEmpty()) {
                result.kept << Kept{change, reason};
                continue;
            }
            // A change without its own author is stamped with the caller's user.
            const QString by = change.enteredBy.isEmpty() ? user : change.enteredBy;
            // The row goes only after the article was written, so a failed write leaves the change
            // waiting.
            if (!writer.write(article, change.column, stored, changeStampValues(by, now)) ||
                !writer.remove(row))
                break;
            ++result.applied;
            articles.insert(article);
        }
        if (writer.error().isError()) {
            result.error = writer.error();
            return result;
        }
    }
    // Reached when readPage reported a failure, which also ended the loop.
    if (result.error.isError())
        return result;
    // Each article counts once however many of its columns changed: two changes of article 101
    // give applied 2 and articles 1.
    result.articles = articles.size();
    // Articles are marked as changed only when something was applied; a failed mark returns before
    // commit.
    if (result.applied > 0 &&
        !ChangeFlags::raise(master, Tables::Articles, true, false, now.date(), &result.error))
        return result;
    if (!transaction.commit())
        result.error = transaction.error();
    return result;
}

QString PendingChanges::describe(const Change& change)
{
    // Day as day.month.year, then number, article, column and value, with the author in brackets.
    return QStringLiteral("%1  %2  %3  %4  %5  (%6)")
        .arg(change.from.toString(QStringLiteral("dd.MM.yyyy")))
        .arg(change.number)
        .arg(change.article)
        .arg(change.column, change.value, change.enteredBy);
}

QStringList PendingChanges::report(const Result& result, const MessageText& texts)
{
    QStringList lines;
    // An error gives one line only, without counts.
    if (result.error.isError()) {
        lines << texts(3728, {result.error.description});
        return lines;
    }
    lines << texts(3719, {QString::number(result.applied), QString::number(result.articles)});
    for (const Change& change : result.dropped)
        lines << texts(3720, {QString::number(change.number), QString::number(change.article)});
    for (const Kept& kept : result.kept)
        lines << texts(
            3721, {QString::number(kept.change.number), QString::number(kept.change.article), kept.reason});
    return lines;
}

PendingChanges::Notice PendingChanges::startNotice(const Result& result, const MessageText& texts)
{
    // Example: ok with 3 applied and nothing dropped or kept gives the summary alone as a status
    // line; ok with 0 applied and one kept gives only the kept line, as a warning.
    const bool answer = !result.ok() || !result.dropped.isEmpty() || !result.kept.isEmpty();
    if (!answer && result.applied == 0)
        return {};
    QStringList lines = report(result, texts);
    // A summary of 0 applied is removed when other lines follow it; an error line stays, since
    // then result is not ok.
    if (result.ok() && result.applied == 0 && lines.size() > 1)
        lines.removeFirst();
    // A warning joins its lines with newlines, a status line with spaces.
    return {lines.join(answer ? u'\n' : u' '), answer};
}

} // namespace ruvo
