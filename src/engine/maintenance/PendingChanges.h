#pragma once

#include "store/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>

namespace ruvo {

class ArticleValueRule;
class MessageText;

// Changes of article columns that wait for their day in the table PND. On
// or after its day a change goes into the article, which is stamped and
// marked for sending like a saved record; a change whose article is gone is
// reported and dropped, never applied to another article.
class PendingChanges
{
public:
    struct Change
    {
        qlonglong number = 0;
        qlonglong article = 0;
        QString column;
        QString value;
        QDate from;
        QString enteredBy;
    };

    struct Kept
    {
        Change change;
        QString reason;
    };

    struct Result
    {
        qint64 applied = 0;       // changes written into articles
        qint64 articles = 0;      // articles they changed
        QList<Change> dropped;    // their article no longer exists
        QList<Kept> kept;         // refused by the article's rules: left waiting
        DbError error;            // nothing was applied
        bool ok() const { return !error.isError(); }
    };

    // Whether the master database has the table; older installations get it
    // through the schema update.
    static bool present(const QSqlDatabase& master, DbError* error = nullptr);

    // Every waiting change, the earliest day first.
    static QList<Change> list(const QSqlDatabase& master, DbError* error = nullptr);

    // Applies every change due on day, in day order so that the latest wins,
    // in one transaction.
    static Result applyDue(const QSqlDatabase& master, const ArticleValueRule& rule, const QDate& day,
                           const QString& user, const MessageText& texts,
                           const QDateTime& now = QDateTime::currentDateTime());

    // One line per change for a listing: "12.01.2027  101  F4  2.49  (Anna)".
    static QString describe(const Change& change);
    // The summary of an apply, and a line for each dropped and kept change.
    static QStringList report(const Result& result, const MessageText& texts);

    // What the editor's start says of an apply: nothing when nothing was due;
    // a status line when every due change went in; a warning to answer when a
    // change was dropped or keeps waiting (without an empty "0 applied" line),
    // or the price at the printer stays a surprise.
    struct Notice
    {
        QString text; // empty: nothing to say
        bool warning = false;
    };
    static Notice startNotice(const Result& result, const MessageText& texts);
};

} // namespace ruvo
