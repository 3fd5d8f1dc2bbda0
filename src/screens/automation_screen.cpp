/*
 * Lets the user pick a gate controller module from the device's list, see its detail, and move or
 * stop it. initPage reads the module list once after the first frame; its result sets
 * m_isSupported, which showBody turns into the loading, unsupported or normal body. Clicking a
 * module reads its detail, and only if that read succeeds does changeGate select the module and
 * start streamGateDetails, a single-shot timer loop that rereads the selected gate's detail.
 * showGate draws whatever m_gateDetail and m_selectedGate hold, and the command buttons act on the
 * selected gate's id.
 */
#include "screens/automation_screen.h"

#include "api/device_manager/gate_controller_requests.h"
#include "common/timer_intervals.h"
#include "components/app_icons.h"
#include "components/dialogs.h"
#include "components/elided_text_button.h"
#include "components/gate_automation/gate_chip_panel.h"
#include "components/gate_automation/gate_colors.h"
#include "components/gate_automation/gate_opening.h"
#include "components/gate_automation/gate_status_texts.h"
#include "components/gate_automation/gate_target_dialog.h"
#include "components/gate_automation/percentage_rectangle.h"
#include "components/korvalis_resposive_table.h"
#include "components/loading_indicator.h"
#include "components/navigator.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/spread_wrap_layout.h"
#include "components/style_sheet.h"
#include "components/vertical_scroll_area.h"
#include "extension/number_text.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/connected_device.h"
#include "providers/device_manager_notifier.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Height of the module list, and of the gate panel while no gate is shown, so both boxes line up.
constexpr int boxHeight = 280;
constexpr int textPixelSize = 15;
constexpr int buttonIconSize = 18;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// Word-wrapped label for the gate panel; showGate sets its text later.
QLabel *panelText(const char *objectName, bool bold = false)
{
    QLabel *label = plainLabel(QString(), textPixelSize, bold);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setWordWrap(true);
    return label;
}

// Coloured command button with a white icon drawn by the given AppIcons function. The focus style
// adds a white border so keyboard focus shows on the coloured background.
QPushButton *commandButton(
    const char *objectName, const QString &text, const QColor &color, QPixmap (*icon)(const QColor &, int))
{
    auto *button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(40);
    button->setIcon(icon(Qt::white, buttonIconSize));
    button->setIconSize(QSize(buttonIconSize, buttonIconSize));
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; color: white; border: none; border-radius: 6px; padding: 6px 12px; }"
        "QPushButton:focus { border: 2px solid white; }")
                              .arg(StyleSheet::color(color)));
    return button;
}

QFrame *framedBox(const char *objectName)
{
    auto *box = new QFrame;
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

} // namespace

