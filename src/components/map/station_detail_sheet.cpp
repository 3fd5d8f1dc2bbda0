/*
 * Builds a full-window sheet for one saved station: a bar with a back button and a title over a
 * three-tab widget. The detail and instant-value pages are built once in the constructor from the
 * copied entry, each inside its own vertical scroll area. The photo page starts empty, and a
 * StationPhotoManager is added to it the first time the photo tab becomes current. Colours come
 * from the shared ColorNotifire: applyTheme runs at the end of construction and again on every
 * theme change, restyling the palette, the title and the tabs, including the boxes and labels
 * inside the pages.
 */
#include "components/map/station_detail_sheet.h"

#include "components/dashboard/coordinate_info_and_record_status.h"
#include "components/dashboard/device_read_value.h"
#include "components/dashboard/station_info.h"
#include "components/go_back_button.h"
#include "components/map/station_photo_manager.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/style_sheet.h"
#include "components/vertical_scroll_area.h"
#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "extension/number_text.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Four cards a line from md up, two from sm, one below; ten pixels apart.
constexpr ResponsiveSpans cardSpans { .xs = 12, .sm = 6, .md = 6, .lg = 3 };
constexpr int cardGap = 10;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// Surrounding whitespace is trimmed before readRealText sees the text.
std::optional<double> numberOf(const QString &text)
{
    return readRealText(text.trimmed());
}

QString lookedUp(const QMap<int, QString> &names, int key)
{
    // A key missing from the map shows as the text "null" instead of an empty label.
    return names.value(key, QStringLiteral("null"));
}

// An arrow that cannot scroll further: fainter than one that can, yet still at more than 3:1 on the
// page in either mode, as the theme's greys are not on the light one. Mostly ink, as the style draws
// its arrows partly see-through.
QColor dimmed(const QColor &ink, const QColor &page)
{
    // With share 0.8, a white ink on a black page gives 204 in each channel (255 × 0.8 + 0 × 0.2);
    // int() truncates the fraction.
    constexpr double share = 0.8;
    const auto mixed = [](double a, double b) { return int(a * share + b * (1 - share)); };
    return QColor(mixed(ink.red(), page.red()), mixed(ink.green(), page.green()), mixed(ink.blue(), page.blue()));
}

} // namespace

