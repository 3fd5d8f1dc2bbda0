/*
 * Builds the map's side drawer: a scrolling list with one line per station object and, below it,
 * an options section holding an alarm-check button and a put-a-dot switch. Each line is a details
 * button, the station name, a status label and a zoom button. Their clicks only emit
 * detailRequested or zoomRequested with the line's index, while the other controls forward to
 * checkAlarmsRequested and putDotToggled. The line widgets are made once in the constructor;
 * setObjects and theme changes only rewrite their icons, colours and status texts through
 * applyTheme.
 */
#include "components/map/station_map_drawer.h"

#include "components/app_icons.h"
#include "components/expansion_section.h"
#include "components/plain_label.h"
#include "components/style_sheet.h"
#include "components/switch_button.h"
#include "components/vertical_scroll_area.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int iconSize = 22;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// Shared setup for the two buttons of each line: the text serves as both tooltip and accessible
// name. The icon is left for applyTheme, so it follows the theme colour.
QToolButton *lineButton(const QString &objectName, const QString &text)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setToolTip(text);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(iconSize, iconSize));
    return button;
}

} // namespace

StationMapDrawer::StationMapDrawer(const QList<StationMapObject> &objects, bool putDot, QWidget *parent)
    : QWidget(parent)
    , m_objects(objects)
    , m_options(new ExpansionSection(trEn(QStringLiteral("Seçenekler"), QStringLiteral("Options")), &AppIcons::gearOutline, false))
    , m_checkAlarms(new QPushButton(trEn(QStringLiteral("Alarm Kontrol"), QStringLiteral("Check alarms"))))
    , m_putDotLabel(plainLabel(trEn(QStringLiteral("Nokta Koy"), QStringLiteral("Put a Dot")), 14))
    , m_putDot(new SwitchButton)
{
    setObjectName(QStringLiteral("stationMapDrawer"));
    setAutoFillBackground(true);

    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(8, 8, 8, 8);
    listLayout->setSpacing(4);
    // The index is captured by value in the click handlers below, so each line reports its
    // position in the list it was built from.
    for (qsizetype index = 0; index < m_objects.size(); ++index) {
        const QString name = Tools::shortened(m_objects.at(index).station.station.stationName);
        Line line {
            lineButton(QStringLiteral("stationDetailButton%1").arg(index),
                trEn(QStringLiteral("%1 ayrıntıları"), QStringLiteral("%1 details")).arg(name)),
            plainLabel(name, 15, true),
            plainLabel({}, 13),
            lineButton(QStringLiteral("zoomToStationButton%1").arg(index), trEn(QStringLiteral("Yakınlaş"), QStringLiteral("Zoom"))),
        };
        // Every zoom button has the same tooltip, so the station name is added to its accessible
        // name to tell them apart.
        line.zoom->setAccessibleName(line.zoom->toolTip() + QStringLiteral(": ") + name);
        line.name->setObjectName(QStringLiteral("stationName%1").arg(index));
        // The status label starts empty; applyTheme gives it its text and colour.
        line.status->setObjectName(QStringLiteral("stationStatus%1").arg(index));
        line.name->setWordWrap(true);
        line.status->setWordWrap(true);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(line.name);
        texts->addWidget(line.status);
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(line.detail, 0, Qt::AlignVCenter);
        row->addLayout(texts, 1);
        row->addWidget(line.zoom, 0, Qt::AlignVCenter);
        listLayout->addLayout(row);
        connect(line.detail, &QToolButton::clicked, this, [this, index] { Q_EMIT detailRequested(int(index)); });
        connect(line.zoom, &QToolButton::clicked, this, [this, index] { Q_EMIT zoomRequested(int(index)); });
        m_lines.append(line);
    }
    listLayout->addStretch();

    m_checkAlarms->setObjectName(QStringLiteral("checkAlarmsButton"));
    m_checkAlarms->setAccessibleName(m_checkAlarms->text());
    m_checkAlarms->setCursor(Qt::PointingHandCursor);
    m_checkAlarms->setFlat(true);
    m_putDot->setObjectName(QStringLiteral("putDotSwitch"));
    m_putDot->setAccessibleName(m_putDotLabel->text());
    // Set before the toggled connection below, so the starting state is not emitted as
    // putDotToggled.
    m_putDot->setChecked(putDot);
    auto *dotRow = new QHBoxLayout;
    dotRow->addWidget(m_putDotLabel, 1);
    dotRow->addWidget(m_putDot);
    m_options->setObjectName(QStringLiteral("mapOptions"));
    m_options->contentLayout()->addWidget(m_checkAlarms, 0, Qt::AlignLeft);
    m_options->contentLayout()->addLayout(dotRow);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QScrollArea *scroll = verticalScrollArea(QStringLiteral("stationMapList"), list);
    scroll->setAccessibleName(trEn(QStringLiteral("İstasyonlar"), QStringLiteral("Stations")));
    // The keyboard starts on the first station's button, not on the list around it.
    scroll->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(scroll, 1);
    layout->addWidget(m_options);

    // The drawer only forwards these controls as its own signals.
    connect(m_checkAlarms, &QPushButton::clicked, this, &StationMapDrawer::checkAlarmsRequested);
    connect(m_putDot, &SwitchButton::toggled, this, &StationMapDrawer::putDotToggled);
    connect(&theme(), &ColorNotifire::changed, this, &StationMapDrawer::applyTheme);
    applyTheme();
}

