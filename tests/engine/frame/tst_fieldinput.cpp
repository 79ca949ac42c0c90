/*
 * Checks the per-key filters and the leave-field formatting of FieldInput against two fixed
 * separator sets, one with commas and one with points, plus the separators read from Qt locales.
 * Each key filter returns a KeyResult whose action says whether the key is inserted, dropped or
 * moves focus to the next field, and whose character may be changed. formatOnLeave is
 * table-driven: each row gives a tag, the typed text and the separator set, and the text expected
 * once the field is left.
 */
#include "TestMain.h"
#include "base/FieldInput.h"

#include <QLocale>

using namespace ruvo;
using namespace ruvo::FieldInput;

namespace {

// Both separators are commas here and points in English, so these sets cannot tell decimal from
// monetary use; localeSeparators checks that QLocale yields the same pairs.
const LocaleSeparators German{u',', u','};
const LocaleSeparators English{u'.', u'.'};

} // namespace

class TestFieldInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyFilters()
    {
        QCOMPARE(DigitsOnly(u'7').action, KeyResult::Action::Insert);
        QCOMPARE(DigitsOnly(u'-').action, KeyResult::Action::Drop);
        QCOMPARE(DigitsOnly(u'a').action, KeyResult::Action::Drop);
        // Backspace counts as Insert, so the editing key passes the digit filter while a minus
        // sign does not.
        QCOMPARE(DigitsOnly(QChar(Backspace)).action, KeyResult::Action::Insert);
        QCOMPARE(DigitsOnly(QChar(Enter)).action, KeyResult::Action::NextField);
        // With German separators only the comma is taken as a decimal mark; the point is dropped,
        // not converted.
        QCOMPARE(DecimalInput(u',', German).action, KeyResult::Action::Insert);
        QCOMPARE(DecimalInput(u'.', German).action, KeyResult::Action::Drop);
        QCOMPARE(MoneyInput(u'.', English).action, KeyResult::Action::Insert);
        QCOMPARE(EnterToTab(u'x').character, QChar(u'x'));
        QCOMPARE(EnterToTab(QChar(Enter)).action, KeyResult::Action::NextField);
        // Upper-casing is not limited to ASCII: 'ä' must come back as 'Ä'.
        QCOMPARE(UpperCaseKey(u'ä').character, QChar(u'Ä'));
    }

    void formatOnLeave_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("expected");
        // Tags "18" and "38" give three places, "16" six, "11" and "111" two; empty text becomes
        // zero in the set's decimal separator, except under "111", where it stays empty.
        QTest::newRow("18 empty German") << "18"
                                         << "" << true << "0,000";
        QTest::newRow("18 empty English") << "18"
                                          << "" << false << "0.000";
        QTest::newRow("38 value") << "38"
                                  << "1,5" << true << "1,500";
        QTest::newRow("16 six places") << "16"
                                       << "2.25" << false << "2.250000";
        QTest::newRow("0 empty") << "0"
                                 << "" << false << "0";
        QTest::newRow("0 value unchanged") << "0"
                                           << "12abc" << false << "12abc";
        QTest::newRow("11 empty") << "11"
                                  << "" << true << "0,00";
        // With two places 2,675 is expected as 2,68, so the rounding must go up at exactly half.
        QTest::newRow("11 rounds half up") << "11"
                                           << "2,675" << true << "2,68";
        QTest::newRow("111 decimal") << "111"
                                     << "3" << false << "3.00";
        QTest::newRow("111 empty stays empty") << "111"
                                               << "" << false << "";
        // Tags without a format, such as "25" and "7", return the text as given, even when it is
        // empty or not a number.
        QTest::newRow("date picker untouched") << "25"
                                               << "x" << false << "x";
        QTest::newRow("other tag untouched") << "7"
                                             << "" << false << "";
    }
    void formatOnLeave()
    {
        QFETCH(QString, tag);
        QFETCH(QString, text);
        QFETCH(bool, german);
        QFETCH(QString, expected);
        QCOMPARE(FieldInput::formatOnLeave(tag, text, german ? German : English), expected);
    }

    void localeSeparators()
    {
        const LocaleSeparators de = LocaleSeparators::fromLocale(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(de.decimal, QChar(u','));
        QCOMPARE(de.monetary, QChar(u','));
        const LocaleSeparators en =
            LocaleSeparators::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(en.decimal, QChar(u'.'));
        QCOMPARE(en.monetary, QChar(u'.'));
    }
};

RUVO_TEST_MAIN(TestFieldInput)
#include "tst_fieldinput.moc"
