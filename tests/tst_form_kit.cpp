/*
 * Tests the form widgets: NumberFieldRule decides what a number field keeps after each edit and
 * when focus leaves it, NumberField applies a rule to typed and pasted text and reports edits, and
 * ChoiceDropdown maps its entries to int or text values with an optional red placeholder. The rule
 * checks call afterEdit and afterLeaving directly. The widget checks push each widget into a fresh
 * AppFixture's navigator and drive it with simulated keys, focus events and activated signals. One
 * test measures the focus frame's contrast in both themes.
 */
#include "support/app_fixture.h"
#include "support/contrast.h"

#include "components/choice_dropdown.h"
#include "components/input_decoration.h"
#include "components/number_field.h"
#include "helpers/number_field_rule.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Passed as the lower bound to leave it open, so only the upper bound is enforced; the wait-time
// row keeps -5 on leaving.
constexpr qint64 noMinimum = NumberFieldRule::noMinimum;

// The number fields of the setup and sensor forms, by the kind of field.
NumberFieldRule ruleNamed(const QString &name)
{
    // Holds factories for the kinds of field the forms use, and each call builds a fresh rule. A
    // name that is not a key makes value() return an empty std::function, and calling that throws
    // std::bad_function_call, so every rule name in the data rows must appear here.
    static const QHash<QString, std::function<NumberFieldRule()>> rules {
        // Channel limits, gain, multiplier, reservoir capacities.
        { QStringLiteral("decimal"),
            [] { return NumberFieldRule::longestMatchingBeginning(QStringLiteral("^-?\\d*\\.?\\d{0,4}")); } },
        // The 4-20 mA values and the pulse factor.
        { QStringLiteral("sensor value"),
            [] { return NumberFieldRule::longestMatchingBeginning(QStringLiteral("^-?\\d{0,10}(\\.\\d{0,6})?")); } },
        // The radar's free level.
        { QStringLiteral("level"),
            [] { return NumberFieldRule::longestMatchingBeginning(QStringLiteral("^-?\\d{0,8}(\\.\\d{0,2})?")); } },
        { QStringLiteral("interval"), [] { return NumberFieldRule::digitsOnly(); } },
        { QStringLiteral("offset"), [] { return NumberFieldRule::offset(); } },
        { QStringLiteral("sleep"),
            [] {
                // Sleep and start-up differ only on leaving: the "0" here fills an emptied sleep
                // field, while an empty start-up field stays empty.
                return NumberFieldRule::digitsOnly(5)
                    .clampWhileTyping(noMinimum, 99999, 0)
                    .clampOnLeaving(noMinimum, 99999, QStringLiteral("0"))
                    .caretToEndAfterEveryEdit();
            } },
        { QStringLiteral("start-up"),
            [] {
                return NumberFieldRule::digitsOnly(5)
                    .clampWhileTyping(noMinimum, 99999, 0)
                    .clampOnLeaving(noMinimum, 99999)
                    .caretToEndAfterEveryEdit();
            } },
        { QStringLiteral("slave id"),
            [] { return NumberFieldRule::digitsOnly(3).clampWhileTyping(noMinimum, 255, 0); } },
        { QStringLiteral("quantity"), [] { return NumberFieldRule::digitsOnly(5).clampWhileTyping(1, 65535, 1); } },
        { QStringLiteral("timeout"),
            [] {
                // Typing only caps the timeout at 65535, so 100 can stand while typing. The 250
                // floor is applied on leaving.
                return NumberFieldRule::digitsOnly(5)
                    .clampWhileTyping(noMinimum, 65535, 250)
                    .clampOnLeaving(250, 65535)
                    .caretToEndAfterEveryEdit();
            } },
        { QStringLiteral("try count"),
            [] { return NumberFieldRule::digitsOnly(1).clampWhileTyping(1, 9, 1).clampOnLeaving(1, 9); } },
        { QStringLiteral("base address"),
            [] { return NumberFieldRule::digitsOnly(1).clampWhileTyping(0, 1, 1).clampOnLeaving(0, 1); } },
        { QStringLiteral("wait time"),
            [] {
                // Leaving caps the wait time at 2500 but sets no minimum.
                return NumberFieldRule::digitsOnly(4)
                    .clampWhileTyping(noMinimum, 2500, 50)
                    .clampOnLeaving(noMinimum, 2500);
            } },
    };
    return rules.value(name)();
}

