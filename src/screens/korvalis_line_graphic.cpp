/*
 * Draws one recorded channel of the connected station as a line chart, lets the user narrow it by
 * a day range and by value types, and saves the chart area as a JPEG. After construction the image
 * folder is checked, the station's record database is opened and a worker file is made for it; the
 * opening read then lists the channels that have records and draws the first one's daily averages.
 * Every later read goes through readRecords, which reads small sets inline and large ones on the
 * worker, and a shared request counter lets only the newest read draw. The chart area keeps a
 * fixed width-to-height ratio inside a horizontally scrolling strip and is resized on every
 * resize.
 */
#include "screens/korvalis_line_graphic.h"

#include "common/app_paths.h"
#include "components/app_icons.h"
#include "components/date_pick_field.h"
#include "components/dialogs.h"
#include "components/dropdown_behavior.h"
#include "components/input_decoration.h"
#include "components/line_chart_view.h"
#include "components/navigator.h"
#include "components/responsive_row.h"
#include "components/selection_dialogs.h"
#include "components/style_sheet.h"
#include "constants/record_value_type_choices.h"
#include "database/record_db_manager.h"
#include "extension/local_day.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "platform/platform_services.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/connected_device.h"
#include "providers/device_manager_notifier.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QComboBox>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Passed as is to the range start picker; the end picker takes no such value.
constexpr qint64 startPickerOffsetSeconds = 604'800;
// The value type the opening selects; readChartOpening asks for the same type with the literal 4.
constexpr qint64 dailyAverage = 4;
// The chart area is this many times as wide as it is high.
constexpr double chartAspect = 1.7;
// Space kept between the window and the strip on each side, so the strip is the window size less
// twice this.
constexpr int stripMargin = 16;
// Floor for the strip's height, so the strip is never shorter than this however short the window
// gets.
constexpr int minimumStripHeight = 160;
// Quality handed to the JPEG encoder, on Qt's 0 to 100 scale.
constexpr int jpegQuality = 92;
// How many names one second can yield: the plain name, then _2 up to _1000; past that the save
// fails.
constexpr int maximumSameSecondImages = 1000;
constexpr QRgb getDataGreen = 0xFF4CAF50;
// Subfolder that takes the screen shots; createFolder and takeScreenShot both ask AppPaths for it
// by this name.
QString imageFolderName()
{
    return QStringLiteral("Image");
}

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceManagerNotifier &deviceManager()
{
    return AppContext::instance()->deviceManagerNotifier();
}

const AppLocalizations *texts()
{
    return AppLocalizations::of();
}

// Title of the error popups, with a fixed text when no localizations are available.
QString errorText()
{
    return texts() ? texts()->error() : QStringLiteral("Hata");
}

QString communicateDbText()
{
    return trEn(
        QStringLiteral("Database ile iletişim kurarken hata"), QStringLiteral("Error communicating with database"));
}

// Each button here gets minimum height 53, the same as the channel dropdown, so they line up in
// their rows; the accessible name is the visible text.
QPushButton *button(const QString &objectName, const QString &text)
{
    auto *pushButton = new QPushButton(text);
    pushButton->setObjectName(objectName);
    pushButton->setAccessibleName(text);
    pushButton->setCursor(Qt::PointingHandCursor);
    pushButton->setMinimumHeight(53);
    return pushButton;
}

// Puts a picked day into the field, if the field still exists when the picker is confirmed.
std::function<void(QDate)> intoField(DatePickField *field)
{
    return [field = QPointer<DatePickField>(field)](QDate date) {
        if (field) {
            field->setDate(date);
        }
    };
}

// What the opening reads on the worker: the channels that have records and the first one's daily
// averages, or the step that failed.
struct ChartOpening
{
    // Which read failed first. None with no channels means nothing had both records and a row;
    // None with channels means the points were read too.
    enum class Step { None, Records, Channels, Points };
    Step failedStep = Step::None;
    QString failure;
    QList<DBChannel> channels;
    QList<QPointF> points;
};

