/*
 * Builds the dialog in which the operator sets a gate's target level. open() makes a titled popup
 * and hangs a GateTargetDialog on it as a QObject child, so the state lives as long as the popup.
 * It then sizes and shows the popup and focuses the level field. The constructor lays out a mode
 * row (label and switch button), the field and a confirm button in the popup's card. The switch
 * toggles between centimetres and percent. Confirm, by button or Return, passes the text, mode and
 * bounds to GateTargetLevel::evaluate. A refusal goes to an error popup; a valid level gets a
 * yes/no question first, and only a yes closes the dialog and hands the level on.
 */
#include "components/gate_automation/gate_target_dialog.h"

#include "components/app_icons.h"
#include "components/dialogs.h"
#include "components/input_decoration.h"
#include "components/plain_label.h"
#include "components/popup_dialog.h"
#include "components/selection_dialogs.h"
#include "extension/number_text.h"
#include "l10n/app_localizations.h"
#include "providers/color_notifire.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int maximumWidth = 500;
// Side in pixels of both button icons, used both for drawing the pixmap and for the size they are
// shown at.
constexpr int iconSize = 20;

} // namespace

DialogHandle GateTargetDialog::open(
    QWidget *context, ColorNotifire &theme, double lower, double upper, std::function<void(double level)> onTarget)
{
    PopupDialog *dialog = SelectionDialogs::titledDialog(
        context, theme, QStringLiteral("gateTargetDialog"), trEn(QStringLiteral("Seviye"), QStringLiteral("Level")));
    // The state object takes the popup as its QObject parent in the constructor, so it is
    // destroyed together with the popup and is never deleted here.
    auto *state = new GateTargetDialog(dialog, theme, lower, upper, std::move(onTarget));
    dialog->setCardWidth(maximumWidth);
    dialog->openOverHost();
    // Focus is given once the popup is shown; a widget that is not yet visible does not keep the
    // focus it is given.
    state->m_field->setFocus(Qt::PopupFocusReason);
    return DialogHandle(dialog);
}

GateTargetDialog::GateTargetDialog(
    PopupDialog *dialog, ColorNotifire &theme, double lower, double upper, std::function<void(double level)> onTarget)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_theme(theme)
    , m_lower(lower)
    , m_upper(upper)
    , m_onTarget(std::move(onTarget))
    , m_modeLabel(plainLabel(QString(), 15))
    , m_field(new QLineEdit)
{
    // The theme's text colour is read once here and used for the mode label, the switch icon and
    // the typed text.
    const QColor ink = theme.textcolore();
    m_modeLabel->setObjectName(QStringLiteral("modeLabel"));
    m_modeLabel->setStyleSheet(QStringLiteral("color: %1;").arg(ink.name()));
    auto *switchButton = new QToolButton;
    switchButton->setObjectName(QStringLiteral("switchModeButton"));
    const QString switchText = trEn(QStringLiteral("Giriş modu değiştir"), QStringLiteral("Switch input mode"));
    switchButton->setToolTip(switchText);
    switchButton->setAccessibleName(switchText);
    switchButton->setIcon(AppIcons::refresh(ink, iconSize));
    switchButton->setIconSize(QSize(iconSize, iconSize));
    switchButton->setAutoRaise(true);
    switchButton->setCursor(Qt::PointingHandCursor);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(m_modeLabel, 1);
    modeRow->addWidget(switchButton);

    m_field->setObjectName(QStringLiteral("levelField"));
    // Digits with at most one point: no sign, no exponent.
    m_field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]*\\.?[0-9]*$")), m_field));
    // Asks on-screen keyboards for a numeric layout; the validator above still decides what is
    // accepted.
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_field->setMinimumHeight(44);
    // The dialog's card is not on the page's palette: the typed text takes the theme's colour here.
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Text, ink);
    m_field->setPalette(palette);
    getDefaultTextFieldDecoration(
        theme.secondaryText(), trEn(QStringLiteral("Seviyeyi giriniz"), QStringLiteral("Enter Level")))
        .apply(m_field);

    auto *confirmButton = outlinedDialogButton(
        QStringLiteral("targetConfirmButton"), trEn(QStringLiteral("Onayla"), QStringLiteral("Confirm")));
    confirmButton->setIcon(AppIcons::waterDrop(QColor::fromRgb(0x21, 0x96, 0xF3), iconSize));
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(confirmButton);

    // Goes under whatever SelectionDialogs::titledDialog already put in the card: the mode row,
    // then the field, then the right-aligned confirm button.
    dialog->cardLayout()->addLayout(modeRow);
    dialog->cardLayout()->addWidget(m_field);
    dialog->cardLayout()->addLayout(buttonRow);

    connect(switchButton, &QToolButton::clicked, this, &GateTargetDialog::switchMode);
    connect(confirmButton, &QPushButton::clicked, this, &GateTargetDialog::confirm);
    // Return in the field takes the same path as the button, so a refused text leaves the dialog
    // open with the text still in it.
    connect(m_field, &QLineEdit::returnPressed, this, &GateTargetDialog::confirm);
    // The label is created empty; this fills it for the starting mode, centimetres.
    showMode();
}

// The typed text is left as it is; it is only read, in whichever mode is current, when the
// operator confirms.
void GateTargetDialog::switchMode()
{
    m_mode = m_mode == GateTargetLevel::Mode::Centimetres ? GateTargetLevel::Mode::Percent
                                                          : GateTargetLevel::Mode::Centimetres;
    showMode();
}

void GateTargetDialog::showMode()
{
    // Gives "Level cm" or "Level %" (or the Turkish word for "Level") depending on the mode.
    m_modeLabel->setText(trEn(QStringLiteral("Seviye"), QStringLiteral("Level"))
        + (m_mode == GateTargetLevel::Mode::Centimetres ? QStringLiteral(" cm") : QStringLiteral(" %")));
}

// Example: with bounds 0..200 in percent mode, the text "50" becomes 0 + trunc(200 × 50 / 100) =
// 100. The question then asks whether the gate should go to 100.
void GateTargetDialog::confirm()
{
    const std::expected<double, GateTargetLevel::Refusal> level
        = GateTargetLevel::evaluate(m_field->text(), m_mode, m_lower, m_upper);
    if (!level) {
        // The error popup opens over this dialog, which stays open so the operator can correct the
        // text.
        showErrorPopup(m_dialog, m_theme, { .title = level.error().title, .message = level.error().message });
        return;
    }
    const double target = *level;
    // The callback runs only when the operator agrees. It holds a QPointer because the dialog, and
    // this object with it, may be gone by then.
    showQuestionPopup(
        [self = QPointer<GateTargetDialog>(this), target] {
            // The dialog was destroyed while the question was open, so nothing is sent.
            if (!self) {
                return;
            }
            // The question has closed; the dialog follows before the command goes out.
            const std::function<void(double level)> onTarget = self->m_onTarget;
            self->m_dialog->closeDialog();
            // An empty callback sends nothing, but the dialog still closes.
            if (onTarget) {
                onTarget(target);
            }
        },
        m_dialog,
        trEn(QStringLiteral("Kapak cm seviyesine getirilecek"), QStringLiteral("Gate will be brought to cm level"))
            + QStringLiteral(" : (") + formatReal(target) + QStringLiteral(")"),
        m_theme, trEn(QStringLiteral("Emin misiniz"), QStringLiteral("Are you sure")));
}
