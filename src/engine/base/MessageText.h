#pragma once

#include <QStringList>
#include <functional>

namespace ruvo {

// Turns the number of a message into text in the user's language and fills
// in its placeholders %1, %2 ... The engine's layers below the application
// context get one of these from their caller, so every message they make
// speaks the language of the settings; without a lookup the built-in German
// texts are used.
class MessageText
{
public:
    using Lookup = std::function<QString(int number)>;

    MessageText() = default;
    explicit MessageText(Lookup lookup) : m_lookup(std::move(lookup)) {}

    QString operator()(int number, const QStringList& args = {}) const;

    // Replaces %1 .. %9 in one pass, so a value that holds "%2" stays as it is.
    static QString fill(const QString& text, const QStringList& args);

private:
    Lookup m_lookup;
};

} // namespace ruvo