void StationMapDrawer::setObjects(const QList<StationMapObject> &objects)
{
    // Lines are not rebuilt: applyTheme matches the new objects to the existing lines by index and
    // updates only as many lines as both lists have.
    m_objects = objects;
    applyTheme();
}

QColor StationMapDrawer::statusColor(const StationMapObject &object)
{
    // The word searched for follows the current language, "okunuyor" in Turkish and "Reading" in
    // English. A status containing it takes the reading colour whatever the alarm flag says.
    const QString reading = trEn(QStringLiteral("okunuyor"), QStringLiteral("Reading"));
    if (object.statusText.contains(reading)) {
        return StationMapColors::reading;
    }
    return object.hasAlarm ? StationMapColors::alarm : StationMapColors::quiet;
}

void StationMapDrawer::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QColor ink = colors.textcolore();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.getdrwer());
    palette.setColor(QPalette::WindowText, ink);
    setPalette(palette);
    // One style for every button: borderless with 4 pixels of padding, and a 1-pixel rounded ink
    // border while focused so keyboard focus stays visible.
    const QString buttonStyle = QStringLiteral("QToolButton, QPushButton { color: %1; border: none; padding: 4px; }"
                                               "QToolButton:focus, QPushButton:focus { border: 1px solid %1; border-radius: 6px; }")
                                    .arg(StyleSheet::color(ink));
    // Bounded by both lists, so lines and objects of different lengths never index past either
    // one.
    for (qsizetype index = 0; index < m_lines.size() && index < m_objects.size(); ++index) {
        const Line &line = m_lines.at(index);
        const StationMapObject &object = m_objects.at(index);
        line.detail->setIcon(AppIcons::visibility(ink, iconSize));
        line.zoom->setIcon(AppIcons::zoomIn(ink, iconSize));
        line.detail->setStyleSheet(buttonStyle);
        line.zoom->setStyleSheet(buttonStyle);
        line.name->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(ink)));
        line.status->setText(object.statusText);
        // A line with no status text hides the label, so it takes no space under the name.
        line.status->setVisible(!object.statusText.isEmpty());
        line.status->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(statusColor(object))));
    }
    // The options section's icons and label are restyled here too, so they follow the same ink as
    // the list.
    m_checkAlarms->setIcon(AppIcons::questionMark(ink, iconSize));
    m_checkAlarms->setStyleSheet(buttonStyle);
    m_putDotLabel->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(ink)));
}