// Turns each stored value into a chart point with its time in milliseconds on x: a value at 90
// seconds becomes x 90000. A failed read passes its error on unchanged.
Result<QList<QPointF>> readChartPoints(const RecordDBManager &database, const DBChannel &channel,
    const QList<int> &valueTypes, std::optional<std::pair<qint64, qint64>> range)
{
    const Result<QList<RecordDBManager::TimedValue>> values
        = database.getChannelValues(channel.setupId, channel.channelId, valueTypes, range);
    if (!values) {
        return failure(values.error());
    }
    // An error code does not hide a value: it is drawn as stored.
    QList<QPointF> points;
    points.reserve(values->size());
    for (const RecordDBManager::TimedValue &value : *values) {
        points.append(QPointF(double(value.seconds) * 1000.0, value.value));
    }
    return points;
}

// Reports a failed step inside the ChartOpening rather than as the Result's error, so the caller
// can title each step's popup differently.
Result<ChartOpening> readChartOpening(RecordDBManager &database)
{
    ChartOpening opening;
    const Result<QList<std::pair<QString, qint64>>> recorded = database.getRecordedChannels();
    if (!recorded) {
        opening.failedStep = ChartOpening::Step::Records;
        opening.failure = recorded.error();
        return opening;
    }
    const Result<QList<DBChannel>> rows = database.getChannels();
    if (!rows) {
        opening.failedStep = ChartOpening::Step::Channels;
        opening.failure = rows.error();
        return opening;
    }
    // The first row of each channel, so a duplicate row cannot be offered twice.
    QHash<std::pair<QString, qint64>, qsizetype> rowOfChannel;
    for (qsizetype index = 0; index < rows->size(); ++index) {
        const std::pair<QString, qint64> key { rows->at(index).setupId, rows->at(index).channelId };
        if (!rowOfChannel.contains(key)) {
            rowOfChannel.insert(key, index);
        }
    }
    // A channel with records but no row is not offered.
    for (const std::pair<QString, qint64> &key : *recorded) {
        if (const auto row = rowOfChannel.constFind(key); row != rowOfChannel.constEnd()) {
            // The recorded list decides the order of the dropdown, so the first channel is the
            // first recorded one that has a row.
            opening.channels.append(rows->at(*row));
        }
    }
    // No channel: the step stays None and no points are read; fillChannelFromDB then leaves the
    // screen.
    if (opening.channels.isEmpty()) {
        return opening;
    }
    // Only the first channel's points, with no range and value type 4, matching the selection
    // fillChannelFromDB sets.
    Result<QList<QPointF>> points = readChartPoints(database, opening.channels.constFirst(), { 4 }, std::nullopt);
    if (!points) {
        opening.failedStep = ChartOpening::Step::Points;
        opening.failure = points.error();
        return opening;
    }
    opening.points = std::move(*points);
    return opening;
}

// The widget at the bottom of its column, so that a button lines up with the fields beside it.
QWidget *bottomAligned(QWidget *widget)
{
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch();
    column->addWidget(widget);
    return holder;
}

} // namespace

