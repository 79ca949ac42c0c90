#pragma once

#include <QString>

namespace ruvo {

// What one key carries on one level: its code, the assignment's text and its
// number ("code;text;number" in the form the keys have always been read in).
// An empty assignment is an unassigned key.
struct KeyboardAssignment
{
    enum class Kind
    {
        None,     // nothing, or a key row without an article
        Article,  // an article key: the number is the article's
        Function, // a function of the printer: no number
        Menu      // a menu of the printer
    };

    QString code;
    QString text;
    QString number;
    Kind kind = Kind::None;

    // The longest text a key row keeps.
    static constexpr int MaxText = 30;

    // A key as its row holds it: the key number as the code, the text and
    // the article number (0 for none).
    static KeyboardAssignment fromRow(int key, const QString& text, qint64 article);

    bool isEmpty() const { return code.isEmpty() && text.isEmpty() && number.isEmpty(); }
    // A key that shows nothing but its number: empty, or a key row without
    // an article (a new keyboard's rows carry the text "0").
    bool isBlank() const { return kind == Kind::None && numberValue() == 0; }
    // Keys of code 255 belong to the printer: nothing is dropped on them and
    // they are never cleared.
    bool isLocked() const { return code.startsWith(QLatin1String("255")); }
    // The number part as a number; 0 when it is empty or no number.
    qint64 numberValue() const;
    // The article this key carries, 0 for none. Functions and menus carry
    // numbers of their own that are no article's.
    qint64 article() const;
    QString toString() const;

    bool operator==(const KeyboardAssignment&) const = default;
};

} // namespace ruvo
