#pragma once

#include "FieldInfo.h"

#include <QString>

namespace ruvo {

// One editable field of the record editor's form: its catalogue row, the
// table column it edits, and what the view needs to place it.
struct RecordField
{
    FieldInfo info;
    QString column;  // the table's column at info.position()
    QString caption; // label text, led by one blank
    int left = 0;    // twips inside the scroll area
    int top = 0;
    int width = 0; // 0 keeps the control's own width
    int height = 0;
    bool locked = false; // read-only in the form's mode
};

} // namespace ruvo