// All three bodies are added at once, and showBody keeps only one visible. The poll timer is
// single-shot, so each detail read schedules the next one itself.
AutomationScreen::AutomationScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Otomasyon Ekranı"), QStringLiteral("Automation Screen")), parent)
    , m_pollTimer(new QTimer(this))
    , m_loadingBody(new QWidget)
    , m_unsupportedText(plainLabel(trEn(QStringLiteral("Bu özellik cihazınız tarafından desteklenmiyor"),
                                       QStringLiteral("This feature is not supported by your device")),
          textPixelSize, true))
    , m_supportedBody(new QWidget)
    , m_chipPanel(new GateChipPanel)
    , m_moduleListBox(framedBox("moduleListBox"))
    , m_moduleList(new QVBoxLayout)
    , m_gatePanel(framedBox("gatePanel"))
    , m_selectGateText(
          plainLabel(trEn(QStringLiteral("Kapak seçiniz"), QStringLiteral("Select gate")), textPixelSize, true))
    , m_gateView(new QWidget)
    , m_gateNameText(panelText("gateNameText", true))
    , m_lastDataDateText(panelText("lastDataDateText"))
    , m_openingLevelText(panelText("openingLevelText"))
    , m_percentOpennessText(panelText("percentOpennessText"))
    , m_percentageRectangle(new PercentageRectangle({}, {}))
{
    setObjectName(QStringLiteral("automationScreen"));
    setAccessibleName(trEn(QStringLiteral("Otomasyon Ekranı"), QStringLiteral("Automation Screen")));
    m_pollTimer->setSingleShot(true);
    connect(m_pollTimer, &QTimer::timeout, this, [this] { streamGateDetails(); });

    auto *loadingRow = new QHBoxLayout(m_loadingBody);
    loadingRow->setContentsMargins(0, 48, 0, 48);
    loadingRow->addWidget(new LoadingIndicator, 0, Qt::AlignCenter);

    m_unsupportedText->setObjectName(QStringLiteral("unsupportedText"));
    m_unsupportedText->setAlignment(Qt::AlignCenter);
    m_unsupportedText->setWordWrap(true);
    m_unsupportedText->setContentsMargins(0, 48, 0, 48);

    m_moduleListBox->setFixedHeight(boxHeight);
    auto *listContent = new QWidget;
    listContent->setLayout(m_moduleList);
    m_moduleList->setContentsMargins(4, 4, 4, 4);
    m_moduleList->setSpacing(0);
    // The trailing stretch keeps the module buttons at the top; buildModuleList inserts before it
    // with count() - 1.
    m_moduleList->addStretch();
    auto *listFrame = new QVBoxLayout(m_moduleListBox);
    listFrame->setContentsMargins(1, 1, 1, 1);
    listFrame->addWidget(verticalScrollArea(QStringLiteral("moduleListScroll"), listContent));

    auto *boxes = new QWidget;
    // Side by side from the medium width on, with a gap between them; one above the other below it.
    auto *boxRow = new ResponsiveRow(boxes, 25);
    boxRow->setSpacing(16);
    // Spans out of 25 columns: on small widths each box takes the full row; from medium on, the
    // list takes 8, the gap 1 and the panel 16.
    boxRow->addWidget(m_moduleListBox, { .xs = 25, .md = 8 });
    boxRow->addSpacing(QSize(16, 0), { .xs = 0, .md = 1 });
    boxRow->addWidget(m_gatePanel, { .xs = 25, .md = 16 });
    // The shorter box stands at the top of the line, level with the taller one.
    boxRow->setAlignment(m_moduleListBox, Qt::AlignTop);
    boxRow->setAlignment(m_gatePanel, Qt::AlignTop);
    buildGatePanel();

    auto *supported = new QVBoxLayout(m_supportedBody);
    supported->setContentsMargins(0, 0, 0, 0);
    supported->setSpacing(16);
    supported->addWidget(m_chipPanel);
    supported->addWidget(boxes);

    addContent(m_loadingBody);
    addContent(m_unsupportedText);
    addContent(m_supportedBody);

    connect(&theme(), &ColorNotifire::changed, this, &AutomationScreen::applyTheme);
    applyTheme();
    showBody();
    // Starts with the panel showing the select-gate prompt, since no detail is held yet.
    showGate();
    // The first frame shows the progress indicator; the list is read after it.
    QTimer::singleShot(0, this, [this] { initPage(); });
}

// Builds the gate panel once. The three buttons read the selected id at click time through
// selectedId, which gives 0 when nothing is selected; the buttons sit in m_gateView, which is
// visible only while a gate is selected and shown.
void AutomationScreen::buildGatePanel()
{
    m_selectGateText->setObjectName(QStringLiteral("selectGateText"));
    m_selectGateText->setAlignment(Qt::AlignCenter);
    m_selectGateText->setWordWrap(true);

    auto *column = new QWidget;
    auto *texts = new QVBoxLayout(column);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(8);
    texts->addWidget(m_gateNameText);
    texts->addWidget(m_lastDataDateText);
    texts->addWidget(m_openingLevelText);
    texts->addWidget(m_percentOpennessText);
    auto *buttons = new QWidget;
    new SpreadWrapLayout(buttons, 8, 8);
    buttons->layout()->setContentsMargins(0, 8, 0, 0);
    const auto selectedId = [this] { return m_selectedGate ? m_selectedGate->id : 0; };
    QPushButton *getInfo = commandButton("getInfoButton", trEn(QStringLiteral("Bilgi Al"), QStringLiteral("Get Info")),
        GateColors::amber, &AppIcons::infoOutline);
    connect(
        getInfo, &QPushButton::clicked, this, [this, selectedId] { getDetailOfGateControllerModule(selectedId()); });
    QPushButton *pause = commandButton(
        "pauseButton", trEn(QStringLiteral("Durdur"), QStringLiteral("Pause")), GateColors::red, &AppIcons::stop);
    connect(pause, &QPushButton::clicked, this, [this, selectedId] { stopGateMovement(selectedId()); });
    QPushButton *level = commandButton("levelButton", trEn(QStringLiteral("Seviye"), QStringLiteral("Level")),
        GateColors::green, &AppIcons::upDownArrows);
    connect(level, &QPushButton::clicked, this, [this, selectedId] { startGateToMove(selectedId()); });
    m_gateButtons = { getInfo, pause, level };
    for (QPushButton *button : std::as_const(m_gateButtons)) {
        buttons->layout()->addWidget(button);
    }
    texts->addWidget(buttons);
    texts->addStretch();

    auto *view = new SpreadWrapLayout(m_gateView, 16, 16);
    view->setContentsMargins(0, 0, 0, 0);
    view->addWidget(column);
    view->addWidget(m_percentageRectangle);

    auto *panel = new QVBoxLayout(m_gatePanel);
    panel->setContentsMargins(16, 16, 16, 16);
    panel->addWidget(m_selectGateText);
    panel->addWidget(m_gateView);
}

