/*
 * Tests how FieldBehaviour treats attached line edits: highlight and select-all on entry,
 * formatting by tag on leaving, key filters, Enter moving on like Tab, and locking by record mode.
 * Each test builds a Fields window. Its first box is attached with the case's tag and filter, its
 * second is attached with no tag given, and its third is left alone as a Tab target. Colours come
 * from the WorkstationSettings handed to the behaviour and decimal separators from a locale, so
 * expected texts differ between German and English rows.
 */
#include "WidgetTestMain.h"
#include "base/WorkstationSettings.h"
#include "gui/widgets/FieldBehaviour.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

using namespace ruvo;

// Registers KeyFilter with Qt's meta-type system, which QTest::addColumn and QFETCH need for the
// keyFilters data column.
Q_DECLARE_METATYPE(ruvo::FieldBehaviour::KeyFilter)

namespace {

// A window of three text boxes, the first attached with the given tag and filter.
struct Fields
{
    // Colours are written into settings before the behaviour is built from them, and the
    // separators follow the given locale, so the German default gives comma decimals. The window
    // is shown and made active before the first box is focused, so that QApplication::focusWidget
    // reports it as the tests expect.
    explicit Fields(const QString& tag = {},
                    FieldBehaviour::KeyFilter filter = FieldBehaviour::KeyFilter::EnterToTab,
                    const QLocale& locale = QLocale(QLocale::German, QLocale::Germany))
    {
        settings.highlightColor = 0xFF0000; // blue, kept red in the low byte
        // Green in either byte order; setFieldLock expects a locked box to paint QColor(0, 255,
        // 0).
        settings.lockedColor = 0x00FF00;
        behaviour = std::make_unique<FieldBehaviour>(settings);
        behaviour->setSeparators(LocaleSeparators::fromLocale(locale));
        auto* layout = new QVBoxLayout(&window);
        // Boxes are laid out in this order, which is also their Tab order: first, second, third.
        for (QLineEdit** box : {&first, &second, &third}) {
            *box = new QLineEdit(&window);
            layout->addWidget(*box);
        }
        // Only the first box gets the case's tag and filter; the third is never attached, so it
        // stays a plain Tab target.
        behaviour->attach(first, tag, filter);
        behaviour->attach(second);
        window.show();
        QApplication::setActiveWindow(&window);
        first->setFocus(Qt::TabFocusReason);
    }

    // Declared first, so destroyed last, taking the three boxes with it after the behaviour is
    // gone; settings, declared before behaviour, also outlives it.
    QWidget window;
    WorkstationSettings settings;
    std::unique_ptr<FieldBehaviour> behaviour;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    QLineEdit* third = nullptr;
};

} // namespace

