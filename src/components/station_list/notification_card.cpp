/*
 * Builds and restyles the alarm watch's card for one station. The constructor lays out a stacked
 * state box and the text column, then starts the card as Waiting. setOutcome stores the status,
 * message and cause, updates their labels and then calls applyTheme. applyTheme restyles every
 * text and also picks the state box's page, icon, colour and accessible name from the stored
 * status and message. The name and code lines are cut to the card's width on each resize and theme
 * change, while the region line wraps.
 */
#include "components/station_list/notification_card.h"

#include "components/app_icons.h"
#include "components/breaking_label.h"
#include "components/loading_indicator.h"
#include "components/plain_label.h"
#include "components/station_list/station_list_icons.h"
#include "components/style_sheet.h"
#include "components/text_style.h"
#include "helpers/station_texts.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int boxSize = 64;
// The icon is smaller than its box, so the coloured background set on the icon label shows around
// it.
constexpr int iconSize = 46;
constexpr QRgb green = 0xFF4CAF50;
constexpr QRgb amber = 0xFFFFA000;
constexpr QRgb red = 0xFFF44336;
constexpr QRgb grey = 0xFF9E9E9E;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// A word joiner after each colon, so a wrapped line never parts a name from its number
// ("Number:" at the end of one line, "12" on the next).
QString joinedAtColons(const QString &line)
{
    // line is const, so the colons are replaced in a copy. "Kod:12" becomes "Kod:" with a joiner
    // before "12".
    QString joined = line;
    return joined.replace(QLatin1Char(':'), QStringLiteral(":\u2060"));
}

} // namespace

NotificationCard::NotificationCard(const MCStation &station, QWidget *parent)
    : QFrame(parent)
    , m_stateBox(new QStackedWidget)
    , m_spinner(new LoadingIndicator)
    , m_stateIcon(new QLabel)
    , m_name(plainLabel(station.stationName, 18, true))
    , m_code(plainLabel(trEn(QStringLiteral("İstasyon Kodu"), QStringLiteral("Station Code")) + QStringLiteral(" : ")
          + station.stationCode))
    , m_region(new BreakingLabel(joinedAtColons(StationTexts::qduRbnText(station.qduRbn))))
    , m_divider(new QFrame)
    , m_messageLabel(plainLabel(QString(), 16, true))
    , m_causeLabel(plainLabel(QString(), 14))
{
    setObjectName(QStringLiteral("notificationCard"));
    // Taken before any eliding, so the accessible name is always the whole station name.
    setAccessibleName(m_name->text());
    m_stateBox->setObjectName(QStringLiteral("stateBox"));
    m_stateBox->setFixedSize(boxSize, boxSize);
    m_stateIcon->setObjectName(QStringLiteral("stateIcon"));
    m_stateIcon->setAlignment(Qt::AlignCenter);
    m_stateBox->addWidget(m_spinner);
    m_stateBox->addWidget(m_stateIcon);
    m_name->setObjectName(QStringLiteral("stationName"));
    m_code->setObjectName(QStringLiteral("stationCode"));
    m_region->setObjectName(QStringLiteral("stationRegion"));
    // The region's accessible name is built from the text without the joiners.
    m_region->setAccessibleName(Tools::shortened(StationTexts::qduRbnText(station.qduRbn)));
    m_messageLabel->setObjectName(QStringLiteral("notificationMessage"));
    m_messageLabel->setWordWrap(true);
    m_causeLabel->setObjectName(QStringLiteral("notificationCause"));
    m_causeLabel->setWordWrap(true);
    // Hidden until setOutcome gives a non-empty cause.
    m_causeLabel->hide();
    m_divider->setFrameShape(QFrame::HLine);
    // The region line wraps instead: cut at the end, it would lose the station's number.
    m_oneLiners = { { m_name, m_name->text() }, { m_code, m_code->text() } };
    for (const auto &[label, text] : std::as_const(m_oneLiners)) {
        // The card's width decides, not the text's: a long line is cut instead of widening the card.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // With the Ignored policy and a minimum of 1 pixel, the layout may shrink these labels to
        // any width.
        label->setMinimumWidth(1);
        label->setAccessibleName(text);
    }

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_name);
    texts->addWidget(m_code);
    texts->addWidget(m_region);
    texts->addWidget(m_divider);
    texts->addWidget(m_messageLabel);
    texts->addWidget(m_causeLabel);
    texts->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    // AlignTop keeps the box at the top when the text column grows taller than it.
    layout->addWidget(m_stateBox, 0, Qt::AlignTop);
    // Stretch 1 gives the texts every pixel the box does not take.
    layout->addLayout(texts, 1);

    connect(&theme(), &ColorNotifire::changed, this, &NotificationCard::applyTheme);
    // Starts on the spinner page; this call also runs applyTheme, which gives the card its first
    // styles.
    setOutcome(Waiting, QString());
}

