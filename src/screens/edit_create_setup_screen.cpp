/*
 * Runs the five steps of the setup wizard inside a Stepper. Each change of step builds a new body
 * holding the step's content and its Back and Next or Confirm controls, and those controls move
 * m_currentStep through goBack, goForward and goToStep, which keep it between 0 and stepCount - 1.
 * One event-loop turn after construction, the logger's key/value table files are read into the
 * setup holder. Confirm on the last step sends the holder's document to the logger, either as a
 * create or, after a question, as an update. Both requests set m_busy, which keeps confirm from
 * sending while one runs, and both stop without touching the screen if the wizard left the
 * navigator during the wait.
 */
#include "screens/edit_create_setup_screen.h"

#include "api/device_manager/setup_requests.h"
#include "components/app_icons.h"
#include "components/device_setup_steps/step1_general_settings.h"
#include "components/device_setup_steps/step2_choose_connected_sensors.h"
#include "components/device_setup_steps/step3_choose_virtual_sensors.h"
#include "components/device_setup_steps/step4_channel_settings.h"
#include "components/device_setup_steps/step5_verify_and_save.h"
#include "components/dialogs.h"
#include "components/layout_items.h"
#include "components/navigator.h"
#include "components/stepper.h"
#include "components/style_sheet.h"
#include "components/window_width_watcher.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"
#include "providers/device_setup_notifier.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Edge in pixels of the square icons on the step buttons, used both to draw the icons and as the
// buttons' icon size.
constexpr int iconSize = 20;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceSetupNotifier &setupHolder()
{
    return AppContext::instance()->deviceSetupNotifier();
}

// Both literals are decoded as UTF-8 so the Turkish letters stay intact, then both are handed to
// trEn.
QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

// Titles in step order; their count has to match stepCount and the cases of createStep.
QStringList stepTitles()
{
    return { text("Genel Ayarlar", "General Settings"), text("Bağlı Sensörler", "Connected Sensors"),
        text("Sanal Sensörler", "Virtual Sensors"), text("Veri kanalları", "Data channels"),
        text("Doğrula ve Kaydet", "Verify and Save") };
}

QString errorTitle()
{
    return text("Hata", "Error");
}

// The accessible name is the caption, so assistive tools read out the visible text. The look comes
// from the style sheet that stepControls sets on the buttons' parent.
QPushButton *stepButton(const QString &objectName, const QString &caption, const QPixmap &icon)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(icon);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setAccessibleName(caption);
    return button;
}

} // namespace

EditCreateSetupScreen::EditCreateSetupScreen(const QString &title, QWidget *parent)
    : TitledPage(title, parent)
    , m_stepper(new Stepper)
{
    setObjectName(QStringLiteral("editCreateSetupScreen"));
    m_stepper->setObjectName(QStringLiteral("setupStepper"));
    m_stepper->setAccessibleName(title);

    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("setupWizardPanel"));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(12, 12, 12, 12);
    panelLayout->addWidget(m_stepper);
    panel->setAttribute(Qt::WA_StyledBackground);
    addContent(panel);

    // A tap on a step header goes to goToStep directly, so it does not pass through the sensor
    // check that goForward makes on step 1.
    connect(m_stepper, &Stepper::stepTapped, this, &EditCreateSetupScreen::goToStep);
    auto *watcher = new WindowWidthWatcher(this);
    connect(watcher, &WindowWidthWatcher::windowResized, this, &EditCreateSetupScreen::updateOrientation);
    connect(&theme(), &ColorNotifire::changed, this, &EditCreateSetupScreen::applyTheme);
    connect(AppContext::instance(), &AppContext::localeChanged, this, &EditCreateSetupScreen::retranslate);

    m_stepper->setTitles(stepTitles());
    // retranslate builds the first step's body through showStep and styles the panel; without this
    // call the stepper would show no content until the locale changes.
    retranslate();
    updateOrientation();
    // The first frame shows the first step; the table files are read after it.
    QTimer::singleShot(0, this, [this] { getDeviceKeyValueTableFiles(); });
}

QWidget *EditCreateSetupScreen::createStep(int index)
{
    switch (index) {
    case 0:
        return new Step1_GeneralSettings;
    case 1:
        return new Step2_ChooseConnectedSensors;
    case 2:
        return new Step3_ChooseVirtualSensors;
    case 3:
        return new Step4_ChannelSettings;
    default:
        return new Step5_VerifyAndSave;
    }
}