StationDetailSheet::StationDetailSheet(const MCStationOperation &entry, Opener opener, QWidget *parent)
    : QWidget(parent)
    , m_entry(entry)
    , m_title(plainLabel(trEn(QStringLiteral("İstasyon"), QStringLiteral("Station")), 20, true))
    , m_tabs(new QTabWidget)
    , m_photoPage(new QWidget)
{
    setObjectName(QStringLiteral("stationDetailSheet"));
    setAccessibleName(trEn(QStringLiteral("İstasyon"), QStringLiteral("Station")) + QStringLiteral(": ")
        + Tools::shortened(m_entry.station.stationName));
    setAutoFillBackground(true);

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("stationDetailBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 4, 12, 4);
    barLayout->addWidget(new GoBackButton);
    m_title->setObjectName(QStringLiteral("stationDetailTitle"));
    barLayout->addWidget(m_title, 1);

    m_tabs->setObjectName(QStringLiteral("stationDetailTabs"));
    m_tabs->setAccessibleName(m_title->text());
    m_tabs->setDocumentMode(true);
    // Tabs are added in the order of detailTab, instantValueTab and photoTab; showPhotosWhenAsked
    // compares the index against photoTab, so reordering these calls changes which tab loads the
    // photos.
    m_tabs->addTab(detailPage(), trEn(QStringLiteral("İstasyon Detayı"), QStringLiteral("Station Detail")));
    m_tabs->addTab(instantValuePage(), trEn(QStringLiteral("İstasyon Anlık Değer"), QStringLiteral("Station Instant Value")));
    // Shown so in both languages.
    m_tabs->addTab(m_photoPage,
        opener == Opener::Marker ? QStringLiteral("İstasyon Map Foto") : QStringLiteral("İstasyon fotoğraf"));
    // The photo page gets its layout now, so that showPhotosWhenAsked can later add the manager
    // through m_photoPage->layout().
    auto *photoLayout = new QVBoxLayout(m_photoPage);
    photoLayout->setContentsMargins(0, 0, 0, 0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_tabs, 1);

    // Photos are built only when the photo tab becomes current. The first addTab above made tab 0
    // current before this connection existed.
    connect(m_tabs, &QTabWidget::currentChanged, this, &StationDetailSheet::showPhotosWhenAsked);
    connect(&theme(), &ColorNotifire::changed, this, &StationDetailSheet::applyTheme);
    // Called once here so the sheet is styled before it is first shown.
    applyTheme();
}

QWidget *StationDetailSheet::detailPage() const
{
    ColorNotifire &colors = theme();
    const MCStation &station = m_entry.station;
    auto *identity = new StationInfo(colors);
    identity->setStation(station.stationCode, station.qduRbn, station.stationName, station.uuid);
    auto *position = new CoordinateInfoAndRecordStatus(colors);
    // The record status is set to true for every station this sheet shows.
    position->setRecordStatus(true);
    position->setCoordinate(Coordinate { station.latitude, station.longitude });
    position->setGsmNumber(station.phoneNumber);
    auto *gsm = new DeviceReadValue(colors);
    gsm->setObjectName(QStringLiteral("gsmCard"));
    gsm->setLabel(QStringLiteral("GSM"));
    // GSM quality and battery voltage are held as text; numberOf turns each one into an optional
    // number for its card.
    gsm->setValue(numberOf(station.gsmQuality));
    auto *battery = new DeviceReadValue(colors);
    battery->setObjectName(QStringLiteral("batteryCard"));
    battery->setLabel(QStringLiteral("BATARYA"));
    battery->setValue(numberOf(station.bataryVoltage));

    auto *cards = new QWidget;
    cards->setObjectName(QStringLiteral("stationDetailCards"));
    auto *row = new ResponsiveRow(cards);
    row->setSpacing(cardGap);
    // The four cards are cast to QWidget pointers so that one initializer list can hold their
    // different types.
    for (QWidget *card : { static_cast<QWidget *>(identity), static_cast<QWidget *>(position),
             static_cast<QWidget *>(gsm), static_cast<QWidget *>(battery) }) {
        // Half the gap on each side of every card: ten pixels between two of them.
        auto *cell = new QWidget;
        auto *cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(cardGap / 2, 0, cardGap / 2, 0);
        cellLayout->addWidget(card);
        row->addWidget(cell, cardSpans);
    }
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // Side margins of half the gap add to the outer half of the first and last cells, so those
    // cards sit 10 from the page edges; top and bottom get the full 10.
    layout->setContentsMargins(cardGap / 2, cardGap, cardGap / 2, cardGap);
    layout->addWidget(cards);
    layout->addStretch();
    return verticalScrollArea(QStringLiteral("stationDetailScroll"), page);
}

QWidget *StationDetailSheet::instantValuePage() const
{
    const QMap<int, QString> codes = MeasurementManager::measurementCodeNames();
    const QMap<int, QString> &units = measurementUnitNames();
    // The station's last connection time, in local time, is shown in every value box; with no time
    // the label stays empty.
    const QString time = m_entry.station.lastConnectionTime
        ? m_entry.station.lastConnectionTime->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
        : QString();
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    // One framed box per instant value, in the entry's order, with the code name and the number on
    // the first row and the time and the unit under them. An empty list leaves only the stretch.
    for (const MCInstantValue &value : m_entry.instantValues) {
        auto *box = new QFrame;
        box->setObjectName(QStringLiteral("instantValueBox"));
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(12, 8, 12, 8);
        QLabel *code = plainLabel(lookedUp(codes, value.measurementCodeNames), 16);
        code->setObjectName(QStringLiteral("instantValueCode"));
        QLabel *number = plainLabel(formatReal(value.value), 25);
        number->setObjectName(QStringLiteral("instantValueNumber"));
        QLabel *when = plainLabel(time, 13);
        when->setObjectName(QStringLiteral("instantValueTime"));
        QLabel *unit = plainLabel(lookedUp(units, value.measurementUnitId), 13);
        unit->setObjectName(QStringLiteral("instantValueUnit"));
        code->setWordWrap(true);
        grid->addWidget(code, 0, 0);
        grid->addWidget(number, 0, 1, Qt::AlignRight);
        grid->addWidget(when, 1, 0);
        grid->addWidget(unit, 1, 1, Qt::AlignRight);
        // Only the left column stretches, so the number and the unit keep to the right edge.
        grid->setColumnStretch(0, 1);
        layout->addWidget(box);
    }
    layout->addStretch();
    return verticalScrollArea(QStringLiteral("stationInstantValueScroll"), page);
}

void StationDetailSheet::showPhotosWhenAsked(int tab)
{
    // Returns for other tabs and once the manager exists, so switching back and forth builds it
    // once.
    if (tab != photoTab || m_photos) {
        return;
    }
    // Created without a parent; adding it to the photo page's layout places it inside that page.
    m_photos = new StationPhotoManager(m_entry.station.uuid);
    m_photoPage->layout()->addWidget(m_photos);
}

void StationDetailSheet::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QColor ink = colors.textcolore();
    // The palette gives the auto-filled background the theme's page colour and the default text
    // the ink colour.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.bgcolore());
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::ButtonText, ink);
    setPalette(palette);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(ink)));
    // In this sheet %1 is the ink, %2 the secondary text colour of the value boxes' borders, %3
    // the page colour behind the scroll arrows and %4 the dimmed ink of arrows that cannot scroll
    // further.
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { color: %1; padding: 10px 16px; background: transparent; border: none; }"
                                         "QTabBar::tab:selected { border-bottom: 2px solid %1; font-weight: bold; }"
                                         "QTabBar::tab:focus { text-decoration: underline; }"
                                         // The arrows that scroll the tabs of a narrow window: the
                                         // toolkit's grey buttons all but vanish on the dark page.
                                         "QTabBar QToolButton { background: %3; color: %1; border: 1px solid %1;"
                                         " border-radius: 4px; }"
                                         "QTabBar QToolButton:disabled { color: %4; border-color: %4; }"
                                         "QFrame#instantValueBox { border: 1px solid %2; border-radius: 10px; }"
                                         "QLabel#instantValueTime, QLabel#instantValueUnit { color: grey; }"
                                         "QLabel { color: %1; }")
                              .arg(StyleSheet::color(ink), StyleSheet::color(colors.textcolore2()),
                                  StyleSheet::color(colors.bgcolore()), StyleSheet::color(dimmed(ink, colors.bgcolore()))));
}