// Each button captures its module by value, so a click still carries it after the list changes.
// For example, if the list is longer than maximumModuleRows, the extra entries get no button, and
// rowLimitLabel shows how many are shown out of the total.
void AutomationScreen::buildModuleList()
{
    // Only the first entries get a button; the note under them tells how many the list has.
    const qsizetype shown = std::min<qsizetype>(m_gateModules.size(), maximumModuleRows);
    for (qsizetype index = 0; index < shown; ++index) {
        const GateControllerModule &module = m_gateModules.at(index);
        auto *button = new ElidedTextButton(module.name);
        button->setObjectName(QStringLiteral("gateModule%1").arg(module.id));
        connect(button, &QPushButton::clicked, this, [this, module] { changeGate(module); });
        // Inserted before the stretch, so the stretch stays last.
        m_moduleList->insertWidget(m_moduleList->count() - 1, button);
    }
    if (m_gateModules.size() > shown) {
        QLabel *note = KorvalisResposiveTable::rowLimitLabel(int(shown), m_gateModules.size(), 14);
        note->setObjectName(QStringLiteral("moduleListLimitNote"));
        note->setContentsMargins(12, 8, 12, 8);
        m_moduleList->insertWidget(m_moduleList->count() - 1, note);
    }
}

// Three states come from m_isSupported: no value while reading shows the indicator, false shows
// the unsupported text, and true shows the chips and boxes.
void AutomationScreen::showBody()
{
    m_loadingBody->setVisible(!m_isSupported.has_value());
    m_unsupportedText->setVisible(m_isSupported == false);
    m_supportedBody->setVisible(m_isSupported == true);
}

// The chips appear once any detail has been read, even before a selection, while the gate view
// needs both a detail and a selected gate. Without them the panel is fixed at boxHeight to match
// the list; with them its height limits are lifted so it fits its content.
void AutomationScreen::showGate()
{
    m_chipPanel->setVisible(m_gateDetail.has_value());
    if (m_gateDetail) {
        m_chipPanel->showDetail(*m_gateDetail, m_systemStatusText, m_gateStatusText);
    }
    const bool shown = m_gateDetail && m_selectedGate;
    m_selectGateText->setVisible(!shown);
    m_gateView->setVisible(shown);
    if (shown) {
        m_gatePanel->setMinimumHeight(0);
        m_gatePanel->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        m_gatePanel->setFixedHeight(boxHeight);
        return;
    }
    const GateControllerModuleDetail &detail = *m_gateDetail;
    setShownText(m_gateNameText, m_selectedGate->name);
    // The date is when the app last got a detail in getDetailOfGateControllerModule, not a time
    // from the device; polled updates do not change it.
    m_lastDataDateText->setText(m_lastDataDate
            ? trEn(QStringLiteral("Son veri tarihi"), QStringLiteral("Last data date")) + QStringLiteral(" : ")
                + m_lastDataDate->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            : trEn(QStringLiteral("Son veri tarihi okunamadı"), QStringLiteral("Last data date could not be read")));
    m_openingLevelText->setText(trEn(QStringLiteral("Açıklık Seviyesi"), QStringLiteral("Opennes Level"))
        + QStringLiteral(" : ") + formatReal(detail.gateOpeningLevel) + QStringLiteral(" cm"));
    // The percentage comes from GateOpening::percent of the held detail and is shown after a %
    // sign.
    m_percentOpennessText->setText(trEn(QStringLiteral("Açıklık yüzdesi"), QStringLiteral("Percent openness"))
        + QStringLiteral(" : %") + GateOpening::percentText(GateOpening::percent(detail)));
    m_percentageRectangle->setGate(detail, *m_selectedGate);
}

