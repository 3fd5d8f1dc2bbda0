/*
 * Builds the station list's card for one MCStationOperation entry. The card shares the entry with
 * its owner through a shared_ptr and only reads it. refresh copies the entry into a Shown snapshot
 * and sets only the widgets whose part of the snapshot differs from the last one. Then it brings
 * the instant-value tiles up to date, reusing the tiles there are. applyTheme restyles everything.
 * The outline, state and mark styles are also reapplied on their own when refresh sees their value
 * change. Taps, Return, Enter and Space, the switch and the two band buttons only emit signals;
 * the card changes no data itself.
 */
#include "components/station_list/station_card.h"

#include "components/app_icons.h"
#include "components/plain_label.h"
#include "components/station_list/station_list_icons.h"
#include "components/style_sheet.h"
#include "components/switch_button.h"
#include "components/text_style.h"
#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "extension/number_text.h"
#include "helpers/station_texts.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int markSize = 44;
constexpr int badgeIconSize = 14;
constexpr int buttonIconSize = 22;
constexpr QRgb activeGreen = 0xFF4CAF50;
constexpr QRgb passiveGrey = 0xFF9E9E9E;
constexpr QRgb badgeBlue = 0xFF2196F3;
constexpr QRgb badgePurple = 0xFF9C27B0;
constexpr QRgb errorRed = 0xFFF44336;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// Returns a fixed-size rounded badge with an icon and a bold text label. The label is handed back
// through the reference so the caller can fill it in later.
QFrame *badge(const QString &objectName, const QPixmap &icon, QRgb color, QLabel *&text)
{
    auto *frame = new QFrame;
    frame->setObjectName(objectName);
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The frame is selected by its own objectName, so the coloured background stays on the frame
    // while every label inside is drawn white.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 6px; } QLabel { color: white; }")
                             .arg(objectName, StyleSheet::color(QColor::fromRgba(color))));
    auto *line = new QHBoxLayout(frame);
    line->setContentsMargins(6, 2, 6, 2);
    line->setSpacing(4);
    auto *iconLabel = new QLabel;
    iconLabel->setPixmap(icon);
    text = plainLabel(QString(), 12, true);
    text->setObjectName(objectName + QStringLiteral("Text"));
    line->addWidget(iconLabel);
    line->addWidget(text);
    return frame;
}

