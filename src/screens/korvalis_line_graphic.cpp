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
#include "extension/local_day.h"
#include "l10n/app_localizations.h"
#include "platform/platform_services.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QComboBox>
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

constexpr qint64 startPickerOffsetSeconds = 604'800;
constexpr qint64 dailyAverage = 4;
// The chart area is this many times as wide as it is high.
constexpr double chartAspect = 1.7;
constexpr int stripMargin = 16;
constexpr int minimumStripHeight = 160;
constexpr int jpegQuality = 92;
constexpr int maximumSameSecondImages = 1000;
constexpr QRgb getDataGreen = 0xFF4CAF50;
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

QString errorText()
{
    return texts() ? texts()->error() : QStringLiteral("Hata");
}

QString communicateDbText()
{
    return trEn(
        QStringLiteral("Database ile iletişim kurarken hata"), QStringLiteral("Error communicating with database"));
}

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

bool belongsTo(const DBRecord &record, const DBChannel &channel)
{
    return record.channelId == channel.channelId && record.setupId == channel.setupId;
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
    for (QWidget *widget : std::initializer_list<QWidget *> { m_startField, m_endField, m_getDataButton }) {
        QWidget *column = bottomAligned(widget);
        m_dateColumns.append(column);
        m_dateRow->addWidget(column, { .xs = 12, .sm = 4 });
    }

    m_filterButton->setIconSize(QSize(20, 20));
    m_channelDropdown->setObjectName(QStringLiteral("channelDropdown"));
    DropdownBehavior::leaveWheelToPage(m_channelDropdown);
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
    connect(m_channelDropdown, &QComboBox::activated, this, &KorvalisLineGraphic::chooseChannel);
    connect(m_screenShotButton, &QPushButton::clicked, this, &KorvalisLineGraphic::takeScreenShot);
    connect(&theme(), &ColorNotifire::changed, this, &KorvalisLineGraphic::applyTheme);
    applyTheme();
    fitChartArea();

    QTimer::singleShot(0, this, &KorvalisLineGraphic::createFolder);
}

KorvalisLineGraphic::~KorvalisLineGraphic() = default;

void KorvalisLineGraphic::createFolder()
{
    if (AppPaths::subFolder(imageFolderName()).isEmpty()) {
        showErrorPopup(this, theme(),
            { .title = errorText(), .message = texts() ? texts()->error_file_creation_check_permission() : QString() });
        return;
    }
    initGraphData();
}

void KorvalisLineGraphic::initGraphData()
{
    const QString title = texts() ? texts()->error_creating_database_file() : QString();
    const std::optional<StationSettings> &station = deviceManager().stationSettings();
    if (!station) {
        showErrorPopup(this, theme(),
            { .title = title,
                .message = trEn(QStringLiteral("İstasyon ayarları okunmadı. Önce cihaz durumunu yenileyin."),
                    QStringLiteral("The station settings have not been read. Refresh the device status first.")) });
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
    fillRecordsFromDB();
}

void KorvalisLineGraphic::fillRecordsFromDB()
{
    Result<QList<DBRecord>> records = m_database.getAllRecords();
    if (!records) {
        showErrorPopup(this, theme(),
            { .title = texts() ? texts()->error_communicate_db() : QString(), .message = records.error() });
        return;
    }
    m_records = std::move(*records);
    fillChannelFromDB();
}

void KorvalisLineGraphic::fillChannelFromDB()
{
    const Result<QList<DBChannel>> rows = m_database.getChannels();
    if (!rows) {
        showErrorPopup(this, theme(), { .title = QStringLiteral("_fillChannelFromDB"), .message = rows.error() });
        return;
    }
    // The first row of each channel, so a duplicate row cannot be offered twice.
    QHash<std::pair<QString, qint64>, qsizetype> rowOfChannel;
    for (qsizetype index = 0; index < rows->size(); ++index) {
        const std::pair<QString, qint64> key { rows->at(index).setupId, rows->at(index).channelId };
        if (!rowOfChannel.contains(key)) {
            rowOfChannel.insert(key, index);
        }
    }
    QList<DBChannel> found;
    QList<qsizetype> foundRows;
    const DBRecord *previous = nullptr;
    for (const DBRecord &record : std::as_const(m_records)) {
        // Records come in runs of one channel; only a new channel needs a look-up.
        if (previous && previous->channelId == record.channelId && previous->setupId == record.setupId) {
            continue;
        }
        previous = &record;
        const auto row = rowOfChannel.constFind({ record.setupId, record.channelId });
        if (row != rowOfChannel.constEnd() && !foundRows.contains(*row)) {
            foundRows.append(*row);
            found.append(rows->at(*row));
        }
    }
    if (found.isEmpty()) {
        QWidget *host = Navigator::of(this);
        if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentScreen() == this) {
            navigator->pop();
        }
        showErrorPopup(host ? host : window(), theme(), { .title = errorText(), .message = communicateDbText() });
        return;
    }
    m_channels = found;
    m_selectedChannel = 0;
    {
        const QSignalBlocker blocker(m_channelDropdown);
        m_channelDropdown->clear();
        for (const DBChannel &channel : std::as_const(m_channels)) {
            m_channelDropdown->addItem(channel.channelName);
        }
        m_channelDropdown->setCurrentIndex(0);
    }
    m_chart->setValueAxisTitle(m_channels.constFirst().channelName);
    fillTheFlPoints();
}