// Repaints the two framed boxes and the module list from the theme. The frame rule is filled with
// each box's object name, so it applies to that box alone and not to frames nested inside it.
void AutomationScreen::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QString frame = QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 8px; background: %3; }");
    m_moduleListBox->setStyleSheet(frame.arg(m_moduleListBox->objectName(), StyleSheet::color(colors.textcolore2()),
        StyleSheet::color(colors.containcolore1())));
    // A style sheet on the box takes its labels off the page's palette; they get the text colour here.
    m_gatePanel->setStyleSheet(frame.arg(m_gatePanel->objectName(), StyleSheet::color(colors.textcolore2()),
                                   StyleSheet::color(colors.containcolore1()))
        + QStringLiteral("QLabel { color: %1; }").arg(StyleSheet::color(colors.textcolore())));
    // One sheet for the list's buttons, not one per button: a sheet of its own on each of a thousand
    // buttons would be read a thousand times.
    m_moduleList->parentWidget()->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; text-align: left; padding: 8px 12px; border: none; }"
                       "QPushButton:hover, QPushButton:focus { background: %2; } QLabel { color: %1; }")
            .arg(StyleSheet::color(colors.textcolore()), StyleSheet::color(colors.getsecoundcontain())));
}

// True when the screen has no Navigator or the navigator no longer holds it; each coroutine checks
// this after awaiting, so replies for a page that was left are dropped.
bool AutomationScreen::isClosed() const
{
    const Navigator *navigator = Navigator::of(this);
    return !navigator || !navigator->contains(this);
}

// A failed read marks the device unsupported, so the page shows the unsupported text along with
// the error; nothing here reads the list again.
QCoro::Task<> AutomationScreen::initPage()
{
    QPointer<AutomationScreen> self(this);
    const DialogHandle loading = showLoadingDialog(this, theme(),
        trEn(QStringLiteral("Kapak bilgileri okunuyor.."), QStringLiteral("The gate information is reading..")));
    const QString base = ConnectedDevice::baseAddress();
    const QString key = ConnectedDevice::token();
    const Result<QList<GateControllerModule>> modules = co_await fetchDeviceGateControllerModule(base, key);
    // Closed before the screen check, so the dialog does not stay behind on a page that is gone.
    loading.close();
    if (!self || self->isClosed()) {
        co_return;
    }
    if (!modules) {
        m_isSupported = false;
        showBody();
        showErrorPopup(this, theme(), { .message = modules.error() });
        co_return;
    }
    m_gateModules = *modules;
    m_isSupported = true;
    buildModuleList();
    showBody();
}

// The module is taken by value, so the coroutine frame owns it across the await. A failed read
// leaves the previous selection in place; only a successful one switches the selection and starts
// polling for the new gate.
QCoro::Task<> AutomationScreen::changeGate(GateControllerModule module)
{
    QPointer<AutomationScreen> self(this);
    co_await getDetailOfGateControllerModule(module.id);
    if (!self || self->isClosed() || !m_isDetailRead) {
        co_return;
    }
    m_selectedGate = module;
    showGate();
    // If a poll for the previous gate is still in flight, this call returns at once. That poll's
    // reply is then dropped by the id check, and the poll schedules the next cycle itself.
    streamGateDetails();
}