QCoro::Task<> EditCreateSetupScreen::getDeviceKeyValueTableFiles()
{
    // The guard tells whether the screen was deleted during the co_await; `this` alone would give
    // no way to know.
    QPointer<EditCreateSetupScreen> self(this);
    m_busy = true;
    DeviceManagerNotifier &device = AppContext::instance()->deviceManagerNotifier();
    // Plain HTTP to the holder's IP; with no IP known the address is only the scheme. The token is
    // empty when none is held.
    const QString baseAddress = QStringLiteral("http://") + device.ip().value_or(QString());
    const QString token = device.token().value_or(QString());
    const DialogHandle loading = showLoadingDialog(
        this, theme(), text("Anahtar Değer Tabloları Getiriliyor..", "Getting Key Value Tables..."));

    const Result<DeviceKeyValueTableFileResponse> reply = co_await fetchDeviceKeyValueTableFile(baseAddress, token);
    loading.close();
    // A wizard that has gone leaves the holder as it is.
    if (!self || !self->isShown()) {
        co_return;
    }
    m_busy = false;
    // A failed request and a reply whose list cannot be read both end up as one error Result, so a
    // single branch shows either message.
    const Result<QList<DeviceKeyValueTableFile>> files = reply
        ? reply->getDeviceKeyValueTableFile()
        : Result<QList<DeviceKeyValueTableFile>>(std::unexpected(reply.error()));
    if (!files) {
        // The wizard stays usable; the holder keeps the list of the last successful read.
        showErrorPopup(this, theme(), { .title = errorTitle(), .message = files.error() });
        co_return;
    }
    // The holder's list is replaced only on success.
    setupHolder().setKeyValueTableFiles(*files);
}

// Does nothing on step 0, where no Back button is shown anyway.
void EditCreateSetupScreen::goBack()
{
    if (m_currentStep > 0) {
        goToStep(m_currentStep - 1);
    }
}

void EditCreateSetupScreen::goForward()
{
    switch (m_currentStep) {
    // Step 1 needs at least one sensor in the holder's document. With an empty list, an error is
    // shown and the wizard stays on step 1.
    case 1:
        if (setupHolder().setupDetail().sensors.isEmpty()) {
            showErrorPopup(this, theme(),
                { .title = errorTitle(),
                    .message
                    = text("En az bir adet sensör seçilmelidir.", "At least one sensor should be selected.") });
            return;
        }
        goToStep(m_currentStep + 1);
        return;
    // On the last step (index 4) the forward button is Confirm, so it sends instead of moving.
    case stepCount - 1:
        confirm();
        return;
    default:
        goToStep(m_currentStep + 1);
        return;
    }
}

void EditCreateSetupScreen::goToStep(int index)
{
    // Out-of-range indexes are ignored. A tap on the current step is also ignored, so it does not
    // rebuild that step's content.
    if (index < 0 || index >= stepCount || index == m_currentStep) {
        return;
    }
    m_currentStep = index;
    showStep();
}

void EditCreateSetupScreen::confirm()
{
    // Blocks a second send while the table-file read or an earlier send is still running.
    if (m_busy) {
        return;
    }
    // The mode is the holder's at this moment, whatever the title says.
    if (!setupHolder().isEditMode()) {
        sendSetup(false);
        return;
    }
    // The callback holds a QPointer because the question can be answered after the wizard has been
    // deleted.
    showQuestionPopup(
        [self = QPointer(this)] {
            if (self) {
                self->sendSetup(true);
            }
        },
        this,
        text("Kurulum bilgileri değiştirilmek üzere.\nDevam etmek istediğinize emin misiniz?",
            "Setup information is about to be changed.\nAre you sure you want to continue?"),
        theme(), text("Güncelleme", "Update"));
}

QCoro::Task<> EditCreateSetupScreen::sendSetup(bool update)
{
    QPointer<EditCreateSetupScreen> self(this);
    m_busy = true;
    DeviceManagerNotifier &device = AppContext::instance()->deviceManagerNotifier();
    const QString baseAddress = QStringLiteral("http://") + device.ip().value_or(QString());
    const QString token = device.token().value_or(QString());
    // The document is copied by value before the request, so what is sent is the holder's state at
    // the moment of Confirm.
    const DeviceSetupDetail detail = setupHolder().setupDetail();
    const DialogHandle loading = showLoadingDialog(this, theme(),
        update ? text("Kurulum düzenleniyor..", "The setup is being organized.")
               : text("Kurulum oluşturuluyor..", "Creating a setup.."));

    // Starts out as a plain false, and each branch below replaces it with the reply.
    Result<bool> sent = false;
    if (update) {
        sent = co_await fetchEditSetup(baseAddress, token, detail);
    } else {
        sent = co_await fetchCreateSetup(baseAddress, token, detail);
    }
    loading.close();
    if (!self || !self->isShown()) {
        co_return;
    }
    m_busy = false;
    if (!sent) {
        // The wizard stays on its last step with the document as it is, so Confirm can be pressed again.
        showErrorPopup(this, theme(),
            { .title = update ? text("Kurulum Düzenlenemedi!", "Setup Failed to Arrange!")
                              : text("Kurulum eklenemedi!", "Failed to add setup"),
                .message = sent.error() });
        co_return;
    }
    // saved() is emitted while the wizard is still on the navigator. It is popped only when it is
    // the top screen, so no screen pushed above it is closed in its place.
    Q_EMIT saved();
    Navigator *navigator = Navigator::of(this);
    if (navigator && navigator->currentScreen() == this) {
        navigator->pop();
    }
}

