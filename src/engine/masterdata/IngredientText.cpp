/*
 * Expands the ingredient codes of an article text line through a lookup, by default a query of
 * D99, and records where each found code's text lands. A selected "#" code can be read back as a
 * number. The code picker's insertion is chosen from the table's ingredient kind and which box has
 * the focus.
 */
#include "IngredientText.h"

#include "TableDescriptor.h"
#include "store/Sql.h"

namespace ruvo {

namespace {
constexpr int CodeDigits = 4;
}

IngredientText::Resolved IngredientText::resolve(const QString& line, const Lookup& lookup)
{
    Resolved resolved;
    resolved.text.reserve(line.size());
    for (qsizetype i = 0; i < line.size();) {
        if (line[i] != u'#') {
            // The text up to the next code goes over in one piece.
            qsizetype end = line.indexOf(u'#', i);
            if (end < 0)
                end = line.size();
            resolved.text += QStringView(line).mid(i, end - i);
            i = end;
            continue;
        }
        bool isNumber = false;
        // mid clips at the line's end, and trimming lets a blank-padded code such as "#  12" read
        // as 12.
        const int code = line.mid(i + 1, CodeDigits).trimmed().toInt(&isNumber);
        const std::optional<QString> text = isNumber && lookup ? lookup(code) : std::nullopt;
        if (text) {
            const QString shown = *text + u' ';
            // The span is measured in the output before appending and includes the blank:
            // "A#0007B" with 7 looked up as "salt" gives "Asalt B" and the span {1, 5}.
            resolved.codes << Span{int(resolved.text.size()), int(shown.size())};
            resolved.text += shown;
        }
        // The five characters go whether the code was found, unknown or not a number; past the
        // line's end the loop simply stops.
        i += 1 + CodeDigits;
    }
    return resolved;
}

int IngredientText::selectedCode(const QString& selection)
{
    // "#0042" gives 42; "#42" is too short and gives -1; the first character is skipped unread.
    if (selection.size() != 1 + CodeDigits)
        return -1;
    bool isNumber = false;
    const int code = selection.mid(1).toInt(&isNumber);
    return isNumber && code >= 0 ? code : -1;
}

std::optional<QString> IngredientText::codeText(const QSqlDatabase& master, int code)
{
    DbError error;
    QSqlQuery row = Sql::select(master, QStringLiteral("select F2 from D99 where F1 = ?"), {code}, &error);
    if (error.isError() || !row.next())
        return std::nullopt;
    return row.value(0).toString();
}

IngredientText::Lookup IngredientText::lookupIn(const QSqlDatabase& master)
{
    // The lambda captures its own copy of the database handle, so the lookup can outlive the
    // caller's variable.
    return [master](int code) { return codeText(master, code); };
}

IngredientText::Insertion IngredientText::SetNewArt(const QString& table, int focusedTextBox,
                                                    int focusedRichText, const QString& code,
                                                    const QString& text)
{
    Insertion insertion;
    // Any other focus leaves the target None and appended empty.
    switch (TableDescriptor::of(table).ingredients) {
    case TableDescriptor::Ingredients::NamesInText:
        if (focusedRichText == 1) {
            insertion.target = Insertion::Target::FirstRichText;
            insertion.appended = text + u',';
        }
        break;
    case TableDescriptor::Ingredients::CodesInLines:
        if (focusedTextBox > 1) {
            insertion.target = Insertion::Target::FocusedTextBox;
            insertion.appended = u'#' + code;
        } else if (focusedTextBox == 1) {
            insertion.target = Insertion::Target::FirstRichText;
            insertion.appended = text + u',';
        }
        break;
    case TableDescriptor::Ingredients::None:
        break;
    }
    return insertion;
}

} // namespace ruvo