// Used both when a module is chosen and by the Get Info button. Success stores the detail, stamps
// the read time and refreshes the status texts; failure sets m_isDetailRead to false and keeps the
// old detail.
QCoro::Task<> AutomationScreen::getDetailOfGateControllerModule(int id)
{
    QPointer<AutomationScreen> self(this);
    const DialogHandle loading = showLoadingDialog(
        this, theme(), trEn(QStringLiteral("Kapak detayı okunuyor.."), QStringLiteral("The gate detail is reading")));
    const QString base = ConnectedDevice::baseAddress();
    const QString key = ConnectedDevice::token();
    const Result<GateControllerModuleDetail> detail = co_await fetchDeviceGateControllerModuleDetail(base, key, id);
    loading.close();
    if (!self || self->isClosed()) {
        co_return;
    }
    if (!detail) {
        m_isDetailRead = false;
        showErrorPopup(this, theme(), { .message = detail.error() });
        co_return;
    }
    m_gateDetail = *detail;
    m_lastDataDate = QDateTime::currentDateTime();
    chechSystemIssue(*detail);
    m_isDetailRead = true;
}

// One poll cycle. m_isFetching keeps a direct call and a timer-started call from overlapping. With
// no gate selected, the loop ends until changeGate starts it again.
QCoro::Task<> AutomationScreen::streamGateDetails()
{
    if (m_isFetching || isClosed()) {
        co_return;
    }
    // This cycle schedules the next one; one that is still due would only end at once.
    m_pollTimer->stop();
    if (!m_selectedGate) {
        co_return;
    }
    QPointer<AutomationScreen> self(this);
    m_isFetching = true;
    const int id = m_selectedGate->id;
    const QString base = ConnectedDevice::baseAddress();
    const QString key = ConnectedDevice::token();
    const Result<GateControllerModuleDetail> detail = co_await fetchDeviceGateControllerModuleDetail(base, key, id);
    // A screen that has gone leaves m_isFetching set and schedules nothing, which ends the loop.
    if (!self || self->isClosed()) {
        co_return;
    }
    m_isFetching = false;
    // A reply about a gate that is no longer selected would show its state under the other's name.
    if (detail && m_selectedGate && m_selectedGate->id == id) {
        // A reply with an opening level of -1 is not stored, so the last good detail stays on
        // screen.
        if (detail->gateOpeningLevel != -1.0) {
            m_gateDetail = *detail;
            chechSystemIssue(*detail);
        } else {
            qInfo().noquote() << "-1 geldi burayı düzelt!";
        }
    }
    // The next cycle is scheduled whatever the reply was, so a failed read is simply tried again
    // at the polling interval.
    m_pollTimer->start(TimerIntervals::interval(TimerInterval::GatePolling));
}

// Refreshes both status texts from the detail, then redraws the chips and the panel with them.
void AutomationScreen::chechSystemIssue(const GateControllerModuleDetail &detail)
{
    m_systemStatusText = GateStatusTexts::systemStatusText(detail.systemIssues);
    m_gateStatusText = GateStatusTexts::gateStatusText(detail.gateStatus);
    showGate();
}

// Opens the target dialog bounded by the held detail's minimum and maximum gate levels; the chosen
// level is sent for the id captured at click time.
void AutomationScreen::startGateToMove(int id)
{
    if (!m_gateDetail) {
        return;
    }
    GateTargetDialog::open(this, theme(), m_gateDetail->minimumGateLevel, m_gateDetail->maximumGateLevel,
        [self = QPointer<AutomationScreen>(this), id](double level) {
            if (self) {
                self->setGateToTargetLevel(id, level);
            }
        });
}

// Only failures are reported; a successful start shows no message here.
QCoro::Task<> AutomationScreen::setGateToTargetLevel(int id, double targetLevel)
{
    QPointer<AutomationScreen> self(this);
    const QString base = ConnectedDevice::baseAddress();
    const QString key = ConnectedDevice::token();
    const Result<StartGateMoveToTarget> reply = co_await fetchStartGateMoveToTarget(base, key, id, targetLevel);
    if (!self || self->isClosed() || reply) {
        co_return;
    }
    showErrorPopup(this, theme(), { .message = reply.error() });
}

// The stop request replies with the same result type as the start request, and here too only
// errors are shown.
QCoro::Task<> AutomationScreen::stopGateMovement(int id)
{
    QPointer<AutomationScreen> self(this);
    const QString base = ConnectedDevice::baseAddress();
    const QString key = ConnectedDevice::token();
    const Result<StartGateMoveToTarget> reply = co_await fetchStopGateMovement(base, key, id);
    if (!self || self->isClosed() || reply) {
        co_return;
    }
    showErrorPopup(this, theme(), { .message = reply.error() });
}
