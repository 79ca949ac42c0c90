/*
 * Reads a gettext PO text into one header entry and a list of entries, and writes such a list back
 * as UTF-8. parse walks the lines once, building one entry at a time and tracking whether it is
 * open, whether its msgid and msgstr have been seen, and which field the next bare quoted line
 * extends. finishEntry stores the built entry as the header or as a plain entry. Every error goes
 * through fail, which empties both results, so a caller gets either a whole parse or nothing. The
 * static writers use quote, which produces exactly the escapes unquote accepts.
 */
#include "PoFile.h"

#include <QRegularExpression>

namespace ruvo {

namespace {

// The field that a following bare quoted line appends to. IdPlural and OtherPlural let
// continuation lines of msgid_plural and msgstr[n] with n above 0 be checked for quoting and then
// dropped, since parse appends only to Context, Id and Str.
enum class Field
{
    None,
    Context,
    Id,
    IdPlural,
    Str,
    OtherPlural
};

// Returns the rest of the first line whose name matches case-insensitively and is followed by a
// colon, trimmed, or an empty string when no line matches. Example: "Content-Type: text/plain;
// charset=UTF-8" with name Content-Type gives "text/plain; charset=UTF-8".
QString headerValue(const QString& header, const QString& name)
{
    for (const QString& line : header.split(u'\n')) {
        if (line.startsWith(name + u':', Qt::CaseInsensitive))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

} // namespace

// Clears the header and entries so that a failed parse never leaves a partial result. It always
// returns false, so callers can write return fail(...).
bool PoFile::fail(int line, const QString& why)
{
    m_entries.clear();
    m_header = {};
    m_errorLine = line;
    m_error = why;
    return false;
}

bool PoFile::unquote(const QString& token, int line, QString& out)
{
    const QString text = token.trimmed();
    // A lone quote has size 1 and is refused even though it starts and ends with one.
    if (text.size() < 2 || !text.startsWith(u'"') || !text.endsWith(u'"'))
        return fail(line, QStringLiteral("a string must stand in double quotes"));
    for (qsizetype i = 1; i < text.size() - 1; ++i) {
        const QChar c = text.at(i);
        // An unescaped quote, as in "a"b", is refused rather than taken as the end of the string.
        if (c == u'"')
            return fail(line, QStringLiteral("a double quote inside a string must be escaped"));
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash directly before the closing quote has nothing to escape: for "ab\" the index
        // moves onto the closing quote and the string fails.
        if (++i >= text.size() - 1)
            return fail(line, QStringLiteral("the string ends in a backslash"));
        switch (text.at(i).unicode()) {
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '"':
            out += u'"';
            break;
        case '\\':
            out += u'\\';
            break;
        default:
            return fail(line, QStringLiteral("unknown escape \\%1").arg(text.at(i)));
        }
    }
    return true;
}

// Does nothing when no entry is open, so the final call in parse on an empty file succeeds with no
// entries. Otherwise it closes the entry and clears it so the next one starts empty.
bool PoFile::finishEntry(PoEntry& entry, bool& open)
{
    if (!open)
        return true;
    open = false;
    if (entry.isHeader()) {
        const QString type = headerValue(entry.msgstr, QStringLiteral("Content-Type"));
        const qsizetype at = type.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
        // The offset 8 skips the eight characters of "charset=": "text/plain; charset=ISO-8859-1"
        // gives ISO-8859-1 and the parse fails. An empty or missing charset passes, and so does
        // the template placeholder CHARSET.
        const QString charset = at < 0 ? QString() : type.mid(at + 8).trimmed();
        if (!charset.isEmpty() && charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0 &&
            charset.compare(QLatin1String("CHARSET"), Qt::CaseInsensitive) != 0)
            return fail(entry.line, QStringLiteral("the file is in %1, not UTF-8").arg(charset));
        // A later header entry replaces an earlier one.
        m_header = entry;
    } else {
        m_entries << entry;
    }
    entry = {};
    return true;
}

bool PoFile::parse(const QByteArray& bytes)
{
    // Clearing everything first means a reused object never keeps the error or entries of a
    // previous parse.
    m_entries.clear();
    m_header = {};
    m_errorLine = 0;
    m_error.clear();
    // Capture 1 is the keyword, capture 2 the digits of a msgstr index, and capture 3 the rest of
    // the line, which must be a quoted string.
    static const QRegularExpression keyword(
        QStringLiteral(R"(^(msgctxt|msgid_plural|msgid|msgstr(?:\[(\d+)\])?)\s+(.*)$)"));

    QString content = QString::fromUtf8(bytes);
    // Removing the byte order mark lets the first line start with a keyword or comment.
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    const QStringList lines = content.split(u'\n');
    PoEntry entry;
    bool open = false;   // an entry has begun
    bool hasId = false;  // its msgid has been read
    bool hasStr = false; // its msgstr has been read
    Field field = Field::None;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i + 1);
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Blank lines are skipped and do not end an entry. An entry ends only when a comment,
        // msgctxt or msgid follows a msgstr.
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(u'#')) {
            // A comment after msgstr begins the next entry.
            if (hasStr) {
                if (!finishEntry(entry, open))
                    return false;
                hasId = hasStr = false;
                field = Field::None;
            }
            // An obsolete line still closes the entry before it, because the check above runs
            // first, but it neither opens an entry nor is stored.
            if (trimmed.startsWith(QLatin1String("#~")))
                continue;
            if (!open) {
                open = true;
                entry.line = number;
            }
            if (trimmed.startsWith(QLatin1String("#,"))) {
                for (const QString& flag : trimmed.mid(2).split(u',', Qt::SkipEmptyParts))
                    entry.flags << flag.trimmed();
            } else if (trimmed.startsWith(QLatin1String("#.")) || trimmed.startsWith(QLatin1String("#:")) ||
                       trimmed.startsWith(QLatin1String("#|"))) {
                entry.otherComments << trimmed;
            } else {
                // "# text" and "#text" both store "text", and "#" alone stores an empty string,
                // which write turns back into "#".
                entry.translatorComments
                    << (trimmed.size() > 1 && trimmed.at(1) == u' ' ? trimmed.mid(2) : trimmed.mid(1));
            }
            continue;
        }
        if (trimmed.startsWith(u'"')) {
            QString piece;
            // Reached by a quoted line before any keyword, or after a comment has closed the
            // previous entry.
            if (field == Field::None)
                return fail(number, QStringLiteral("a string without a keyword"));
            if (!unquote(trimmed, number, piece))
                return false;
            // Pieces for IdPlural and OtherPlural fall through all three branches and are dropped.
            if (field == Field::Context)
                entry.context += piece;
            else if (field == Field::Id)
                entry.msgid += piece;
            else if (field == Field::Str)
                entry.msgstr += piece;
            continue;
        }
        const QRegularExpressionMatch match = keyword.match(trimmed);
        if (!match.hasMatch())
            return fail(number, QStringLiteral("not a line of a PO file"));
        const QString word = match.captured(1);
        QString value;
        // The value is unquoted before its place is checked, so a bad string is reported ahead of
        // a keyword out of place.
        if (!unquote(match.captured(3), number, value))
            return false;
        // A msgid that follows a msgid without a msgstr between them does not start a new entry,
        // so it fails below as a duplicate.
        if (word == QLatin1String("msgctxt") || (word == QLatin1String("msgid") && hasStr)) {
            // A new entry without a blank line before it.
            if (hasStr) {
                if (!finishEntry(entry, open))
                    return false;
                hasId = hasStr = false;
            }
        }
        if (!open) {
            open = true;
            entry.line = number;
        }
        if (word == QLatin1String("msgctxt")) {
            // msgctxt must come before msgid and appear only once in an entry.
            if (hasId || entry.hasContext)
                return fail(number, QStringLiteral("msgctxt out of place"));
            entry.hasContext = true;
            entry.context = value;
            field = Field::Context;
        } else if (word == QLatin1String("msgid")) {
            if (hasId)
                return fail(number, QStringLiteral("msgid twice in one entry"));
            hasId = true;
            entry.msgid = value;
            field = Field::Id;
        } else if (word == QLatin1String("msgid_plural")) {
            // The plural text itself is never stored, only the field, so its continuation lines
            // are dropped.
            if (!hasId || hasStr)
                return fail(number, QStringLiteral("msgid_plural out of place"));
            field = Field::IdPlural;
        } else {
            if (!hasId)
                return fail(number, QStringLiteral("msgstr without msgid"));
            const bool plural = !match.captured(2).isEmpty();
            // msgstr[0] fills msgstr and any higher index is ignored. The duplicate check applies
            // only to a plain msgstr, so a later msgstr[0] replaces an earlier one.
            if (!plural || match.captured(2) == QLatin1String("0")) {
                if (hasStr && !plural)
                    return fail(number, QStringLiteral("msgstr twice in one entry"));
                entry.msgstr = value;
                field = Field::Str;
            } else {
                field = Field::OtherPlural;
            }
            // Any form of msgstr marks the entry complete, so the next comment, msgctxt or msgid
            // starts a new entry.
            hasStr = true;
        }
    }
    // Comments after the last msgstr open an entry that has no msgstr, so the parse fails here.
    if (open && !hasStr)
        return fail(entry.line, QStringLiteral("the last entry has no msgstr"));
    return finishEntry(entry, open);
}