void NotificationCard::setOutcome(int status, const QString &message, const QString &cause)
{
    m_status = status;
    m_message = message;
    m_cause = cause;
    m_causeLabel->setText(cause);
    // An empty cause hides its label, so it leaves no empty line under the message.
    m_causeLabel->setVisible(!cause.isEmpty());
    // The message keeps its line breaks; the last one ends the text, it adds no empty line.
    QString shown = message;
    // Only one trailing break is chopped: "Alarm\n" shows as "Alarm", while "Alarm\n\n" keeps one
    // break.
    if (shown.endsWith(QLatin1Char('\n'))) {
        shown.chop(1);
    }
    setShownText(m_messageLabel, shown);
    // The state box depends on the status and message just stored, so the whole theme pass runs
    // again.
    applyTheme();
}

void NotificationCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Each resize cuts the one-line texts again to the widths their labels now have.
    elideLines();
}

void NotificationCard::elideLines()
{
    for (const auto &[label, text] : std::as_const(m_oneLiners)) {
        // elidedText returns the text unchanged when it fits, and otherwise cuts it with an
        // ellipsis at the right.
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->contentsRect().width()));
    }
}

void NotificationCard::applyTheme()
{
    const ColorNotifire &colors = theme();
    // The selector names the card, so the background and rounded corners do not spread to the
    // frames inside it, such as the divider.
    setStyleSheet(QStringLiteral("QFrame#notificationCard { background: %1; border-radius: 10px; }")
                      .arg(StyleSheet::color(colors.containcolore1())));
    TextStyle { .pixelSize = 18, .bold = true }.applyTo(m_name, colors);
    for (QLabel *label : { m_code, m_region }) {
        TextStyle { .color = colors.secondaryText() }.applyTo(label, colors);
    }
    TextStyle { .pixelSize = 16, .bold = true }.applyTo(m_messageLabel, colors);
    TextStyle { .pixelSize = 14, .color = colors.secondaryText() }.applyTo(m_causeLabel, colors);
    m_divider->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(colors.textcolore2())));
    // New font sizes change how much text fits, so the one-line texts are cut again.
    elideLines();

    // Waiting returns before the icon is touched; the icon page keeps its last picture behind the
    // spinner.
    if (m_status == Waiting) {
        m_stateBox->setCurrentWidget(m_spinner);
        m_stateBox->setAccessibleName(trEn(QStringLiteral("Bekleniyor"), QStringLiteral("Waiting")));
        return;
    }
    // The box's name says what its picture shows, for those who cannot see it.
    QRgb box = green;
    QPixmap icon = AppIcons::check(Qt::white, iconSize);
    QString state = trEn(QStringLiteral("Aktif alarm yok"), QStringLiteral("No active alarm"));
    if (m_status == AlarmOrFailure && m_message == connectionFailure()) {
        box = red;
        icon = StationListIcons::brokenLink(Qt::white, iconSize);
        state = trEn(QStringLiteral("Bağlantı kurulamadı"), QStringLiteral("Connection failed"));
    } else if (m_status == AlarmOrFailure) {
        box = amber;
        icon = StationListIcons::warning(Qt::white, iconSize);
        state = trEn(QStringLiteral("Aktif alarm var"), QStringLiteral("Active alarm"));
    } else if (m_status == Paused) {
        box = grey;
        icon = StationListIcons::hourglass(Qt::white, iconSize);
        state = trEn(QStringLiteral("Otomatik kontrol duraklatıldı"), QStringLiteral("Automatic check paused"));
    }
    m_stateBox->setAccessibleName(state);
    m_stateIcon->setPixmap(icon);
    // The colour is painted on the icon label, which fills the fixed box, with the white icon
    // centred on it.
    m_stateIcon->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 5px;").arg(StyleSheet::color(QColor::fromRgba(box))));
    m_stateBox->setCurrentWidget(m_stateIcon);
}
