#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace ruvo {

// An article text line as the printer prints it: every "#" with the four
// digits after it stands for an ingredient code of D99, replaced by the
// code's text and a blank.
class IngredientText
{
public:
    struct Span
    {
        int start = 0;
        int length = 0;
        bool operator==(const Span&) const = default;
    };

    struct Resolved
    {
        QString text;
        QList<Span> codes; // where the texts of found codes stand in text
    };

    // The text of a code, or nothing when there is no such code.
    using Lookup = std::function<std::optional<QString>(int code)>;

    // A "#" and the four characters after it are consumed whether or not the
    // code exists, so an unknown code prints nothing.
    static Resolved resolve(const QString& line, const Lookup& lookup);

    // The text box, counted from 1 among the article form's text boxes,
    // whose line the preview button number shows.
    static int previewedTextBox(int button) { return button + 11; }

    // The code a selection of "#" and four characters names, or -1 when the
    // selection is anything else.
    static int selectedCode(const QString& selection);

    // The text of a code in D99; nothing for an unknown code or a database
    // error.
    static std::optional<QString> codeText(const QSqlDatabase& master, int code);
    static Lookup lookupIn(const QSqlDatabase& master);

    // What picking a code in the code picker adds to the article or recipe
    // form: "#" and the code to the focused text line of an article, the
    // text and a comma to the form's first rich text box otherwise.
    struct Insertion
    {
        enum class Target
        {
            None,
            FocusedTextBox,
            FirstRichText
        };
        Target target = Target::None;
        QString appended;
    };
    // focusedTextBox: 1-based number among the form's text boxes of the box
    // with the focus, 0 when no text box has it; focusedRichText: the same
    // for rich text boxes.
    static Insertion SetNewArt(const QString& table, int focusedTextBox, int focusedRichText,
                               const QString& code, const QString& text);
};

} // namespace ruvo
