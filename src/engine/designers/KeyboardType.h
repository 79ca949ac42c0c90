#pragma once

#include "store/DbError.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

namespace ruvo {

// A keyboard type of the system table "keyboard": how many rows and columns
// of keys it has, which key stands where, how many levels the designer offers
// and whether its keys carry articles.
struct KeyboardType
{
    int number = 0;
    QString description;
    int rows = 0;
    int columns = 0;
    QStringList rowLayouts; // one per row: key numbers separated by ","; an empty entry is a gap
    int layers = 1;         // 1 to 5
    bool plu = false;       // the keys carry articles

    // Sizes that no printer keyboard reaches; a row of the table beyond them
    // is a damaged row and would only build an endless key area.
    static constexpr int MaxRows = 99;
    static constexpr int MaxColumns = 99;
    static constexpr int MaxLayers = 5;

    // The type of that number; false with error empty when there is none.
    static bool load(const QSqlDatabase& system, int number, KeyboardType& type, DbError& error);
    // Every type, by number, for the choice of a new keyboard.
    static QList<KeyboardType> LoadKBType(const QSqlDatabase& system, DbError& error);

    // The entry of the type choice: number, two blanks, description.
    QString choiceText() const;
};

} // namespace ruvo