// Sends a FocusOut event straight to the field, without moving real focus, so a test can choose
// the reason. The field leaves its text alone for PopupFocusReason, as
// storedValueIsCorrectedOnLeaving checks.
void leaveField(QWidget *field, Qt::FocusReason reason = Qt::MouseFocusReason)
{
    QFocusEvent event(QEvent::FocusOut, reason);
    QApplication::sendEvent(field, &event);
}

// Maps each entry's value to its name. With the placeholder in front, a dropdown of these has four
// entries, and value n sits at index n + 1.
const QMap<int, QString> inputNames { { 0, QStringLiteral("Analog Input 1") }, { 1, QStringLiteral("Analog Input 2") },
    { 2, QStringLiteral("Analog Input 3") } };

} // namespace

class TestFormKit : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for every test by init and cleanup, so widgets, theme and locale set in one test do
    // not carry into the next.
    std::unique_ptr<AppFixture> m_app;

    // Builds the dropdown the placeholder tests share: the placeholder with value -1 at index 0,
    // then the three inputs, shown through the navigator.
    ChoiceDropdown *inputDropdown()
    {
        auto *dropdown = new ChoiceDropdown;
        dropdown->setChoices(QList<ChoiceDropdown::Choice> { ChoiceDropdown::pleaseMakeAChoice() }
            + ChoiceDropdown::numberedChoices(inputNames));
        m_app->navigator()->push(dropdown);
        return dropdown;
    }

