/*
 * Builds and checks the text that carries a key assignment through drag and drop. article writes
 * the article form; parse splits a payload on ";" and picks the kind by its first part. The
 * helpers check digits, text length and control characters before any assignment is returned.
 */
#include "KeyboardPayload.h"

#include <QStringList>

namespace ruvo {

namespace {

// Only ASCII digits count, so signs, blanks, digits of other scripts and an empty part all fail.
bool isDigits(const QString& text, int maxLength)
{
    if (text.isEmpty() || text.size() > maxLength)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A text that fits a key row and keeps the records free of control characters.
bool isKeyText(const QString& text)
{
    if (text.size() > KeyboardAssignment::MaxText)
        return false;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString rest(const QStringList& parts, int from)
{
    // Joining the tail back with ";" restores a text that held the separator itself.
    return parts.mid(from).join(u';');
}

} // namespace

QString KeyboardPayload::article(qint64 number, const QString& name)
{
    // Number 101 with name Cola gives "P;96;000101;Cola".
    return QStringLiteral("P;96;%1;%2").arg(number, ArticleDigits, 10, QLatin1Char('0')).arg(name);
}

std::optional<KeyboardAssignment> KeyboardPayload::parse(const QString& payload)
{
    const QStringList parts = payload.split(u';');
    const QString kind = parts.first();
    KeyboardAssignment assignment;
    if (kind == QLatin1String("P")) {
        if (parts.size() < 4 || parts[1] != QLatin1String("96") || !isDigits(parts[2], ArticleDigits))
            return std::nullopt;
        assignment.kind = KeyboardAssignment::Kind::Article;
        assignment.code = parts[1];
        // Kept without leading zeros, so "000101" becomes "101". All zeros gives 0, which is
        // refused below.
        assignment.number = QString::number(parts[2].toLongLong());
        assignment.text = rest(parts, 3);
        if (assignment.numberValue() == 0)
            return std::nullopt;
    } else if (kind == QLatin1String("F")) {
        if (parts.size() < 5 || !isDigits(parts[1], MaxCodeDigits))
            return std::nullopt;
        assignment.kind = KeyboardAssignment::Kind::Function;
        assignment.code = parts[1];
        // Parts 2 and 3 are neither checked nor kept.
        assignment.text = rest(parts, 4);
    } else if (kind == QLatin1String("M")) {
        if (parts.size() < 4 || !isDigits(parts[1], MaxCodeDigits) || !isDigits(parts[2], ArticleDigits))
            return std::nullopt;
        assignment.kind = KeyboardAssignment::Kind::Menu;
        assignment.code = parts[1];
        // Unlike an article number, a menu number keeps its leading zeros as sent.
        assignment.number = parts[2];
        assignment.text = rest(parts, 3);
    } else {
        return std::nullopt;
    }
    if (!isKeyText(assignment.text))
        return std::nullopt;
    return assignment;
}

} // namespace ruvo
