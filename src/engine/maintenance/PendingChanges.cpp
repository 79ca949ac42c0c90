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

bool PendingChanges::present(const QSqlDatabase& master)
{
    return Sql::tableExists(master, Tables::PendingChanges);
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

PendingChanges::Result PendingChanges::applyDue(const QSqlDatabase& master, const ArticleValueRule& rule,
                                                const QDate& day, const QString& user,
                                                const MessageText& texts, const QDateTime& now)
{
    Result result;
    Transaction transaction(master);
    if (!transaction.isActive()) {
        result.error = transaction.error();
        return result;
    }
    QSqlQuery find(master);
    find.prepare(QStringLiteral("select rowid from D05 where F1 = ?"));
    QSqlQuery done(master);
    done.prepare(QStringLiteral("delete from PND where rowid = ?"));
    QHash<QString, QSqlQuery> writers; // one prepared update per column
    const int update = RecordSave::updateValue(Tables::Articles);
    QSet<qlonglong> articles;
    const auto fail = [&result](const QSqlQuery& query) {
        result.error = DbError::fromSql(query.lastError());
        return result;
    };
    const auto keep = [&](const Change& change, const QString& reason) {
        result.kept << Kept{change, reason};
    };
    // A page of due changes at a time, in day order (dates are ISO text, so the
    // text order is the day order), each page read whole before it is written:
    // the rows of PND go while they are applied, and a price list of a whole
    // shop for one day does not sit in memory at once.
    QString lastDay = QStringLiteral(""); // not null: it is compared
    qlonglong lastNumber = -1;
    QList<QPair<qlonglong, Change>> page;
    for (;;) {
        page.clear();
        QSqlQuery due =
            Sql::select(master,
                        QStringLiteral("select rowid, F1, F2, F3, F4, F5, F6 from PND where F5 <= ? "
                                       "and (F5 > ? or (F5 = ? and F1 > ?)) order by F5, F1 limit 1000"),
                        {day.toString(Qt::ISODate), lastDay, lastDay, lastNumber}, &result.error);
        if (result.error.isError())
            return result;
        while (due.next()) {
            page << qMakePair(due.value(0).toLongLong(), changeOf(due, 1));
            lastDay = due.value(5).toString();
            lastNumber = due.value(1).toLongLong();
        }
        if (due.lastError().isValid()) {
            result.error = DbError::fromSql(due.lastError());
            return result;
        }
        due.finish();
        if (page.isEmpty())
            break;
        for (const auto& [row, change] : std::as_const(page)) {
            find.bindValue(0, change.article);
            if (!find.exec())
                return fail(find);
            if (!find.next()) {
                result.dropped << change;
                done.bindValue(0, row);
                if (!done.exec())
                    return fail(done);
                continue;
            }
            const qlonglong article = find.value(0).toLongLong();
            find.finish();
            QVariant stored;
            QString reason;
            // The number is what finds the article: a change of it would make
            // the next change of the same article miss it.
            if (!rule.isMappable(change.column) ||
                change.column.compare(QLatin1String("F1"), Qt::CaseInsensitive) == 0) {
                keep(change, texts(3726, {change.column}));
                continue;
            }
            if (!rule.storedValue(change.column, change.value, stored, reason)) {
                keep(change, reason);
                continue;
            }
            const QVariantMap stamp =
                changeStampValues(change.enteredBy.isEmpty() ? user : change.enteredBy, now);
            auto writer = writers.find(change.column.toUpper());
            if (writer == writers.end()) {
                writer = writers.insert(change.column.toUpper(), QSqlQuery(master));
                if (!writer->prepare(QStringLiteral("update D05 set %1 = ?, \"Update\" = ?, ChangeDate = ?, "
                                                    "ChangeTime = ?, ChangeUser = ? where rowid = ?")
                                         .arg(Sql::quoteIdentifier(change.column))))
                    return fail(*writer);
            }
            const QVariantList values{stored,
                                      update,
                                      stamp.value(QStringLiteral("ChangeDate")),
                                      stamp.value(QStringLiteral("ChangeTime")),
                                      stamp.value(QStringLiteral("ChangeUser")),
                                      article};
            for (int i = 0; i < values.size(); ++i)
                writer->bindValue(i, values[i]);
            if (!writer->exec())
                return fail(*writer);
            done.bindValue(0, row);
            if (!done.exec())
                return fail(done);
            ++result.applied;
            articles.insert(article);
        }
    }
    result.articles = articles.size();
    if (result.applied > 0 &&
        !ChangeFlags::raise(master, Tables::Articles, true, false, now.date(), &result.error))
        return result;
    if (!transaction.commit()) {
        result.error = transaction.error();
        return result;
    }
    return result;
}

QString PendingChanges::describe(const Change& change)
{
    return QStringLiteral("%1  %2  %3  %4  %5  (%6)")
        .arg(change.from.toString(QStringLiteral("dd.MM.yyyy")))
        .arg(change.number)
        .arg(change.article)
        .arg(change.column, change.value, change.enteredBy);
}

QStringList PendingChanges::report(const Result& result, const MessageText& texts)
{
    QStringList lines;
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

} // namespace ruvo
