/*
 * Tests the preview geometry of label fields: the character cell of each set, the twips-per-dot
 * scale chosen by label height, the rectangle a field takes for each kind and rotation, the way
 * back from a dragged rectangle to a field position, the clamping into stored positions, picking
 * the field under the pointer, and the kind a field number gives. Rectangles are in twips at s
 * twips to a printer dot, so each expected value is a dot count times s. Disp_pos has to undo
 * element for every rotation at both scales, which dragShowsTheFieldsPosition checks as a round
 * trip.
 */
#include "TestMain.h"
#include "designers/CharacterSets.h"
#include "designers/LabelGeometry.h"

using namespace ruvo;

// Registers LabelField with Qt's meta-type system, which QTest::addColumn needs before
// elements_data can use it as a column type.
Q_DECLARE_METATYPE(ruvo::LabelField)

// Where the preview puts a field and which position a drag shows: the
// printer's character cells, the scale by label height, the element of each
// rotation and the position the boxes store.
class TestLabelGeometry : public QObject
{
    Q_OBJECT

    static LabelField text(int set, int x, int y, int rotation)
    {
        // Builds a present text field at x, y whose parameter carries the character set; the
        // element, drag and stored-position tests build their fields with it.
        LabelField f;
        f.x = x;
        f.y = y;
        f.rotation = rotation;
        f.parameter = set;
        f.present = true;
        return f;
    }

private Q_SLOTS:
    void cells_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<QSize>("cell");
        QTest::newRow("0") << 0 << QSize(12, 17);
        QTest::newRow("19, beyond the factors") << 19 << QSize(12, 17);
        QTest::newRow("21") << 21 << QSize(32, 56);
        QTest::newRow("42") << 42 << QSize(27, 42);
        QTest::newRow("43, narrower") << 43 << QSize(27, 56);
        QTest::newRow("44, narrower") << 44 << QSize(27, 70);
        QTest::newRow("45") << 45 << QSize(9, 28);
        QTest::newRow("51") << 51 << QSize(45, 56);
        QTest::newRow("66") << 66 << QSize(32, 32);
        QTest::newRow("94") << 94 << QSize(12, 45);
        QTest::newRow("99") << 99 << QSize(6, 9);
        // -1 and 100 name no set, and cell returns an empty QSize for them, while 19 gives the
        // same cell as set 0.
        QTest::newRow("100, no set") << 100 << QSize();
        QTest::newRow("-1, no set") << -1 << QSize();
    }
    void cells()
    {
        QFETCH(int, set);
        QFETCH(QSize, cell);
        QCOMPARE(CharacterSets::cell(set), cell);
    }

    void scaleByHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("scale");
        // The switch lies between 700 and 701 dots: up to 700 a dot is 10 twips, from 701 on it is
        // 7.
        QTest::newRow("608") << 608 << 10;
        QTest::newRow("700") << 700 << 10;
        QTest::newRow("701") << 701 << 7;
        QTest::newRow("2400") << 2400 << 7;
    }
    void scaleByHeight()
    {
        QFETCH(int, height);
        QFETCH(int, scale);
        QCOMPARE(LabelGeometry::scaleFor(Dots(height)), scale);
    }

    // Elements in twips from the frame; s = 10 unless the row says.
    void elements_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<LabelField>("field");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<int>("s");
        QTest::addColumn<QRect>("rect");
        const int text = int(LabelFieldKind::Text);
        const int barcode = int(LabelFieldKind::Barcode);
        // Set 21 is 32 x 56 dots, so ABC spans 3 x 32 = 96 dots by 56, which at s = 10 is 960 x
        // 560 twips.
        QTest::newRow("set 21 ABC, 0 deg: 96 x 56 dots")
            << text << TestLabelGeometry::text(21, 0, 0, 0) << "ABC" << 10 << QRect(0, 0, 960, 560);
        // At 180 degrees x is the right end: 200 - 96 = 104 dots, 1040 twips, while y = 30 stays
        // the top at 300.
        QTest::newRow("set 21 ABC, 180 deg at 200: 104 .. 200")
            << text << TestLabelGeometry::text(21, 200, 30, 2) << "ABC" << 10 << QRect(1040, 300, 960, 560);
        // At 90 degrees width and height swap to 560 x 960, and x, y remain the top-left corner.
        QTest::newRow("set 21 ABC, 90 deg: turned")
            << text << TestLabelGeometry::text(21, 20, 30, 1) << "ABC" << 10 << QRect(200, 300, 560, 960);
        // At 270 degrees y names the bottom: 300 - 96 = 204 dots, so the top lies at 2040 twips.
        QTest::newRow("set 21 ABC, 270 deg: Y is the bottom")
            << text << TestLabelGeometry::text(21, 20, 300, 3) << "ABC" << 10 << QRect(200, 2040, 560, 960);
        QTest::newRow("small set keeps 230 twips across")
            << text << TestLabelGeometry::text(80, 1, 2, 0) << "AB" << 10 << QRect(10, 20, 120, 230);
        // Set 0 is 17 dots high, only 170 twips at s = 10, so the across size is raised to 230; an
        // empty sample still gets 10 dots, 100 twips, along.
        QTest::newRow("no sample: 10 dots along")
            << text << TestLabelGeometry::text(0, 0, 0, 0) << "" << 10 << QRect(0, 0, 100, 230);
        QTest::newRow("no set: nothing along") << text << LabelField{} << "ABC" << 10 << QRect(0, 0, 0, 230);
        // At s = 7 the position 10 dots becomes 70 twips and the 96 x 56 dots become 672 x 392.
        QTest::newRow("at 7 twips a dot")
            << text << TestLabelGeometry::text(21, 10, 10, 0) << "ABC" << 7 << QRect(70, 70, 672, 392);
        // With parameter 10 the barcode is 84 dots across; a default field gives 54. The 13-digit
        // sample is 230 dots along in both rows.
        QTest::newRow("barcode step 10: 230 x 84 dots") << barcode << TestLabelGeometry::text(10, 0, 0, 0)
                                                        << "2012345012342" << 10 << QRect(0, 0, 2300, 840);
        LabelField noStep;
        QTest::newRow("barcode without step: 54 across")
            << barcode << noStep << "2012345012342" << 10 << QRect(0, 0, 2300, 540);
        LabelField line;
        line.x = 5;
        line.y = 160;
        // For a line F9 is the length (464 dots, 4640 twips) and F10 the thickness (2 dots, 20
        // twips); the expected rectangle has no part that comes from F11.
        line.f9 = 464;
        line.f10 = 2;
        line.f11 = 7; // not the printer's: it receives F9 and F10 only
        QTest::newRow("line: length across, thickness down")
            << int(LabelFieldKind::Line) << line << "Linie" << 10 << QRect(50, 1600, 4640, 20);
        LabelField box;
        // For a box F10 gives the width (4640 twips) and F9 the height (800), the other way round
        // from a line.
        box.y = 326;
        box.f9 = 80;
        box.f10 = 464;
        box.f11 = 2;
        QTest::newRow("box: F10 wide, F9 high")
            << int(LabelFieldKind::Box) << box << "" << 10 << QRect(0, 3260, 4640, 800);
    }
    void elements()
    {
        QFETCH(int, kind);
        QFETCH(LabelField, field);
        QFETCH(QString, sample);
        QFETCH(int, s);
        QFETCH(QRect, rect);
        QCOMPARE(LabelGeometry::element(LabelFieldKind(kind), field, sample, s), rect);
    }

    void logoTakesItsPictureSize()
    {
        LabelField logo;
        logo.x = 104;
        logo.y = 8;
        logo.parameter = 11;
        // A logo takes its size from the picture size passed last: at s = 7 the position 104 x 8
        // dots becomes (728, 56) and 256 x 96 dots become 1792 x 672 twips.
        QCOMPARE(LabelGeometry::element(LabelFieldKind::Logo, logo, "Logo 1", 7, QSize(256, 96)),
                 QRect(728, 56, 1792, 672));
    }

    // A ghost left where the element lies shows the field's own position.
    void dragShowsTheFieldsPosition_data()
    {
        QTest::addColumn<int>("rotation");
        // Rotation codes 0 to 3 stand for 0, 90, 180 and 270 degrees, as in the element rows.
        for (int r = 0; r < 4; ++r)
            QTest::addRow("rotation %d", r) << r;
    }
    void dragShowsTheFieldsPosition()
    {
        QFETCH(int, rotation);
        // Both scales are tried, since Disp_pos has to divide by the same s that element
        // multiplied by; the rectangle's top-left and height must lead back to (200, 300) each
        // time.
        for (int s : {10, 7}) {
            const LabelField field = text(21, 200, 300, rotation);
            const QRect rect = LabelGeometry::element(LabelFieldKind::Text, field, "ABC", s);
            QCOMPARE(
                LabelGeometry::Disp_pos(LabelFieldKind::Text, field, "ABC", s, rect.topLeft(), rect.height()),
                QPoint(200, 300));
        }
    }

    void dragRoundsDown()
    {
        const LabelField field = text(21, 0, 0, 0);
        // 69 / 7 = 9.86 and 76 / 7 = 10.86 both round down, to 9 and 10; below, -5 / 10 = -0.5
        // becomes -1, where plain integer division would give 0.
        QCOMPARE(LabelGeometry::Disp_pos(LabelFieldKind::Text, field, "ABC", 7, QPoint(69, 76), 392),
                 QPoint(9, 10));
        // Left of the frame the position goes below zero, not towards it.
        QCOMPARE(LabelGeometry::Disp_pos(LabelFieldKind::Text, field, "ABC", 10, QPoint(-5, 0), 560),
                 QPoint(-1, 0));
        // A logo counts as unturned whatever its rotation column holds.
        LabelField logo = field;
        // With rotation 2, (100, 200) at s = 10 still gives (10, 20), just as rotation 0 would.
        logo.rotation = 2;
        QCOMPARE(LabelGeometry::Disp_pos(LabelFieldKind::Logo, logo, "", 10, QPoint(100, 200), 300),
                 QPoint(10, 20));
    }

    void storedPosition_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QPoint>("boxes");
        QTest::addColumn<QPoint>("stored");
        const int text = int(LabelFieldKind::Text);
        QTest::newRow("positive stays") << text << 0 << QPoint(12, 34) << QPoint(12, 34);
        // How a negative X is stored depends on the rotation: 0 at 0 and 90 degrees, kept at 180,
        // and at 270 the cell height of set 21, which is 56 dots. A negative Y becomes 0.
        QTest::newRow("0 deg, negative X is 0") << text << 0 << QPoint(-5, 3) << QPoint(0, 3);
        QTest::newRow("90 deg, negative X is 0") << text << 1 << QPoint(-5, 3) << QPoint(0, 3);
        QTest::newRow("180 deg keeps a negative X") << text << 2 << QPoint(-5, 3) << QPoint(-5, 3);
        QTest::newRow("270 deg, negative X is the height in dots")
            << text << 3 << QPoint(-5, 3) << QPoint(56, 3);
        // For a logo both negative coordinates become 0 even at rotation 3, since a logo counts as
        // unturned.
        QTest::newRow("logo, negative is 0")
            << int(LabelFieldKind::Logo) << 3 << QPoint(-5, -2) << QPoint(0, 0);
        QTest::newRow("negative Y is 0") << text << 2 << QPoint(10, -4) << QPoint(10, 0);
    }
    void storedPosition()
    {
        QFETCH(int, kind);
        QFETCH(int, rotation);
        QFETCH(QPoint, boxes);
        QFETCH(QPoint, stored);
        const LabelField field = text(21, 0, 0, rotation);
        QCOMPARE(LabelGeometry::storedPosition(LabelFieldKind(kind), field, 10, boxes.x(), boxes.y()),
                 stored);
    }

    // A press takes the smallest field under the pointer: a price drawn below
    // the box around it is still reached; equal fields give the topmost.
    void pressTakesTheSmallestField_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("field");
        // Price 7 (1500 x 500) and box 158 (4640 x 800) both hold (3000, 3600); the smaller area
        // wins even though the box lies above it in drawing order.
        QTest::newRow("price inside its box") << QPoint(3000, 3600) << 7;
        QTest::newRow("box beside the price") << QPoint(400, 3900) << 158;
        // The box ends at x = 4640, and 4655 is 15 twips past that, inside the grace of 20 passed
        // to fieldAt.
        QTest::newRow("box by its grace") << QPoint(4655, 3500) << 158;
        // Fields 5 and 6 share one rectangle; 6 comes later in the bottom-up list, so it is the
        // one on top.
        QTest::newRow("two equal fields, the topmost") << QPoint(300, 200) << 6;
        // The line's rectangle ends at y = 1620, and 1635 is 15 past it, within grace. Its 4640 x
        // 20 area is smaller than the text's 1000 x 300, so the line wins.
        QTest::newRow("thin line through a text, by its grace") << QPoint(500, 1635) << 157;
        // 1550 lies 50 twips above the line, outside the grace, so only text 3 holds it.
        QTest::newRow("the text off the line") << QPoint(500, 1550) << 3;
        // Not even the grace brings any rectangle to (4000, 1000), and 0 means no field.
        QTest::newRow("nothing there") << QPoint(4000, 1000) << 0;
    }
    void pressTakesTheSmallestField()
    {
        QFETCH(QPoint, point);
        QFETCH(int, field);
        // Bottom up as the preview draws them: the box lies above the price.
        const QList<LabelGeometry::Placed> bottomUp = {
            {7, QRect(2800, 3480, 1500, 500)}, {158, QRect(0, 3260, 4640, 800)},
            {5, QRect(100, 100, 400, 200)},    {6, QRect(100, 100, 400, 200)},
            {3, QRect(100, 1500, 1000, 300)},  {157, QRect(0, 1600, 4640, 20)},
        };
        QCOMPARE(LabelGeometry::fieldAt(bottomUp, point, 20), field);
    }

    void kinds_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("kind");
        // kindOf maps each number to a kind as these rows list; 157 to 160 lie side by side yet
        // give line, box, line and line.
        QTest::newRow("1 barcode") << 1 << int(LabelFieldKind::Barcode);
        QTest::newRow("54 barcode") << 54 << int(LabelFieldKind::Barcode);
        QTest::newRow("2 text") << 2 << int(LabelFieldKind::Text);
        QTest::newRow("44 logo") << 44 << int(LabelFieldKind::Logo);
        QTest::newRow("302 logo") << 302 << int(LabelFieldKind::Logo);
        QTest::newRow("320 logo, as the printer takes it") << 320 << int(LabelFieldKind::Logo);
        QTest::newRow("301 text") << 301 << int(LabelFieldKind::Text);
        QTest::newRow("157 line") << 157 << int(LabelFieldKind::Line);
        QTest::newRow("158 box") << 158 << int(LabelFieldKind::Box);
        QTest::newRow("159 line") << 159 << int(LabelFieldKind::Line);
        QTest::newRow("160 line") << 160 << int(LabelFieldKind::Line);
        QTest::newRow("161 text") << 161 << int(LabelFieldKind::Text);
    }
    void kinds()
    {
        QFETCH(int, number);
        QFETCH(int, kind);
        QCOMPARE(int(LabelField::kindOf(number)), kind);
    }
};

RUVO_TEST_MAIN(TestLabelGeometry)
#include "tst_labelgeometry.moc"
