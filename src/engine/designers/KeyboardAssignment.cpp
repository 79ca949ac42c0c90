/*
 * Builds assignments from key rows and turns them back into text. Article 0 gives kind None, while
 * the number text stays "0".
 */
#include "KeyboardAssignment.h"

namespace ruvo {

KeyboardAssignment KeyboardAssignment::fromRow(int key, const QString& text, qint64 article)
{
    KeyboardAssignment assignment;
    assignment.code = QString::number(key);
    assignment.text = text;
    assignment.number = QString::number(article);
    assignment.kind = article != 0 ? Kind::Article : Kind::None;
    return assignment;
}

qint64 KeyboardAssignment::numberValue() const
{
    bool ok = false;
    const qint64 value = number.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

qint64 KeyboardAssignment::article() const
{
    return kind == Kind::Article ? numberValue() : 0;
}

QString KeyboardAssignment::toString() const
{
    if (isEmpty())
        return {};
    // Joined as code;text;number: key 12, text Milk and article 40 give "12;Milk;40".
    return code + u';' + text + u';' + number;
}

} // namespace ruvo