void KorvalisLineGraphic::fillTheFlPoints()
{
    // The opening selection: the daily averages of the first channel.
    m_selectedValueTypes = { dailyAverage };
    rebuildPoints();
}

void KorvalisLineGraphic::beginSelectedDate()
{
    showRangeStartPicker(this, theme(), startPickerOffsetSeconds, intoField(m_startField));
}

void KorvalisLineGraphic::endSelectedDate()
{
    showRangeEndPicker(this, theme(), intoField(m_endField));
}

void KorvalisLineGraphic::fetchDBrecords()
{
    const std::optional<QDate> start = m_startField->date();
    const std::optional<QDate> end = m_endField->date();
    if (!start || !end) {
        showRangeMissingNotice(this, theme());
        return;
    }
    Result<QList<DBRecord>> records
        = m_database.getSelectedRecordsByTimestamp(LocalDay::startSeconds(*start), LocalDay::endSeconds(*end));
    if (!records) {
        showErrorPopup(this, theme(),
            { .title = texts() ? texts()->failed_to_get_data_from_db() : QString(), .message = records.error() });
        return;
    }
    m_records = std::move(*records);
    rebuildPoints();
}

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
    if (index < 0 || index >= m_channels.size() || index == m_selectedChannel) {
        return;
    }
    m_selectedChannel = index;
    m_chart->setValueAxisTitle(m_channels.at(index).channelName);
    rebuildPoints();
}

void KorvalisLineGraphic::rebuildPoints()
{
    QList<QPointF> points;
    if (m_selectedChannel >= 0 && m_selectedChannel < m_channels.size()) {
        const DBChannel &channel = m_channels.at(m_selectedChannel);
        bool drawn[6] = {};
        for (const int type : std::as_const(m_selectedValueTypes)) {
            if (type >= 0 && type < 6) {
                drawn[type] = true;
            }
        }
        for (const DBRecord &record : std::as_const(m_records)) {
            // An error code does not hide a value: it is drawn as stored.
            if (record.valueType >= 0 && record.valueType < 6 && drawn[record.valueType]
                && belongsTo(record, channel)) {
                points.append(QPointF(double(record.timestamp.toSecsSinceEpoch()) * 1000.0, record.value));
            }
        }
    }
    m_chart->setPoints(std::move(points));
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
    const Result<QString> written
        = writeImage(capture.toImage(), AppPaths::subFolder(imageFolderName()), QDateTime::currentDateTime());
    if (!written) {
        showErrorPopup(this, theme(),
            { .title = trEn(QStringLiteral("Hata"), QStringLiteral("Error")), .message = written.error() });
        return;
    }
    openImageOnPC(*written);
}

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
        const QString name = stem + (copy == 1 ? QString() : QStringLiteral("_%1").arg(copy)) + QStringLiteral(".jpeg");
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        // Created new or not at all: an image saved earlier is never overwritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path)) {
                continue;
            }
            return failure(file.errorString());
        }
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
    showQuestionPopup([file] { PlatformServices::instance().fileOpener().openFile(file); }, this,
        trEn(QStringLiteral("Görüntü kayıt edildi\nGörüntü açılsın mı?"),
            QStringLiteral("Image recorded\nDo you want to open the image?")),
        theme(), trEn(QStringLiteral("Kayıt"), QStringLiteral("Record")));
}

void KorvalisLineGraphic::resizeEvent(QResizeEvent *event)
{
    TitledPage::resizeEvent(event);
    fitChartArea();
}

void KorvalisLineGraphic::fitChartArea()
{
    // The three date columns keep apart while they share a line: 12 between each two.
    const bool oneLine = m_dateRow->tier() != ScreenTier::Xs;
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
    if (chartHeight * chartAspect > stripWidth) {
        chartHeight -= m_strip->horizontalScrollBar()->sizeHint().height();
    }
    m_strip->setFixedHeight(stripHeight);
    m_chartArea->setFixedSize(static_cast<int>(chartHeight * chartAspect), chartHeight);
}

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