// The buttons show only an icon, so the text goes into the tooltip and the accessible name;
// autoRaise draws them flat until hovered.
QToolButton *bandButton(const QString &objectName, const QString &text, const QPixmap &icon)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setIcon(icon);
    button->setIconSize(QSize(buttonIconSize, buttonIconSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The name of a code or unit, or "null" when the table has none.
QString nameOr(const QMap<int, QString> &table, int key)
{
    // QMap::value returns the given default for a key the map lacks.
    return table.value(key, QStringLiteral("null"));
}

} // namespace

StationCard::StationCard(std::shared_ptr<MCStationOperation> entry, QWidget *parent)
    : QFrame(parent)
    , m_entry(std::move(entry))
    , m_state(plainLabel(QString(), 14, true))
    , m_activeSwitch(new SwitchButton)
    , m_gsmBadge(badge(
          QStringLiteral("gsmBadge"), StationListIcons::signalBars(Qt::white, badgeIconSize), badgeBlue, m_gsmText))
    , m_batteryBadge(badge(QStringLiteral("batteryBadge"), StationListIcons::battery(Qt::white, badgeIconSize),
          badgePurple, m_batteryText))
    , m_mark(new QLabel)
    , m_name(plainLabel(QString(), 18, true))
    , m_code(plainLabel(QString(), 13))
    , m_region(plainLabel(QString(), 13))
    , m_divider(new QFrame)
    , m_status(plainLabel(QString(), 13))
    , m_values(new QWidget)
    , m_valuesLayout(new QVBoxLayout(m_values))
    , m_connectButton(bandButton(QStringLiteral("connectButton"),
          trEn(QStringLiteral("Manuel Bağlantı"), QStringLiteral("Manual Connection")),
          StationListIcons::antenna(QColor::fromRgba(badgeBlue), buttonIconSize)))
    , m_deleteButton(bandButton(QStringLiteral("deleteButton"), trEn(QStringLiteral("Sil"), QStringLiteral("Delete")),
          AppIcons::deleteBin(QColor::fromRgba(errorRed), buttonIconSize)))
{
    setObjectName(QStringLiteral("stationCard"));
    // StrongFocus lets Tab and a click give the card focus, which keyPressEvent needs to receive
    // keys.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_state->setObjectName(QStringLiteral("activeState"));
    m_activeSwitch->setObjectName(QStringLiteral("activeSwitch"));
    m_mark->setObjectName(QStringLiteral("contactMark"));
    m_mark->setFixedSize(markSize, markSize);
    m_mark->setAlignment(Qt::AlignCenter);
    m_name->setObjectName(QStringLiteral("stationName"));
    m_code->setObjectName(QStringLiteral("stationCode"));
    m_region->setObjectName(QStringLiteral("stationRegion"));
    for (QLabel *label : { m_name, m_code, m_region }) {
        label->setWordWrap(true);
    }
    m_divider->setFrameShape(QFrame::HLine);
    m_status->setObjectName(QStringLiteral("statusLine"));
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_values->setObjectName(QStringLiteral("instantValues"));
    m_valuesLayout->setContentsMargins(0, 0, 0, 0);
    m_valuesLayout->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_state);
    header->addWidget(m_activeSwitch);
    header->addStretch();
    header->addWidget(m_gsmBadge);
    header->addWidget(m_batteryBadge);

    auto *identity = new QVBoxLayout;
    identity->setSpacing(2);
    identity->addWidget(m_name);
    identity->addWidget(m_code);
    identity->addWidget(m_region);
    auto *identityLine = new QHBoxLayout;
    identityLine->setSpacing(10);
    identityLine->addWidget(m_mark, 0, Qt::AlignTop);
    identityLine->addLayout(identity, 1);

    auto *band = new QHBoxLayout;
    band->addStretch();
    band->addWidget(m_connectButton);
    band->addWidget(m_deleteButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 8);
    layout->setSpacing(8);
    layout->addLayout(header);
    layout->addLayout(identityLine);
    layout->addWidget(m_divider);
    layout->addWidget(m_status);
    layout->addWidget(m_values);
    // A card beside a taller one keeps its buttons at the bottom and its badges as they are.
    layout->addStretch();
    layout->addLayout(band);

    // toggled fires both for the user's turn and for refresh's setChecked. Only a value that
    // differs from the entry is reported. Example: the entry is off and the user turns the switch
    // on, so true differs from false and the signal fires. Then refresh sets the entry's value,
    // which matches, and nothing is sent.
    connect(m_activeSwitch, &SwitchButton::toggled, this, [this](bool on) {
        // Only a change the user makes is reported, not the one refresh() shows.
        if (on != m_entry->isActive) {
            Q_EMIT activeToggled(on);
        }
    });
    connect(m_connectButton, &QToolButton::clicked, this, &StationCard::connectRequested);
    connect(m_deleteButton, &QToolButton::clicked, this, &StationCard::deleteRequested);
    connect(&theme(), &ColorNotifire::changed, this, &StationCard::applyTheme);
    m_gsmBadge->setToolTip(QStringLiteral("GSM"));
    // Read aloud, a badge is only its percentage; its name says what is measured.
    m_gsmBadge->setAccessibleName(QStringLiteral("GSM"));
    m_batteryBadge->setAccessibleName(trEn(QStringLiteral("Batarya"), QStringLiteral("Battery")));
    // applyTheme runs before the first refresh. That is why refresh skips the separate style calls
    // on its first pass.
    applyTheme();
    refresh();
}