// Builds the rows and the strip, connects them and sizes the chart area at once; the database is
// opened only later, from createFolder, so nothing is read during construction.
KorvalisLineGraphic::KorvalisLineGraphic(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Grafik"), QStringLiteral("Graphics")), parent)
    , m_startField(new DatePickField(trEn(QStringLiteral("Başlangıç Tarihi"), QStringLiteral("Start Date"))))
    , m_endField(new DatePickField(trEn(QStringLiteral("Bitiş Tarihi"), QStringLiteral("End Date"))))
    , m_getDataButton(
          button(QStringLiteral("getDataButton"), trEn(QStringLiteral("Verileri Getir"), QStringLiteral("Get Data"))))
    , m_filterButton(button(QStringLiteral("filterButton"), trEn(QStringLiteral("Filtre"), QStringLiteral("Filter"))))
    , m_channelDropdown(new QComboBox)
    , m_strip(new QScrollArea)
    , m_chartArea(new QWidget)
    , m_chart(new LineChartView(theme()))
    , m_screenShotButton(button(
          QStringLiteral("screenShotButton"), trEn(QStringLiteral("Ekran Görüntüsü"), QStringLiteral("Screen Shot"))))
{
    setObjectName(QStringLiteral("lineGraphicScreen"));

    m_startField->controller()->setObjectName(QStringLiteral("startDateField"));
    m_endField->controller()->setObjectName(QStringLiteral("endDateField"));
    auto *dates = new QWidget;
    m_dateRow = new ResponsiveRow(dates);
    m_dateRow->setSpacing(16);
    // Each column takes 4 of 12 from sm upward, so the two fields and the button share a line, and
    // the whole width below that, where they stack; fitChartArea sets their margins by the same
    // split.
    for (QWidget *widget : std::initializer_list<QWidget *> { m_startField, m_endField, m_getDataButton }) {
        QWidget *column = bottomAligned(widget);
        m_dateColumns.append(column);
        m_dateRow->addWidget(column, { .xs = 12, .sm = 4 });
    }

    m_filterButton->setIconSize(QSize(20, 20));
    m_channelDropdown->setObjectName(QStringLiteral("channelDropdown"));
    StyleSheet::makeInnerPiecesStylable(m_channelDropdown);
    DropdownBehavior::leaveWheelToPage(m_channelDropdown);
    // The dropdown stays narrow: at least 8 characters wide, with long channel names cut by an
    // ellipsis in its list.
    m_channelDropdown->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_channelDropdown->setMinimumContentsLength(8);
    m_channelDropdown->view()->setTextElideMode(Qt::ElideRight);
    m_channelDropdown->setMinimumHeight(53);
    InputDecoration dropdownDecoration = defaultDropdownInputDecoration();
    dropdownDecoration.hintText = trEn(QStringLiteral("Kanal"), QStringLiteral("Channel"));
    dropdownDecoration.apply(m_channelDropdown);
    auto *choices = new QWidget;
    auto *choiceRow = new ResponsiveRow(choices);
    choiceRow->setSpacing(0);
    // From md upward the filter button and dropdown take 5 each with a 2-wide gap, 12 in all;
    // below md each stands on its own line with a 16-pixel spacer between.
    choiceRow->addWidget(m_filterButton, { .xs = 12, .md = 5 });
    choiceRow->addSpacing(QSize(16, 16), { .xs = 12, .md = 2 });
    choiceRow->addWidget(m_channelDropdown, { .xs = 12, .md = 5 });

    m_chartArea->setObjectName(QStringLiteral("chartArea"));
    m_chartArea->setAutoFillBackground(true);
    auto *chartLayout = new QVBoxLayout(m_chartArea);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(m_chart);
    m_chart->setAccessibleName(trEn(QStringLiteral("Grafik"), QStringLiteral("Graphics")));
    m_strip->setObjectName(QStringLiteral("chartStrip"));
    m_strip->setFrameShape(QFrame::NoFrame);
    // Not resizable: the chart area keeps the fixed size fitChartArea gives it, and only the
    // horizontal bar moves through it.
    m_strip->setWidgetResizable(false);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_strip->setWidget(m_chartArea);

    addContent(dates);
    addContent(choices);
    addContent(m_strip);
    addContent(m_screenShotButton);

    connect(m_startField, &DatePickField::pickRequested, this, &KorvalisLineGraphic::beginSelectedDate);
    connect(m_endField, &DatePickField::pickRequested, this, &KorvalisLineGraphic::endSelectedDate);
    connect(m_getDataButton, &QPushButton::clicked, this, &KorvalisLineGraphic::fetchDBrecords);
    connect(m_filterButton, &QPushButton::clicked, this, &KorvalisLineGraphic::openFilter);
    // activated fires only on a user's choice, not when the list is filled in code.
    connect(m_channelDropdown, &QComboBox::activated, this, &KorvalisLineGraphic::chooseChannel);
    connect(m_screenShotButton, &QPushButton::clicked, this, &KorvalisLineGraphic::takeScreenShot);
    // Re-styles on every theme change; the direct call below gives the first styling.
    connect(&theme(), &ColorNotifire::changed, this, &KorvalisLineGraphic::applyTheme);
    applyTheme();
    fitChartArea();

    // Deferred to the event loop, so the folder check, the database opening and their error popups
    // come after construction has finished.
    QTimer::singleShot(0, this, &KorvalisLineGraphic::createFolder);
}

KorvalisLineGraphic::~KorvalisLineGraphic() = default;

// An empty path from AppPaths means the image folder is not available; then the database is not
// opened and the screen stays without channels.
void KorvalisLineGraphic::createFolder()
{
    if (AppPaths::subFolder(imageFolderName()).isEmpty()) {
        showErrorPopup(this, theme(),
            { .title = errorText(), .message = texts() ? texts()->error_file_creation_check_permission() : QString() });
        return;
    }
    initGraphData();
}

// Each failing step shows a popup and stops before m_file is set, and readPoints draws nothing
// while m_file is empty. The task from fillChannelFromDB is not awaited; it runs on by itself.
void KorvalisLineGraphic::initGraphData()
{
    const QString title = texts() ? texts()->error_creating_database_file() : QString();
    const std::optional<StationSettings> &station = deviceManager().stationSettings();
    if (!station) {
        showErrorPopup(this, theme(),
            { .title = title, .message = ConnectedDevice::stationSettingsMissingText() });
        return;
    }
    if (!m_database.setDBName(station->uuid)) {
        showErrorPopup(this, theme(),
            { .title = title,
                .message
                = trEn(QStringLiteral("Geçersiz istasyon kimliği: %1"), QStringLiteral("Invalid station id: %1"))
                      .arg(station->uuid) });
        return;
    }
    if (const Result<void> connected = m_database.connectDB(); !connected) {
        showErrorPopup(this, theme(), { .title = title, .message = connected.error() });
        return;
    }
    // The worker file is made only once the connection has succeeded, for the same station id.
    m_file.emplace(station->uuid);
    fillChannelFromDB();
}

template <typename Read>
QCoro::Task<std::invoke_result_t<Read &, RecordDBManager &>> KorvalisLineGraphic::readRecords(
    std::optional<std::pair<qint64, qint64>> range, Read read)
{
    // Few records are read at once; many on the worker, while the window goes on.
    const Result<bool> small = m_database.hasAtMostRecords(RecordFileWorker::inlineReadLimit(), range);
    // A failed count is treated like a small set: the read runs inline and reports its own error.
    if (!small || *small) {
        co_return read(m_database);
    }
    // m_file must already exist here; both callers reach this only after initGraphData has made
    // it, and m_reading counts the worker reads in flight.
    QPointer<KorvalisLineGraphic> self(this);
    ++m_reading;
    QFuture<std::invoke_result_t<Read &, RecordDBManager &>> reading = m_file->run(read);
    auto result = co_await reading;
    if (self) {
        --m_reading;
    }
    co_return result;
}

// Takes a request number from the same counter as readPoints, so a Get Data pressed while the
// opening is read outranks the opening's points.
QCoro::Task<> KorvalisLineGraphic::fillChannelFromDB()
{
    QPointer<KorvalisLineGraphic> self(this);
    const int request = ++m_pointsRequest;
    QCoro::Task<Result<ChartOpening>> reading = readRecords(std::nullopt, readChartOpening);
    const Result<ChartOpening> opening = co_await std::move(reading);
    // The screen may have been destroyed during the await; then nothing of it is touched.
    if (!self) {
        co_return;
    }
    if (!opening) {
        showErrorPopup(this, theme(),
            { .title = texts() ? texts()->error_creating_database_file() : QString(), .message = opening.error() });
        co_return;
    }
    switch (opening->failedStep) {
    case ChartOpening::Step::None:
        break;
    case ChartOpening::Step::Records:
        showErrorPopup(this, theme(),
            { .title = texts() ? texts()->error_communicate_db() : QString(), .message = opening->failure });
        co_return;
    case ChartOpening::Step::Channels:
        showErrorPopup(
            this, theme(), { .title = QStringLiteral("_fillChannelFromDB"), .message = opening->failure });
        co_return;
    case ChartOpening::Step::Points:
        showErrorPopup(this, theme(),
            { .title = texts() ? texts()->unexpected_error_try_again() : QString(), .message = opening->failure });
        co_return;
    }
    // With nothing to chart the screen leaves itself, but only when it is the navigator's current
    // screen; the host is taken before pop so the error popup still has a parent.
    if (opening->channels.isEmpty()) {
        QWidget *host = Navigator::of(this);
        if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentScreen() == this) {
            navigator->pop();
        }
        showErrorPopup(host ? host : window(), theme(), { .title = errorText(), .message = communicateDbText() });
        co_return;
    }
    m_channels = opening->channels;
    m_selectedChannel = 0;
    {
        // Blocked so filling the list emits no change signals; m_selectedChannel is already 0 to
        // match index 0.
        const QSignalBlocker blocker(m_channelDropdown);
        m_channelDropdown->clear();
        for (const DBChannel &channel : std::as_const(m_channels)) {
            m_channelDropdown->addItem(Tools::shortened(channel.channelName));
        }
        m_channelDropdown->setCurrentIndex(0);
    }
    m_chart->setValueAxisTitle(m_channels.constFirst().channelName);
    // The opening selection: the daily averages of the first channel.
    m_selectedValueTypes = { dailyAverage };
    // Example: the opening takes request 1; if Get Data is pressed before it returns, readPoints
    // takes 2, stores its range and draws nothing, so here 1 differs from 2 and the first channel
    // is read again over that range.
    if (request == m_pointsRequest) {
        m_chart->setPoints(opening->points);
    } else {
        // A range was read meanwhile: the first channel is drawn from it.
        rebuildPoints();
    }
}