private Q_SLOTS:
    void init() { m_app = std::make_unique<AppFixture>(); }
    void cleanup() { m_app.reset(); }

    // The whole text after one edit of the user, and what the field keeps of it.
    void textAfterAnEdit_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Pattern rules keep the longest beginning the expression matches, so the first character
        // that breaks it drops everything after it. "12.34567" stops before the fifth place,
        // "1.2.3" before the second point, and "12a5" keeps "12".
        QTest::newRow("decimal: four places") << "decimal"
                                              << "-12.3456"
                                              << "-12.3456";
        QTest::newRow("decimal: fifth place") << "decimal"
                                              << "12.34567"
                                              << "12.3456";
        QTest::newRow("decimal: second point") << "decimal"
                                               << "1.2.3"
                                               << "1.2";
        QTest::newRow("decimal: inner minus") << "decimal"
                                              << "1-"
                                              << "1";
        QTest::newRow("decimal: letter inside") << "decimal"
                                                << "12a5"
                                                << "12";
        QTest::newRow("decimal: pasted words") << "decimal"
                                               << "abc"
                                               << "";
        // The sensor pattern allows ten digits and six places. A lone minus is kept because every
        // later part is optional, and "1e5" keeps only the 1.
        QTest::newRow("sensor: eleventh digit") << "sensor value"
                                                << "12345678901"
                                                << "1234567890";
        QTest::newRow("sensor: seventh place") << "sensor value"
                                               << "-1.1234567"
                                               << "-1.123456";
        QTest::newRow("sensor: lone minus") << "sensor value"
                                            << "-"
                                            << "-";
        QTest::newRow("sensor: exponent") << "sensor value"
                                          << "1e5"
                                          << "1";
        // In "123456789.5", eight digits match. The ninth is neither an allowed digit nor a point,
        // so the optional decimal part matches nothing and the rest is dropped.
        QTest::newRow("level: ninth digit") << "level"
                                            << "123456789.5"
                                            << "12345678";
        QTest::newRow("level: third place") << "level"
                                            << "8.125"
                                            << "8.12";
        // Digits-only rules drop each bad character instead of cutting there, so "6a0-0" keeps
        // "600". The interval rule keeps a leading zero, while the clamped rows below drop them.
        QTest::newRow("interval: letters dropped") << "interval"
                                                   << "6a0-0"
                                                   << "600";
        QTest::newRow("interval: leading zero stays") << "interval"
                                                      << "0600"
                                                      << "0600";
        // The offset rule removes one leading zero per edit when a digit follows it, so "007"
        // keeps "07" and "05" keeps "5". It keeps "0" and "0.5", and leaves "1.2.3" as typed.
        QTest::newRow("offset: characters dropped") << "offset"
                                                    << "-1,5x"
                                                    << "-15";
        QTest::newRow("offset: lone zero") << "offset"
                                           << "0"
                                           << "0";
        QTest::newRow("offset: digit after zero") << "offset"
                                                  << "05"
                                                  << "5";
        QTest::newRow("offset: zero point") << "offset"
                                            << "0.5"
                                            << "0.5";
        QTest::newRow("offset: one zero at a time") << "offset"
                                                    << "007"
                                                    << "07";
        QTest::newRow("offset: unreadable kept") << "offset"
                                                 << "1.2.3"
                                                 << "1.2.3";
        QTest::newRow("duration: leading zeros") << "sleep"
                                                 << "00500"
                                                 << "500";
        QTest::newRow("duration: pasted six digits") << "start-up"
                                                     << "123456"
                                                     << "12345";
        QTest::newRow("duration: emptied") << "sleep"
                                           << ""
                                           << "";
        // Clamping while typing pulls a number into range at once: 300 becomes 255, and a quantity
        // of 0 becomes 1 because its minimum is 1.
        QTest::newRow("slave id: above 255") << "slave id"
                                             << "300"
                                             << "255";
        QTest::newRow("slave id: zeros") << "slave id"
                                         << "007"
                                         << "7";
        QTest::newRow("quantity: zero") << "quantity"
                                        << "0"
                                        << "1";
        QTest::newRow("quantity: above") << "quantity"
                                         << "99999"
                                         << "65535";
        QTest::newRow("timeout: low stands while typing") << "timeout"
                                                          << "100"
                                                          << "100";
        QTest::newRow("timeout: above") << "timeout"
                                        << "99999"
                                        << "65535";
        QTest::newRow("try count: zero") << "try count"
                                         << "0"
                                         << "1";
        // The base address allows only 0 and 1, so a typed 7 is pulled down to 1.
        QTest::newRow("base address: seven") << "base address"
                                             << "7"
                                             << "1";
        QTest::newRow("base address: zero") << "base address"
                                            << "0"
                                            << "0";
        QTest::newRow("wait time: pasted zeros") << "wait time"
                                                 << "0050"
                                                 << "50";
    }

    // An empty previous text is passed, so the whole typed string counts as one edit and only the
    // resulting text is compared.
    void textAfterAnEdit()
    {
        QFETCH(QString, rule);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(ruleNamed(rule).afterEdit(QString(), typed).text, kept);
    }

    // The text when the user leaves the field: a stored value out of range is corrected only now.
    void textAfterLeaving_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        // Empty becomes 0 only where clampOnLeaving was given "0". Both sleep and start-up cap a
        // stored 123456 at 99999.
        QTest::newRow("sleep: empty becomes 0") << "sleep"
                                                << ""
                                                << "0";
        QTest::newRow("sleep: stored above") << "sleep"
                                             << "123456"
                                             << "99999";
        QTest::newRow("sleep: in range") << "sleep"
                                         << "500"
                                         << "500";
        QTest::newRow("start-up: empty stays") << "start-up"
                                               << ""
                                               << "";
        QTest::newRow("start-up: stored above") << "start-up"
                                                << "123456"
                                                << "99999";
        QTest::newRow("timeout: below 250") << "timeout"
                                            << "100"
                                            << "250";
        QTest::newRow("timeout: empty stays") << "timeout"
                                              << ""
                                              << "";
        QTest::newRow("try count: stored 0") << "try count"
                                             << "0"
                                             << "1";
        // Quantity has no clampOnLeaving, so a stored 0 stays; its minimum applies only while
        // typing.
        QTest::newRow("quantity: nothing on leaving") << "quantity"
                                                      << "0"
                                                      << "0";
        QTest::newRow("wait time: only the upper limit") << "wait time"
                                                         << "-5"
                                                         << "-5";
        QTest::newRow("wait time: stored above") << "wait time"
                                                 << "3000"
                                                 << "2500";
        // Leaving leaves the decimal rule's text untouched, so a stored exponent form is shown as
        // it is even though typing could not produce it.
        QTest::newRow("decimal: stored exponent stays") << "decimal"
                                                        << "1e+21"
                                                        << "1e+21";
    }

    void textAfterLeaving()
    {
        QFETCH(QString, rule);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(ruleNamed(rule).afterLeaving(text).text, kept);
    }

    void fieldFiltersWhatTheUserTypes()
    {
        auto *field = new NumberField(ruleNamed(QStringLiteral("decimal")));
        m_app->navigator()->push(field);
        // One edited signal is expected per key, nine for nine characters, including the a and the
        // 7 that the rule drops. Its argument is the kept text.
        QSignalSpy edits(field, &NumberField::edited);
        QTest::keyClicks(field, QStringLiteral("12a.34567"));
        QCOMPARE(field->text(), QStringLiteral("12.3456"));
        QCOMPARE(edits.count(), 9);
        QCOMPARE(edits.last().at(0).toString(), QStringLiteral("12.3456"));

        // A character that breaks the pattern in the middle drops the rest with it.
        field->setText(QStringLiteral("1234"));
        field->setCursorPosition(2);
        // "12x34" keeps only "12", and the caret stays at 2, the end of the kept text.
        QTest::keyClicks(field, QStringLiteral("x"));
        QCOMPARE(field->text(), QStringLiteral("12"));
        QCOMPARE(field->cursorPosition(), 2);

        // A character dropped in the middle of a digits field leaves the caret where it was typed.
        auto *interval = new NumberField(ruleNamed(QStringLiteral("interval")));
        m_app->navigator()->push(interval);
        interval->setText(QStringLiteral("1234"));
        interval->setCursorPosition(2);
        // digitsOnly drops just the x, so the text is unchanged and the caret stays where the x
        // was typed.
        QTest::keyClicks(interval, QStringLiteral("x"));
        QCOMPARE(interval->text(), QStringLiteral("1234"));
        QCOMPARE(interval->cursorPosition(), 2);
    }

    void fieldCorrectsAndMovesTheCaret()
    {
        auto *offset = new NumberField(ruleNamed(QStringLiteral("offset")));
        m_app->navigator()->push(offset);
        // The keys go in one at a time, so the edits see "0" and then "05". The zero is removed,
        // and the caret follows the 5 to position 1.
        QTest::keyClicks(offset, QStringLiteral("0"));
        QTest::keyClicks(offset, QStringLiteral("5"));
        QCOMPARE(offset->text(), QStringLiteral("5"));
        QCOMPARE(offset->cursorPosition(), 1);
        QTest::keyClicks(offset, QStringLiteral(".25"));
        offset->setCursorPosition(0);
        // "05.25" loses its leading zero again, and the caret is expected at 4, the end of "5.25".
        QTest::keyClicks(offset, QStringLiteral("0"));
        QCOMPARE(offset->text(), QStringLiteral("5.25"));
        QCOMPARE(offset->cursorPosition(), 4);

        // A fourth digit cannot be typed, wherever the caret is.
        auto *slave = new NumberField(NumberFieldRule::digitsOnly(3));
        m_app->navigator()->push(slave);
        QTest::keyClicks(slave, QStringLiteral("12"));
        slave->setCursorPosition(0);
        // A 9 typed at the start gives "912". A further digit would make four, so the 4 at
        // position 0 is refused and the caret does not move.
        QTest::keyClicks(slave, QStringLiteral("9"));
        QCOMPARE(slave->text(), QStringLiteral("912"));
        slave->setCursorPosition(0);
        QTest::keyClicks(slave, QStringLiteral("4"));
        QCOMPARE(slave->text(), QStringLiteral("912"));
        QCOMPARE(slave->cursorPosition(), 0);
        // Pasting over a selection is cut to the first three digits instead of being refused, like
        // the pasted six digits in the duration row.
        slave->selectAll();
        slave->insert(QStringLiteral("12345"));
        QCOMPARE(slave->text(), QStringLiteral("123"));
    }

    // A stored value is shown as it is; leaving the field corrects it, a context menu does not.
    void storedValueIsCorrectedOnLeaving()
    {
        auto *field = new NumberField(ruleNamed(QStringLiteral("sleep")));
        m_app->navigator()->push(field);
        QSignalSpy edits(field, &NumberField::edited);
        // setText shows a stored value as it is: no clamp and no edited signal.
        field->setText(QStringLiteral("123456"));
        QCOMPARE(field->text(), QStringLiteral("123456"));

        // A popup focus-out, as when a context menu opens, keeps the text and emits nothing. A
        // mouse focus-out clamps to 99999 and emits edited once.
        leaveField(field, Qt::PopupFocusReason);
        QCOMPARE(field->text(), QStringLiteral("123456"));
        QCOMPARE(edits.count(), 0);
        leaveField(field);
        QCOMPARE(field->text(), QStringLiteral("99999"));
        QCOMPARE(edits.count(), 1);
        // Any edit corrects it too; the digit itself does not fit.
        field->setText(QStringLiteral("123456"));
        QTest::keyClicks(field, QStringLiteral("7"));
        QCOMPARE(field->text(), QStringLiteral("99999"));
        field->clear();
        // With the field cleared, a tab focus-out fills in the "0" given to clampOnLeaving.
        leaveField(field, Qt::TabFocusReason);
        QCOMPARE(field->text(), QStringLiteral("0"));
    }

    // The forms' decorated fields and dropdowns show the focus with the theme's frame, which stands
    // out at 3:1 against what surrounds them and against the field unfocused, in both themes.
    void decoratedInputsShowTheFocus_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("dark");
        // Builds four rows, each input in each theme, named like "dropdown, dark".
        for (const bool dark : { false, true }) {
            for (const char *input : { "number field", "dropdown" }) {
                QTest::addRow("%s, %s", input, dark ? "dark" : "light") << QString::fromLatin1(input) << dark;
            }
        }
    }

    void decoratedInputsShowTheFocus()
    {
        QFETCH(QString, input);
        QFETCH(bool, dark);
        m_app->theme().isavalable(dark);
        auto *page = new QWidget;
        // The page paints its own background and keeps 24 pixels around the input, so there is
        // painted page for the frame to be measured against.
        page->setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(24, 24, 24, 24);
        QWidget *shown = nullptr;
        if (input == QLatin1String("number field")) {
            auto *field = new NumberField(ruleNamed(QStringLiteral("decimal")));
            // The field gets the forms' text decoration, with the theme's secondary text colour
            // and a "gain" label, so the frame measured is the one the forms show.
            getDefaultTextFieldDecoration(m_app->theme().secondaryText(), QStringLiteral("gain")).apply(field);
            shown = field;
        } else {
            auto *dropdown = new ChoiceDropdown;
            dropdown->setChoices(ChoiceDropdown::numberedChoices(inputNames));
            shown = dropdown;
        }
        layout->addWidget(shown);
        layout->addStretch();
        m_app->navigator()->push(page);
        AppFixture::settle();
        const double contrast = focusFrameContrast(shown);
        // On failure, the message gives the measured ratio to two places.
        QVERIFY2(contrast >= 3.0, qPrintable(QString::number(contrast, 'f', 2)));
    }

    void placeholderEntryInBothLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("tr") << QStringLiteral("tr") << QStringLiteral("Lütfen Seçim Yapınız!");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Please Make a Choice!");
    }

    void placeholderEntryInBothLanguages()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        // The locale is set before the dropdown is built, so the placeholder is created in that
        // language.
        m_app->context().setLocale(language);
        ChoiceDropdown *dropdown = inputDropdown();
        // The count is the placeholder plus the three inputs.
        QCOMPARE(dropdown->count(), 4);
        QCOMPARE(dropdown->itemText(0), text);
        // The placeholder's value is -1, and it is drawn in this red, while entry 1 uses the
        // theme's text colour.
        QCOMPARE(dropdown->itemData(0), QVariant(-1));
        const QColor red(0xF4, 0x43, 0x36);
        QCOMPARE(dropdown->itemData(0, Qt::ForegroundRole).value<QBrush>().color(), red);
        QCOMPARE(dropdown->itemData(1, Qt::ForegroundRole).value<QBrush>().color(), m_app->theme().textcolore());
        // Nothing chosen yet: the red entry shows, in red.
        QCOMPARE(dropdown->intValue(), -1);
        QCOMPARE(dropdown->currentIndex(), 0);
        QVERIFY(dropdown->property("placeholderChosen").toBool());
        // The text-valued placeholder carries an empty string instead of -1, with the same shown
        // text.
        QCOMPARE(ChoiceDropdown::pleaseMakeAChoiceText().value, QVariant(QString()));
        QCOMPARE(ChoiceDropdown::pleaseMakeAChoiceText().text, text);
    }

    // Every choice of the user is reported, the present one and the red one included.
    void everyChoiceIsReported()
    {
        ChoiceDropdown *dropdown = inputDropdown();
        QSignalSpy chosen(dropdown, &ChoiceDropdown::valueChosen);
        // setValue is not a user choice, so it emits no valueChosen.
        dropdown->setValue(1);
        QCOMPARE(chosen.count(), 0);
        QVERIFY(!dropdown->property("placeholderChosen").toBool());

        // Index 2 carries value 1, because the placeholder holds index 0. Choosing it twice
        // reports it twice, and choosing the placeholder reports -1 and sets placeholderChosen.
        Q_EMIT dropdown->activated(2);
        QCOMPARE(dropdown->intValue(), 1);
        Q_EMIT dropdown->activated(2);
        Q_EMIT dropdown->activated(0);
        QCOMPARE(chosen.count(), 3);
        QCOMPARE(chosen.at(0).at(0), QVariant(1));
        QCOMPARE(chosen.at(1).at(0), QVariant(1));
        QCOMPARE(chosen.at(2).at(0), QVariant(-1));
        QCOMPARE(dropdown->intValue(), -1);
        QVERIFY(dropdown->property("placeholderChosen").toBool());

        // The keyboard chooses like the list does.
        dropdown->setFocus();
        // Down from the placeholder at index 0 moves to index 1, value 0, and is reported as the
        // fourth choice.
        QTest::keyClick(dropdown, Qt::Key_Down);
        QCOMPARE(dropdown->intValue(), 0);
        QCOMPARE(chosen.count(), 4);

        // The wheel belongs to the form around it.
        QWheelEvent wheel(QPointF(5, 5), dropdown->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        // One wheel step down, angle delta -120, must neither change the value nor report a
        // choice.
        QApplication::sendEvent(dropdown, &wheel);
        QCOMPARE(dropdown->intValue(), 0);
        QCOMPARE(chosen.count(), 4);
    }

    // A number the logger stored that no entry carries shows an empty box and goes back unchanged.
    void valueWithoutAnEntryIsKept()
    {
        ChoiceDropdown *dropdown = inputDropdown();
        // 7 has no entry, so the box shows nothing at index -1, yet intValue still returns 7 and
        // the placeholder flag stays off.
        dropdown->setValue(7);
        QCOMPARE(dropdown->currentIndex(), -1);
        QCOMPARE(dropdown->currentText(), QString());
        QCOMPARE(dropdown->intValue(), 7);
        QVERIFY(!dropdown->property("placeholderChosen").toBool());

        // New choices that still lack 7 keep the value instead of falling back to the first entry.
        dropdown->setChoices(ChoiceDropdown::numberedChoices(inputNames));
        QCOMPARE(dropdown->intValue(), 7);
        QCOMPARE(dropdown->currentIndex(), -1);
        // With 0 and 7 given as values, 7 gets an entry shown as "N/A", since inputNames has no
        // name for it, and becomes current. Entry 0 carries value 0.
        dropdown->setChoices(ChoiceDropdown::numberedChoices({ 0, 7 }, inputNames));
        QCOMPARE(dropdown->currentText(), QStringLiteral("N/A"));
        Q_EMIT dropdown->activated(0);
        QCOMPARE(dropdown->intValue(), 0);
    }

    void dropdownOfTexts()
    {
        auto *dropdown = new ChoiceDropdown;
        m_app->navigator()->push(dropdown);
        // Each text choice pairs a stored value with its shown text. The placeholder's value is
        // the empty string, so setValue(QString()) selects it.
        dropdown->setChoices({ ChoiceDropdown::pleaseMakeAChoiceText(),
            { QStringLiteral("kv_koprubasi.db"), QStringLiteral("Köprübaşı debi (kv_koprubasi.db)") } });
        dropdown->setValue(QString());
        QCOMPARE(dropdown->currentIndex(), 0);
        dropdown->setValue(QStringLiteral("kv_koprubasi.db"));
        QCOMPARE(dropdown->currentIndex(), 1);
        // A file name with no entry leaves the box empty at index -1, but textValue still returns
        // it.
        dropdown->setValue(QStringLiteral("silindi.db"));
        QCOMPARE(dropdown->currentIndex(), -1);
        QCOMPARE(dropdown->textValue(), QStringLiteral("silindi.db"));
    }
};

QTEST_MAIN(TestFormKit)
#include "tst_form_kit.moc"