StationCard::Shown StationCard::shownNow() const
{
    const MCStationOperation &entry = *m_entry;
    const MCStation &station = entry.station;
    // The station's texts come from its logger: cut to a readable length, as every outside text.
    Shown shown;
    shown.name = Tools::shortened(station.stationName);
    // The station's own state, shown as Active or Passive. It is kept apart from the entry's
    // isActive, which drives the switch.
    shown.stationActive = station.isActive == 1;
    shown.switchOn = entry.isActive;
    shown.busy = entry.isBusy;
    // The percent sign comes first, as the badges have always shown it.
    shown.gsm = QLatin1Char('%') + Tools::shortened(station.gsmQuality);
    shown.battery = QLatin1Char('%') + Tools::shortened(station.bataryVoltage);
    shown.code = trEn(QStringLiteral("İstasyon Kodu"), QStringLiteral("Station Code")) + QStringLiteral(" : ")
        + Tools::shortened(station.stationCode);
    shown.region = Tools::shortened(StationTexts::qduRbnText(station.qduRbn));
    // A status message from the entry takes priority. Without one, the time since the last contact
    // is shown. Without a contact time, the status stays empty.
    if (!entry.statusMessage.isEmpty()) {
        shown.status = entry.statusMessage;
    } else if (station.lastConnectionTime) {
        // Both times are compared in UTC, so the local time zone does not shift the count of
        // minutes.
        const qint64 minutes = StationTexts::minutesBetween(*station.lastConnectionTime, QDateTime::currentDateTimeUtc());
        shown.status = StationTexts::elapsedText(minutes) + QLatin1Char(' ')
            + trEn(QStringLiteral("önce güncellendi"), QStringLiteral("ago updated"));
    }
    shown.hasError = entry.hasError;
    shown.selected = entry.isSelected;
    return shown;
}

void StationCard::refresh()
{
    const Shown now = shownNow();
    // Before the first call there is no snapshot. The default Shown only gives the comparisons
    // something to read, while first forces every part to be written.
    const Shown before = m_shown.value_or(Shown {});
    const bool first = !m_shown;
    if (first || now.name != before.name) {
        setAccessibleName(now.name);
        m_name->setText(now.name);
        m_activeSwitch->setAccessibleName(
            trEn(QStringLiteral("Aktif"), QStringLiteral("Active")) + QStringLiteral(": ") + now.name);
    }
    if (first || now.stationActive != before.stationActive) {
        m_state->setText(now.stationActive ? trEn(QStringLiteral("Aktif"), QStringLiteral("Active"))
                                           : trEn(QStringLiteral("Pasif"), QStringLiteral("Passive")));
        // On the first pass these styles already came from applyTheme in the constructor.
        if (!first) {
            applyStateStyle();
        }
    }
    // Against the switch itself: a turn the list could not keep puts it back though the entry
    // never changed.
    if (m_activeSwitch->isChecked() != now.switchOn) {
        m_activeSwitch->setChecked(now.switchOn);
    }
    // A busy entry locks the switch and the delete button; the connect button stays usable.
    if (first || now.busy != before.busy) {
        m_activeSwitch->setEnabled(!now.busy);
        m_deleteButton->setEnabled(!now.busy);
    }
    if (first || now.gsm != before.gsm) {
        m_gsmText->setText(now.gsm);
    }
    if (first || now.battery != before.battery) {
        m_batteryText->setText(now.battery);
    }
    if (first || now.code != before.code) {
        m_code->setText(now.code);
    }
    if (first || now.region != before.region) {
        m_region->setText(now.region);
    }
    if (first || now.status != before.status) {
        m_status->setText(now.status);
    }
    if (first || now.hasError != before.hasError) {
        // The property and the accessible name carry the same state that applyMarkStyle paints.
        m_mark->setProperty("hasError", now.hasError);
        m_mark->setAccessibleName(now.hasError ? trEn(QStringLiteral("Hata"), QStringLiteral("Error"))
                                               : trEn(QStringLiteral("Bağlantı başarılı"), QStringLiteral("Reached")));
        if (!first) {
            applyMarkStyle();
        }
    }
    // The first styles came with the theme.
    if (!first && now.selected != before.selected) {
        // Only a change repaints the outline, because setStyleSheet on the card restyles all of
        // it.
        applyOutlineStyle();
    }
    // Stored only after the widgets are set, so the next refresh compares against what is actually
    // on screen.
    m_shown = now;
    // The tiles are not tracked in the snapshot. They are brought up to date on every refresh, and
    // the show lambda keeps unchanged labels untouched.
    rebuildValues();
}

