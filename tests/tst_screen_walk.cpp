// Walks every screen, with its menus and dialogs open, the way assistive technology reads it:
// every control must carry a name and every dialog a title, every overlay must be found in the
// accessible tree, and a client holding what it read before a scroll bar hid must not crash it.

#include "support/checked_child.h"
#include "support/contrast.h"
#include "support/dashboard_fixture.h"
#include "support/station_list_fixture.h"
#include "support/station_records.h"

#include "common/timer_intervals.h"
#include "components/alarm_settings/alarm_edit_from.h"
#include "components/breaking_label.h"
#include "components/dialogs.h"
#include "components/expansion_section.h"
#include "components/korvalis_resposive_table.h"
#include "components/map/station_detail_sheet.h"
#include "components/map/station_photo_manager.h"
#include "components/map/tile_source.h"
#include "components/navigator.h"
#include "components/popup_dialog.h"
#include "components/screen_title.h"
#include "components/sensor_settings/parameter_edit_form.h"
#include "components/side_drawer.h"
#include "components/text_stream.h"
#include "database/db_system_logs_manager.h"
#include "helpers/station_photos.h"
#include "l10n/app_localizations.h"
#include "platform/fixed_wifi_gateway.h"
#include "platform/memory_secret_store.h"
#include "platform/platform_services.h"
#include "platform/recording_file_opener.h"
#include "platform/recording_wifi_settings_opener.h"
#include "platform/scripted_file_picker.h"
#include "providers/device_manager_notifier.h"
#include "providers/device_setup_notifier.h"
#include "screens/alarm_setting_screen.h"
#include "screens/automation_screen.h"
#include "screens/camera_stream_screen.h"
#include "screens/choose_function_screen.h"
#include "screens/connect_via_ip_address_screen.h"
#include "screens/device_info_screen.h"
#include "screens/device_users_settings_screen.h"
#include "screens/downloaded_records_screen.h"
#include "screens/edit_create_setup_screen.h"
#include "screens/excel_screen.h"
#include "screens/full_screen_image_gallery.h"
#include "screens/image_gallery_screen.h"
#include "screens/key_value_table_screen.h"
#include "screens/korvalis_line_graphic.h"
#include "screens/multi_connection/map_screen.h"
#include "screens/multi_connection/multi_connection_screen.h"
#include "screens/offset_change_screen.h"
#include "screens/profile_settings.h"
#include "screens/ravnet_settings_screen.h"
#include "screens/setup_list_screen.h"
#include "screens/show_video_widget.h"
#include "screens/software_update_screen.h"
#include "screens/splase_screen.h"
#include "screens/station_settings_screen.h"
#include "screens/system_logs_screen.h"
#include "screens/system_settings_screen.h"
#include "screens/totalizer_screen.h"
#include "screens/wifi_connection/wifi_connection_screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QBrush>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <source_location>

using namespace std::chrono_literals;

namespace {

const QString stationUuid = QStringLiteral("3d7b1c9e-5a2f-4e6d-9b8c-0f1e2d3c4b5a");
const QString setupId = QStringLiteral("S1");

// Something a user acts on, as opposed to what only shows something.
bool isControl(const QWidget *widget)
{
    if (qobject_cast<const QHeaderView *>(widget) || qobject_cast<const QScrollBar *>(widget)) {
        return false;
    }
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractItemView *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QAbstractSlider *>(widget)
        || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QCalendarWidget *>(widget);
}

// The inner pieces of Qt's compound controls (a combo box's list, a line edit's clear button, a
// calendar's navigation) are named by the control that holds them.
bool isInsideCompound(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *parent = widget->parentWidget(); parent && parent != root; parent = parent->parentWidget()) {
        if (qobject_cast<const QComboBox *>(parent) || qobject_cast<const QLineEdit *>(parent)
            || qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QCalendarWidget *>(parent)
            || qobject_cast<const QAbstractItemView *>(parent) || qobject_cast<const QTextEdit *>(parent)) {
            return true;
        }
    }
    return false;
}

// Where the widget is, for the failure message: its class and the names on the way up.
QString describe(const QWidget *widget, const QWidget *root)
{
    QStringList path;
    for (const QWidget *step = widget; step && step != root; step = step->parentWidget()) {
        path.prepend(
            step->objectName().isEmpty() ? QString::fromLatin1(step->metaObject()->className()) : step->objectName());
    }
    return path.join(QLatin1Char('/'));
}

// The controls below the root whose accessible name is empty.
QStringList unnamedControls(QWidget *root)
{
    QStringList unnamed;
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // A button that a line edit holds for one of its actions (a clear button, an eye) is a
        // button of its own to assistive technology, and needs a name like any other.
        const bool fieldButton
            = qobject_cast<QAbstractButton *>(widget) && qobject_cast<QLineEdit *>(widget->parentWidget());
        if (!isControl(widget) || (isInsideCompound(widget, root) && !fieldButton)) {
            continue;
        }
        // A combo box reports its current entry as its name on some platforms; its own name counts.
        QString name = widget->accessibleName();
        if (name.trimmed().isEmpty()) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
            name = accessible ? accessible->text(QAccessible::Name) : QString();
        }
        if (name.trimmed().isEmpty()) {
            unnamed.append(describe(widget, root));
        }
    }
    return unnamed;
}

QStringList untitledDialogs(QWidget *root)
{
    QStringList untitled;
    const QList<QDialog *> dialogs = root->findChildren<QDialog *>();
    for (QDialog *dialog : dialogs) {
        if (dialog->windowTitle().trimmed().isEmpty()) {
            untitled.append(describe(dialog, root));
        }
    }
    return untitled;
}

// Content that scrolls sideways (a chart strip) may be wider than the window; the area itself not.
bool scrollsSideways(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(parent);
        if (area && area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
            return true;
        }
    }
    return false;
}

// The visible widgets that reach past the right edge of the window: cut off, out of reach. Menus
// are windows of their own and are left out.
QStringList widgetsPastRightEdge(QWidget *window)
{
    QStringList past;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (widget->window() != window || !widget->isVisibleTo(window) || isInsideCompound(widget, window)
            || scrollsSideways(widget, window)) {
            continue;
        }
        const int right = widget->mapTo(window, QPoint(widget->width(), 0)).x();
        if (right > window->width()) {
            past.append(QStringLiteral("%1 ends at %2").arg(describe(widget, window)).arg(right));
        }
    }
    return past;
}

// A label's text that its rectangle does not hold whole: a wrapped text taller than the label, a
// single line wider than it, or a title cut with an ellipsis. The toolkit's own labels inside
// compound controls are left out.
QString cutText(const QLabel *label)
{
    const QRect room = label->contentsRect();
    if (label->text().isEmpty() || !label->pixmap().isNull() || room.isEmpty()) {
        return {};
    }
    const auto *title = qobject_cast<const ScreenTitle *>(label);
    const QString full = title ? title->fullText() : label->text();
    if (label->wordWrap() || label->hasHeightForWidth()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height()) {
            return QStringLiteral("needs %1 px of height, has %2").arg(needed).arg(label->height());
        }
        // A wrapped plain label breaks between words only: a word longer than its line (a file
        // name, an id) is cut at the label's edge.
        if (label->wordWrap() && !qobject_cast<const BreakingLabel *>(label)
            && label->textFormat() != Qt::RichText && !Qt::mightBeRichText(full)) {
            for (const QString &word : full.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                if (const int width = label->fontMetrics().horizontalAdvance(word); width > room.width()) {
                    return QStringLiteral("\"%1\" needs %2 px of width, has %3").arg(word).arg(width).arg(room.width());
                }
            }
        }
        return {};
    }
    if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(full)) {
        return {};
    }
    int widest = 0;
    for (const QString &line : full.split(QLatin1Char('\n'))) {
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    }
    return widest > room.width() ? QStringLiteral("needs %1 px of width, has %2").arg(widest).arg(room.width())
                                 : QString();
}

// The visible labels of the window and of its open popups whose text is cut, and the popups that
// reach outside the window.
QStringList cutTexts(QWidget *window)
{
    QStringList cut;
    QList<QWidget *> roots { window };
    const QRect windowArea(window->mapToGlobal(QPoint(0, 0)), window->size());
    for (QWidget *popup : QApplication::topLevelWidgets()) {
        if (popup != window && popup->isVisible() && popup->windowType() == Qt::Popup
            && !qobject_cast<QMenu *>(popup)) {
            roots.append(popup);
            if (!windowArea.contains(popup->geometry())) {
                cut.append(QStringLiteral("%1 reaches outside the window").arg(describe(popup, nullptr)));
            }
        }
    }
    for (QWidget *root : roots) {
        const QList<QLabel *> labels = root->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (label->window() != root || !label->isVisibleTo(root) || isInsideCompound(label, root)) {
                continue;
            }
            if (const QString why = cutText(label); !why.isEmpty()) {
                cut.append(QStringLiteral("%1 \"%2\": %3").arg(describe(label, root), label->text(), why));
            }
        }
    }
    return cut;
}

// The dropdowns a user sees on the window, leaving out the inner ones of Qt's compound controls.
QList<QComboBox *> visibleDropdowns(QWidget *window)
{
    QList<QComboBox *> dropdowns;
    const QList<QComboBox *> all = window->findChildren<QComboBox *>();
    for (QComboBox *dropdown : all) {
        if (dropdown->isVisibleTo(window) && !isInsideCompound(dropdown, window)) {
            dropdowns.append(dropdown);
        }
    }
    return dropdowns;
}

bool isWarningRed(QColor color)
{
    return color.red() > 180 && color.green() < 120 && color.blue() < 120;
}

// How many pixels of each entry of an open list are drawn in a warning red, judged as the user sees
// them: a long list shows only a page of its entries, so it is scrolled until every entry has been in
// view whole. An entry out of view counts as not judged (-1).
QList<int> redPixelsOfEntries(QAbstractItemView *list)
{
    const int rows = list->model()->rowCount();
    QList<int> red(rows, -1);
    int firstUnjudged = 0;
    int scrolledTo = -1;
    while (firstUnjudged < rows) {
        const QImage picture = list->viewport()->grab().toImage();
        for (int row = firstUnjudged; row < rows; ++row) {
            const QRect whole = list->visualRect(list->model()->index(row, 0));
            // Judged only while its whole height is in view; its width is what the list shows of it.
            if (whole.top() < 0 || whole.bottom() > picture.rect().bottom()) {
                continue;
            }
            const QRect rect = whole.intersected(picture.rect());
            int pixels = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    pixels += isWarningRed(picture.pixelColor(x, y)) ? 1 : 0;
                }
            }
            red[row] = pixels;
        }
        while (firstUnjudged < rows && red[firstUnjudged] >= 0) {
            ++firstUnjudged;
        }
        if (firstUnjudged == scrolledTo) {
            break; // An entry that does not fit the list whole even at its top stays unjudged.
        }
        if (firstUnjudged < rows) {
            scrolledTo = firstUnjudged;
            list->scrollTo(list->model()->index(firstUnjudged, 0), QAbstractItemView::PositionAtTop);
        }
    }
    return red;
}

