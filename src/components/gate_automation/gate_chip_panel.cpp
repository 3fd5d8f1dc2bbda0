/*
 * Creates the fourteen status chips in a wrapping layout packed at its start and keeps a pointer
 * to each. showDetail then rewrites each chip's value text and colour from one module detail and
 * the two status texts it is given. The value texts go through trEn at each call, so calling
 * showDetail again shows them in the language in use then.
 */
#include "components/gate_automation/gate_chip_panel.h"

#include "components/gate_automation/gate_colors.h"
#include "components/gate_automation/status_chip.h"
#include "components/spread_wrap_layout.h"
#include "l10n/app_localizations.h"

namespace {

QString activeText(bool active)
{
    // Shared by the chips that show a flag as Active or Passive, including the earthquake chip.
    return active ? trEn(QStringLiteral("Aktif"), QStringLiteral("Active"))
                  : trEn(QStringLiteral("Pasif"), QStringLiteral("Passive"));
}

QString suitableText(bool suitable)
{
    return suitable ? trEn(QStringLiteral("Uygun"), QStringLiteral("Suitable"))
                    : trEn(QStringLiteral("Uygun Değil"), QStringLiteral("Not Suitable"));
}

void showActive(StatusChip *chip, bool active)
{
    // True reads Active in green, false Passive in grey.
    chip->setValue(activeText(active), active ? GateColors::green : GateColors::grey);
}

void showSuitable(StatusChip *chip, bool suitable)
{
    // True reads Suitable in green, false Not Suitable in red.
    chip->setValue(suitableText(suitable), suitable ? GateColors::green : GateColors::red);
}

} // namespace

GateChipPanel::GateChipPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("gateChipPanel"));
    // The layout is installed on the panel itself; addChip reaches it through layout().
    auto *chips = new SpreadWrapLayout(this, 8, 8);
    chips->setPacking(SpreadWrapLayout::Packing::Start);
    chips->setContentsMargins(0, 0, 0, 0);
    m_controlMethod
        = addChip("controlMethodChip", trEn(QStringLiteral("Kontrol Methodu"), QStringLiteral("Control Method")));
    m_upperLimit
        = addChip("upperLimitChip", trEn(QStringLiteral("Üst Lim. Anahtar"), QStringLiteral("Upper Limit Key")));
    m_lowerLimit = addChip("lowerLimitChip", trEn(QStringLiteral("Alt Lim. Anahtar"), QStringLiteral("Lower Lim Key")));
    m_contactor1 = addChip("contactor1Chip", trEn(QStringLiteral("Kontaktör 1"), QStringLiteral("Contactor 1")));
    m_contactor2 = addChip("contactor2Chip", trEn(QStringLiteral("Kontaktör 2"), QStringLiteral("Contactor 2")));
    m_thermic1 = addChip("thermic1Chip", trEn(QStringLiteral("Termik 1"), QStringLiteral("Thermic 1")));
    m_thermic2 = addChip("thermic2Chip", trEn(QStringLiteral("Termik 2"), QStringLiteral("Thermic 2")));
    m_earthquake = addChip("earthquakeChip", trEn(QStringLiteral("Deprem Durum"), QStringLiteral("Earthquake Status")));
    m_phase = addChip("phaseChip", trEn(QStringLiteral("Faz Durum"), QStringLiteral("Phase Status")));
    m_oilPressure = addChip("oilPressureChip", trEn(QStringLiteral("Yağ Basıncı"), QStringLiteral("Oil Pressure")));
    m_oilLevel = addChip("oilLevelChip", trEn(QStringLiteral("Yağ Seviyesi"), QStringLiteral("Oil Level")));
    m_laserLevel = addChip("laserLevelChip", trEn(QStringLiteral("Lazer Seviyesi"), QStringLiteral("Laser Level")));
    m_systemStatus = addChip("systemStatusChip", trEn(QStringLiteral("Sistem Durum"), QStringLiteral("System Status")));
    m_gateStatus = addChip("gateStatusChip", trEn(QStringLiteral("Kapak Durum"), QStringLiteral("Gate Status")));
}

StatusChip *GateChipPanel::addChip(const char *objectName, const QString &title)
{
    auto *chip = new StatusChip(title);
    // Object names are plain ASCII literals, so Latin-1 conversion keeps them as written.
    chip->setObjectName(QString::fromLatin1(objectName));
    layout()->addWidget(chip);
    return chip;
}

void GateChipPanel::showDetail(
    const GateControllerModuleDetail &detail, const QString &systemStatusText, const QString &gateStatusText)
{
    // Remote mode reads Remote in green; otherwise the text is Manuel, the same in both languages,
    // in grey.
    m_controlMethod->setValue(
        detail.remoteModeActive ? trEn(QStringLiteral("Uzaktan"), QStringLiteral("Remote")) : QStringLiteral("Manuel"),
        detail.remoteModeActive ? GateColors::green : GateColors::grey);
    showActive(m_upperLimit, detail.topLevelLimitActive);
    showActive(m_lowerLimit, detail.bottomLevelLimitActive);
    showActive(m_contactor1, detail.contactor1Active);
    showActive(m_contactor2, detail.contactor2Active);
    // The thermal chips show the tripped flags: a tripped relay reads Active in green.
    showActive(m_thermic1, detail.thermalRelay1Tripped);
    showActive(m_thermic2, detail.thermalRelay2Tripped);
    // A detected earthquake reads Active in green, and none reads Passive in red.
    m_earthquake->setValue(
        activeText(detail.earthquakeDetected), detail.earthquakeDetected ? GateColors::green : GateColors::red);
    showSuitable(m_phase, detail.phaseHealthyOk);
    showSuitable(m_oilPressure, detail.oilPressureOk);
    showSuitable(m_oilLevel, detail.oilLevelOk);
    // The raw sensor level, always shown as a reading in amber.
    m_laserLevel->setValue(QString::number(detail.laserSensorLevel), GateColors::amber);
    // Green only for the exact text Normal. Example: codes [0] give Normal in green, codes [0, 7]
    // give two lines in red, and an empty text is red too.
    m_systemStatus->setValue(
        systemStatusText, systemStatusText == QStringLiteral("Normal") ? GateColors::green : GateColors::red);
    m_gateStatus->setValue(gateStatusText, GateColors::amber);
}