void StationCard::rebuildValues()
{
    const MCStation &station = m_entry->station;
    // Formatted once for all tiles. With no contact time it is empty, and each tile's last line
    // then starts with a blank.
    const QString time = station.lastConnectionTime
        ? station.lastConnectionTime->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
        : QString();
    const QMap<int, QString> codeNames = MeasurementManager::measurementCodeNames();
    const QList<MCInstantValue> &values = m_entry->instantValues;
    // Surplus tiles go from the end. Each is hidden at once, so the layout drops it now, and is
    // deleted when control returns to the event loop. Example: five tiles and two values leave the
    // first two tiles in use.
    while (m_tiles.size() > values.size()) {
        QFrame *gone = m_tiles.takeLast().frame;
        gone->hide();
        gone->deleteLater();
    }
    // Missing tiles are appended. Example: three tiles and five values add two, and the first
    // three keep their labels.
    while (m_tiles.size() < values.size()) {
        m_tiles.append(addTile());
    }
    // Only a label whose text changes is touched: a new text has its card laid out again.
    const auto show = [](QLabel *label, const QString &text) {
        if (label->text() != text) {
            label->setText(text);
        }
    };
    for (qsizetype index = 0; index < values.size(); ++index) {
        const MCInstantValue &value = values.at(index);
        const Tile &tile = m_tiles.at(index);
        show(tile.channel, Tools::shortened(value.channelName));
        show(tile.code, nameOr(codeNames, value.measurementCodeNames));
        show(tile.number, formatReal(value.value));
        show(tile.timeAndUnit, time + QLatin1Char(' ') + nameOr(measurementUnitNames(), value.measurementUnitId));
    }
}

StationCard::Tile StationCard::addTile()
{
    // A two-by-two grid: channel and number on top, measurement code and time with unit below.
    // Column 0 stretches so the right column keeps only its text's width.
    Tile tile;
    tile.frame = new QFrame;
    tile.frame->setObjectName(QStringLiteral("instantValueTile"));
    auto *grid = new QGridLayout(tile.frame);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    tile.channel = plainLabel(QString(), 14, true);
    tile.channel->setObjectName(QStringLiteral("valueChannel"));
    tile.code = plainLabel(QString(), 12);
    tile.code->setObjectName(QStringLiteral("valueCode"));
    tile.number = plainLabel(QString(), 14, true);
    tile.number->setObjectName(QStringLiteral("valueNumber"));
    tile.timeAndUnit = plainLabel(QString(), 12);
    tile.timeAndUnit->setObjectName(QStringLiteral("valueTimeAndUnit"));
    for (QLabel *label : { tile.channel, tile.code }) {
        label->setWordWrap(true);
    }
    tile.number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tile.timeAndUnit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(tile.channel, 0, 0);
    grid->addWidget(tile.number, 0, 1);
    grid->addWidget(tile.code, 1, 0);
    grid->addWidget(tile.timeAndUnit, 1, 1);
    grid->setColumnStretch(0, 1);
    // A new tile is styled at once: applyTheme styles only the tiles that exist when it runs.
    applyTileStyle(tile);
    // The values layout takes the tile into the m_values widget, where the tile style sheet
    // reaches it.
    m_valuesLayout->addWidget(tile.frame);
    return tile;
}

