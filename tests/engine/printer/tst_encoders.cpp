/*
 * Checks the printer text helpers one function at a time: zero fill and field padding, conversion
 * into the printer's code page, hex and key-code strings, expansion and detection of control
 * codes, whether numbers fit their fields, rounding money to hundredths, and the article-text
 * layouts of ArticleTexts. Each slot feeds fixed inputs to one function and compares the exact
 * result. A slot ending in _data builds the rows that its namesake fetches. The two code page
 * members are built once per test object and turn strings into bytes, so results can be checked
 * byte by byte.
 */
#include "TestMain.h"
#include "printer/ArticleTexts.h"
#include "printer/CodePage.h"
#include "printer/Encoders.h"

using namespace ruvo;
using namespace ruvo::Encoders;

namespace {

// Single characters with codes 21 and 24. The convIng2 rows expect ConvIng2 to put the first after
// a code when noComma is set, and the second after a trailing code when unbound is set.
const QString C21 = QString(QChar(21));
const QString C24 = QString(QChar(24));

} // namespace

class TestEncoders : public QObject
{
    Q_OBJECT

private:
    // Encodes fields to bytes. After OemConverter, each character of a field is the one whose 1252
    // byte equals the printer's byte, so encoding with this page yields the printer's bytes.
    CodePage m_ansi = CodePage::byNumber(1252);
    // The page whose bytes the OemConverter test expects in the encoded field.
    CodePage m_oem = CodePage::byNumber(850);

private Q_SLOTS:
    // ZeroFillNumber pads on the left to the width but never cuts, so 1234567 in a width of 4
    // keeps all seven digits. ZeroFillInteger pads the whole text including its sign, so -5 in 4
    // gives "00-5". A width of 0 leaves the digits alone.
    void zeroFill()
    {
        QCOMPARE(ZeroFillNumber(0, 6), QStringLiteral("000000"));
        QCOMPARE(ZeroFillNumber(1234567, 4), QStringLiteral("1234567"));
        QCOMPARE(ZeroFillNumber(150, 8), QStringLiteral("00000150"));
        QCOMPARE(ZeroFillInteger(-5, 4), QStringLiteral("00-5"));
        QCOMPARE(ZeroFillInteger(7, 0), QStringLiteral("7"));
    }