using Scene = std::function<void(DashboardFixture &)>;

// Far longer than a screen takes to read what it shows from the fake logger or its files on a busy
// machine.
constexpr int sceneBound = 10'000;

// Runs the event loop until the scene's screen has what it reads as it opens, which comes later
// from a worker or the fake logger; a scene that never has it fails, naming what it waited for,
// rather than being walked half read.
void awaitScene(const std::function<bool()> &ready, const char *what,
    const std::source_location &where = std::source_location::current())
{
    QTest::qVerify(QTest::qWaitFor(ready, sceneBound), "ready", what, where.file_name(), int(where.line()));
}

void push(DashboardFixture &fixture, QWidget *screen)
{
    fixture.navigator()->replaceAll(new Choose_Function_Screen);
    fixture.navigator()->push(screen);
    AppFixture::settle();
}

// A station with a few records, as the record screens read it.
void prepareStation(DashboardFixture &fixture)
{
    const QDateTime time(QDate(2024, 5, 10), QTime(20, 0), Qt::UTC);
    QList<DBRecord> records;
    for (int day = 0; day < 3; ++day) {
        records.append({ setupId, 1, 4, time.addDays(day), std::nullopt, 2.5 + day, 0 });
        records.append({ setupId, 1, 1, time.addDays(day), std::nullopt, 1.5 + day, 0 });
    }
    storeStationRecords(stationUuid, { setupId, QStringLiteral("Kurulum"), time.addDays(-30), 1 },
        { { setupId, 1, QStringLiteral("Seviye"), 1, 17, 1, 1, 16, 1, 1, 15 } }, records);
    fixture.logIn(1);
    fixture.app().context().deviceManagerNotifier().setStationSettings(
        { QStringLiteral("KB-01"), QStringLiteral("0-0-0"), QStringLiteral("Köprübaşı"), stationUuid });
}

template <typename Screen> Screen *pushStationScreen(DashboardFixture &fixture)
{
    prepareStation(fixture);
    auto *screen = new Screen;
    push(fixture, screen);
    return screen;
}

// The records screen once it shows the station's records, which it reads on the record file's worker.
DownloadedRecordsScreen *pushRecords(DashboardFixture &fixture)
{
    auto *screen = pushStationScreen<DownloadedRecordsScreen>(fixture);
    awaitScene(
        [screen] { return !screen->isReading() && screen->tableModel().rowCount() > 0; }, "the station's records read");
    return screen;
}

// A station whose log holds a login and a picture of its camera, as the system logs screen reads it.
void prepareSystemLogs(DashboardFixture &fixture)
{
    prepareStation(fixture);
    DBSystemLogsManager logs;
    const QDateTime time(QDate(2024, 5, 10), QTime(20, 0), Qt::UTC);
    if (logs.setDBName(stationUuid) && logs.connectDB()) {
        logs.insertSystemLogs(
            { { 1, time, QStringLiteral("admin"), QStringLiteral("192.168.1.20"), 2, QStringLiteral("{}") },
                { 2, time.addSecs(60), QStringLiteral("system"), QStringLiteral("127.0.0.1"), 5,
                    QStringLiteral(R"({"file_name":"onboard_1700000120500.jpg"})") } });
    }
}

void press(QWidget *screen, const QString &button)
{
    auto *pressed = CHECKED_CHILD(screen, QAbstractButton, button);
    QTest::mouseClick(pressed, Qt::LeftButton);
    AppFixture::settle();
}

// The system settings read from the fake logger, with its two cameras.
SystemSettingsScreen *pushSystemSettings(DashboardFixture &fixture)
{
    fixture.logIn(1);
    auto *screen = new SystemSettingsScreen;
    push(fixture, screen);
    awaitScene([&fixture] { return fixture.navigator()->openDialogs().isEmpty(); }, "the system settings read");
    AppFixture::settle();
    return screen;
}

// The alarm settings once read, with the first alarm open in its edit form; nullptr, and the test has
// failed, when the table or the form is missing.
QWidget *openAlarmForm(DashboardFixture &fixture)
{
    fixture.logIn(1);
    auto *screen = new AlarmSettingScreen;
    push(fixture, screen);
    if (!QTest::qWaitFor([screen] { return !screen->isBusy(); }, sceneBound)) {
        return nullptr;
    }
    // The table builds its rows once shown.
    AppFixture::settle();
    auto *table = CheckedChild::find<KorvalisResposiveTable>(screen, "alarmTable");
    if (!table) {
        return nullptr;
    }
    table->toggleRow(0);
    AppFixture::settle();
    return CheckedChild::find<AlarmEditFrom>(screen);
}

// The gate automation screen with the fake logger's first gate picked.
AutomationScreen *pushAutomation(DashboardFixture &fixture)
{
    fixture.logIn(1);
    auto *screen = new AutomationScreen;
    push(fixture, screen);
    const auto loaded = [&fixture] { return fixture.navigator()->openDialogs().isEmpty(); };
    awaitScene(loaded, "the gate list read");
    press(screen, QStringLiteral("gateModule1"));
    awaitScene(loaded, "the gate read");
    AppFixture::settle();
    return screen;
}

// The camera screen of a wired logger, its cameras read, on the given tab.
void pushCameras(DashboardFixture &fixture, int tab)
{
    fixture.logIn(1);
    DeviceStatus status;
    status.networkInterfaces = { { QStringLiteral("eth0"), QStringLiteral("192.168.1.10") } };
    fixture.app().context().deviceManagerNotifier().setDeviceStatus(status);
    auto *screen = new CameraStreamScreen;
    push(fixture, screen);
    awaitScene([screen] { return !screen->cameras().isEmpty(); }, "the cameras read");
    CHECKED_CHILD(screen, QTabBar, "cameraTabs")->setCurrentIndex(tab);
    AppFixture::settle();
}

// A screen that reads the logger's user list as it opens, once it has read it.
template <typename Screen> Screen *pushReadingScreen(DashboardFixture &fixture, int userType)
{
    fixture.logIn(userType);
    auto *screen = new Screen;
    push(fixture, screen);
    awaitScene([screen] { return !screen->isLoading(); }, "the screen read its list");
    AppFixture::settle();
    return screen;
}

// The setup wizard over the home screen, with a document that has a sensor (of the type), a virtual
// sensor and a channel, moved forward to the step.
EditCreateSetupScreen *openSetupWizard(DashboardFixture &fixture, int step, int sensorType = 6)
{
    fixture.logIn(1);
    DeviceSetupNotifier &setup = fixture.app().context().deviceSetupNotifier();
    setup.setDetailAsCreateMode();
    DeviceSensor sensor;
    sensor.sensorId = 1;
    sensor.sensorType = sensorType;
    sensor.sensorSettingsAsJsonstr = QStringLiteral("{\"channel_count\":5}");
    DeviceVirtualSensor fill;
    fill.sensorId = 1001;
    fill.sensorType = 3;
    fill.parentSensorId = 1;
    DeviceChannel level;
    level.name = QStringLiteral("Level");
    level.sensorId = 1;
    level.sensorChannelId = 1;
    level.interval = 60;
    level.categoryId = 1;
    level.subCategoryId = 1;
    setup.setSensors({ sensor });
    setup.setVirtualSensors({ fill });
    setup.setChannels({ level });
    auto *wizard = new EditCreateSetupScreen(QStringLiteral("Create New Setup Parameters"));
    push(fixture, wizard);
    awaitScene([wizard] { return !wizard->isBusy(); }, "the wizard read the table files");
    AppFixture::settle();
    while (wizard->currentStep() < step) {
        wizard->goForward();
        AppFixture::settle();
    }
    return wizard;
}

// The sensors step of the wizard with its one sensor, of the type, open in its row.
KorvalisResposiveTable *openSensorRow(DashboardFixture &fixture, int sensorType)
{
    EditCreateSetupScreen *wizard = openSetupWizard(fixture, 1, sensorType);
    auto *table = CheckedChild::find<KorvalisResposiveTable>(wizard, "connectedSensorsTable");
    if (table) {
        table->toggleRow(0);
        AppFixture::settle();
    }
    return table;
}

// The sensors step of the wizard with a Modbus sensor (of the type) added beside its sensor, open in
// its row, and its first parameter open in its editor.
void openModbusParameter(DashboardFixture &fixture, int sensorType)
{
    EditCreateSetupScreen *wizard = openSetupWizard(fixture, 1);
    DeviceSetupNotifier &setup = fixture.app().context().deviceSetupNotifier();
    DeviceSensor modbus;
    modbus.sensorId = 2;
    modbus.sensorType = sensorType;
    modbus.sensorSettingsAsJsonstr = QStringLiteral(
        "{\"parameters\":[{\"slave_id\":1,\"register_address\":0,\"quantity\":2,\"data_type\":7,"
        "\"endian_type\":1,\"timeout_milliseconds\":1000,\"try_count\":3,\"measurement_code_id\":17,"
        "\"unit_id\":16,\"function_code\":3}]}");
    setup.setSensors({ setup.setupDetail().sensors.first(), modbus });
    AppFixture::settle();
    auto *table = CHECKED_CHILD(wizard, KorvalisResposiveTable, "connectedSensorsTable");
    table->toggleRow(1);
    AppFixture::settle();
    auto *parameters = CHECKED_CHILD(table, KorvalisResposiveTable, "modbusParameterTable");
    parameters->toggleRow(0);
    AppFixture::settle();
    QVERIFY(CHECKED_CHILD(parameters, ParameterEditForm)->isVisibleTo(fixture.navigator()));
}

// Two saved stations, one with values, and the station list read from them.
MultiConnectionScreen *pushStationList(DashboardFixture &fixture)
{
    const QString second = QStringLiteral("5e8c2a1f-6b3d-4c7e-8f9a-0b1c2d3e4f5a");
    StationListFixture::save(StationListFixture::station(stationUuid, QStringLiteral("KB-01"),
                                 QStringLiteral("Köprübaşı"), fixture.logger().address(), QStringLiteral("0-0-0")),
        { { 3, 2.75, 1, QStringLiteral("Seviye"), stationUuid } });
    StationListFixture::save(StationListFixture::station(second, QStringLiteral("KB-02"), QStringLiteral("Baraj")));
    auto *screen = new MultiConnectionScreen;
    push(fixture, screen);
    awaitScene([screen] { return !screen->isLoading(); }, "the station list read its stations");
    AppFixture::settle();
    return screen;
}

