#pragma once

#include "store/DbError.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>

namespace ruvo {

// What one key row of D01 holds on the two stored levels.
struct KeyboardKeyRow
{
    int key = 0;
    qint64 parameter = 0; // article on level 1
    QString text1;
    qint64 p2 = 0; // article on level 2
    QString text2;

    bool operator==(const KeyboardKeyRow&) const = default;
};

// The writes of the keyboard designer. Each runs inside the caller's
// transaction and stops at the first error.
namespace KeyboardStore {

// The change stamp of a keyboard row (date and time), empty when missing.
QVariantList keyboardStamp(const QSqlDatabase& master, int keyboard, DbError& error);
// The key rows of a keyboard, by key number.
QList<KeyboardKeyRow> readKeys(const QSqlDatabase& master, int keyboard, DbError& error);
// Writes the two levels of every given key into its row, marked and stamped.
bool writeKeys(const QSqlDatabase& master, int keyboard, const QList<KeyboardKeyRow>& keys,
               const QDateTime& now, DbError& error);
// The keyboard row's name, marked and stamped.
bool writeName(const QSqlDatabase& master, int keyboard, const QString& name, const QDateTime& now,
               DbError& error);
// Every article's key on keyboard 1 (its F6): cleared everywhere, then set
// from keyboard 1's rows, level 2 as key + 30.
bool UpdateKeyboard(const QSqlDatabase& master, const QDateTime& now, DbError& error);
// The change flag of D91 in UPD, adding its row when missing.
bool markKeyboardsChanged(const QSqlDatabase& master, const QDateTime& now, DbError& error);
// A new keyboard row and one key row per template row of its type.
bool createKeyboard(const QSqlDatabase& master, const QSqlDatabase& system, int keyboard, int type,
                    const QString& name, const QDateTime& now, DbError& error);

} // namespace KeyboardStore

} // namespace ruvo
