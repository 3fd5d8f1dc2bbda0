/*
 * A combo box that tracks its selection by value, m_value, rather than by index. Entry data holds
 * the values, and placeholder entries such as pleaseMakeAChoice are marked in an extra role. Those
 * entries are painted red in the list and, through a dynamic property the style sheet matches, in
 * the closed box too. Only a user's pick goes through activated and choose, and it emits
 * valueChosen. setChoices and setValue reselect quietly. The paint elides the chosen text to the
 * field's width.
 */
#include "components/choice_dropdown.h"

#include "components/dropdown_behavior.h"
#include "components/input_decoration.h"
#include "components/style_sheet.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QAbstractItemView>
#include <QBrush>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

constexpr QRgb placeholderRed = 0xFFF44336;
// The focus blue at a quarter: the entry under the pointer stands out on light and dark lists alike.
constexpr QRgb highlightBlue = 0x401F58C7;
constexpr int shortestShownText = 8;
const char *const placeholderProperty = "placeholderChosen";
constexpr int placeholderRole = Qt::UserRole + 1;

QString notAvailable()
{
    return QStringLiteral("N/A");
}

} // namespace

ChoiceDropdown::ChoiceDropdown(QWidget *parent)
    : QComboBox(parent)
    , m_value(-1)
{
    // Long labels are cut with an ellipsis instead of widening the form past a narrow window.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The box keeps room for at least 8 characters.
    setMinimumContentsLength(shortestShownText);
    view()->setTextElideMode(Qt::ElideRight);
    StyleSheet::makeInnerPiecesStylable(this);
    DropdownBehavior::applyFormBehavior(this);
    // Starts false, so the style sheet's placeholder rule does not match until showValue decides.
    setProperty(placeholderProperty, false);
    connect(this, &QComboBox::activated, this, &ChoiceDropdown::choose);
    // Without an app context there is no theme to follow.
    if (AppContext *context = AppContext::instance()) {
        connect(&context->colorNotifire(), &ColorNotifire::changed, this, &ChoiceDropdown::applyTheme);
    }
    applyTheme();
}

ChoiceDropdown::Choice ChoiceDropdown::pleaseMakeAChoice()
{
    return { -1, trEn(QStringLiteral("Lütfen Seçim Yapınız!"), QStringLiteral("Please Make a Choice!")), true };
}

ChoiceDropdown::Choice ChoiceDropdown::pleaseMakeAChoiceText()
{
    Choice choice = pleaseMakeAChoice();
    // The same placeholder with a QString value in place of -1, for lists whose values are texts.
    choice.value = QString();
    return choice;
}

QList<ChoiceDropdown::Choice> ChoiceDropdown::numberedChoices(
    const QList<int> &numbers, const QMap<int, QString> &names)
{
    QList<Choice> choices;
    choices.reserve(numbers.size());
    for (const int number : numbers) {
        // A number without a name shows "N/A".
        choices.append({ number, names.value(number, notAvailable()) });
    }
    return choices;
}

QList<ChoiceDropdown::Choice> ChoiceDropdown::numberedChoices(const QMap<int, QString> &names)
{
    // QMap keys run in ascending order, so the choices are sorted by number.
    return numberedChoices(names.keys(), names);
}

void ChoiceDropdown::setChoices(const QList<Choice> &choices)
{
    // Blocks the signals that clearing and filling would send while the list is rebuilt.
    const QSignalBlocker blocker(this);
    clear();
    for (const Choice &choice : choices) {
        // Each entry's value sits in its item data, where findData looks for it.
        addItem(Tools::shortened(choice.text), choice.value);
        setItemData(count() - 1, choice.placeholder, placeholderRole);
    }
    colorEntries();
    // Reselects m_value in the new list. A value not in the list leaves no entry selected.
    showValue();
}

void ChoiceDropdown::setValue(const QVariant &value)
{
    m_value = value;
    showValue();
}

void ChoiceDropdown::choose(int index)
{
    // An index below zero selects nothing and changes nothing.
    if (index < 0) {
        return;
    }
    m_value = itemData(index);
    showValue();
    // Emitted on each pick, even when the picked value is the one already held.
    Q_EMIT valueChosen(m_value);
}

void ChoiceDropdown::showValue()
{
    const int index = findData(m_value);
    {
        const QSignalBlocker blocker(this);
        // Blocked so that showing a value never looks like a change to listeners.
        setCurrentIndex(index);
    }
    const bool placeholder = index >= 0 && itemData(index, placeholderRole).toBool();
    // Style sheets react to a changed dynamic property only after an unpolish and polish, so that
    // happens only on a change.
    if (property(placeholderProperty).toBool() != placeholder) {
        setProperty(placeholderProperty, placeholder);
        style()->unpolish(this);
        style()->polish(this);
        update();
    }
}

void ChoiceDropdown::colorEntries()
{
    AppContext *context = AppContext::instance();
    // Without an app context, ordinary entries take the palette's text colour.
    const QBrush text(context ? context->colorNotifire().textcolore() : palette().color(QPalette::Text));
    const QBrush red(QColor::fromRgba(placeholderRed));
    for (int index = 0; index < count(); ++index) {
        setItemData(index, itemData(index, placeholderRole).toBool() ? red : text, Qt::ForegroundRole);
    }
}

void ChoiceDropdown::applyTheme()
{
    AppContext *context = AppContext::instance();
    if (!context) {
        return;
    }
    const ColorNotifire &colors = context->colorNotifire();
    const QString text = StyleSheet::color(colors.textcolore());
    // The entries' colours are their own (colorEntries): a colour for the list here would paint the
    // red entries too.
    setStyleSheet(defaultDropdownInputDecoration().styleSheet(QStringLiteral("QComboBox"))
        + QStringLiteral(" QComboBox { color: %1; }"
                         " QComboBox[placeholderChosen=\"true\"] { color: %2; }"
                         " QComboBox QAbstractItemView { background: %3; selection-background-color: %4;"
                         " selection-color: %1; outline: 0px; }"
                         " QComboBox QAbstractItemView::item { min-height: 36px; }")
              .arg(text, QColor::fromRgba(placeholderRed).name(), StyleSheet::color(colors.containcolore1()),
                  StyleSheet::color(QColor::fromRgba(highlightBlue))));
    colorEntries();
}

void ChoiceDropdown::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    // The closed box's text is drawn in the palette's text colour, which the style sheet sets,
    // including the red for a placeholder.
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect textArea = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Cuts the chosen text with an ellipsis to fit the field, so a long label never spills past
    // the arrow.
    option.currentText = option.fontMetrics.elidedText(option.currentText, Qt::ElideRight, textArea.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