void EditCreateSetupScreen::showStep()
{
    // Each call builds a fresh body. applyTheme later finds the controls inside it by the object
    // name setupStepControls.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("setupStepBody"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(createStep(m_currentStep));
    layout->addWidget(stepControls());
    m_stepper->setCurrentStep(m_currentStep);
    m_stepper->setContent(body);
}

QWidget *EditCreateSetupScreen::stepControls()
{
    auto *controls = new QWidget;
    controls->setObjectName(QStringLiteral("setupStepControls"));
    auto *layout = new QHBoxLayout(controls);
    layout->setContentsMargins(0, 8, 0, 8);
    // Colours are read when the controls are built, so a theme change needs new controls;
    // applyTheme makes them.
    const QColor ink = theme().textcolore();

    // Three equal thirds: Back at the left (none on the first step), an empty middle, Next or Confirm at the right.
    auto *left = new QWidget;
    auto *leftLayout = new QHBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    if (m_currentStep > 0) {
        QPushButton *back
            = stepButton(QStringLiteral("stepBackButton"), text("GERİ", "BACK"), AppIcons::backArrow(ink, iconSize));
        connect(back, &QPushButton::clicked, this, &EditCreateSetupScreen::goBack);
        leftLayout->addWidget(back, 0, Qt::AlignLeft);
    }
    // On step 0 the left third holds only this stretch, which keeps Next at the right edge.
    leftLayout->addStretch();

    auto *right = new QWidget;
    auto *rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addStretch();
    // Only step 4 gets Confirm with a check icon; steps 0 to 3 get Next with a forward arrow.
    const bool last = m_currentStep == stepCount - 1;
    QPushButton *forward = last
        ? stepButton(QStringLiteral("stepConfirmButton"), text("Onayla", "Confirm"), AppIcons::check(ink, iconSize))
        : stepButton(QStringLiteral("stepNextButton"), text("İLERİ", "NEXT"), AppIcons::forwardArrow(ink, iconSize));
    if (!last) {
        // The arrow points the way the button goes: after the caption.
        forward->setLayoutDirection(Qt::RightToLeft);
    }
    connect(forward, &QPushButton::clicked, this, &EditCreateSetupScreen::goForward);
    rightLayout->addWidget(forward, 0, Qt::AlignRight);

    // Equal stretch factors of 1 give the left part, the gap and the right part a third each,
    // whatever the button widths.
    layout->addWidget(left, 1);
    layout->addStretch(1);
    layout->addWidget(right, 1);

    const QString buttonStyle = QStringLiteral("QPushButton { color: %1; background: transparent; border: none; "
                                               "padding: 8px 12px; font-weight: bold; }"
                                               "QPushButton:hover { background: %2; border-radius: 4px; }"
                                               "QPushButton:focus { border: 1px solid %1; border-radius: 4px; }")
                                    .arg(StyleSheet::color(ink), StyleSheet::color(theme().containcolore1()));
    controls->setStyleSheet(buttonStyle);
    return controls;
}

void EditCreateSetupScreen::showEvent(QShowEvent *event)
{
    TitledPage::showEvent(event);
    // Only now is the wizard in the window whose width decides.
    updateOrientation();
}

void EditCreateSetupScreen::updateOrientation()
{
    const int width = WindowWidthWatcher::windowWidthOf(this);
    // At a window width of 830 or more the headers stand in a row; at 829 or less they stand in a
    // column.
    m_stepper->setOrientation(
        width >= horizontalStepperWidth ? Stepper::Orientation::Horizontal : Stepper::Orientation::Vertical);
}

void EditCreateSetupScreen::retranslate()
{
    m_stepper->setTitles(stepTitles());
    // The step and its controls carry texts of their own: build them again.
    showStep();
    applyTheme();
}

void EditCreateSetupScreen::applyTheme()
{
    // The panel is found by its object name, which the constructor set.
    const ColorNotifire &colors = theme();
    m_stepper->setDark(colors.isDarkMode());
    if (QWidget *panel = findChild<QWidget *>(QStringLiteral("setupWizardPanel"))) {
        panel->setStyleSheet(QStringLiteral("#setupWizardPanel { background: %1; border-radius: 8px; }")
                                 .arg(StyleSheet::color(colors.containcolore1())));
    }
    // The buttons' icons are drawn in the text colour: new controls, the step keeps what was entered.
    QWidget *body = m_stepper->content();
    QWidget *old = body ? body->findChild<QWidget *>(QStringLiteral("setupStepControls")) : nullptr;
    if (old) {
        // Only the controls are swapped inside the body's layout; the step widget stays, so values
        // already entered remain.
        replaceFilled(body->layout(), old, stepControls());
    }
}

// True only when a navigator is found and holds this screen anywhere in its stack, not only at the
// top. The coroutines use it to tell that the wizard was closed while they waited.
bool EditCreateSetupScreen::isShown() const
{
    const Navigator *navigator = Navigator::of(this);
    return navigator && navigator->contains(this);
}