void KorvalisLineGraphic::beginSelectedDate()
{
    showRangeStartPicker(this, theme(), startPickerOffsetSeconds, intoField(m_startField));
}

void KorvalisLineGraphic::endSelectedDate()
{
    showRangeEndPicker(this, theme(), intoField(m_endField));
}

// Both days are needed; the range is in seconds, from LocalDay's start of the first day to its end
// of the last, and becomes the working range once its read succeeds.
void KorvalisLineGraphic::fetchDBrecords()
{
    const std::optional<QDate> start = m_startField->date();
    const std::optional<QDate> end = m_endField->date();
    if (!start || !end) {
        showRangeMissingNotice(this, theme());
        return;
    }
    readPoints(std::pair<qint64, qint64>(LocalDay::startSeconds(*start), LocalDay::endSeconds(*end)), true);
}

// The dialog opens with the current selection; a confirmed selection replaces it and the chart is
// read again over the working range. The QPointer keeps a late confirmation from touching a
// destroyed screen.
void KorvalisLineGraphic::openFilter()
{
    showMultiSelectDialog(this, theme(), trEn(QStringLiteral("Değer Tipi"), QStringLiteral("Value Type")),
        recordValueTypeChoices(), m_selectedValueTypes, trEn(QStringLiteral("İptal"), QStringLiteral("Cancel")),
        trEn(QStringLiteral("Tamam"), QStringLiteral("Okay")),
        [self = QPointer<KorvalisLineGraphic>(this)](const QList<int> &selected) {
            if (self) {
                self->m_selectedValueTypes = selected;
                self->rebuildPoints();
            }
        });
}

