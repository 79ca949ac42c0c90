/*
 * Checks the fixed layout of the on-screen printer keyboard and the key sequences typed on it.
 * Keys are looked up both by row and caption and by place number, and that number must equal
 * fifteen places a row plus the column. Further tests count the keys and grey function keys, check
 * positions in twips, and turn typed sequences into the fixed-length key record through
 * KeySequence and KeyRecords. Each slot builds its own KeySequence, so no state passes between
 * tests.
 */
#include "TestMain.h"
#include "printer/KeyRecords.h"
#include "printer/KeySequence.h"
#include "printer/KeyboardLayout.h"

#include <QSet>

using namespace ruvo;

// The on-screen printer keyboard: where its keys stand, which are grey, and
// the key records of what is typed on it.
class TestPrinterKeyboard : public QObject
{
    Q_OBJECT

private:
    // The number of the key with a caption in a row.
    static int numberOf(int row, const QString& caption)
    {
        // Linear scan over the whole layout that returns the first key matching both row and
        // caption.
        for (const KeyCap& key : KeyboardLayout::keys()) {
            if (key.row == row && key.caption == caption)
                return key.number;
        }
        // Returns 0 when nothing matches. No expected number in the table is 0, so a caption that
        // is not found fails the comparison.
        return 0;
    }

private Q_SLOTS:
    void keysByRowAndCaption_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("function");
        // Each row gives where a caption stands, the number it must have there and whether it is a
        // grey function key.
        QTest::newRow("Esc") << 1 << QStringLiteral("Esc") << 1 << true;
        QTest::newRow("CU") << 1 << QStringLiteral("CU") << 14 << false;
        QTest::newRow("Menu at its place") << 1 << QStringLiteral("Menu") << 15 << true;
        QTest::newRow("first numbered key") << 2 << QStringLiteral("1") << 16 << false;
        QTest::newRow("OK at its place") << 2 << QStringLiteral("OK") << 29 << true;
        QTest::newRow("CL") << 2 << QStringLiteral("CL") << 28 << false;
        QTest::newRow("numbered 20") << 3 << QStringLiteral("20") << 40 << false;
        QTest::newRow(">>>") << 3 << QStringLiteral(">>>") << 43 << true;
        // The caption T is a function key in row 3 and a letter in row 5, and 1 appears in rows 2
        // and 6, so only row and caption together identify a key.
        QTest::newRow("T function") << 3 << QStringLiteral("T") << 45 << true;
        QTest::newRow("T letter") << 5 << QStringLiteral("T") << 65 << false;
        QTest::newRow("F7") << 4 << QStringLiteral("F7") << 57 << true;
        QTest::newRow("SHIFT") << 6 << QStringLiteral("SHIFT") << 76 << true;
        QTest::newRow("N tilde") << 6 << QStringLiteral("Ñ") << 86 << false;
        QTest::newRow("digit 1") << 6 << QStringLiteral("1") << 88 << false;
        QTest::newRow("Enter") << 7 << QStringLiteral("Enter") << 102 << true;
        QTest::newRow("C letter") << 7 << QStringLiteral("C") << 94 << false;
        QTest::newRow("C clear") << 7 << QStringLiteral("00") << 104 << false;
    }
    void keysByRowAndCaption()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(int, number);
        QFETCH(bool, function);
        QCOMPARE(numberOf(row, caption), number);
        const KeyCap* key = KeyboardLayout::find(number);
        QVERIFY(key);
        QCOMPARE(key->caption, caption);
        QCOMPARE(key->function, function);
        // Place number from row and column, 15 places a row: Enter at number 102 in row 7 gives 90
        // plus the column, so column 12.
        QCOMPARE(key->number, 15 * (key->row - 1) + key->column);
    }

    void gridHasGapsOnlyInTheFirstRow()
    {
        const QList<KeyCap>& keys = KeyboardLayout::keys();
        // The count 8 + 6 × 15 = 98 reads as 8 keys in the first row and six full rows of 15.
        QCOMPARE(keys.size(), 8 + 6 * 15);
        QSet<int> numbers;
        int grey = 0;
        for (const KeyCap& key : keys) {
            numbers.insert(key.number);
            grey += key.function ? 1 : 0;
        }
        QCOMPARE(numbers.size(), keys.size()); // no two keys share a number
        // Esc, five ^, Menu, F1-F8, OK, >>>, T, SHIFT, SP, CTRL, Enter, C
        QCOMPARE(grey, 1 + 5 + 1 + 8 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1);
        // Place 2 is a gap in the first row, and 106 lies past the last place, 15 × 7 = 105.
        QVERIFY(!KeyboardLayout::find(2));
        QVERIFY(!KeyboardLayout::find(106));
    }

    void placesInTwips()
    {
        const KeyCap* esc = KeyboardLayout::find(1);
        QCOMPARE(esc->left(), 240);
        QCOMPARE(esc->top(), 1020);
        const KeyCap* last = KeyboardLayout::find(105);
        // Number 105 is column 15 of row 7, fourteen steps of 610 twips right of 240. Its top
        // shows 2940 − 1020 = 1920 twips over six rows, 320 a row.
        QCOMPARE(last->left(), 240 + 610 * 14);
        QCOMPARE(last->top(), 2940);
        // Every key lies inside the frame.
        QVERIFY(last->left() + KeyboardLayout::KeyWidth <= KeyboardLayout::FrameWidth);
        QVERIFY(last->top() + KeyboardLayout::KeyHeight <= KeyboardLayout::FrameHeight);
    }

    void escapeAndOneGiveTheKeyRecord()
    {
        KeySequence keys;
        // append returns true when a key stands at that number and the record still has room.
        QVERIFY(keys.append(1));
        QVERIFY(keys.append(88));
        QCOMPARE(keys.display(), QStringLiteral("[Esc] [1] "));
        // Each key adds its number in two digits: Esc gives 01 and the digit 1 key gives 88.
        QCOMPARE(keys.digits(), QStringLiteral("0188"));
        // The record is 00KB, four characters reading 0002 for the two keys, the digits, zeros up
        // to 130 characters, then CR LF, 132 in all.
        QCOMPARE(KeyRecords::keyRecord(keys.keys()),
                 QStringLiteral("00KB00020188") + QString(130 - 12, u'0') + QStringLiteral("\r\n"));
    }

    void backspaceTakesTheLastKey()
    {
        KeySequence keys;
        // Backspace on an empty sequence does nothing rather than fail.
        keys.backspace(); // nothing to take
        QVERIFY(keys.isEmpty());
        for (int key : {76, 77, 78})
            QVERIFY(keys.append(key));
        keys.backspace();
        QCOMPARE(keys.count(), 2);
        QCOMPARE(keys.digits(), QStringLiteral("7677"));
        // Each key shows as its caption in brackets followed by a space. Key 78 was typed last and
        // is gone.
        QCOMPARE(keys.display(), QStringLiteral("[SHIFT] [A] "));
    }

    void sequenceStopsWhereTheRecordIsFull()
    {
        KeySequence keys;
        // Place 2 has no key, so append refuses it and the sequence stays empty.
        QVERIFY(!keys.append(2)); // no key at that place
        int added = 0;
        while (keys.append(88))
            ++added;
        // The 8 characters of 00KB and the count plus 61 keys of two digits make exactly 130, so a
        // 62nd key would not fit.
        QCOMPARE(added, 61);
        QCOMPARE(KeyRecords::keyRecord(keys.keys()).size(), 132);
        keys.clear();
        // After clear there is nothing left to display.
        QVERIFY(keys.display().isEmpty());
    }
};

RUVO_TEST_MAIN(TestPrinterKeyboard)
#include "tst_printerkeyboard.moc"
