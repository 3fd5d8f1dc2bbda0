/*
 * Builds the instant values panel: a title over a KorvalisResposiveTable whose rows are the
 * connected-device holder's instant values, each turned from JSON into a QVariantMap. The helpers
 * in the anonymous namespace turn a row's fields into shown texts: times, numbers with units,
 * measurement code names, sensor and channel names, and status text with colour. The table's
 * columns and the DetailBlock of an opened row both use these helpers. rebuild runs on every
 * change of the holder, the theme or the locale, and replaces the whole table.
 */
#include "components/instant_value_tab_panel_item.h"

#include "apimodels/json_variant.h"
#include "components/korvalis_resposive_table.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/text_style.h"
#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "extension/extended_date_time.h"
#include "extension/number_text.h"
#include "helpers/search_helper.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"

#include <QBoxLayout>
#include <QLabel>

#include <utility>

namespace {

constexpr QRgb statusGreen = 0xFF4CAF50;
constexpr QRgb statusRed = 0xFFF44336;

QString unknownText()
{
    return trEn(QStringLiteral("Bilinmeyen"), QStringLiteral("Unknown"));
}

qint64 integerOf(const QVariantMap &row, const QString &key)
{
    // A missing key gives an invalid QVariant, which converts to 0. Every absent id and time
    // therefore reads as 0.
    return row.value(key).toLongLong();
}

// A device time of the year 1970 (UTC), such as 0, stands for no time at all.
QString timeText(qint64 seconds)
{
    const Result<QDateTime> time = ExtendedDateTime::fromSecondsSinceEpoch(seconds);
    if (!time || time->date().year() == 1970) {
        return trEn(QStringLiteral("Geçersiz"), QStringLiteral("Invalid"));
    }
    // Times are shown in local time in one fixed format, whatever the language.
    return time->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString timeTextOf(const QVariantMap &row, const QString &key)
{
    return timeText(integerOf(row, key));
}

QString numberText(const QVariantMap &row, const QString &key)
{
    // A missing or non-numeric value converts to 0, so it is shown as the formatted zero, not as
    // "Unknown".
    return formatReal(row.value(key).toDouble());
}

// The same unit serves the value and its lowest and highest.
QString valueWithUnit(const QVariantMap &row, const QString &key)
{
    // The unit comes from the row's measurement_unit_id. An id not in the table gives an empty
    // unit, and the number is then shown alone, for example "21.5" instead of "21.5 °C".
    const QString unit = measurementUnitNames().value(int(integerOf(row, QStringLiteral("measurement_unit_id"))));
    const QString number = numberText(row, key);
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

QString measurementCodeName(qint64 code)
{
    const QMap<int, QString> names = MeasurementManager::measurementCodeNames();
    // A code that is not in the names map falls back to the localised "Unknown".
    return names.value(int(code), unknownText());
}

struct Status
{
    QString text;
    QColor color;
};

Status statusOf(const QVariantMap &row)
{
    // A missing error_id also reads as 0, so a row without one shows "No Error".
    const qint64 errorId = integerOf(row, QStringLiteral("error_id"));
    if (errorId == 0) {
        return { trEn(QStringLiteral("Hata Yok"), QStringLiteral("No Error")), QColor::fromRgba(statusGreen) };
    }
    // For example, message "Timeout" with id 5 gives "Timeout (5)" in the red status colour.
    return { row.value(QStringLiteral("error_message")).toString() + QStringLiteral(" (") + QString::number(errorId)
            + QLatin1Char(')'),
        QColor::fromRgba(statusRed) };
}

// The catalogue entry's name and the measured quantity of each of its channels.
struct SensorEntry
{
    QString name;
    QList<MeasurementCode> measurementCodes;
};

std::optional<SensorEntry> sensorEntryOf(const QVariantMap &row)
{
    const int type = int(integerOf(row, QStringLiteral("sensor_type_id")));
    // Virtual sensors are looked up only in the virtual catalogue, and others only in the device
    // catalogue. A type missing from the chosen catalogue gives no entry, with no fallback to the
    // other.
    if (row.value(QStringLiteral("is_virtual_sensor")).toBool()) {
        if (const auto info = SearchHelper::getDeviceVirtualSensorInfo(type)) {
            return SensorEntry { info->name, info->measurementCodes };
        }
        return std::nullopt;
    }
    if (const auto info = SearchHelper::getDeviceSensorInfo(type)) {
        return SensorEntry { info->name, info->measurementCodes };
    }
    return std::nullopt;
}

QString sensorName(const QVariantMap &row)
{
    const auto entry = sensorEntryOf(row);
    return entry ? entry->name : unknownText();
}

QString dataSourceText(const QVariantMap &row)
{
    const qint64 channel = integerOf(row, QStringLiteral("sensor_channel_id"));
    QString channelType = unknownText();
    // Channels count from 1: channel 2 reads measurementCodes[1]. Channel 0, a missing channel or
    // one past the entry's channel count keeps "Unknown".
    if (const auto entry = sensorEntryOf(row); entry && channel >= 1 && channel <= entry->measurementCodes.size()) {
        channelType = measurementCodeName(std::to_underlying(entry->measurementCodes.at(channel - 1)));
    }
    // For example, sensor 7, channel 2: "Sensor - 7 / Channel - 2 [name of the second code]".
    return trEn(QStringLiteral("Sensör"), QStringLiteral("Sensor")) + QStringLiteral(" - ")
        + QString::number(integerOf(row, QStringLiteral("sensor_id"))) + QStringLiteral(" / ")
        + trEn(QStringLiteral("Kanal"), QStringLiteral("Channel")) + QStringLiteral(" - ") + QString::number(channel)
        + QStringLiteral(" [") + channelType + QLatin1Char(']');
}

QString recordMethodName(const QVariantMap &row)
{
    return MeasurementManager::recordMethodNames().value(
        int(integerOf(row, QStringLiteral("record_method_id"))), unknownText());
}

// The logger's texts in a label of the given style, wrapping when they do not fit.
QLabel *styledLabel(const QString &text, const TextStyle &style, const ColorNotifire &colors)
{
    QLabel *label = plainLabel(text);
    label->setWordWrap(true);
    style.applyTo(label, colors);
    return label;
}

QString cellTextFor(const QString &rowKey, const QVariantMap &row)
{
    // Only the measurement code, timestamp and raw value have their own texts. Every other built
    // column (value, min_value, max_value) is shown with the row's unit.
    if (rowKey == QLatin1String("measurement_code_id")) {
        return measurementCodeName(integerOf(row, rowKey));
    }
    if (rowKey == QLatin1String("timestamp")) {
        return timeTextOf(row, rowKey);
    }
    if (rowKey == QLatin1String("raw_value")) {
        return numberText(row, rowKey);
    }
    return valueWithUnit(row, rowKey);
}

// Six cells a line on a window of at least 768, each cell a line of its own below that.
constexpr int detailCellsPerLine = 6;
const ResponsiveSpans detailCellSpans { .xs = detailCellsPerLine, .sm = detailCellsPerLine, .md = 1 };

class DetailBlock
{
public:
    // The box is made without a parent; whoever receives it from box() takes it into its layout.
    // The palette colour shows only because auto-fill paints the background.
    explicit DetailBlock(const ColorNotifire &colors)
        : m_colors(colors)
        , m_box(new QWidget)
    {
        QPalette palette = m_box->palette();
        palette.setColor(QPalette::Window, colors.ColoreExpandedTable());
        m_box->setPalette(palette);
        m_box->setAutoFillBackground(true);
        m_lines = new QVBoxLayout(m_box);
        m_lines->setContentsMargins(16, 12, 16, 12);
        m_lines->setSpacing(8);
    }

    // Must be called before the first addLabel or addValue: m_line starts null, and each label and
    // value goes into the line opened last.
    void startLine()
    {
        m_line = new ResponsiveRow(detailCellsPerLine);
        m_line->setSpacing(8);
        m_lines->addLayout(m_line);
    }

    // A label, with a smaller text under it when given.
    void addLabel(const QString &text, const QString &below = {})
    {
        auto *cell = new QWidget;
        auto *layout = new QVBoxLayout(cell);
        layout->setContentsMargins(0, 0, 8, 0);
        layout->setSpacing(0);
        layout->addWidget(styledLabel(text, { .pixelSize = 16, .bold = true }, m_colors));
        if (!below.isEmpty()) {
            QLabel *small = styledLabel(below, { .pixelSize = 12 }, m_colors);
            // The small text is named after the value named by nameNext, plus "Time". For example,
            // "detailMinimum" gives "detailMinimumTime".
            small->setObjectName(m_nextName + QStringLiteral("Time"));
            layout->addWidget(small);
        }
        // The stretch keeps the label and its small text at the top when a neighbouring cell in
        // the line is taller.
        layout->addStretch();
        m_line->addWidget(cell, detailCellSpans);
    }

    QLabel *addValue(const QString &name, const QString &text)
    {
        QLabel *value = styledLabel(text, { .pixelSize = 16 }, m_colors);
        value->setObjectName(name);
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        value->setContentsMargins(0, 0, 8, 0);
        m_line->addWidget(value, detailCellSpans);
        return value;
    }

    // Names the value that follows, so the text under its label can be found by the same name.
    void nameNext(const QString &name) { m_nextName = name; }

    QWidget *box() const { return m_box; }

private:
    const ColorNotifire &m_colors;
    QWidget *m_box;
    QVBoxLayout *m_lines = nullptr;
    ResponsiveRow *m_line = nullptr;
    QString m_nextName;
};

// Four lines, each of three label/value pairs, fill the six cells a line holds on a wide window.
QWidget *detailBlock(const QVariantMap &row, const ColorNotifire &colors)
{
    const auto text = [](const char *turkish, const char *english) {
        return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
    };
    DetailBlock block(colors);

    block.startLine();
    block.addLabel(text("Kanal Adı", "Channel Name"));
    block.addValue(QStringLiteral("detailName"), row.value(QStringLiteral("name")).toString());
    block.addLabel(text("Kanal Ölçüm Tipi", "Channel Measurement Type"));
    block.addValue(QStringLiteral("detailMeasurementType"),
        measurementCodeName(integerOf(row, QStringLiteral("measurement_code_id"))));
    block.addLabel(text("Zaman", "Time"));
    block.addValue(QStringLiteral("detailTime"), timeTextOf(row, QStringLiteral("timestamp")));

    block.startLine();
    block.addLabel(text("Değer", "Value"));
    block.addValue(QStringLiteral("detailValue"), valueWithUnit(row, QStringLiteral("value")));
    block.nameNext(QStringLiteral("detailMinimum"));
    block.addLabel(text("Minimum Değer", "Minimum Value"),
        QLatin1Char('(') + timeTextOf(row, QStringLiteral("min_timestamp")) + QLatin1Char(')'));
    block.addValue(QStringLiteral("detailMinimum"), valueWithUnit(row, QStringLiteral("min_value")));
    block.nameNext(QStringLiteral("detailMaximum"));
    block.addLabel(text("Maksimum Değer", "Maximum Value"),
        QLatin1Char('(') + timeTextOf(row, QStringLiteral("max_timestamp")) + QLatin1Char(')'));
    block.addValue(QStringLiteral("detailMaximum"), valueWithUnit(row, QStringLiteral("max_value")));

    block.startLine();
    block.addLabel(text("Ham Değer", "Raw Value"));
    block.addValue(QStringLiteral("detailRawValue"), numberText(row, QStringLiteral("raw_value")));
    block.addLabel(text("Durum", "Status"));
    const Status status = statusOf(row);
    QLabel *statusValue = block.addValue(QStringLiteral("detailStatus"), status.text);
    // The status value is styled again after addValue, so it takes the status colour instead of
    // the plain value style.
    TextStyle { .pixelSize = 16, .color = status.color }.applyTo(statusValue, colors);
    block.addLabel(text("Kayıt aralığı", "Recording interval"));
    // The abbreviation is the same in both languages.
    block.addValue(QStringLiteral("detailInterval"),
        QString::number(integerOf(row, QStringLiteral("interval"))) + QStringLiteral(" dk."));

    block.startLine();
    block.addLabel(text("Sensör", "Sensor"));
    block.addValue(QStringLiteral("detailSensor"), sensorName(row));
    block.addLabel(text("Veri Kaynağı", "Data Source"));
    block.addValue(QStringLiteral("detailDataSource"), dataSourceText(row));
    block.addLabel(text("Kayıt Methodu", "Recording Method"));
    block.addValue(QStringLiteral("detailRecordMethod"), recordMethodName(row));

    return block.box();
}

} // namespace

InstantValueTabPanelItem::InstantValueTabPanelItem(QWidget *parent)
    : QWidget(parent)
{
    // The table is not made here; each rebuild adds a new one below the title.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("instantValuesTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_layout->addWidget(m_title);

    AppContext *context = AppContext::instance();
    // Holder, theme and language changes all lead to a full rebuild, so each shown text and colour
    // comes from the state at that moment.
    connect(&context->holder<DeviceManagerNotifier>(), &DeviceManagerNotifier::changed, this,
        &InstantValueTabPanelItem::rebuild);
    connect(&context->colorNotifire(), &ColorNotifire::changed, this, &InstantValueTabPanelItem::rebuild);
    connect(context, &AppContext::localeChanged, this, &InstantValueTabPanelItem::rebuild);
    rebuild();
}

void InstantValueTabPanelItem::rebuild()
{
    AppContext *context = AppContext::instance();
    const ColorNotifire &colors = context->colorNotifire();

    m_title->setText(trEn(QStringLiteral("ANLIK SENSÖR VERİLERİ"), QStringLiteral("INSTANT SENSOR DATA")));
    // Restyled on every rebuild, so the title takes up a new theme's colours.
    TextStyle { .pixelSize = 18, .bold = true }.applyTo(m_title, colors);

    KorvalisResposiveTable::Options options;
    const TextStyle bold { .bold = true };
    // The builder is kept in the table's options and called later, as rows are made. It reads the
    // notifier's colours at that time, not here.
    const auto cellBuilder = [&colors](const QString &rowKey, const QVariantMap &row) -> QWidget * {
        return styledLabel(cellTextFor(rowKey, row), {}, colors);
    };
    // A column with builtCell false gets an empty CellBuilder, and the table then shows the row's
    // value under rowKey as plain text. Only "name" is shown that way.
    const auto column = [&](const char *turkish, const char *english, const char *rowKey, bool builtCell) {
        options.columns.append({ .title = trEn(QString::fromUtf8(turkish), QString::fromUtf8(english)),
            .rowKey = QString::fromLatin1(rowKey),
            .headerStyle = bold,
            .cellBuilder = builtCell ? KorvalisResposiveTableColumn::CellBuilder(cellBuilder)
                                     : KorvalisResposiveTableColumn::CellBuilder() });
    };
    column("Kanal Adı", "Channel Name", "name", false);
    column("Kanal Ölçüm Tipi", "Channel Measurement Type", "measurement_code_id", true);
    column("Zaman", "Time", "timestamp", true);
    column("Değer", "Value", "value", true);
    column("Minimum Değer", "Minimum Value", "min_value", true);
    column("Maksimum Değer", "Maximum Value", "max_value", true);
    column("Ham Değer", "Raw Value", "raw_value", true);
    // The status column is keyed by error_id, but its builder ignores the key and shows the text
    // and colour from statusOf.
    options.columns.append({ .title = trEn(QStringLiteral("Durum"), QStringLiteral("Status")),
        .rowKey = QStringLiteral("error_id"),
        .headerStyle = bold,
        .cellBuilder = [&colors](const QString &, const QVariantMap &row) -> QWidget * {
            const Status status = statusOf(row);
            return styledLabel(status.text, { .color = status.color }, colors);
        } });

    for (const InstantValue &value : context->holder<DeviceManagerNotifier>().instantValues()) {
        // The row keys read by the helpers above are the keys of each value's JSON.
        options.rows.append(JsonVariant::toVariantMap(value.toJson()));
    }
    // Windows at least 768 wide show grid lines, and narrower ones show cards. This matches the
    // six-cells-a-line span of the detail block.
    options.breakpoint = 768;
    options.expandable = true;
    // The block is built when a row opens, or again when the table is built with that row open.
    options.expandedRowBuilder = [&colors](int, const QVariantMap &row) { return detailBlock(row, colors); };
    // A fresh list at every build: each rebuild closes every open row.
    options.expandedFlags = std::make_shared<QList<bool>>(options.rows.size(), false);
    options.headerTextStyle = bold;
    options.borderSide = { QColor::fromRgba(0xFFEBEEF0), 1 };

    // The old table is hidden and unparented at once, so it leaves the screen and the layout
    // before the new one is added. Its deletion is left to the event loop, after which the
    // QPointer becomes null.
    if (m_table) {
        m_table->hide();
        m_table->setParent(nullptr);
        m_table->deleteLater();
    }
    m_table = new KorvalisResposiveTable(std::move(options));
    m_table->setObjectName(QStringLiteral("instantValuesTable"));
    // Added after the title, so the table always sits below it.
    m_layout->addWidget(m_table);
}