// The station list after a data collection: one station reached and collected, one where nothing
// answers.
MultiConnectionScreen *pushCollectedStationList(DashboardFixture &fixture)
{
    MCStation reached = StationListFixture::station(stationUuid, QStringLiteral("KB-01"),
        QStringLiteral("Köprübaşı"), fixture.logger().address(), QStringLiteral("0-0-0"));
    reached.username = QStringLiteral("system");
    StationListFixture::save(reached, { { 3, 2.75, 1, QStringLiteral("Seviye"), stationUuid } });
    const QString unreachable = QStringLiteral("5e8c2a1f-6b3d-4c7e-8f9a-0b1c2d3e4f5a");
    StationListFixture::save(StationListFixture::station(unreachable, QStringLiteral("KB-02"), QStringLiteral("Baraj")),
        { { 3, 14.5, 1, QStringLiteral("Göl Seviyesi"), unreachable } });
    auto *screen = new MultiConnectionScreen;
    push(fixture, screen);
    awaitScene([screen] { return !screen->isLoading(); }, "the station list read its stations");
    press(screen, QStringLiteral("collectButton"));
    // The unreachable station ends at its own time limit, which is longer than a read.
    const bool collected = QTest::qWaitFor([screen] { return !screen->isProcessing(); }, 30000);
    QTest::qVerify(collected, "collected", "the collection ended", __FILE__, __LINE__);
    AppFixture::settle();
    return screen;
}

// The map of two saved stations, its tiles from the fake logger, with the drawer open.
MapScreen *pushMap(DashboardFixture &fixture)
{
    QSettings().setValue(
        TileSource::urlTemplateKey(), QString(fixture.logger().baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png")));
    QList<MCStationOperation> stations;
    for (int index = 0; index < 2; ++index) {
        MCStation station;
        station.ip = fixture.logger().address();
        station.stationCode = QStringLiteral("KB-0%1").arg(index + 1);
        station.stationName = QStringLiteral("Köprübaşı %1").arg(index + 1);
        station.qduRbn = QStringLiteral("1-2-3");
        station.gsmQuality = QStringLiteral("80");
        station.bataryVoltage = QStringLiteral("N/A");
        station.latitude = 39.0 + index;
        station.longitude = 32.0 + index;
        station.uuid = stationUuid.chopped(1) + QString::number(index);
        stations.append(MCStationOperation::fromStation(station, { { 1, 12.5, 0, QStringLiteral("Seviye"), station.uuid } }));
    }
    auto *screen = new MapScreen(stations);
    push(fixture, screen);
    return screen;
}

// The photo tab of the first station, holding two photos.
StationPhotoManager *openStationPhotos(DashboardFixture &fixture)
{
    MapScreen *map = pushMap(fixture);
    const QString uuid = map->mapObjects().constFirst().station.station.uuid;
    const QString folder = *StationPhotos::folder(uuid);
    QDir().mkpath(folder);
    for (int number = 1; number <= 2; ++number) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(number == 1 ? Qt::darkCyan : Qt::darkYellow);
        picture.save(QDir(folder).filePath(StationPhotos::photoName(number)), "PNG");
    }
    map->openStationDetail(0, false);
    AppFixture::settle();
    auto *sheet = qobject_cast<StationDetailSheet *>(fixture.navigator()->currentScreen());
    if (!sheet) {
        return nullptr;
    }
    sheet->tabs()->setCurrentIndex(StationDetailSheet::photoTab);
    AppFixture::settle();
    return sheet->photoManager();
}

void home(DashboardFixture &fixture)
{
    fixture.navigator()->replaceAll(new Choose_Function_Screen);
    AppFixture::settle();
}

const QHash<QString, Scene> &scenes()
{
    static const QHash<QString, Scene> all {
        { QStringLiteral("splash"),
            [](DashboardFixture &fixture) { fixture.navigator()->replaceAll(new Splase_Screen(24h)); } },
        { QStringLiteral("home with its language list"),
            [](DashboardFixture &fixture) {
                home(fixture);
                press(fixture.navigator()->currentScreen(), QStringLiteral("languageMenu"));
            } },
        { QStringLiteral("address login"),
            [](DashboardFixture &fixture) { push(fixture, new Connect_Via_IP_Address_Screen); } },
        { QStringLiteral("wireless login"),
            [](DashboardFixture &fixture) {
                auto *screen = new WifiConnectionScreen;
                push(fixture, screen);
                // The logger found at the gateway shows the form, and says so in a dialog.
                awaitScene([screen] { return screen->status() == QLatin1String("true"); }, "the logger found");
                AppFixture::settle();
                fixture.navigator()->closeAllDialogs();
            } },
        { QStringLiteral("several stations"), [](DashboardFixture &fixture) { pushStationList(fixture); } },
        { QStringLiteral("several stations with their menu"),
            [](DashboardFixture &fixture) { press(pushStationList(fixture), QStringLiteral("menuButton")); } },
        { QStringLiteral("several stations, the workbook sheet"),
            [](DashboardFixture &fixture) {
                auto *card = CHECKED_CHILD(pushStationList(fixture), QWidget, "stationCard");
                QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 4));
                AppFixture::settle();
            } },
        { QStringLiteral("several stations, adding one"),
            [](DashboardFixture &fixture) { press(pushStationList(fixture), QStringLiteral("addStationButton")); } },
        { QStringLiteral("several stations after a collection, one unreachable"),
            [](DashboardFixture &fixture) { pushCollectedStationList(fixture); } },
        { QStringLiteral("alarm watch"),
            [](DashboardFixture &fixture) { press(pushStationList(fixture), QStringLiteral("notificationsButton")); } },
        { QStringLiteral("dashboard with its menu"),
            [](DashboardFixture &fixture) {
                fixture.logIn(1);
                Device_Info_Screen *dashboard = fixture.openDashboard();
                QVERIFY(dashboard);
                press(dashboard, QStringLiteral("menuButton"));
            } },
        { QStringLiteral("records"), [](DashboardFixture &fixture) { pushRecords(fixture); } },
        { QStringLiteral("records download choice"),
            [](DashboardFixture &fixture) { press(pushRecords(fixture), QStringLiteral("downloadButton")); } },
        { QStringLiteral("records filter"),
            [](DashboardFixture &fixture) { press(pushRecords(fixture), QStringLiteral("filterButton")); } },
        { QStringLiteral("records date picker"),
            [](DashboardFixture &fixture) {
                auto *screen = pushRecords(fixture);
                QTest::mouseClick(CHECKED_CHILD(screen, QLineEdit, "startDateField"), Qt::LeftButton);
                AppFixture::settle();
            } },
        { QStringLiteral("chart"),
            [](DashboardFixture &fixture) {
                auto *chart = pushStationScreen<KorvalisLineGraphic>(fixture);
                awaitScene([chart] { return !chart->isReading() && !chart->channels().isEmpty(); },
                    "the chart's records read");
            } },
        { QStringLiteral("workbooks"),
            [](DashboardFixture &fixture) {
                PlatformServices::instance().setFileOpener(std::make_unique<RecordingFileOpener>());
                const QString folder
                    = QDir(fixture.app().environment().documentsPath()).filePath(QStringLiteral("stelvane/Excel"));
                QDir().mkpath(folder);
                QFile(QDir(folder).filePath(QStringLiteral("KB-01_") + stationUuid + QStringLiteral(".xlsx")))
                    .open(QIODevice::WriteOnly);
                pushStationScreen<ExcelScreen>(fixture);
            } },
        { QStringLiteral("system settings"), [](DashboardFixture &fixture) { pushSystemSettings(fixture); } },
        { QStringLiteral("system settings camera editor"),
            [](DashboardFixture &fixture) {
                SystemSettingsScreen *screen = pushSystemSettings(fixture);
                CHECKED_CHILD(screen, KorvalisResposiveTable, "cameraTable")->toggleRow(0);
                AppFixture::settle();
            } },
        { QStringLiteral("system settings analog input editor"),
            [](DashboardFixture &fixture) {
                SystemSettingsScreen *screen = pushSystemSettings(fixture);
                screen->advancedSection()->setExpanded(true);
                AppFixture::settle();
                CHECKED_CHILD(screen, KorvalisResposiveTable, "adcTable")->toggleRow(0);
                AppFixture::settle();
            } },
        { QStringLiteral("system settings UART editor"),
            [](DashboardFixture &fixture) {
                SystemSettingsScreen *screen = pushSystemSettings(fixture);
                screen->advancedSection()->setExpanded(true);
                AppFixture::settle();
                CHECKED_CHILD(screen, KorvalisResposiveTable, "uartTable")->toggleRow(3);
                AppFixture::settle();
            } },
        { QStringLiteral("station settings"),
            [](DashboardFixture &fixture) { pushStationScreen<StationSettingsScreen>(fixture); } },
        { QStringLiteral("Ravnet settings"),
            [](DashboardFixture &fixture) {
                fixture.logIn(1);
                push(fixture, new RavnetSettingsScreen);
                awaitScene(
                    [&fixture] { return fixture.navigator()->openDialogs().isEmpty(); }, "the Ravnet settings read");
            } },
        { QStringLiteral("software update"),
            [](DashboardFixture &fixture) {
                fixture.logIn(1);
                push(fixture, new SoftwareUpdateScreen);
            } },
        { QStringLiteral("system logs"),
            [](DashboardFixture &fixture) {
                prepareSystemLogs(fixture);
                auto *screen = new SystemLogsScreen;
                push(fixture, screen);
                // The table is read on the station file's worker after the screen has opened.
                awaitScene([screen] { return !screen->isReading() && screen->tableModel().rowCount() == 2; },
                    "the two stored log entries read");
            } },
        { QStringLiteral("captured picture"),
            [](DashboardFixture &fixture) {
                prepareStation(fixture);
                auto *viewer = new FullScreenImageGallery(QStringLiteral("onboard_1700000120500.jpg"));
                push(fixture, viewer);
                QTRY_VERIFY_WITH_TIMEOUT(viewer->imagePath(), sceneBound);
            } },
        { QStringLiteral("alarm settings with an alarm open"),
            [](DashboardFixture &fixture) { QVERIFY(openAlarmForm(fixture)); } },
        { QStringLiteral("alarm phone number dialog"),
            [](DashboardFixture &fixture) { press(openAlarmForm(fixture), QStringLiteral("addNumberButton")); } },
        { QStringLiteral("alarm country list"),
            [](DashboardFixture &fixture) {
                press(openAlarmForm(fixture), QStringLiteral("addNumberButton"));
                press(fixture.app().dialog(QStringLiteral("addSmsNumberDialog")), QStringLiteral("countryButton"));
            } },
        { QStringLiteral("setup wizard general settings"),
            [](DashboardFixture &fixture) { openSetupWizard(fixture, 0); } },
        { QStringLiteral("setup wizard end of day time picker"),
            [](DashboardFixture &fixture) {
                press(openSetupWizard(fixture, 0), QStringLiteral("endOfDayTimeButton"));
            } },
        { QStringLiteral("setup wizard summary"), [](DashboardFixture &fixture) { openSetupWizard(fixture, 4); } },
        { QStringLiteral("setup wizard sensors with the analog sensor open"),
            [](DashboardFixture &fixture) { openSensorRow(fixture, 6); } },
        { QStringLiteral("setup wizard sensors with the radar sensor open"),
            [](DashboardFixture &fixture) { openSensorRow(fixture, 4); } },
        { QStringLiteral("setup wizard sensors with the radar's level typed in"),
            [](DashboardFixture &fixture) { press(openSensorRow(fixture, 4), QStringLiteral("meterEditButton")); } },
        { QStringLiteral("setup wizard sensors with the pulse reader open"),
            [](DashboardFixture &fixture) { openSensorRow(fixture, 8); } },
        { QStringLiteral("setup wizard sensors with the flowmeter open"),
            [](DashboardFixture &fixture) { openSensorRow(fixture, 5); } },
        { QStringLiteral("setup wizard sensors with a probe open"),
            [](DashboardFixture &fixture) { openSensorRow(fixture, 2); } },
        { QStringLiteral("setup wizard channels with a channel open"),
            [](DashboardFixture &fixture) {
                EditCreateSetupScreen *wizard = openSetupWizard(fixture, 3);
                CHECKED_CHILD(wizard, KorvalisResposiveTable, "channelsTable")->toggleRow(0);
                AppFixture::settle();
            } },
        { QStringLiteral("setup wizard sensors with a Modbus TCP sensor and a parameter open"),
            [](DashboardFixture &fixture) { openModbusParameter(fixture, 9); } },
        { QStringLiteral("setup wizard sensors with a Modbus RTU sensor and a parameter open"),
            [](DashboardFixture &fixture) { openModbusParameter(fixture, 7); } },
        { QStringLiteral("setup wizard add sensor dialog"),
            [](DashboardFixture &fixture) { press(openSetupWizard(fixture, 1), QStringLiteral("addSensorButton")); } },
        { QStringLiteral("setup wizard virtual sensors with a virtual sensor open"),
            [](DashboardFixture &fixture) {
                EditCreateSetupScreen *wizard = openSetupWizard(fixture, 2);
                CHECKED_CHILD(wizard, KorvalisResposiveTable, "virtualSensorsTable")->toggleRow(0);
                AppFixture::settle();
            } },
        { QStringLiteral("setup wizard add virtual sensor dialog"),
            [](DashboardFixture &fixture) {
                press(openSetupWizard(fixture, 2), QStringLiteral("addVirtualSensorButton"));
            } },
        { QStringLiteral("gate automation"), [](DashboardFixture &fixture) { pushAutomation(fixture); } },
        { QStringLiteral("cameras, snapshot"),
            [](DashboardFixture &fixture) { pushCameras(fixture, CameraStreamScreen::ScreenShotTab); } },
        { QStringLiteral("gallery"),
            [](DashboardFixture &fixture) {
                fixture.logIn(1);
                auto *screen = new ImageGalleryScreen;
                push(fixture, screen);
                awaitScene(
                    [&fixture, screen] { return !screen->isLoading() && fixture.navigator()->openDialogs().isEmpty(); },
                    "the gallery's image list read");
                AppFixture::settle();
            } },
        { QStringLiteral("cameras, RTSP"),
            [](DashboardFixture &fixture) { pushCameras(fixture, CameraStreamScreen::RtspTab); } },
        { QStringLiteral("cameras, MJPEG"),
            [](DashboardFixture &fixture) { pushCameras(fixture, CameraStreamScreen::MjpegTab); } },
        { QStringLiteral("player page"),
            [](DashboardFixture &fixture) {
                home(fixture);
                push(fixture, new ShowVideoWidget(QStringLiteral("/nonexistent/photo_1.jpg"), QStringLiteral("photo_1.jpg")));
            } },
        { QStringLiteral("gate automation target dialog"),
            [](DashboardFixture &fixture) { press(pushAutomation(fixture), QStringLiteral("levelButton")); } },
        { QStringLiteral("device users with a form open"),
            [](DashboardFixture &fixture) {
                auto *screen = pushReadingScreen<DeviceUsersSettingsScreen>(fixture, 1);
                press(screen, QStringLiteral("addUserButton"));
                CHECKED_CHILD(screen, KorvalisResposiveTable, "usersTable")->toggleRow(2);
                AppFixture::settle();
            } },
        { QStringLiteral("device users of an admin, a higher account open"),
            [](DashboardFixture &fixture) {
                auto *screen = pushReadingScreen<DeviceUsersSettingsScreen>(fixture, 2);
                CHECKED_CHILD(screen, KorvalisResposiveTable, "usersTable")->toggleRow(0);
                AppFixture::settle();
            } },
        { QStringLiteral("setup list"),
            [](DashboardFixture &fixture) { pushReadingScreen<Setup_List_Screen>(fixture, 1); } },
        { QStringLiteral("setup list activation question"),
            [](DashboardFixture &fixture) {
                auto *screen = pushReadingScreen<Setup_List_Screen>(fixture, 2);
                QAction *activate = CHECKED_CHILD(screen, QMenu, "operationMenu")->actions().value(2);
                QVERIFY(activate);
                activate->trigger();
                AppFixture::settle();
            } },
        { QStringLiteral("setup list refused to a standard user"),
            [](DashboardFixture &fixture) {
                fixture.logIn(3);
                push(fixture, new Setup_List_Screen);
            } },
        { QStringLiteral("channel offsets"),
            [](DashboardFixture &fixture) {
                fixture.logIn(1);
                DeviceSetupNotifier &holder = fixture.app().context().deviceSetupNotifier();
                DeviceSetupDetail detail = DeviceSetupNotifier::getDefaultDeviceSetupDetail();
                DeviceChannel channel;
                channel.name = QStringLiteral("Su Seviyesi");
                channel.measurementCodeId = 17;
                channel.offset = 1.5;
                detail.channels = { channel };
                holder.setDetailAsEditMode(detail);
                push(fixture, new OffsetChangeScreen(holder));
            } },
        { QStringLiteral("totalizer readings"),
            [](DashboardFixture &fixture) {
                fixture.logIn(1);
                auto *screen = new TotalizerScreen(QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10"));
                push(fixture, screen);
                QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading(), sceneBound);
                fixture.app().waitForLoadingDialogs();
            } },
        { QStringLiteral("profile"),
            [](DashboardFixture &fixture) { pushReadingScreen<ProfileSettings>(fixture, 3); } },
        { QStringLiteral("profile with its help"),
            [](DashboardFixture &fixture) {
                press(pushReadingScreen<ProfileSettings>(fixture, 3), QStringLiteral("infoButton"));
            } },
        { QStringLiteral("key/value tables"),
            [](DashboardFixture &fixture) { pushReadingScreen<KeyValueTableScreen>(fixture, 1); } },
        { QStringLiteral("progress dialog with cancel"),
            [](DashboardFixture &fixture) {
                home(fixture);
                auto *stream = new TextStream(fixture.navigator());
                showStreamDialog(fixture.navigator(), fixture.app().theme(), stream, &TextStream::text, [] {});
                stream->send(QStringLiteral("%42.17"));
            } },
        { QStringLiteral("error dialog"),
            [](DashboardFixture &fixture) {
                home(fixture);
                showErrorPopup(fixture.navigator(), fixture.app().theme(), { .message = QStringLiteral("Hata") });
            } },
        { QStringLiteral("information dialog"),
            [](DashboardFixture &fixture) {
                home(fixture);
                showInfoPopup(fixture.navigator(), QStringLiteral("Bilgi"), fixture.app().theme(), QString());
            } },
        { QStringLiteral("question dialog"),
            [](DashboardFixture &fixture) {
                home(fixture);
                showQuestionPopup({}, fixture.navigator(), QStringLiteral("Soru?"), fixture.app().theme());
            } },
        { QStringLiteral("countdown dialog"),
            [](DashboardFixture &fixture) {
                home(fixture);
                showTimerPopup({}, true, fixture.navigator(), QStringLiteral("Bekleyin"), fixture.app().theme(), 60, {},
                    QStringLiteral("Güncelleniyor"));
            } },
        { QStringLiteral("loading dialog"),
            [](DashboardFixture &fixture) {
                home(fixture);
                showLoadingDialog(fixture.navigator(), fixture.app().theme(), QStringLiteral("Yükleniyor"));
            } },
        { QStringLiteral("station map with its drawer"), [](DashboardFixture &fixture) { pushMap(fixture); } },
        { QStringLiteral("station detail sheet"),
            [](DashboardFixture &fixture) {
                pushMap(fixture)->openStationDetail(0, true);
                AppFixture::settle();
            } },
        { QStringLiteral("station photos"),
            [](DashboardFixture &fixture) {
                QVERIFY(openStationPhotos(fixture));
            } },
        { QStringLiteral("station photo gallery"),
            [](DashboardFixture &fixture) {
                StationPhotoManager *photos = openStationPhotos(fixture);
                QVERIFY(photos);
                photos->viewFullScreenImage(1);
                AppFixture::settle();
            } },
    };
    return all;
}

