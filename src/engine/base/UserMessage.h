#pragma once

#include <QString>
#include <functional>

namespace ruvo {

// A message the engine wants the user to see. The editor shows it in a
// message box, the command-line tool prints it.
struct UserMessage
{
    enum class Icon
    {
        Information,
        Warning,
        Error,
        Question
    };

    Icon icon = Icon::Information;
    QString caption;
    QString text;
};

using MessageSink = std::function<void(const UserMessage&)>;

} // namespace ruvo
