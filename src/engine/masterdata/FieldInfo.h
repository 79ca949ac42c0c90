#pragma once

#include <QString>

namespace ruvo {

// One row of the catalogue table "field": how a column is shown in grids and
// edited in the record editor.
struct FieldInfo
{
    QString table;
    int fieldnr = 0; // 1-based: describes the column at position fieldnr - 1

    // Grids
    bool colshow = false;
    QString dbfname;
    int colalign = 0;
    int nameNumber = 0; // caption, label and name in messages
    int type = 0;
    int group = 0;
    int groupsort = 0;
    int colw = 0;
    int colsort = 0;
    bool valueList = false;
    QString valuetable;

    // Record editor
    bool edit = false;
    int la = 0;
    int cl = 0;
    int ct = 0;
    int length = 0;
    QString defaultValue;
    QString flag;
    QString linkItem;
    bool locked = false;
    bool lockedNew = false;
    int button = 0;
    QString btext;
    int bl = 0;
    int bt = 0;
    bool required = false;
    bool index = false;

    bool showInGrid = false;
    int gridColHeader = 0;

    // Only fields below 99 take part in editing and key checks.
    bool isEditable() const { return fieldnr < 99 && edit; }
    int position() const { return fieldnr - 1; }
};

} // namespace ruvo