// The innermost open row content shown inside a card: the editor the user works in (a Modbus
// parameter's editor inside its sensor's editor).
QWidget *innermostOpenCardContent(QWidget *window)
{
    QWidget *innermost = nullptr;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        QWidget *parent = widget->parentWidget();
        if (!widget->objectName().startsWith(QLatin1String("tableExpanded_")) || !widget->isVisibleTo(window)
            || !parent || !parent->objectName().startsWith(QLatin1String("tableCardBody_"))) {
            continue;
        }
        if (!innermost || innermost->isAncestorOf(widget)) {
            innermost = widget;
        }
    }
    return innermost;
}

template <typename Control> Control *firstUsable(QWidget *content)
{
    const QList<Control *> controls = content->findChildren<Control *>();
    for (Control *control : controls) {
        if (control->isVisibleTo(content) && control->isEnabled() && !isInsideCompound(control, content)) {
            return control;
        }
    }
    return nullptr;
}

// A spot of the content where nothing is: no control, no text, only the form's own background.
std::optional<QPoint> blankSpot(QWidget *content)
{
    for (int y = 2; y < content->height(); y += 5) {
        for (int x = 2; x < content->width(); x += 5) {
            QWidget *hit = content->childAt(x, y);
            if (!hit) {
                return QPoint(x, y);
            }
            if (!isControl(hit) && !qobject_cast<QLabel *>(hit) && !isInsideCompound(hit, content)
                && hit->focusPolicy() == Qt::NoFocus && hit->children().isEmpty()) {
                return QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

// A tap where the content has that spot, on whatever is drawn there.
void tapAt(QWidget *content, QPoint spot)
{
    QWidget *hit = content->childAt(spot);
    QWidget *target = hit ? hit : content;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(content, spot));
    AppFixture::settle();
}

// The layer a user works in: the newest open dialog, else the screen shown.
QWidget *topLayer(DashboardFixture &fixture)
{
    const QList<PopupDialog *> dialogs = fixture.navigator()->openDialogs();
    return dialogs.isEmpty() ? fixture.navigator()->currentScreen() : static_cast<QWidget *>(dialogs.constLast());
}

// The fields a user can type into on that layer.
QList<QLineEdit *> editableFields(QWidget *layer)
{
    QList<QLineEdit *> editable;
    const QList<QLineEdit *> fields = layer ? layer->findChildren<QLineEdit *>() : QList<QLineEdit *>();
    for (QLineEdit *field : fields) {
        if (field->isVisibleTo(layer) && field->isEnabled() && !field->isReadOnly()
            && !isInsideCompound(field, layer)) {
            editable.append(field);
        }
    }
    return editable;
}

// A field's name: its own, or that of the labelled field around it.
QString fieldName(const QLineEdit *field)
{
    const QWidget *parent = field->parentWidget();
    return field->objectName() == QLatin1String("field") && parent ? parent->objectName() : field->objectName();
}

// What a screen reader or a voice-control tool does when it sets a field's text: the field's
// accessible editable-text interface replaces the whole text.
void setTextAsAssistiveTechnology(QLineEdit *field, const QString &text)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
    QVERIFY(accessible && accessible->textInterface() && accessible->editableTextInterface());
    accessible->editableTextInterface()->replaceText(0, accessible->textInterface()->characterCount(), text);
}

// Clicks the visible button of that name, looked for in the newest dialog first.
void pressVisible(DashboardFixture &fixture, const QString &name)
{
    QList<QWidget *> layers;
    const QList<PopupDialog *> dialogs = fixture.navigator()->openDialogs();
    for (auto it = dialogs.crbegin(); it != dialogs.crend(); ++it) {
        layers.append(*it);
    }
    layers.append(fixture.navigator()->currentScreen());
    for (QWidget *layer : std::as_const(layers)) {
        const QList<QAbstractButton *> buttons = layer->findChildren<QAbstractButton *>(name);
        for (QAbstractButton *button : buttons) {
            if (button->isVisibleTo(fixture.navigator()) && button->isEnabled()) {
                QTest::mouseClick(button, Qt::LeftButton);
                AppFixture::settle();
                return;
            }
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button %1 to press").arg(name)));
}

// Gives every dropdown of the layer that shows no choice ("Please Make a Choice!") the next entry,
// the way a user picks it with the keyboard; a choice may bring further dropdowns along.
void chooseWhereNothingIsChosen(QWidget *layer)
{
    for (int round = 0; round < 20; ++round) {
        bool chose = false;
        const QList<QComboBox *> dropdowns = layer->findChildren<QComboBox *>();
        for (QComboBox *dropdown : dropdowns) {
            const bool nothingChosen = dropdown->currentIndex() < 0 || dropdown->currentData().toInt() == -1;
            if (!dropdown->isVisibleTo(layer) || !dropdown->isEnabled() || !nothingChosen || dropdown->count() < 2) {
                continue;
            }
            dropdown->setFocus();
            QTest::keyClick(dropdown, Qt::Key_Down);
            AppFixture::settle();
            chose = true;
            break;
        }
        if (!chose) {
            return;
        }
    }
}

// How a scene's state is read once its fields are set: what the screen sends to the logger after
// its Apply and Save, what the setup wizard holds for its Confirm, or something of the scene's own.
struct StateCase
{
    // Buttons pressed in order; "confirm" answers the question dialog.
    QStringList presses = {};
    // Every dropdown of the layer that shows no choice gets its first choice first, as the form's
    // Apply asks for them.
    bool choose = false;
    enum class Read { Sent, SetupDocument, Own } read = Read::Sent;
    // Texts for fields that take only some texts; the others get a number of their own.
    QHash<QString, QString> texts = {};
    std::function<QString(DashboardFixture &)> own = {};
};

// Every request but the reads that the logger received from the index on: the target, the host it
// was sent to and the body.
QString sentSince(DashboardFixture &fixture, qsizetype from)
{
    const auto sent = [&fixture, from] {
        const QList<FakeRequest> requests = fixture.logger().requests();
        return std::any_of(requests.cbegin() + qMin(from, requests.size()), requests.cend(),
            [](const FakeRequest &request) { return request.method != "GET"; });
    };
    // Until the screen has sent and its loading dialog has closed, since one action may write more
    // than once. What arrived by then is told either way: the caller compares it with what it expects.
    static_cast<void>(QTest::qWaitFor(sent, sceneBound)
        && QTest::qWaitFor([&fixture] { return !fixture.app().dialog(QStringLiteral("loadingDialog")); }, sceneBound));
    QString text;
    const QList<FakeRequest> requests = fixture.logger().requests();
    for (qsizetype index = from; index < requests.size(); ++index) {
        const FakeRequest &request = requests.at(index);
        if (request.method != "GET") {
            text += QString::fromUtf8(request.target + ' ' + request.header("Host") + ' ' + request.body) + u'\n';
        }
    }
    return text;
}

QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    return file.fileName();
}

// The files a screen uploads, picked through a scripted picker.
ScriptedFilePicker &scriptPicker(const QStringList &paths)
{
    auto picker = std::make_unique<ScriptedFilePicker>();
    ScriptedFilePicker &scripted = *picker;
    for (const QString &path : paths) {
        scripted.addAnswer(QStringList { path });
    }
    PlatformServices::instance().setFilePicker(std::move(picker));
    return scripted;
}

QTemporaryDir &uploadFolder()
{
    static QTemporaryDir folder;
    return folder;
}

const QHash<QString, StateCase> &stateCases()
{
    const StateCase save { .presses = { QStringLiteral("applyButton"), QStringLiteral("confirm") } };
    const StateCase wizardApply { .presses = { QStringLiteral("applyButton") }, .choose = true,
        .read = StateCase::Read::SetupDocument };
    const StateCase modbusApply { .presses = { QStringLiteral("parameterApplyButton"), QStringLiteral("applyButton") },
        .choose = true, .read = StateCase::Read::SetupDocument };
    const QHash<QString, QString> systemTexts { { QStringLiteral("cameraIdleTimeField"), QStringLiteral("450") } };
    const QStringList systemSave { QStringLiteral("saveButton"), QStringLiteral("confirm") };
    const auto login = [](const QString &addressField) {
        return StateCase { .presses = { QStringLiteral("connectButton") },
            .texts = { { addressField, QStringLiteral("{logger}") } } };
    };
    const QHash<QString, QString> passwords { { QStringLiteral("newPasswordField"), QStringLiteral("Parola4711") },
        { QStringLiteral("confirmPasswordField"), QStringLiteral("Parola4711") } };
    const QStringList alarmApprove { QStringLiteral("applyButton"), QStringLiteral("approveButton"),
        QStringLiteral("confirm") };
    static const QHash<QString, StateCase> all {
        { QStringLiteral("Ravnet settings"), save },
        { QStringLiteral("station settings"), save },
        { QStringLiteral("system settings"), { .presses = systemSave, .texts = systemTexts } },
        { QStringLiteral("system settings UART editor"),
            { .presses = QStringList { QStringLiteral("uartApplyButton") } + systemSave, .texts = systemTexts } },
        { QStringLiteral("system settings camera editor"),
            { .presses = QStringList { QStringLiteral("applyCameraButton") } + systemSave, .texts = systemTexts } },
        { QStringLiteral("system settings analog input editor"),
            { .presses = QStringList { QStringLiteral("adcApplyButton") } + systemSave,
                .texts = { { QStringLiteral("cameraIdleTimeField"), QStringLiteral("450") },
                    { QStringLiteral("adcMinField"), QStringLiteral("1234") },
                    { QStringLiteral("adcMaxField"), QStringLiteral("23456") },
                    { QStringLiteral("rippleOffsetField"), QStringLiteral("147") } } } },
        { QStringLiteral("channel offsets"), { .presses = systemSave } },
        { QStringLiteral("totalizer readings"), { .presses = { QStringLiteral("saveButton") } } },
        { QStringLiteral("address login"), login(QStringLiteral("addressField")) },
        { QStringLiteral("wireless login"), login(QStringLiteral("addressField")) },
        { QStringLiteral("several stations, adding one"),
            // The logger under a name of its own: its usual address is a station of the list already.
            { .presses = { QStringLiteral("addButton") },
                .texts = { { QStringLiteral("ipField"), QStringLiteral("localhost:{port}") } } } },
        { QStringLiteral("alarm settings with an alarm open"), { .presses = alarmApprove } },
        { QStringLiteral("alarm phone number dialog"),
            { .presses = QStringList { QStringLiteral("addButton") } + alarmApprove,
                .texts = { { QStringLiteral("phoneDigitsField"), QStringLiteral("5321234567") } } } },
        { QStringLiteral("alarm country list"),
            { .read = StateCase::Read::Own,
                .texts = { { QStringLiteral("countrySearchField"), QStringLiteral("Alman") } },
                .own = [](DashboardFixture &fixture) {
                    PopupDialog *picker = fixture.app().dialog(QStringLiteral("countryPickerDialog"));
                    auto *list = CheckedChild::findUnder<QListWidget>(picker, "countryPickerDialog", "countryList");
                    if (!list) {
                        return QString();
                    }
                    QStringList shown;
                    for (int row = 0; row < list->count(); ++row) {
                        if (!list->item(row)->isHidden()) {
                            shown.append(list->item(row)->text());
                        }
                    }
                    return shown.size() == list->count() ? QStringLiteral("(every country)") : shown.join(u'|');
                } } },
        { QStringLiteral("device users with a form open"),
            { .presses = { QStringLiteral("applyUserButton") }, .choose = true, .texts = passwords } },
        { QStringLiteral("profile"),
            { .presses = { QStringLiteral("changeProfileButton"), QStringLiteral("confirm") }, .texts = passwords } },
        { QStringLiteral("gate automation target dialog"),
            { .presses = { QStringLiteral("targetConfirmButton"), QStringLiteral("confirm") },
                .texts = { { QStringLiteral("levelField"), QStringLiteral("123") } } } },
        { QStringLiteral("key/value tables"),
            { .read = StateCase::Read::Own,
                .own = [](DashboardFixture &fixture) {
                    const QString table = writeFile(uploadFolder(), QStringLiteral("table.xml"),
                        QByteArrayLiteral("<Table><WholeTable><Point Level=\"10\" Discharge=\"0.5\"/></WholeTable></Table>"));
                    scriptPicker({ table });
                    const qsizetype from = fixture.logger().requests().size();
                    for (const QString &step : { QStringLiteral("chooseFileButton"), QStringLiteral("addButton") }) {
                        pressVisible(fixture, step);
                    }
                    fixture.app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
                    return sentSince(fixture, from);
                } } },
        { QStringLiteral("software update"),
            { .read = StateCase::Read::Own,
                .own = [](DashboardFixture &fixture) {
                    scriptPicker({ writeFile(uploadFolder(), QStringLiteral("firmware-2.4.tar.gz"), QByteArray(64, 'p')),
                        writeFile(uploadFolder(), QStringLiteral("firmware-2.4.sign"), QByteArrayLiteral("imza")) });
                    const qsizetype from = fixture.logger().requests().size();
                    for (const QString &step : { QStringLiteral("pickPackageButton"), QStringLiteral("pickSignatureButton"),
                             QStringLiteral("addButton") }) {
                        pressVisible(fixture, step);
                    }
                    fixture.app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
                    return sentSince(fixture, from);
                } } },
        { QStringLiteral("setup wizard general settings"), { .read = StateCase::Read::SetupDocument } },
        { QStringLiteral("setup wizard sensors with the analog sensor open"), wizardApply },
        { QStringLiteral("setup wizard sensors with the radar sensor open"), wizardApply },
        { QStringLiteral("setup wizard sensors with the radar's level typed in"), wizardApply },
        { QStringLiteral("setup wizard sensors with the pulse reader open"), wizardApply },
        { QStringLiteral("setup wizard sensors with the flowmeter open"),
            { .presses = wizardApply.presses, .choose = true, .read = StateCase::Read::SetupDocument,
                .texts = { { QStringLiteral("slaveAddressField"), QStringLiteral("147") } } } },
        { QStringLiteral("setup wizard channels with a channel open"), wizardApply },
        { QStringLiteral("setup wizard virtual sensors with a virtual sensor open"), wizardApply },
        { QStringLiteral("setup wizard sensors with a Modbus TCP sensor and a parameter open"), modbusApply },
        { QStringLiteral("setup wizard sensors with a Modbus RTU sensor and a parameter open"), modbusApply },
    };
    return all;
}

// The scene's state once its fields are set, as StateCase says to read it.
QString stateOf(DashboardFixture &fixture, const StateCase &stateCase)
{
    if (stateCase.read == StateCase::Read::Own) {
        return stateCase.own(fixture);
    }
    const qsizetype from = fixture.logger().requests().size();
    for (const QString &press : stateCase.presses) {
        if (press == QLatin1String("confirm")) {
            fixture.app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        } else {
            pressVisible(fixture, press);
        }
        if (QTest::currentTestFailed()) {
            return {};
        }
    }
    if (stateCase.read == StateCase::Read::SetupDocument) {
        return QString::fromStdString(fixture.app().context().deviceSetupNotifier().setupDetail().toJson().dump());
    }
    return sentSince(fixture, from);
}

// A screen that reads while the user types: how to open it with its reply held back, the field
// typed into, and when the reply has arrived.
struct DelayedReply
{
    // Holds the reply back and opens the screen; gives the field the user types into.
    std::function<QLineEdit *(DashboardFixture &)> open;
    // Asks for the reply once the user has begun typing, where the user's own action reads.
    std::function<void(DashboardFixture &)> ask = {};
    // True once the held reply has arrived and been shown.
    std::function<bool(DashboardFixture &)> arrived;
    // What the screen would send, once the reply has arrived; empty when it sends nothing here.
    std::function<QString(DashboardFixture &)> sent = {};
};

// A remembered password in protected storage that answers late, as a keyring that first asks to be
// unlocked does.
MemorySecretStore &slowSecretStore()
{
    auto store = std::make_unique<MemorySecretStore>();
    MemorySecretStore &slow = *store;
    slow.write(QStringLiteral("password"), QStringLiteral("kayitli"));
    slow.write(QStringLiteral("multiconnection_password"), QStringLiteral("kayitli"));
    slow.setReadDelay(400ms);
    PlatformServices::instance().setSecretStore(std::move(store));
    return slow;
}

// When the screen that reads the slow store was opened.
QElapsedTimer &secretStoreAsked()
{
    static QElapsedTimer opened;
    return opened;
}

// The field of that name; a missing one (or parent) fails the test and gives nullptr.
QLineEdit *fieldOf(QWidget *parent, const QString &name)
{
    return CheckedChild::find<QLineEdit>(parent, name);
}

const QHash<QString, DelayedReply> &delayedReplies()
{
    static const QHash<QString, DelayedReply> all {
        { QStringLiteral("key/value tables: the logger's files"),
            { .open = [](DashboardFixture &fixture) {
                 fixture.logIn(1);
                 fixture.logger().setFault(
                     QStringLiteral("/api/v1/key-value-table-file"), FakeFault::delayed(400ms), "GET");
                 push(fixture, new KeyValueTableScreen);
                 return fieldOf(fixture.navigator()->currentScreen(), QStringLiteral("tableNameField"));
             },
                .arrived = [](DashboardFixture &fixture) {
                    auto *screen = qobject_cast<KeyValueTableScreen *>(fixture.navigator()->currentScreen());
                    return screen && !screen->isLoading();
                } } },
        { QStringLiteral("address login: the remembered password"),
            { .open = [](DashboardFixture &fixture) {
                 slowSecretStore();
                 secretStoreAsked().start();
                 push(fixture, new Connect_Via_IP_Address_Screen);
                 auto *password = CheckedChild::find<QWidget>(fixture.navigator()->currentScreen(), "passwordField");
                 return fieldOf(password, QStringLiteral("field"));
             },
                .arrived = [](DashboardFixture &) { return secretStoreAsked().elapsed() > 600; } } },
        { QStringLiteral("several stations, adding one: the remembered password"),
            { .open = [](DashboardFixture &fixture) {
                 slowSecretStore();
                 push(fixture, new MultiConnectionScreen);
                 press(fixture.navigator()->currentScreen(), QStringLiteral("addStationButton"));
                 return fieldOf(fixture.app().dialog(QStringLiteral("addStationDialog")), QStringLiteral("passwordField"));
             },
                .arrived = [](DashboardFixture &fixture) {
                    auto *screen = qobject_cast<MultiConnectionScreen *>(fixture.navigator()->currentScreen());
                    return screen && !screen->isLoading();
                },
                .sent = [](DashboardFixture &fixture) {
                    QLineEdit *address
                        = fieldOf(fixture.app().dialog(QStringLiteral("addStationDialog")), QStringLiteral("ipField"));
                    if (!address) {
                        return QString();
                    }
                    address->setText(QStringLiteral("localhost:%1").arg(fixture.logger().port()));
                    const qsizetype from = fixture.logger().requests().size();
                    pressVisible(fixture, QStringLiteral("addButton"));
                    return sentSince(fixture, from);
                } } },
        { QStringLiteral("system settings: the clock read again beside an open camera"),
            { .open = [](DashboardFixture &fixture) -> QLineEdit * {
                 SystemSettingsScreen *screen = pushSystemSettings(fixture);
                 auto *cameras = CheckedChild::find<KorvalisResposiveTable>(screen, "cameraTable");
                 if (!cameras) {
                     return nullptr;
                 }
                 cameras->toggleRow(0);
                 AppFixture::settle();
                 fixture.logger().setFault(QStringLiteral("/api/v1/system-datetime"), FakeFault::delayed(300ms), "GET");
                 return fieldOf(screen, QStringLiteral("cameraNameField"));
             },
                .ask = [](DashboardFixture &fixture) {
                    QTest::mouseClick(
                        CHECKED_CHILD(fixture.navigator()->currentScreen(), QAbstractButton, "refreshClockButton"),
                        Qt::LeftButton);
                },
                .arrived = [](DashboardFixture &fixture) { return fixture.navigator()->openDialogs().isEmpty(); } } },
        { QStringLiteral("gate automation: a poll of the gate"),
            { .open = [](DashboardFixture &fixture) {
                 TimerIntervals::setInterval(TimerInterval::GatePolling, 50ms);
                 AutomationScreen *screen = pushAutomation(fixture);
                 press(screen, QStringLiteral("levelButton"));
                 fixture.logger().clearRequests();
                 fixture.logger().setFault(
                     QStringLiteral("/api/v1/gate-controller-module/devices/1"), FakeFault::delayed(300ms), "GET");
                 return fieldOf(fixture.app().dialog(QStringLiteral("gateTargetDialog")), QStringLiteral("levelField"));
             },
                .arrived = [](DashboardFixture &fixture) {
                    // Polls go one after the other: a third asked, the second one's (held) answer has come.
                    return fixture.requestsTo(QStringLiteral("/api/v1/gate-controller-module/devices/1"), "GET").size()
                        >= 3;
                } } },
    };
    return all;
}

// Every interface a client reaches from the root by asking each one for its children, in order.
QList<QAccessibleInterface *> accessibleTree(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> tree;
    QSet<QAccessible::Id> seen;
    QList<QAccessibleInterface *> pending { root };
    while (!pending.isEmpty()) {
        QAccessibleInterface *node = pending.takeLast();
        if (!node || !node->isValid() || seen.contains(QAccessible::uniqueId(node))) {
            continue;
        }
        seen.insert(QAccessible::uniqueId(node));
        tree.append(node);
        for (int index = node->childCount() - 1; index >= 0; --index) {
            pending.append(node->child(index));
        }
    }
    return tree;
}

QAccessibleInterface *interfaceOf(const QList<QAccessibleInterface *> &tree, const QObject *object)
{
    const auto found = std::find_if(
        tree.cbegin(), tree.cend(), [object](QAccessibleInterface *node) { return node->object() == object; });
    return found == tree.cend() ? nullptr : *found;
}

QString describe(QAccessibleInterface *node)
{
    const QObject *object = node->object();
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("no object"),
            object ? object->objectName() : QString(), node->text(QAccessible::Name));
}

// What a client of the accessibility bridge keeps between two questions: an interface, by the id
// it is known by, and the child count it read from it.
struct HeldCount
{
    QAccessible::Id id;
    int childCount;
};

QList<HeldCount> readChildCounts(QWidget *window)
{
    QList<HeldCount> held;
    const QList<QAccessibleInterface *> tree = accessibleTree(QAccessible::queryAccessibleInterface(window));
    for (QAccessibleInterface *node : tree) {
        held.append({ QAccessible::uniqueId(node), node->childCount() });
    }
    return held;
}

// Asks every interface still there for each child it had and for the one at its count now: a
// child that is gone is null (never a read past the end of a list), and a scroll area keeps its
// children whether its scroll bars show or not.
void askForHeldChildren(const QList<HeldCount> &held)
{
    for (const HeldCount &entry : held) {
        QAccessibleInterface *node = QAccessible::accessibleInterface(entry.id);
        if (!node || !node->isValid()) {
            continue;
        }
        const int count = node->childCount();
        for (int index = 0; index <= qMax(entry.childCount - 1, count); ++index) {
            QAccessibleInterface *child = node->child(index);
            if (index >= count) {
                QVERIFY2(!child,
                    qPrintable(QStringLiteral("%1 gave child %2 of %3").arg(describe(node)).arg(index).arg(count)));
            } else if (child) {
                QVERIFY2(child->isValid(), qPrintable(describe(node)));
            }
        }
        if (qobject_cast<const QScrollArea *>(node->object())) {
            QVERIFY2(count == entry.childCount,
                qPrintable(
                    QStringLiteral("%1 had %2 children, now %3").arg(describe(node)).arg(entry.childCount).arg(count)));
        }
    }
}

QList<QPointer<QScrollBar>> visibleScrollBars(QWidget *window)
{
    QList<QPointer<QScrollBar>> visible;
    const QList<QScrollBar *> bars = window->findChildren<QScrollBar *>();
    for (QScrollBar *bar : bars) {
        if (bar->isVisible()) {
            visible.append(bar);
        }
    }
    return visible;
}

// Steps that hide a scroll bar, taken on the dashboard with its menu open in a short window.
const QHash<QString, Scene> &scrollBarSteps()
{
    static const QHash<QString, Scene> all {
        { QStringLiteral("a push from the menu"),
            [](DashboardFixture &fixture) {
                QTest::mouseClick(CHECKED_CHILD(fixture.dashboard(), QAbstractButton, "menuEntry2"), Qt::LeftButton);
            } },
        { QStringLiteral("closing the menu"),
            [](DashboardFixture &fixture) {
                CHECKED_CHILD(fixture.dashboard(), SideDrawer)->closeDrawer();
            } },
        { QStringLiteral("a resize"), [](DashboardFixture &fixture) { fixture.navigator()->resize(1920, 1080); } },
    };
    return all;
}

// The dialogs and side menus open over the screens.
QList<QWidget *> openOverlays(Navigator *navigator)
{
    QList<QWidget *> overlays;
    const QList<PopupDialog *> dialogs = navigator->openDialogs();
    for (PopupDialog *dialog : dialogs) {
        overlays.append(dialog);
    }
    const QList<SideDrawer *> drawers = navigator->findChildren<SideDrawer *>();
    for (SideDrawer *drawer : drawers) {
        if (drawer->isOpen()) {
            overlays.append(drawer);
        }
    }
    return overlays;
}

QAccessibleInterface *focusedWithin(QAccessibleInterface *root)
{
    const QList<QAccessibleInterface *> tree = accessibleTree(root);
    const auto focused
        = std::find_if(tree.cbegin(), tree.cend(), [](QAccessibleInterface *node) { return node->state().focused; });
    return focused == tree.cend() ? nullptr : *focused;
}

} // namespace

class TestScreenWalk : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DashboardFixture> m_fixture;

    // Builds the row's scene in the row's language; false when that failed.
    bool buildScene()
    {
        QFETCH(QString, scene);
        QFETCH(QString, language);
        m_fixture->app().context().setLocale(language);
        scenes().value(scene)(*m_fixture);
        return !QTest::currentTestFailed();
    }

    // Builds the row's scene in a window as narrow as the narrowest phone; false when that failed.
    bool buildNarrowScene()
    {
        QFETCH(QString, scene);
        QFETCH(QString, language);
        m_fixture->app().context().setLocale(language);
        Navigator *window = m_fixture->navigator();
        window->resize(360, 760);
        scenes().value(scene)(*m_fixture);
        if (QTest::currentTestFailed()) {
            return false;
        }
        window->resize(360, 760);
        AppFixture::settle();
        return true;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<DashboardFixture>();
        PlatformServices &platform = PlatformServices::instance();
        platform.setSecretStore(std::make_unique<MemorySecretStore>());
        platform.setWifiGateway(std::make_unique<FixedWifiGateway>(std::optional(m_fixture->logger().address())));
        platform.setWifiSettingsOpener(std::make_unique<RecordingWifiSettingsOpener>());
    }

    void cleanup()
    {
        m_fixture.reset();
        TimerIntervals::resetAll();
    }

    void everyControlNamed_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("language");
        QStringList names = scenes().keys();
        names.sort();
        for (const QString &language : { QStringLiteral("tr"), QStringLiteral("en") }) {
            for (const QString &name : names) {
                QTest::addRow("%s, %s", qPrintable(name), qPrintable(language)) << name << language;
            }
        }
    }

    void everyControlNamed()
    {
        if (!buildScene()) {
            return;
        }
        const QStringList unnamed = unnamedControls(m_fixture->navigator());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        const QStringList untitled = untitledDialogs(m_fixture->navigator());
        QVERIFY2(untitled.isEmpty(), qPrintable(untitled.join(QLatin1Char('\n'))));
        // A scene with fields to type into says how its state is read, for the assistive
        // technology walk below.
        QFETCH(QString, scene);
        // A probe has no form of its own and no Apply: nothing sends its frame's fields. The
        // profile's fields are those of the profile scene.
        const QStringList exempt { QStringLiteral("setup wizard sensors with a probe open"),
            QStringLiteral("profile with its help") };
        QVERIFY2(editableFields(topLayer(*m_fixture)).isEmpty() || stateCases().contains(scene) || exempt.contains(scene),
            "the scene has fields but no state case");
    }

    // At the width of the narrowest phone every screen and dialog still fits the window: the window
    // is not held wider than asked, and nothing reaches past its right edge.
    void fitsNarrowWindow_data() { everyControlNamed_data(); }

    void fitsNarrowWindow()
    {
        if (!buildNarrowScene()) {
            return;
        }
        Navigator *window = m_fixture->navigator();
        QCOMPARE(window->width(), 360);
        const QStringList past = widgetsPastRightEdge(window);
        QVERIFY2(past.isEmpty(), qPrintable(past.join(QLatin1Char('\n'))));
    }

    // At the width of the narrowest phone no text is cut: wrapped texts have the height they need,
    // single lines and titles the width, and help boxes stay inside the window.
    void textsWholeInNarrowWindow_data() { everyControlNamed_data(); }

    void textsWholeInNarrowWindow()
    {
        // Measured in the application's own font.
        const QFont previous = QApplication::font();
        const auto restore = qScopeGuard([previous] { QApplication::setFont(previous); });
        QFont font(QStringLiteral("Roboto"));
        font.setPixelSize(14);
        QApplication::setFont(font);
        if (!buildNarrowScene()) {
            return;
        }
        const QStringList cut = cutTexts(m_fixture->navigator());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // Found by walking the accessible tree from the application's root, as a screen reader does:
    // the screen shown, and every dialog and side menu over it with its role (alert for an error),
    // its title as its name and its modal state; the focus is inside the newest one, on
    // something with a name.
    void overlaysInAccessibleTree_data() { everyControlNamed_data(); }

    void overlaysInAccessibleTree()
    {
        QFETCH(QString, language);
        if (!buildScene()) {
            return;
        }
        Navigator *navigator = m_fixture->navigator();
        const QList<QAccessibleInterface *> tree = accessibleTree(QAccessible::queryAccessibleInterface(qApp));
        QVERIFY(interfaceOf(tree, navigator->currentScreen()));

        const QList<QWidget *> overlays = openOverlays(navigator);
        for (QWidget *overlay : overlays) {
            QAccessibleInterface *node = interfaceOf(tree, overlay);
            QVERIFY2(node, qPrintable(overlay->objectName()));
            const bool error = overlay->objectName() == QStringLiteral("errorPopup");
            QCOMPARE(node->role(), error ? QAccessible::AlertMessage : QAccessible::Dialog);
            const QString title = qobject_cast<SideDrawer *>(overlay)
                ? (language == QStringLiteral("tr") ? QStringLiteral("Menü") : QStringLiteral("Menu"))
                : overlay->windowTitle();
            QVERIFY(!title.isEmpty());
            QCOMPARE(node->text(QAccessible::Name), title);
            QVERIFY(node->state().modal);
        }
        if (!overlays.isEmpty()) {
            QAccessibleInterface *focused = focusedWithin(interfaceOf(tree, overlays.constLast()));
            QVERIFY2(focused, "no focus inside the newest overlay");
            QVERIFY2(!focused->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(describe(focused)));
        }
    }

    // The rows of the walk in one language: what they check does not depend on it.
    // A view made for a long list (the gallery's grid and cards, the records and logins tables, the
    // country list) is left by Tab and Shift+Tab as any other control is, in the wide layout and
    // below it, while the arrows move from row to row inside it and Ctrl+Tab does not walk its cells.
    void tabLeavesLongLists_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("width");
        for (const char *scene : { "gallery", "records", "system logs", "alarm country list" }) {
            for (const int width : { 768, 767 }) {
                QTest::addRow("%s, %d px", scene, width) << QString::fromLatin1(scene) << width;
            }
        }
    }

    void tabLeavesLongLists()
    {
        QFETCH(QString, scene);
        QFETCH(int, width);
        m_fixture->app().context().setLocale(QStringLiteral("en"));
        Navigator *window = m_fixture->navigator();
        window->resize(width, 800);
        scenes().value(scene)(*m_fixture);
        if (QTest::currentTestFailed()) {
            return;
        }
        window->resize(width, 800);
        AppFixture::settle();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));

        QList<QAbstractItemView *> views;
        for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
            if (view->isVisible() && view->focusPolicy() != Qt::NoFocus && !isInsideCompound(view, window)) {
                views.append(view);
            }
        }
        QVERIFY(!views.isEmpty());
        for (QAbstractItemView *view : std::as_const(views)) {
            const QString name = describe(view, window);
            const QAbstractItemModel *model = view->model();
            QVERIFY2(model->rowCount() >= 2, qPrintable(name));
            for (const bool forward : { true, false }) {
                view->setFocus(Qt::TabFocusReason);
                QVERIFY2(view->hasFocus(), qPrintable(name));
                if (forward) {
                    QTest::keyClick(view, Qt::Key_Tab);
                } else {
                    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
                }
                const QWidget *focused = QApplication::focusWidget();
                QVERIFY2(focused && focused != view && !view->isAncestorOf(focused),
                    qPrintable(name + (forward ? QStringLiteral(": Tab") : QStringLiteral(": Shift+Tab"))));
            }

            view->setFocus(Qt::TabFocusReason);
            view->setCurrentIndex(model->index(0, 0));
            QTest::keyClick(view, Qt::Key_Down);
            QVERIFY2(view->currentIndex() == model->index(1, 0), qPrintable(name));
            QTest::keyClick(view, Qt::Key_Tab, Qt::ControlModifier);
            QVERIFY2(view->currentIndex() == model->index(1, 0), qPrintable(name + QStringLiteral(": Ctrl+Tab")));
        }
    }

    void focusedFieldsShowTheirFrame_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("dark");
        QStringList names = scenes().keys();
        names.sort();
        for (const bool dark : { false, true }) {
            for (const QString &name : names) {
                QTest::addRow("%s, %s", qPrintable(name), dark ? "dark" : "light")
                    << name << QStringLiteral("en") << dark;
            }
        }
    }

    // Every field that takes the focus, on every screen and dialog and in both themes, shows it with a
    // frame a keyboard user sees: 2 px that differ by 3:1 from what surrounds the field and from the
    // field unfocused.
    void focusedFieldsShowTheirFrame()
    {
        QFETCH(bool, dark);
        m_fixture->app().theme().isavalable(dark);
        if (!buildScene()) {
            return;
        }
        QWidget *layer = topLayer(*m_fixture);
        QVERIFY(layer);
        QStringList faint;
        const QList<QWidget *> widgets = layer->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            const bool field = qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget);
            if (!field || !widget->isVisibleTo(layer) || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus)
                || isInsideCompound(widget, layer)) {
                continue;
            }
            const double contrast = focusFrameContrast(widget);
            if (contrast < 3.0) {
                faint.append(QStringLiteral("%1 at %2:1").arg(describe(widget, layer)).arg(contrast, 0, 'f', 2));
            }
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
    }

    void dropdownsLeaveWheelToPage_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("language");
        QStringList names = scenes().keys();
        names.sort();
        for (const QString &name : names) {
            QTest::newRow(qPrintable(name)) << name << QStringLiteral("en");
        }
    }

    // Scrolling a form with the pointer resting on a dropdown scrolls the form; it does not change
    // the choice behind the user's back.
    void dropdownsLeaveWheelToPage()
    {
        if (!buildScene()) {
            return;
        }
        const QList<QComboBox *> dropdowns = visibleDropdowns(m_fixture->navigator());
        for (QComboBox *dropdown : dropdowns) {
            const int before = dropdown->currentIndex();
            for (const int delta : { -120, 120 }) {
                const QPointF inside(5, 5);
                QWheelEvent wheel(inside, dropdown->mapToGlobal(inside), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(dropdown, &wheel);
            }
            QVERIFY2(dropdown->currentIndex() == before, qPrintable(describe(dropdown, m_fixture->navigator())));
        }
    }

    void dropdownEntriesInTheirOwnColours_data() { dropdownsLeaveWheelToPage_data(); }

    // An open list draws in red only the entries that are red themselves (the "no choice" entry),
    // whatever colour the closed box shows.
    void dropdownEntriesInTheirOwnColours()
    {
        if (!buildScene()) {
            return;
        }
        const QList<QComboBox *> dropdowns = visibleDropdowns(m_fixture->navigator());
        for (QComboBox *dropdown : dropdowns) {
            if (!dropdown->isEnabled() || dropdown->count() == 0) {
                continue;
            }
            dropdown->showPopup();
            AppFixture::settle();
            const QList<int> redPixels = redPixelsOfEntries(dropdown->view());
            for (int row = 0; row < dropdown->count(); ++row) {
                // The list shows the present entry in its selection colours.
                if (row == dropdown->currentIndex()) {
                    continue;
                }
                const QString entry = QStringLiteral("%1, entry \"%2\"")
                                          .arg(describe(dropdown, m_fixture->navigator()), dropdown->itemText(row));
                QVERIFY2(redPixels.at(row) >= 0, qPrintable(entry + QStringLiteral(": never wholly in view")));
                const QVariant ink = dropdown->itemData(row, Qt::ForegroundRole);
                const bool red = ink.isValid() && isWarningRed(ink.value<QBrush>().color());
                QVERIFY2(red == (redPixels.at(row) > 0),
                    qPrintable(entry + QStringLiteral(": %1 red pixels").arg(redPixels.at(row))));
            }
            dropdown->hidePopup();
            AppFixture::settle();
        }
    }

    // The scenes with a row's editor open in a table; below 768 px each opens inside a card.
    void strayTapsKeepOpenRow_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("language");
        for (const char *scene : { "system settings camera editor", "system settings analog input editor",
                 "system settings UART editor", "alarm settings with an alarm open",
                 "setup wizard sensors with the analog sensor open", "setup wizard sensors with the radar sensor open",
                 "setup wizard sensors with the pulse reader open", "setup wizard sensors with the flowmeter open",
                 "setup wizard sensors with a probe open", "setup wizard channels with a channel open",
                 "setup wizard sensors with a Modbus TCP sensor and a parameter open",
                 "setup wizard sensors with a Modbus RTU sensor and a parameter open",
                 "setup wizard virtual sensors with a virtual sensor open", "device users with a form open" }) {
            QTest::newRow(scene) << QString::fromLatin1(scene) << QStringLiteral("en");
        }
    }

    // On a narrow window, what the user typed into an open row's editor stays: a tap on one of its
    // labels or on a blank spot of it neither closes the row nor takes the text.
    void strayTapsKeepOpenRow()
    {
        Navigator *window = m_fixture->navigator();
        window->resize(360, 760);
        if (!buildScene()) {
            return;
        }
        QPointer<QWidget> content = innermostOpenCardContent(window);
        QVERIFY(content);
        QPointer<QLineEdit> field = firstUsable<QLineEdit>(content);
        QPointer<QComboBox> dropdown = field ? nullptr : firstUsable<QComboBox>(content);
        QString typed;
        int chosen = -1;
        if (field) {
            QVERIFY(!field->isReadOnly());
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QStringLiteral("12"));
            typed = field->text();
            QVERIFY(typed.contains(QLatin1Char('1')));
        } else if (dropdown) {
            dropdown->setFocus();
            QTest::keyClick(dropdown, dropdown->currentIndex() + 1 < dropdown->count() ? Qt::Key_Down : Qt::Key_Up);
            chosen = dropdown->currentIndex();
        }
        QVERIFY2(field || dropdown, "the editor has nothing to type into or choose from");

        auto *label = firstUsable<QLabel>(content);
        QVERIFY(label);
        const std::optional<QPoint> blank = blankSpot(content);
        QVERIFY2(blank, "the editor has no blank spot");
        for (const QPoint spot : { label->mapTo(content, label->rect().center()), *blank }) {
            tapAt(content, spot);
            QVERIFY2(content && content->isVisibleTo(window), "the row closed");
            if (field) {
                QVERIFY(field);
                QCOMPARE(field->text(), typed);
            } else {
                QVERIFY(dropdown);
                QCOMPARE(dropdown->currentIndex(), chosen);
            }
        }
    }

    void textSetByAssistiveTechnologyIsHeld_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("language");
        QStringList names = stateCases().keys();
        names.sort();
        for (const QString &name : names) {
            QTest::newRow(qPrintable(name)) << name << QStringLiteral("en");
        }
    }

    // A screen reader's or a voice-control tool's "set text" reaches the form as typing does: once
    // every field of the scene is set that way, what Apply and Save send (or what the setup wizard
    // holds for its Confirm) holds each text.
    void textSetByAssistiveTechnologyIsHeld()
    {
        if (!buildScene()) {
            return;
        }
        QFETCH(QString, scene);
        const StateCase &stateCase = stateCases().value(scene);
        if (stateCase.choose) {
            chooseWhereNothingIsChosen(topLayer(*m_fixture));
        }
        const QList<QLineEdit *> fields = editableFields(topLayer(*m_fixture));
        QVERIFY(!fields.isEmpty());
        QHash<QString, QString> texts;
        for (qsizetype index = 0; index < fields.size(); ++index) {
            QString text = stateCase.texts.value(fieldName(fields.at(index)), QString::number(4711 + 11 * index));
            text.replace(QStringLiteral("{logger}"), m_fixture->logger().address());
            text.replace(QStringLiteral("{port}"), QString::number(m_fixture->logger().port()));
            setTextAsAssistiveTechnology(fields.at(index), text);
            QCOMPARE(fields.at(index)->text(), text);
            texts.insert(fieldName(fields.at(index)), text);
        }
        AppFixture::settle();
        const QString state = stateOf(*m_fixture, stateCase);
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            QVERIFY2(state.contains(it.value()),
                qPrintable(QStringLiteral("%1 set to \"%2\", the state is: %3").arg(it.key(), it.value(), state)));
        }
    }


    void typingOutlivesDelayedReply_data()
    {
        QTest::addColumn<QString>("reply");
        QStringList names = delayedReplies().keys();
        names.sort();
        for (const QString &name : names) {
            QTest::newRow(qPrintable(name)) << name;
        }
    }

    // A screen that reads after it opens, on a slow link: the user types while the reply is on its
    // way, and once it has come the field holds the text, the cursor where it was and the focus.
    void typingOutlivesDelayedReply()
    {
        QFETCH(QString, reply);
        m_fixture->app().context().setLocale(QStringLiteral("en"));
        const DelayedReply &delayed = delayedReplies().value(reply);
        QPointer<QLineEdit> field = delayed.open(*m_fixture);
        QVERIFY(field);
        QVERIFY(delayed.ask || !delayed.arrived(*m_fixture));
        const QString objectName = field->objectName();
        QWidget *window = field->window();

        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("12345"));
        QTest::keyClick(field, Qt::Key_Left);
        QTest::keyClick(field, Qt::Key_Left);
        const QString typed = field->text();
        QVERIFY(!typed.isEmpty());
        QVERIFY(field->hasFocus());
        if (delayed.ask) {
            delayed.ask(*m_fixture);
            if (QTest::currentTestFailed()) {
                return;
            }
            QVERIFY(!delayed.arrived(*m_fixture));
        }

        QVERIFY(QTest::qWaitFor([&] { return delayed.arrived(*m_fixture); }, 10000));
        AppFixture::settle();
        QWidget *focused = QApplication::focusWidget();
        auto *now = qobject_cast<QLineEdit *>(focused);
        QVERIFY2(now && now->objectName() == objectName && now->window() == window,
            qPrintable(QStringLiteral("the focus is on %1").arg(focused ? describe(focused, window) : QStringLiteral("nothing"))));
        QCOMPARE(now->text(), typed);
        QCOMPARE(now->cursorPosition(), int(typed.size()) - 2);
        if (delayed.sent) {
            const QString sent = delayed.sent(*m_fixture);
            QVERIFY2(sent.contains(typed), qPrintable(sent));
        }
    }


    void childrenKeptWhenScrollBarsHide_data()
    {
        QTest::addColumn<QString>("step");
        QStringList steps = scrollBarSteps().keys();
        steps.sort();
        for (const QString &step : steps) {
            QTest::newRow(qPrintable(step)) << step;
        }
    }

    // A client reads every child count, the application takes a step that hides a scroll bar, and
    // the client asks for the children it counted, before the step's leftovers are deleted and after.
    void childrenKeptWhenScrollBarsHide()
    {
        QFETCH(QString, step);
        Navigator *window = m_fixture->navigator();
        window->resize(360, 400);
        m_fixture->logIn(1);
        Device_Info_Screen *dashboard = m_fixture->openDashboard();
        QVERIFY(dashboard);
        press(dashboard, QStringLiteral("menuButton"));
        const QList<QPointer<QScrollBar>> shown = visibleScrollBars(window);
        QVERIFY(!shown.isEmpty());
        const QList<HeldCount> held = readChildCounts(window);

        scrollBarSteps().value(step)(*m_fixture);
        askForHeldChildren(held);
        if (QTest::currentTestFailed()) {
            return;
        }
        AppFixture::settle();
        askForHeldChildren(held);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY2(std::any_of(shown.cbegin(), shown.cend(),
                     [](const QPointer<QScrollBar> &bar) { return !bar || !bar->isVisible(); }),
            "the step hid no scroll bar");
    }
};

QTEST_MAIN(TestScreenWalk)
#include "tst_screen_walk.moc"