    void textField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("trim");
        QTest::addColumn<QString>("expected");
        // TextField returns exactly width characters. Without trim, "  abc " is cut to its first
        // five. With trim, it becomes "abc" and is padded on the right to "abc  ".
        QTest::newRow("no trim") << "  abc " << 5 << false << "  abc";
        QTest::newRow("trim") << "  abc " << 5 << true << "abc  ";
        QTest::newRow("empty") << "" << 3 << false << "   ";
        QTest::newRow("width 0") << "abc" << 0 << false << "";
        QTest::newRow("cut") << "abcdef" << 4 << true << "abcd";
        // Only blanks are trimmed. The leading tab stays, so "\tx " trims to "\tx" and is padded
        // back to three.
        QTest::newRow("only blanks trimmed") << "\tx " << 3 << true << "\tx ";
    }
    void textField()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, trim);
        QFETCH(QString, expected);
        // A null converter leaves every character as it is, as the second check of the next test
        // shows.
        QCOMPARE(TextField(text, width, trim, nullptr), expected);
    }

    // The converter keeps one character per character, so the padded field stays six long and only
    // the umlaut changes.
    void textFieldInPrinterCodePage()
    {
        const OemConverter oem(m_ansi, m_oem);
        const QString field = TextField(QStringLiteral("Käse"), 6, false, &oem);
        QCOMPARE(field.size(), 6);
        // In the file, byte 0x84 (the printer's "ä") stands in second place.
        const QByteArray bytes = m_ansi.encode(field);
        QCOMPARE(bytes, QByteArray("K\x84se  "));
        // Without a converter, the same field encodes "ä" as its 1252 byte 0xE4.
        QCOMPARE(m_ansi.encode(TextField(QStringLiteral("Käse"), 6, false, nullptr)),
                 QByteArray("K\xE4se  "));
        // A character the printer lacks keeps its place as "?".
        QCOMPARE(m_ansi.encode(oem.convert(QStringLiteral("5€"))), QByteArray("5?"));
        // Each of these four letters converts to exactly one character, so four bytes come out.
        QCOMPARE(m_ansi.encode(oem.convert(QStringLiteral("ÄÖÜß"))), QByteArray("\x8E\x99\x9A\xE1"));
    }

    // Every byte 0 to 255 must survive decode then encode in both pages, so no byte value is lost
    // on its way through a QString.
    void codePageRoundTrip()
    {
        for (const CodePage& page : {m_ansi, m_oem}) {
            QByteArray all(256, 0);
            for (int i = 0; i < 256; ++i)
                all[i] = char(i);
            QCOMPARE(page.encode(page.decode(all)), all);
        }
        // Page 437 is expected to come back from byNumber as invalid.
        QVERIFY(!CodePage::byNumber(437).isValid());
    }

    void hexByte_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");
        // HexByte writes uppercase hex of at least two digits: 10 gives "0A" and 256 needs three.
        // -1 as a qint16 prints as its 16-bit pattern "FFFF".
        QTest::newRow("10") << 10 << "0A";
        QTest::newRow("255") << 255 << "FF";
        QTest::newRow("256") << 256 << "100";
        QTest::newRow("-1") << -1 << "FFFF";
        QTest::newRow("0") << 0 << "00";
    }
    void hexByte()
    {
        QFETCH(int, value);
        QFETCH(QString, expected);
        QCOMPARE(HexByte(qint16(value)), expected);
    }

    void keyCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // TextToKeyCodes writes two decimal digits per character: A is 01 and 1 is 42. A character
        // with no key, such as the lowercase z, the umlaut or the blank, gives 50.
        QTest::newRow("A1z") << "A1z"
                             << "014250";
        QTest::newRow("Y") << "Y"
                           << "46";
        QTest::newRow("Z") << "Z"
                           << "47";
        // The digits 7, 8, 9 and 0 give 12, 13, 14 and 57.
        QTest::newRow("digits") << "7890"
                                << "12131457";
        QTest::newRow("letters") << "HIPQX"
                                 << "0816233138";
        QTest::newRow("umlaut and blank") << "Ä "
                                          << "5050";
        QTest::newRow("empty") << ""
                               << "";
    }
    void keyCodes()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TextToKeyCodes(text), expected);
    }

    void controlCodes()
    {
        // "|" followed by a digit from 0 to 8 becomes the character 16 plus that digit: |1 gives
        // 17, |0 gives 16 and |8 gives 24.
        QCOMPARE(ExpandControlCodes(QStringLiteral("|1Preis|0"), true),
                 QString(QChar(17)) + QStringLiteral("Preis") + QChar(16));
        // "|9" stays as written. With the flag false, nothing is expanded.
        QCOMPARE(ExpandControlCodes(QStringLiteral("a|9b"), true), QStringLiteral("a|9b"));
        QCOMPARE(ExpandControlCodes(QStringLiteral("|1Preis|0"), false), QStringLiteral("|1Preis|0"));
        QCOMPARE(ExpandControlCodes(QStringLiteral("|8"), true), QString(QChar(24)));
    }

    // Whether a whole number fits its field: digits only, the sign inside the
    // field where the field has one.
    void wholeFault_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<bool>("signedField");
        QTest::addColumn<int>("fault");
        const int none = int(FieldFault::None);
        // 999 fits three digits, while 1000 needs four. An unsigned field reports a negative value
        // as Negative. In a signed field the minus takes one of the places, so -99 fits three
        // digits but -100 does not.
        QTest::newRow("largest of 3 digits") << 999.0 << 3 << false << none;
        QTest::newRow("1000 in 3 digits") << 1000.0 << 3 << false << int(FieldFault::TooWide);
        QTest::newRow("negative") << -1.0 << 3 << false << int(FieldFault::Negative);
        QTest::newRow("signed -99 in 3") << -99.0 << 3 << true << none;
        QTest::newRow("signed -100 in 3") << -100.0 << 3 << true << int(FieldFault::TooWide);
        // An infinite or NaN value reports NotFinite whether or not the field is signed.
        QTest::newRow("infinite") << qInf() << 8 << false << int(FieldFault::NotFinite);
        QTest::newRow("nan") << qQNaN() << 8 << true << int(FieldFault::NotFinite);
    }
    void wholeFault()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(bool, signedField);
        QFETCH(int, fault);
        QCOMPARE(int(Encoders::wholeFault(value, digits, signedField)), fault);
    }

    void signedWholeNumber()
    {
        // The minus counts toward the width, and zeros go between it and the digits: -5 in 3 gives
        // "-05". A positive number gets no sign place, so 7 gives "007".
        QCOMPARE(Encoders::SignedWholeNumber(-5, 3), QStringLiteral("-05"));
        QCOMPARE(Encoders::SignedWholeNumber(-10, 3), QStringLiteral("-10"));
        QCOMPARE(Encoders::SignedWholeNumber(7, 3), QStringLiteral("007"));
    }

    void controlCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lineBreaks");
        QTest::addColumn<bool>("found");
        QTest::newRow("plain") << "Käse 1,99 €" << false << false;
        QTest::newRow("line feed") << "a\nb" << false << true;
        // With lineBreaks set, CR and LF pass but a tab is still found. DEL (127) is found either
        // way.
        QTest::newRow("line feed in a text of lines") << "a\r\nb" << true << false;
        QTest::newRow("tab in a text of lines") << "a\tb" << true << true;
        QTest::newRow("NUL") << QString(QChar(0)) << false << true;
        QTest::newRow("delete") << QString(QChar(127)) << true << true;
        // An expanded printer code counts as a control character, here the 17 made from "|1".
        QTest::newRow("printer codes after expansion")
            << Encoders::ExpandControlCodes("|1x", true) << false << true;
    }
    void controlCharacters()
    {
        QFETCH(QString, text);
        QFETCH(bool, lineBreaks);
        QFETCH(bool, found);
        QCOMPARE(Encoders::hasControlCharacter(text, lineBreaks), found);
    }

    void compactDateTime()
    {
        // The date loses its separators and keeps only two year digits. The time keeps all six
        // digits.
        QCOMPARE(CompactDateTime(QStringLiteral("11.12.2026"), 9), QStringLiteral("111226"));
        QCOMPARE(CompactDateTime(QStringLiteral("08:05:30"), 7), QStringLiteral("080530"));
    }

    void money_data()
    {
        // hundredthsEven rounds to whole hundredths with halves to even: 0.125 is 12.5 hundredths
        // and goes down to 12, while 0.375 is 37.5 and goes up to 38.
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("hundredths");
        QTest::newRow("1.5") << 1.5 << 150.0;
        QTest::newRow("0.125 to even") << 0.125 << 12.0;
        QTest::newRow("0.375 to even") << 0.375 << 38.0;
        // These rows follow the decimals as written, even though the doubles lie slightly below
        // them: 2.675 is taken as 267.5 and rounds to 268, and 1.005 is taken as 100.5 and rounds
        // to 100.
        QTest::newRow("2.675") << 2.675 << 268.0;
        QTest::newRow("1.005") << 1.005 << 100.0;
        QTest::newRow("19.99") << 19.99 << 1999.0;
    }
    void money()
    {
        QFETCH(double, value);
        QFETCH(double, hundredths);
        QCOMPARE(hundredthsEven(value), hundredths);
    }

    void wholeNumber()
    {
        QCOMPARE(WholeNumber(42, 6), QStringLiteral("000042"));
        QCOMPARE(WholeNumber(2.5, 2), QStringLiteral("03")); // halves away from zero
        QCOMPARE(WholeNumber(1234567, 3), QStringLiteral("1234567"));
        // Here the minus is added in front of the full width, giving "-003". In SignedWholeNumber
        // the minus takes one of the places instead.
        QCOMPARE(WholeNumber(-3, 3), QStringLiteral("-003"));
    }

    void convIng2_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("noComma");
        QTest::addColumn<bool>("unbound");
        QTest::addColumn<QString>("expected");
        // Each plain character becomes a blank followed by the character. A "#" with four digits
        // becomes "A", the digits and two blanks.
        QTest::newRow("plain") << "Mehl" << false << false << " M e h l";
        QTest::newRow("code") << "#0012Salz" << false << false << "A0012  S a l z";
        QTest::newRow("code, no comma") << "#0012Salz" << true << false << "A0012  " + C21 + " S a l z";
        // With unbound set, character 24 follows a code at the end of the text. A text without a
        // code stays plain.
        QTest::newRow("code, unbound") << "#0012" << false << true << "A0012  " + C24;
        QTest::newRow("unbound without code") << "ab" << false << true << " a b";
        // The carriage return is dropped, while the line feed is spaced like any other character:
        // " \n".
        QTest::newRow("carriage return dropped") << "a\r\nb" << false << false << " a \n b";
        QTest::newRow("line break at 24")
            << QString(25, u'x') << false << false << QString(" x").repeated(24) + " x";
        // The 21 characters take 42 positions. A code does not fit in the six places left, so six
        // blanks fill the line to 48 and the code starts the next line.
        QTest::newRow("code after 21 characters starts a line")
            << QString(21, u'x') + "#0001" << false << false
            << QString(" x").repeated(21) + QString(6, u' ') + "A0001 ";
    }
    void convIng2()
    {
        QFETCH(QString, text);
        QFETCH(bool, noComma);
        QFETCH(bool, unbound);
        QFETCH(QString, expected);
        QCOMPARE(ArticleTexts::ConvIng2(text, noComma, unbound), expected);
    }

    void convIngAndConvIng1()
    {
        // ConvIng spaces characters the same way, but it drops CR and LF and writes a code's four
        // digits without the "A" or the blanks.
        QCOMPARE(ArticleTexts::ConvIng(QStringLiteral("ab")), QStringLiteral(" a b"));
        QCOMPARE(ArticleTexts::ConvIng(QStringLiteral("a\r\n#0012b")), QStringLiteral(" a0012 b"));
        const QString long1 = ArticleTexts::ConvIng1(QString(113, u'y'));
        QCOMPARE(long1.size(), 226); // one full line of 224 positions, then " y"
        QCOMPARE(long1.left(224), QString(" y").repeated(112));
    }
};

RUVO_TEST_MAIN(TestEncoders)
#include "tst_encoders.moc"