void StationCard::applyTileStyle(const Tile &tile) const
{
    const ColorNotifire &colors = theme();
    for (QLabel *label : { tile.channel, tile.number }) {
        TextStyle { .pixelSize = 14, .bold = true }.applyTo(label, colors);
    }
    for (QLabel *label : { tile.code, tile.timeAndUnit }) {
        TextStyle { .pixelSize = 12, .color = colors.secondaryText() }.applyTo(label, colors);
    }
}

void StationCard::applyTheme()
{
    const ColorNotifire &colors = theme();
    QPalette palette = this->palette();
    // WindowText covers any text the card draws that no TextStyle sets.
    palette.setColor(QPalette::WindowText, colors.textcolore());
    setPalette(palette);
    TextStyle { .pixelSize = 18, .bold = true }.applyTo(m_name, colors);
    for (QLabel *label : { m_code, m_region }) {
        TextStyle { .pixelSize = 13, .color = colors.secondaryText() }.applyTo(label, colors);
    }
    TextStyle { .pixelSize = 13 }.applyTo(m_status, colors);
    // Room for two lines: a run's lines ("Connection established, updating..") wrap on a narrow
    // card where the time since the last contact does not, and a card that grew and shrank with
    // them would have every card after it laid out again, a list of hundreds at each change.
    m_status->setMinimumHeight(2 * m_status->fontMetrics().lineSpacing());
    m_divider->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(colors.textcolore2())));
    // The tiles' background, for every tile there is and will be.
    m_values->setStyleSheet(QStringLiteral("QFrame#instantValueTile { background: %1; border-radius: 8px; }")
                                .arg(StyleSheet::color(colors.getsecoundcontain())));
    // Each tile's label styles depend on the theme, so each existing tile is restyled.
    for (const Tile &tile : std::as_const(m_tiles)) {
        applyTileStyle(tile);
    }
    // The three styles run last, after the palette and text styles they are meant to sit on.
    applyOutlineStyle();
    applyStateStyle();
    applyMarkStyle();
}

void StationCard::applyOutlineStyle()
{
    const ColorNotifire &colors = theme();
    // An unselected card keeps a transparent 2-pixel border, so selecting it changes its colour
    // but never its size.
    const QString border = m_entry->isSelected
        ? QStringLiteral("2px solid %1").arg(StyleSheet::color(colors.textcolore()))
        : QStringLiteral("2px solid transparent");
    // While the card has keyboard focus, the :focus rule's border takes the place of the selection
    // outline.
    setStyleSheet(
        QStringLiteral("QFrame#stationCard { background: %1; border: %2; border-radius: 12px; }"
                       "QFrame#stationCard:focus { border: 2px solid %3; }")
            .arg(StyleSheet::color(colors.containcolore1()), border, StyleSheet::color(colors.textcolore2())));
}

void StationCard::applyStateStyle()
{
    // Coloured from the same station flag as the Active or Passive text, so the two always agree.
    TextStyle { .pixelSize = 14,
        .bold = true,
        .color = QColor::fromRgba(m_entry->station.isActive == 1 ? activeGreen : passiveGrey) }
        .applyTo(m_state, theme());
}

void StationCard::applyMarkStyle()
{
    const bool hasError = m_entry->hasError;
    const QColor markColor = QColor::fromRgba(hasError ? errorRed : activeGreen);
    m_mark->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(StyleSheet::color(markColor)));
    // A 28-pixel icon sits centred in the 44-pixel mark, on its green or red background.
    m_mark->setPixmap(hasError ? StationListIcons::cross(Qt::white, 28) : AppIcons::check(Qt::white, 28));
}

void StationCard::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release that completes the tap comes here too.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void StationCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release inside the card counts as a tap: pressing, dragging out and releasing cancels
    // it. Other buttons and releases outside go to QFrame.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void StationCard::keyPressEvent(QKeyEvent *event)
{
    // Return is the main keyboard key and Enter is the keypad one; with Space, each key acts as a
    // tap and is not passed on.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT tapped();
        return;
    }
    QFrame::keyPressEvent(event);
}
