#pragma once

#include "EditorRequest.h"
#include "base/UserMessage.h"

#include <QVariant>

namespace ruvo {

// What opening a row of the console's grid leads to: the window that opens
// with its request, a refusal, or nothing.
struct ConsoleOpening
{
    enum class Target
    {
        Nothing,
        Refused,
        RecordEditor,
        LabelDesigner,
        LogoEditor,
        KeyboardDesigner
    };

    Target target = Target::Nothing;
    EditorRequest request;
    EditorRequest::Mode mode = EditorRequest::Mode::None;
    int refusal = 0; // text number of the refusal
    UserMessage::Icon refusalIcon = UserMessage::Icon::Information;

    // The row whose first column holds key (and whose second column holds
    // column2) in the grid of table on database; mode is the editor mode as
    // it is now, New for a new row.
    static ConsoleOpening open(const QString& table, int database, const QVariant& key,
                               const QVariant& column2, const QString& band, EditorRequest::Mode mode);
};

} // namespace ruvo