void KorvalisLineGraphic::chooseChannel(int index)
{
    // Out-of-range indexes and the channel already shown are ignored, so picking the same entry
    // reads nothing.
    if (index < 0 || index >= m_channels.size() || index == m_selectedChannel) {
        return;
    }
    m_selectedChannel = index;
    m_chart->setValueAxisTitle(m_channels.at(index).channelName);
    rebuildPoints();
}

// Re-reads the current channel and value types over the working range without changing that range.
void KorvalisLineGraphic::rebuildPoints()
{
    readPoints(m_range, false);
}

// newWorkingSet is true only for Get Data: its range becomes m_range once its read succeeds, so a
// failed read keeps the previous range. The request number is taken before anything else, so even
// an early return outranks older reads still in flight.
QCoro::Task<> KorvalisLineGraphic::readPoints(std::optional<std::pair<qint64, qint64>> range, bool newWorkingSet)
{
    QPointer<KorvalisLineGraphic> self(this);
    const int request = ++m_pointsRequest;
    if (!m_file || m_selectedChannel < 0 || m_selectedChannel >= m_channels.size()) {
        // Before the channels are known nothing is drawn; the opening draws from the working set.
        if (newWorkingSet) {
            m_range = range;
        }
        m_chart->setPoints({});
        co_return;
    }
    const DBChannel channel = m_channels.at(m_selectedChannel);
    const QList<int> valueTypes = m_selectedValueTypes;
    // The channel and value types are copied into the read, since it may run on the worker while
    // the selection changes.
    const auto read = [channel, valueTypes, range](RecordDBManager &database) {
        return readChartPoints(database, channel, valueTypes, range);
    };
    QCoro::Task<Result<QList<QPointF>>> reading = readRecords(range, read);
    const Result<QList<QPointF>> points = co_await std::move(reading);
    if (!self) {
        co_return;
    }
    if (!points) {
        showErrorPopup(this, theme(),
            { .title = texts() ? texts()->failed_to_get_data_from_db() : QString(), .message = points.error() });
        co_return;
    }
    if (newWorkingSet) {
        m_range = range;
    }
    // A later choice is read already; its points are the ones to draw.
    if (request == m_pointsRequest) {
        m_chart->setPoints(*points);
    }
}