// Escapes the same five characters that unquote accepts, so unquote reads the result back
// unchanged. For example, a"b followed by a newline becomes "a\"b\n". All other characters pass
// through as they are.
QString PoFile::quote(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    out += u'"';
    return out;
}

void PoFile::writeField(QString& out, const QString& keyword, const QString& text)
{
    // A text of several lines is written a line to a string, as translators' tools do.
    const qsizetype firstBreak = text.indexOf(u'\n');
    // One string is written when the text has no newline, or only one at its very end: "Hello\n"
    // becomes msgid "Hello\n".
    if (firstBreak < 0 || firstBreak == text.size() - 1) {
        out += keyword + u' ' + quote(text) + u'\n';
        return;
    }
    out += keyword + QStringLiteral(" \"\"\n");
    qsizetype start = 0;
    // Each piece keeps its own newline: "a\nb\n" gives msgid "" followed by "a\n" and "b\n". A
    // final newline leaves no empty string after it, because start then equals the size.
    while (start < text.size()) {
        const qsizetype end = text.indexOf(u'\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        out += quote(text.mid(start, next - start)) + u'\n';
        start = next;
    }
}

// The header comes first with no blank line before it, and each entry is preceded by one blank
// line. Only msgctxt, msgid and msgstr are written, so plural forms dropped by parse stay dropped.
QByteArray PoFile::write(const PoEntry& header, const QList<PoEntry>& entries)
{
    QString out;
    const auto writeEntry = [&out](const PoEntry& entry) {
        for (const QString& comment : entry.translatorComments)
            out += (comment.isEmpty() ? QStringLiteral("#") : QStringLiteral("# ") + comment) + u'\n';
        for (const QString& comment : entry.otherComments)
            out += comment + u'\n';
        if (!entry.flags.isEmpty())
            out += QStringLiteral("#, ") + entry.flags.join(QLatin1String(", ")) + u'\n';
        if (entry.hasContext)
            writeField(out, QStringLiteral("msgctxt"), entry.context);
        writeField(out, QStringLiteral("msgid"), entry.msgid);
        writeField(out, QStringLiteral("msgstr"), entry.msgstr);
    };
    writeEntry(header);
    for (const PoEntry& entry : entries) {
        out += u'\n';
        writeEntry(entry);
    }
    // The output is UTF-8 without a byte order mark.
    return out.toUtf8();
}

} // namespace ruvo