class TestFieldBehaviour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enterHighlightsAndSelects()
    {
        Fields f;
        // Read before the box takes focus, as the colour that leaving it must restore.
        const QColor normal = FieldBehaviour::background(f.second);
        f.second->setText(QStringLiteral("Tara 1"));
        QTest::mouseClick(f.second, Qt::LeftButton);
        QCoreApplication::processEvents(); // the selection after the click
        QCOMPARE(QApplication::focusWidget(), f.second);
        // Focus by mouse highlights too, with the highlightColor set in Fields.
        QCOMPARE(FieldBehaviour::background(f.second), QColor(0, 0, 255));
        QCOMPARE(f.second->selectedText(), QStringLiteral("Tara 1"));
        // Leaving keeps the text unchanged, since the second box was attached without a tag.
        QTest::keyClick(f.second, Qt::Key_Tab);
        QCOMPARE(FieldBehaviour::background(f.second), normal);
        QCOMPARE(f.second->text(), QStringLiteral("Tara 1"));
    }

    // The rows trace the format per tag. Tags 18 and 38 give three decimals, 16 gives six, and 11
    // and 111 give two, each with the locale's separator. Tag 11 fills an empty box with 0.00, but
    // 111 leaves it empty. Tag 0 writes 0 only into an empty box and keeps typed text.
    void leaveFormatsByTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QLocale::Language>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("18 empty, German") << "18" << QLocale::German << ""
                                          << "0,000";
        QTest::newRow("18 empty, English") << "18" << QLocale::English << ""
                                           << "0.000";
        QTest::newRow("38 German") << "38" << QLocale::German << "1,5"
                                   << "1,500";
        QTest::newRow("16 English") << "16" << QLocale::English << "2.25"
                                    << "2.250000";
        QTest::newRow("11 German") << "11" << QLocale::German << "3,456"
                                   << "3,46";
        QTest::newRow("11 empty") << "11" << QLocale::English << ""
                                  << "0.00";
        QTest::newRow("111 whole") << "111" << QLocale::German << "7"
                                   << "7,00";
        QTest::newRow("111 empty stays") << "111" << QLocale::German << ""
                                         << "";
        QTest::newRow("0 empty") << "0" << QLocale::English << ""
                                 << "0";
        QTest::newRow("0 text") << "0" << QLocale::English << "abc"
                                << "abc";
        QTest::newRow("no tag") << "" << QLocale::German << ""
                                << "";
    }
    void leaveFormatsByTag()
    {
        QFETCH(QString, tag);
        QFETCH(QLocale::Language, language);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // German rows use Germany and the others the United States, so the decimal separator comes
        // out as a comma or a point.
        const QLocale locale(language,
                             language == QLocale::German ? QLocale::Germany : QLocale::UnitedStates);
        Fields f(tag, FieldBehaviour::KeyFilter::EnterToTab, locale);
        QCOMPARE(QApplication::focusWidget(), f.first);
        // The palette's base colour, not the highlight: after Tab the first box must look normal
        // again.
        const QColor normal = QApplication::palette().color(QPalette::Base);
        // Typed into the focused first box; the Tab that follows triggers the formatting on
        // leaving.
        QTest::keyClicks(f.first, typed);
        QTest::keyClick(f.first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.second);
        QCOMPARE(f.first->text(), shown);
        QCOMPARE(FieldBehaviour::background(f.first), normal);
    }

    // Under DecimalInput only the locale's decimal separator passes: German keeps the comma and
    // drops the point and the x, English drops the comma. DigitsOnly drops every separator and the
    // minus sign, MoneyInput drops the currency sign, UpperCaseKey raises letters, and EnterToTab
    // lets any text through.
    void keyFilters_data()
    {
        QTest::addColumn<FieldBehaviour::KeyFilter>("filter");
        QTest::addColumn<QLocale::Language>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        using F = FieldBehaviour::KeyFilter;
        QTest::newRow("digits drop letters and minus") << F::DigitsOnly << QLocale::German << "a1-b2"
                                                       << "12";
        QTest::newRow("digits drop separators") << F::DigitsOnly << QLocale::German << "1,5.0"
                                                << "150";
        QTest::newRow("decimal, German comma") << F::DecimalInput << QLocale::German << "1,5.x3"
                                               << "1,53";
        QTest::newRow("decimal, English point") << F::DecimalInput << QLocale::English << "1,5.3"
                                                << "15.3";
        QTest::newRow("money, English") << F::MoneyInput << QLocale::English << "$2.50"
                                        << "2.50";
        QTest::newRow("upper case") << F::UpperCaseKey << QLocale::German << "abc 1z"
                                    << "ABC 1Z";
        QTest::newRow("any text") << F::EnterToTab << QLocale::German << "a-b,c"
                                  << "a-b,c";
    }
    void keyFilters()
    {
        QFETCH(FieldBehaviour::KeyFilter, filter);
        QFETCH(QLocale::Language, language);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const QLocale locale(language,
                             language == QLocale::German ? QLocale::Germany : QLocale::UnitedStates);
        Fields f({}, filter, locale);
        QTest::keyClicks(f.first, typed);
        QCOMPARE(f.first->text(), shown);
        // Backspace must reach the box under every filter; it removes one character, so the text
        // is the shown one less its last character.
        QTest::keyClick(f.first, Qt::Key_Backspace);
        QCOMPARE(f.first->text(), shown.chopped(1));
        // Enter moves on and types nothing.
        QTest::keyClick(f.first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.second);
        QCOMPARE(f.first->text(), shown.chopped(1));
        // Keypad Enter acts like Return, and the second box, attached without a given filter, also
        // moves on, to the third.
        QTest::keyClick(f.second, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), f.third);
    }

    // As the row names show, mode 0 locks by locked, and modes 1 and 3 lock by lockedWhenNew. Each
    // row sets the other flag the opposite way, so reading the wrong flag fails the row.
    void setFieldLock_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("lockedWhenNew");
        QTest::addColumn<bool>("expectLocked");
        QTest::newRow("existing record, locked") << 0 << true << false << true;
        QTest::newRow("existing record, free") << 0 << false << true << false;
        QTest::newRow("new record, locked when new") << 1 << false << true << true;
        QTest::newRow("new record, free when new") << 1 << true << false << false;
        QTest::newRow("mode 3 as new") << 3 << false << true << true;
    }
    void setFieldLock()
    {
        QFETCH(int, mode);
        QFETCH(bool, locked);
        QFETCH(bool, lockedWhenNew);
        QFETCH(bool, expectLocked);
        Fields f;
        // Locked alongside the text box to show that a check box is disabled, not made read-only.
        auto* check = new QCheckBox(&f.window);
        f.behaviour->SetFieldLock(f.second, locked, lockedWhenNew, mode);
        f.behaviour->SetFieldLock(check, locked, lockedWhenNew, mode);
        QCOMPARE(f.second->isReadOnly(), expectLocked);
        QVERIFY(f.second->isEnabled()); // its text can still be copied
        QCOMPARE(check->isEnabled(), !expectLocked);
        QCOMPARE(FieldBehaviour::background(f.second),
                 expectLocked ? QColor(0, 255, 0) : QApplication::palette().color(QPalette::Base));
        // A locked field is skipped by Tab.
        QTest::keyClick(f.first, Qt::Key_Tab);
        // Focus starts on the first box, so Tab lands on the second unless it is locked.
        QCOMPARE(QApplication::focusWidget(), expectLocked ? f.third : f.second);

        // Unlocking gives everything back.
        f.behaviour->SetFieldLock(f.second, false, false, mode);
        QVERIFY(!f.second->isReadOnly());
        QCOMPARE(FieldBehaviour::background(f.second), QApplication::palette().color(QPalette::Base));
        // Focus goes back to the first box so that Tab is tried from the same place again.
        f.first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.second);
    }

    void otherModesChangeNothing()
    {
        Fields f;
        // Mode 2 ignores both flags: the box stays editable and stays in the Tab chain.
        f.behaviour->SetFieldLock(f.second, true, true, 2);
        QVERIFY(!f.second->isReadOnly());
        QVERIFY(f.second->focusPolicy() & Qt::TabFocus);
    }

    void fillClientArea()
    {
        QWidget host;
        host.resize(640, 480);
        // The view must take the host's contents rect: 640 wide, from y 20 down to 480 - 10, so
        // 450 high. Its old 5, 5, 10, 10 geometry is dropped.
        host.setContentsMargins(0, 20, 0, 10);
        auto* view = new QWidget(&host);
        view->setGeometry(5, 5, 10, 10);
        FieldBehaviour::FillClientArea(view);
        QCOMPARE(view->geometry(), QRect(0, 20, 640, 450));
    }
};

RUVO_WIDGET_TEST_MAIN(TestFieldBehaviour)
#include "tst_fieldbehaviour.moc"