void KorvalisLineGraphic::takeScreenShot()
{
    const QPixmap capture = m_chartArea->grab();
    if (capture.isNull()) {
        showErrorPopup(this, theme(),
            { .title = trEn(QStringLiteral("Hata"), QStringLiteral("Error")),
                .message = trEn(QStringLiteral("Hata Oluştu\nTekrardan başlatmayı deneyin"),
                    QStringLiteral("Error Occurred\nTry to restart")) });
        return;
    }
    // Named by the current local time, in the folder createFolder checked.
    const Result<QString> written
        = writeImage(capture.toImage(), AppPaths::subFolder(imageFolderName()), QDateTime::currentDateTime());
    if (!written) {
        showErrorPopup(this, theme(),
            { .title = trEn(QStringLiteral("Hata"), QStringLiteral("Error")), .message = written.error() });
        return;
    }
    openImageOnPC(*written);
}

// Encodes the whole image in memory first, so a failed encoding leaves no file, then tries names
// until one can be created.
Result<QString> KorvalisLineGraphic::writeImage(const QImage &image, const QString &folder, const QDateTime &localTime)
{
    if (folder.isEmpty() || !QDir(folder).exists()) {
        return failure(texts() ? texts()->error_file_creation_check_permission() : QString());
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency: whatever is transparent becomes white.
    QImage opaque(image.size(), QImage::Format_RGB32);
    // The same pixel ratio keeps drawImage placing the image at its own scale, covering the canvas
    // exactly.
    opaque.setDevicePixelRatio(image.devicePixelRatio());
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(QPointF(0, 0), image);
    }
    if (!opaque.save(&buffer, "JPEG", jpegQuality)) {
        return failure(trEn(QStringLiteral("Görüntü JPEG olarak kodlanamadı"),
            QStringLiteral("The image could not be encoded as JPEG")));
    }
    const QString stem = QStringLiteral("graphic_") + localTime.toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss"));
    for (int copy = 1; copy <= maximumSameSecondImages; ++copy) {
        // For saves within one second a stem S gives S.jpeg, then S_2.jpeg, S_3.jpeg and so on.
        const QString name = stem + (copy == 1 ? QString() : QStringLiteral("_%1").arg(copy)) + QStringLiteral(".jpeg");
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        // Created new or not at all: an image saved earlier is never overwritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Only an existing file moves on to the next name; any other open failure ends the
            // save with its error.
            if (QFileInfo::exists(path)) {
                continue;
            }
            return failure(file.errorString());
        }
        // A short write or failed flush removes the partial file, so it does not keep the name.
        if (file.write(jpeg) != jpeg.size() || !file.flush()) {
            const QString error = file.errorString();
            file.close();
            file.remove();
            return failure(error);
        }
        file.close();
        return path;
    }
    return failure(QStringLiteral("Too many images saved within one second"));
}

