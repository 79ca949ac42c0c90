#pragma once

#include "base/MessageText.h"
#include "store/DbError.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QVariant>

namespace ruvo {

// The rows of the logo table D20, read and written by position: F1 number,
// F2 name, F3 picture, F4 height, F5 width, then the change columns.
namespace LogoStore {

struct Row
{
    qlonglong rowId = 0;
    QString name;
    QByteArray picture;
    int height = 0;
    int width = 0;
    QString stamp; // when and by whom it was last saved

    bool operator==(const Row&) const = default;
};

// The first row of the logo number; false when there is none or on an
// error, which error then tells.
bool find(const QSqlDatabase& master, int number, Row& row, DbError* error = nullptr);

// What a save writes. Without a picture (keepPicture) F3, F4 and F5 stay as
// they are.
struct Values
{
    int number = 0;
    QString name;
    QByteArray picture;
    int height = 0;
    int width = 0;
    bool keepPicture = false;
};

// Adds or updates the logo's row, stamps it, marks it and the table as
// changed; runs inside the caller's transaction.
bool write(const QSqlDatabase& master, const Values& values, const QDateTime& now, DbError* error);

// Empties the picture of the logo's row (size 0 x 0) and marks it; the row
// stays. True also when there is no row. after: the row as the delete left it.
bool clearPicture(const QSqlDatabase& master, int number, const QDateTime& now, DbError* error,
                  Row* after = nullptr);

} // namespace LogoStore

} // namespace ruvo
