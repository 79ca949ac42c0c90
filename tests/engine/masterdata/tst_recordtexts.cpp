/*
 * Checks the text helpers behind the record editor with fixed inputs: ingredient codes resolved in
 * a line, codes picked from a selection or list and inserted by table and focus, header lines
 * placed by style, and buttons mapped to their controls. One test creates a sample master database
 * to load the code list and look up single codes.
 */
#include "TestMain.h"
#include "masterdata/CodeList.h"
#include "masterdata/HeaderText.h"
#include "masterdata/IngredientText.h"
#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"
#include "store/Sql.h"

#include <QTemporaryDir>

using namespace ruvo;

using Span = IngredientText::Span;
using Target = IngredientText::Insertion::Target;
// Registers the span list so it can serve as a QTest data column.
Q_DECLARE_METATYPE(QList<Span>)

namespace {

// Code lookup handed to resolve. It knows 12 and 7 and returns no text for any other code, which
// shows what unknown codes print.
std::optional<QString> sampleCodes(int code)
{
    switch (code) {
    case 12:
        return QStringLiteral("Weizenmehl");
    case 7:
        return QStringLiteral("Ei");
    default:
        return std::nullopt;
    }
}

} // namespace

// The texts the record editor derives from what is typed: article lines as
// printed, header lines as placed, and the code picker's search.
class TestRecordTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each #nnnn is replaced by its code's text and one blank, and codes records the start and
    // length of each insertion. For example, #0012 at position 5 becomes Weizenmehl and a blank,
    // giving span {5, 11}. Unknown or non-numeric codes print nothing, and a short code at the end
    // of the line still resolves.
    void ingredientCodesAreResolved_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QList<Span>>("codes");
        QTest::newRow("code in a line") << "Mehl #0012, Zucker"
                                        << "Mehl Weizenmehl , Zucker" << QList<Span>{{5, 11}};
        QTest::newRow("two codes") << "#0007#0012"
                                   << "Ei Weizenmehl " << QList<Span>{{0, 3}, {3, 11}};
        QTest::newRow("unknown code prints nothing") << "a #0099b"
                                                     << "a b" << QList<Span>{};
        QTest::newRow("not a number") << "x #abcdy"
                                      << "x y" << QList<Span>{};
        QTest::newRow("cut short at the end") << "Salz #12"
                                              << "Salz Weizenmehl " << QList<Span>{{5, 11}};
        QTest::newRow("lone hash") << "#"
                                   << "" << QList<Span>{};
    }
    void ingredientCodesAreResolved()
    {
        QFETCH(QString, line);
        QFETCH(QString, printed);
        QFETCH(QList<Span>, codes);
        const IngredientText::Resolved resolved = IngredientText::resolve(line, sampleCodes);
        QCOMPARE(resolved.text, printed);
        QCOMPARE(resolved.codes, codes);
    }

    // A selection names a code only when it has exactly five characters and its last four are
    // digits; the first character is never checked.
    void selectionNamesACode_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("code");
        QTest::newRow("hash and four digits") << "#0012" << 12;
        QTest::newRow("any first character") << "x0034" << 34;
        QTest::newRow("four characters") << "#001" << -1;
        QTest::newRow("six characters") << "#00123" << -1;
        QTest::newRow("letters") << "#00a2" << -1;
    }
    void selectionNamesACode()
    {
        QFETCH(QString, selection);
        QFETCH(int, code);
        QCOMPARE(IngredientText::selectedCode(selection), code);
    }

    // Where a picked code goes depends on the table and which control has focus. In D05, text box
    // 12 gets #nnnn, while box 1 sends the name and a comma to the first rich text. D30's first
    // rich text gets the same, and the other cases insert nothing.
    void pickedCodeGoesWhereTheFormWantsIt_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("textBox");
        QTest::addColumn<int>("richText");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("appended");
        QTest::newRow("article text line") << "D05" << 12 << 0 << int(Target::FocusedTextBox) << "#0012";
        QTest::newRow("article number box") << "D05" << 1 << 0 << int(Target::FirstRichText) << "Weizenmehl,";
        QTest::newRow("article, nothing focused") << "D05" << 0 << 0 << int(Target::None) << "";
        QTest::newRow("recipe text") << "D30" << 0 << 1 << int(Target::FirstRichText) << "Weizenmehl,";
        QTest::newRow("note, second rich text") << "D31" << 0 << 2 << int(Target::None) << "";
        QTest::newRow("other table") << "D99" << 2 << 0 << int(Target::None) << "";
    }
    void pickedCodeGoesWhereTheFormWantsIt()
    {
        QFETCH(QString, table);
        QFETCH(int, textBox);
        QFETCH(int, richText);
        QFETCH(int, target);
        QFETCH(QString, appended);
        const IngredientText::Insertion insertion = IngredientText::SetNewArt(
            table, textBox, richText, QStringLiteral("0012"), QStringLiteral("Weizenmehl"));
        QCOMPARE(int(insertion.target), target);
        QCOMPARE(insertion.appended, appended);
    }

    // Placed in a 20-wide line. Style 0 only trims, and styles 1 and 2 centre the trimmed text.
    // Styles 3 and 4 fit at most 10 characters, and style 4 centres within those 10. For example,
    // Fleisch has 7 characters, which leaves 13 spare and 6 blanks in front.
    void headerLineIsPlacedByStyle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("placed");
        QTest::newRow("plain") << "  Metzgerei  " << 0 << "Metzgerei";
        QTest::newRow("centred") << " Metzgerei" << 1 << "     Metzgerei";
        QTest::newRow("centred, odd room") << "Fleisch" << 2 << "      Fleisch";
        QTest::newRow("double width") << "Metzgerei" << 3 << "Metzgerei";
        QTest::newRow("double width, short") << "Wurst" << 4 << "  Wurst";
        QTest::newRow("double width, cut") << "Metzgerei Maier" << 3 << "Metzgerei";
    }
    void headerLineIsPlacedByStyle()
    {
        QFETCH(QString, text);
        QFETCH(int, style);
        QFETCH(QString, placed);
        QCOMPARE(HeaderText::format(text, style, 20), placed);
    }

    // Button n works on text box n+1 and style list 2n-1, and it previews into text box n+11;
    // button 4 gives 5, 7 and 15.
    void buttonsWorkOnTheirLines_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("textBox");
        QTest::addColumn<int>("styleList");
        QTest::addColumn<int>("previewed");
        QTest::newRow("first") << 1 << 2 << 1 << 12;
        QTest::newRow("fourth") << 4 << 5 << 7 << 15;
        QTest::newRow("tenth") << 10 << 11 << 19 << 21;
    }
    void buttonsWorkOnTheirLines()
    {
        QFETCH(int, button);
        QFETCH(int, textBox);
        QFETCH(int, styleList);
        QFETCH(int, previewed);
        QCOMPARE(HeaderText::lineTextBox(button), textBox);
        QCOMPARE(HeaderText::styleList(button), styleList);
        QCOMPARE(IngredientText::previewedTextBox(button), previewed);
    }

    // The search matches text or code without regard to case. It starts after from and wraps round
    // to the start, with -1 starting at the first entry. No match returns -1.
    void codeSearchGoesOnFromTheSelection_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("first match") << -1 << "mehl" << 0;
        QTest::newRow("next match") << 0 << "MEHL" << 2;
        QTest::newRow("round to the start") << 2 << "mehl" << 0;
        QTest::newRow("by code") << -1 << "0013" << 2;
        QTest::newRow("none") << 1 << "Salz" << -1;
    }
    void codeSearchGoesOnFromTheSelection()
    {
        QFETCH(int, from);
        QFETCH(QString, text);
        QFETCH(int, found);
        const QList<CodeList::Entry> entries{{QStringLiteral("0012"), QStringLiteral("Weizenmehl")},
                                             {QStringLiteral("0007"), QStringLiteral("Ei")},
                                             {QStringLiteral("0013"), QStringLiteral("Roggenmehl")}};
        QCOMPARE(CodeList::findNext(entries, from, text), found);
    }

    // A code whose text is emptied is left out of the list, and no entry shows a question mark.
    // codeText finds 12 and returns nothing for a code that is not present.
    void codeListSkipsUnusedCodes()
    {
        QTemporaryDir dir;
        DatabaseHandle master(QStringLiteral("codes-master"));
        master.setPath(dir.filePath(QStringLiteral("ruvodat.db")));
        QString error;
        QVERIFY2(InstallationData::createDatabase(
                     master, {QStringLiteral("master"), QStringLiteral("sample")}, error),
                 qPrintable(error));
        QVERIFY(Sql::exec(master.db(), QStringLiteral("update D99 set F2 = '' where F1 = 13")));
        CodeList list;
        QVERIFY(list.load(master.db()));
        QVERIFY(!list.entries().isEmpty());
        QCOMPARE(list.entries().first().code, QStringLiteral("0012"));
        QCOMPARE(list.entries().first().text, QStringLiteral("Weizenmehl"));
        for (const CodeList::Entry& entry : list.entries()) {
            QVERIFY(entry.text != QLatin1String("?"));
            QVERIFY(entry.code != QLatin1String("0013"));
        }
        QCOMPARE(IngredientText::codeText(master.db(), 12),
                 std::optional<QString>(QStringLiteral("Weizenmehl")));
        QVERIFY(!IngredientText::codeText(master.db(), 99999));
    }
};

RUVO_TEST_MAIN(TestRecordTexts)
#include "tst_recordtexts.moc"
