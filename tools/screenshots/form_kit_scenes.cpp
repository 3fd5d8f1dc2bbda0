// The controls the setup and sensor forms are built from: choice dropdowns (nothing chosen, a choice,
// a stored number without an entry) and number fields, empty with their hints and filled.

#include "screenshot_registry.h"

#include "components/choice_dropdown.h"
#include "components/input_decoration.h"
#include "components/number_field.h"
#include "components/responsive_row.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Builds one page of the controls that the setup and sensor forms use, and registers it at a
// narrow and a wide window size. labelled puts a plain-text title in the theme's text colour above
// a control and gives the control that title as its accessible name. inputs makes a dropdown with
// a leading "please make a choice" entry and six numbered analog inputs, then sets the value it is
// given. number makes a field that is limited by a pattern, decorated with a hint and coloured by
// the theme. showKit lays out five labelled controls in a responsive row at the half span, inside
// a scroll area that replaces the navigator's stack.
QWidget *labelled(AppContext &context, const QString &label, QWidget *control)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(label);
    title->setTextFormat(Qt::PlainText);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, context.colorNotifire().textcolore());
    title->setPalette(palette);
    control->setAccessibleName(label);
    layout->addWidget(title);
    layout->addWidget(control);
    return box;
}

ChoiceDropdown *inputs(const QVariant &value)
{
    QMap<int, QString> names;
    // Keys run from 0 to 5 and the labels from 1 to 6, so key 2 shows "Analog Input 3".
    for (int input = 0; input < 6; ++input) {
        names.insert(input, trEn(QStringLiteral("Analog Giriş %1"), QStringLiteral("Analog Input %1")).arg(input + 1));
    }
    auto *dropdown = new ChoiceDropdown;
    dropdown->setChoices(
        QList<ChoiceDropdown::Choice> { ChoiceDropdown::pleaseMakeAChoice() } + ChoiceDropdown::numberedChoices(names));
    // showKit passes -1, 2 and 9 here; 9 is outside keys 0..5, so it is a stored number with no
    // entry in the list.
    dropdown->setValue(value);
    return dropdown;
}

NumberField *number(AppContext &context, const QString &hint, const QString &text)
{
    // The pattern allows an optional minus, up to ten digits and an optional point with up to six
    // decimals. The "-12.5" given below fits it in full.
    auto *field
        = new NumberField(NumberFieldRule::longestMatchingBeginning(QStringLiteral("^-?\\d{0,10}(\\.\\d{0,6})?")));
    getDefaultTextFieldDecoration(context.colorNotifire().secondaryText(), hint).apply(field);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, context.colorNotifire().textcolore());
    field->setPalette(palette);
    // The text is set after the decoration, so an empty text shows the hint. The 4 mA field relies
    // on this.
    field->setText(text);
    return field;
}

void showKit(AppContext &context)
{
    auto *page = new QWidget;
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, context.colorNotifire().bgcolore());
    page->setPalette(palette);
    // Without auto-fill, the Window colour in the palette is not painted behind the page.
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    auto *rows = new QWidget;
    auto *row = new ResponsiveRow(rows);
    row->setSpacing(16);
    const ResponsiveSpans half { .xs = 12, .md = 6 };
    row->addWidget(
        labelled(
            context, trEn(QStringLiteral("Bağlı Analog Giriş"), QStringLiteral("Connected Analog Input")), inputs(-1)),
        half);
    row->addWidget(labelled(context, trEn(QStringLiteral("Seçilmiş"), QStringLiteral("Chosen")), inputs(2)), half);
    row->addWidget(labelled(context, trEn(QStringLiteral("Kayıtlı, listede yok"), QStringLiteral("Stored, not listed")),
                       inputs(9)),
        half);
    row->addWidget(labelled(context, trEn(QStringLiteral("Sensör 4 mA Değeri"), QStringLiteral("Sensor 4 mA Value")),
                       number(context, trEn(QStringLiteral("4 mA değeri"), QStringLiteral("4 mA value")), QString())),
        half);
    row->addWidget(labelled(context, trEn(QStringLiteral("Sensör 20 mA Değeri"), QStringLiteral("Sensor 20 mA Value")),
                       number(context, trEn(QStringLiteral("20 mA değeri"), QStringLiteral("20 mA value")),
                           QStringLiteral("-12.5"))),
        half);
    column->addWidget(rows);
    // The stretch keeps the rows at the top when the window is taller than they are.
    column->addStretch();
    auto *screen = new QScrollArea;
    // The page follows the viewport's width, so the row lays itself out by the window's width.
    screen->setWidgetResizable(true);
    screen->setFrameShape(QFrame::NoFrame);
    screen->setWidget(page);
    context.navigator()->replaceAll(screen);
}

const ScreenshotRegistration formKitNarrow { { QStringLiteral("form-kit-narrow"), showKit, narrowWindow() } };
const ScreenshotRegistration formKitWide { { QStringLiteral("form-kit-wide"), showKit, wideWindow(500) } };

} // namespace
