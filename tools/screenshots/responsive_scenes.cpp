// The scenes of the responsive table and the instant values panel, wide and narrow.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "apimodels/instant_value.h"
#include "components/instant_value_tab_panel_item.h"
#include "components/korvalis_resposive_table.h"
#include "components/text_style.h"
#include "constants/measurement_manager.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {

InstantValue sampleChannel(int id, const QString &name, int sensorType, int channel, int code, int unit, double value)
{
    InstantValue instant;
    instant.id = id;
    instant.name = name;
    instant.sensorId = 1;
    instant.sensorChannelId = channel;
    instant.sensorTypeId = sensorType;
    instant.measurementCodeId = code;
    instant.recordMethodId = 1;
    instant.measurementUnitId = unit;
    instant.rawValue = value * 0.8;
    instant.value = value;
    instant.timestamp = QDateTime::fromSecsSinceEpoch(1718000000, Qt::UTC);
    instant.interval = 10;
    instant.minValue = value - 0.75;
    instant.minTimestamp = QDateTime::fromSecsSinceEpoch(1717960000, Qt::UTC);
    instant.maxValue = value + 1.5;
    instant.maxTimestamp = QDateTime::fromSecsSinceEpoch(1717990000, Qt::UTC);
    return instant;
}

QList<InstantValue> sampleChannels()
{
    QList<InstantValue> channels {
        sampleChannel(1, QStringLiteral("Seviye"), 3, 1, 17, 16, 2.5),
        sampleChannel(2, QStringLiteral("Su Sıcaklığı"), 3, 2, 19, 5, 14.25),
        sampleChannel(3, QStringLiteral("İletkenlik"), 3, 3, 5, 10, 412),
        sampleChannel(4, QStringLiteral("Debi"), 1, 1, 16, 22, 0.125),
    };
    // Only the third channel carries an error id and message.
    channels[2].errorId = 5;
    channels[2].errorMessage = QStringLiteral("Timeout");
    // The fourth channel is virtual and timestamped at the epoch itself, 1970-01-01 UTC.
    channels[3].isVirtualSensor = true;
    channels[3].timestamp = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    return channels;
}

// A screen that scrolls its content, as the screens holding these views do.
QWidget *scrollingScreen(AppContext &context, QWidget *content)
{
    auto *screen = new QScrollArea;
    // A resizable scroll area makes the page follow the viewport's width, so the content lays out
    // for the window's size.
    screen->setWidgetResizable(true);
    screen->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    QPalette palette = page->palette();
    // The page is filled with the theme's background colour.
    palette.setColor(QPalette::Window, context.colorNotifire().bgcolore());
    page->setPalette(palette);
    page->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(content);
    // The stretch keeps the content at the top rather than spread over the page's height.
    layout->addStretch();
    screen->setWidget(page);
    return screen;
}

void showPanel(AppContext &context, bool openFirstRow)
{
    // Measurement names are loaded and the instant values set before the panel is made, so it
    // finds them when it builds.
    MeasurementManager::loadMeasurement();
    context.holder<DeviceManagerNotifier>().setInstantValues(sampleChannels());
    auto *panel = new InstantValueTabPanelItem;
    context.navigator()->replaceAll(scrollingScreen(context, panel));
    if (openFirstRow) {
        // This waits up to the bound for the panel to make its table. If none comes, a failure is
        // kept and no row is opened.
        if (auto *table = SceneWaits::child<KorvalisResposiveTable>(*panel)) {
            table->toggleRow(0);
        }
    }
}