void KorvalisLineGraphic::openImageOnPC(const QString &file)
{
    // The file is opened by the action handed to the question popup, not here.
    showQuestionPopup([file] { PlatformServices::instance().fileOpener().openFile(file); }, this,
        trEn(QStringLiteral("Görüntü kayıt edildi\nGörüntü açılsın mı?"),
            QStringLiteral("Image recorded\nDo you want to open the image?")),
        theme(), trEn(QStringLiteral("Kayıt"), QStringLiteral("Record")));
}

void KorvalisLineGraphic::resizeEvent(QResizeEvent *event)
{
    TitledPage::resizeEvent(event);
    // The chart area follows every resize, and the row's tier may change with it.
    fitChartArea();
}

void KorvalisLineGraphic::fitChartArea()
{
    // The three date columns keep apart while they share a line: 12 between each two.
    const bool oneLine = m_dateRow->tier() != ScreenTier::Xs;
    // Margins per column in order: 0/8, 4/4, 8/0, so each gap is 8+4 or 4+8; stacked in the Xs
    // tier all are 0.
    const std::pair<int, int> sides[] = { { 0, 8 }, { 4, 4 }, { 8, 0 } };
    for (qsizetype index = 0; index < m_dateColumns.size(); ++index) {
        const auto [left, right] = oneLine ? sides[index] : std::pair<int, int> { 0, 0 };
        m_dateColumns.at(index)->layout()->setContentsMargins(left, 0, right, 0);
    }
    // The strip is the window less a margin on every side; the chart area takes its height and is
    // wider than high, so its right part is usually reached by scrolling.
    const int stripHeight = std::max(minimumStripHeight, height() - 2 * stripMargin);
    const int stripWidth = width() - 2 * stripMargin;
    int chartHeight = stripHeight;
    // Example: a 1000 by 600 window gives a strip 568 high and 968 wide; 568 × 1.7 = 965.6 fits,
    // so the area is 965 by 568. At 800 wide the area exceeds 768, the bar shows, and its height
    // is taken from the chart so both fit the strip.
    if (chartHeight * chartAspect > stripWidth) {
        chartHeight -= m_strip->horizontalScrollBar()->sizeHint().height();
    }
    m_strip->setFixedHeight(stripHeight);
    m_chartArea->setFixedSize(static_cast<int>(chartHeight * chartAspect), chartHeight);
}

// Called from the constructor and again on each theme change; it sets style sheets, icons and
// palettes only, no sizes.
void KorvalisLineGraphic::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QString text = StyleSheet::color(colors.textcolore());
    const QString border = StyleSheet::color(colors.textcolore2());
    const QString buttonStyle = QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3;"
                                               " border-radius: 8px; padding: 8px 16px; }")
                                    .arg(text, StyleSheet::color(colors.containcolore1()), border);
    m_filterButton->setStyleSheet(buttonStyle);
    m_screenShotButton->setStyleSheet(buttonStyle);
    m_filterButton->setIcon(AppIcons::upDownArrows(colors.textcolore(), 20));
    m_getDataButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: %1; border: none; border-radius: 8px; padding: 8px 16px;"
        " font-weight: bold; }")
                                       .arg(QColor::fromRgba(getDataGreen).name()));
    InputDecoration dropdownDecoration = defaultDropdownInputDecoration();
    m_channelDropdown->setStyleSheet(dropdownDecoration.styleSheet(QStringLiteral("QComboBox"))
        + QStringLiteral(" QComboBox { color: %1; }").arg(text));
    QPalette palette = m_chartArea->palette();
    // The chart area and the strip's viewport share the window colour, so any space the chart area
    // leaves in the strip matches it.
    palette.setColor(QPalette::Window, colors.bgcolore());
    m_chartArea->setPalette(palette);
    m_strip->viewport()->setPalette(palette);
    m_strip->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { background: transparent; height: 10px; margin: 0px; }"
                       "QScrollBar::handle:horizontal { background: %1; border-radius: 5px; min-width: 32px; }"
                       "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0px; }"
                       "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }")
            .arg(border));
}