// A list screen's use of the table: an action column in the grid, the same action in the card
// header, and a row opened into an editor.
void showTable(AppContext &context)
{
    // Turns a Turkish and an English UTF-8 literal into one text through trEn.
    const auto text = [](const char *turkish, const char *english) {
        return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
    };
    KorvalisResposiveTable::Options options;
    // Makes a new button on each call, since one widget can have only one parent: one per grid
    // cell and one per card header.
    const auto deleteButton = [text]() {
        auto *button = new QPushButton(text("Sil", "Delete"));
        button->setAccessibleName(button->text());
        return button;
    };
    // The score column gets flex 2. The last column reuses the "username" key, has no title, hides
    // on mobile, aligns right and ignores its value, building a delete button instead.
    options.columns = {
        { .title = text("Kullanıcı Adı", "Username"),
            .rowKey = QStringLiteral("username"),
            .headerStyle = { .bold = true } },
        { .title = text("Kullanıcı Tipi", "User Type"),
            .rowKey = QStringLiteral("type"),
            .headerStyle = { .bold = true } },
        { .title = text("Puan", "Score"),
            .rowKey = QStringLiteral("score"),
            .headerStyle = { .bold = true },
            .flex = 2 },
        { .title = QString(),
            .rowKey = QStringLiteral("username"),
            .showOnMobile = false,
            .textAlign = Qt::AlignRight,
            .cellBuilder
            = [deleteButton](const QString &, const QVariantMap &) -> QWidget * { return deleteButton(); } },
    };
    options.rows = {
        { { QStringLiteral("username"), QStringLiteral("admin") }, { QStringLiteral("type"), QStringLiteral("Admin") },
            { QStringLiteral("score"), 75.0 } },
        { { QStringLiteral("username"), QStringLiteral("operator") },
            { QStringLiteral("type"), text("Standart Kullanıcı", "Standard User") }, { QStringLiteral("score"), 0.1 } },
        { { QStringLiteral("username"), QStringLiteral("field.engineer") },
            { QStringLiteral("type"), text("Standart Kullanıcı", "Standard User") },
            { QStringLiteral("score"), 12.25 } },
    };
    options.expandable = true;
    // Of the three rows, only the second ("operator") starts expanded.
    options.expandedFlags = std::make_shared<QList<bool>>(QList<bool> { false, true, false });
    // The opened row's editor is a plain-text label, for example "Editing: operator", coloured
    // with the theme's expanded-table and text colours.
    options.expandedRowBuilder = [text, &context](int, const QVariantMap &row) -> QWidget * {
        auto *editor
            = new QLabel(text("Düzenleniyor: ", "Editing: ") + row.value(QStringLiteral("username")).toString());
        editor->setTextFormat(Qt::PlainText);
        editor->setMargin(16);
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Window, context.colorNotifire().ColoreExpandedTable());
        palette.setColor(QPalette::WindowText, context.colorNotifire().textcolore());
        editor->setPalette(palette);
        editor->setAutoFillBackground(true);
        return editor;
    };
    // In the mobile card header, the username label takes the spare width (stretch 1) and is
    // followed by a delete button.
    options.mobileHeaderBuilder = [deleteButton, &context](int, const QVariantMap &row) -> QWidget * {
        auto *strip = new QWidget;
        auto *layout = new QHBoxLayout(strip);
        layout->setContentsMargins(8, 0, 0, 0);
        auto *name = new QLabel(row.value(QStringLiteral("username")).toString());
        name->setTextFormat(Qt::PlainText);
        TextStyle {}.applyTo(name, context.colorNotifire());
        layout->addWidget(name, 1);
        layout->addWidget(deleteButton());
        return strip;
    };
    options.headerTextStyle = { .bold = true };
    // The options are moved into the table, which sits inside a scrolling page like the other
    // scenes.
    context.navigator()->replaceAll(scrollingScreen(context, new KorvalisResposiveTable(std::move(options))));
}

// The instant-values scenes differ only in whether the first row is opened and in window width.
// The table scenes use a fixed 1000 × 500 window, a 700 px narrow one, and a 500 px tall wide one.
const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration(
        { QStringLiteral("instant_values"), [](AppContext &context) { showPanel(context, false); } }),
    ScreenshotRegistration(
        { QStringLiteral("instant_values_open"), [](AppContext &context) { showPanel(context, true); } }),
    ScreenshotRegistration({ QStringLiteral("instant_values_narrow"),
        [](AppContext &context) { showPanel(context, false); }, narrowWindow(900) }),
    ScreenshotRegistration({ QStringLiteral("instant_values_narrow_open"),
        [](AppContext &context) { showPanel(context, true); }, narrowWindow(1100) }),
    ScreenshotRegistration({ QStringLiteral("instant_values_wide_open"),
        [](AppContext &context) { showPanel(context, true); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("responsive_table"), showTable, QSize(1000, 500) }),
    ScreenshotRegistration({ QStringLiteral("responsive_table_narrow"), showTable, narrowWindow(700) }),
    ScreenshotRegistration({ QStringLiteral("responsive_table_wide"), showTable, wideWindow(500) }),
};

} // namespace
