/*
 * Shows the setup's channels in a responsive table and edits the channel list through the shared
 * setup holder. Adding builds a default channel with the next id. Removing asks for confirmation
 * first. Both write a whole new list with setChannels and rely on the holder's changed signal to
 * run rebuild. rebuild turns each channel's JSON into a row map and defines the columns that read
 * it by JSON key. It also hands the table callbacks that build, per row, the delete button, the
 * opened edit form and the narrow-layout card header.
 */
#include "components/device_setup_steps/step4_channel_settings.h"

#include "apimodels/json_variant.h"
#include "components/device_setup_steps/channel_edit_form.h"
#include "components/device_setup_steps/step_card.h"
#include "components/dialogs.h"
#include "components/korvalis_resposive_table.h"
#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "extension/number_text.h"
#include "helpers/setup_texts.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_setup_notifier.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The table's breakpoint: below this width rows are shown as cards headed by cardHeader.
constexpr int narrowTableWidth = 768;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceSetupNotifier &setupHolder()
{
    return AppContext::instance()->deviceSetupNotifier();
}

QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

// Shown by each named column for a number its name table lacks.
QString notAvailable()
{
    return QStringLiteral("N/A");
}

// A channel as "Add Channel" makes it: recording the average every hour from no source yet.
DeviceChannel newChannel(int id)
{
    DeviceChannel channel;
    channel.categoryId = 1;
    channel.channelType = 1;
    channel.extraSettingsAsJson = QStringLiteral("{}");
    channel.id = id;
    channel.interval = 60;
    channel.maxValue = 9999999.0;
    channel.measurementCodeId = 0;
    channel.minMaxEndOfDayMethod = 1;
    channel.minValue = 0.0;
    // Turkish in both languages.
    channel.name = QStringLiteral("Kanal - ") + QString::number(id);
    channel.recordMethod = 2;
    channel.sensorChannelId = -1;
    channel.sensorId = -1;
    channel.subCategoryId = 1;
    channel.unitId = 0;
    channel.gain = 1.0;
    channel.multiplier = 1.0;
    channel.offsetWorkingMethod = 0;
    channel.offset = 1.0;
    channel.needCalculateOffsetDiff = true;
    return channel;
}

QWidget *cell(const QString &content)
{
    // Each table cell is a plain StepCard cell label.
    return StepCard::cellLabel(content);
}

KorvalisResposiveTableColumn column(
    const char *turkish, const char *english, const char *rowKey, KorvalisResposiveTableColumn::CellBuilder builder)
{
    // Every column here gets a bold header and takes its title from the Turkish and English pair.
    return { .title = text(turkish, english),
        .rowKey = QString::fromLatin1(rowKey),
        .headerStyle = TextStyle { .bold = true },
        .cellBuilder = std::move(builder) };
}

// A cell naming the row's number in one of the name tables, "N/A" for a number the table lacks.
KorvalisResposiveTableColumn namedColumn(
    const char *turkish, const char *english, const char *rowKey, std::function<QMap<int, QString>()> names)
{
    return column(turkish, english, rowKey, [names](const QString &key, const QVariantMap &row) -> QWidget * {
        // names() is called for every cell, so each cell reads the current table. A missing or
        // non-numeric value becomes 0 through toInt and is then looked up as 0.
        return cell(names().value(row.value(key).toInt(), notAvailable()));
    });
}

} // namespace

Step4_ChannelSettings::Step4_ChannelSettings(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("step4ChannelSettings"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_card = new StepCard(text("Veri kanalları", "Data channels"));
    m_card->setObjectName(QStringLiteral("channelsCard"));
    layout->addWidget(m_card);
    QPushButton *addButton
        = m_card->addHeaderLink(QStringLiteral("addChannelButton"), text("Kanal Ekle", "Add Channel"));
    // The plus follows the text.
    addButton->setLayoutDirection(Qt::RightToLeft);

    // Each click appends one default channel at once; nothing is asked.
    connect(addButton, &QPushButton::clicked, this, &Step4_ChannelSettings::addItemToList);
    connect(&setupHolder(), &DeviceSetupNotifier::changed, this, &Step4_ChannelSettings::rebuild);
    rebuild();
}

void Step4_ChannelSettings::addItemToList()
{
    DeviceSetupNotifier &holder = setupHolder();
    QList<DeviceChannel> channels = holder.setupDetail().channels;
    // Starting at 0 gives id 1 for an empty list. With ids 2 and 5 the new channel gets 6, so ids
    // below the largest that were freed by removal are not reused.
    int largest = 0;
    for (const DeviceChannel &channel : channels) {
        largest = std::max(largest, channel.id);
    }
    channels.append(newChannel(largest + 1));
    holder.setChannels(channels);
}

void Step4_ChannelSettings::remoteItemFromList(const QVariantMap &row)
{
    // The row map comes from the channel's JSON, where the id sits under "id".
    const int id = row.value(QStringLiteral("id")).toInt();
    // The name goes through Tools::shortened before the question is appended; in Turkish word
    // order the name comes first.
    const QString message = Tools::shortened(row.value(QStringLiteral("name")).toString()) + QLatin1Char(' ')
        + text("adlı kanalı silmek istediğinize emin misiniz", "are you sure you want to delete the channel");
    showQuestionPopup(
        [id] {
            DeviceSetupNotifier &holder = setupHolder();
            QList<DeviceChannel> channels = holder.setupDetail().channels;
            channels.removeIf([id](const DeviceChannel &channel) { return channel.id == id; });
            holder.setChannels(channels);
        },
        this, message, theme(), text("Kaldırılacak!", "To be removed!"));
}

void Step4_ChannelSettings::rebuild()
{
    // A copy of the document: the source column's builder captures it, so its cells resolve
    // sources against the document as it was at this rebuild.
    const DeviceSetupDetail detail = setupHolder().setupDetail();
    KorvalisResposiveTable::Options options;
    const TextStyle bold { .bold = true };
    options.columns = {
        column("Kanal Adı", "Channel Name", "name",
            [](const QString &key, const QVariantMap &row) -> QWidget * { return cell(row.value(key).toString()); }),
        namedColumn("Kanal Ölçüm Tipi", "Channel Measurement Type", "measurement_code_id",
            &MeasurementManager::measurementCodeNames),
        namedColumn("Ölçüm Birimi", "Measurement Unit", "unit_id", [] { return measurementUnitNames(); }),
        column("Kayıt Aralığı", "Recording Interval", "interval",
            [](const QString &key, const QVariantMap &row) -> QWidget * {
                // Turkish in both languages.
                return cell(QString::number(row.value(key).toLongLong()) + QStringLiteral(" dk."));
            }),
        namedColumn("Kayıt Methodu", "Recording Method", "record_method", &MeasurementManager::recordMethodNames),
        column("Veri Kaynağı", "Data Source", "sensor_id",
            [detail](const QString &, const QVariantMap &row) -> QWidget * {
                // SetupTexts::channelDataSource turns the row's sensor and sensor channel ids into
                // the source text using the captured document.
                return StepCard::dataSourceLabel(
                    SetupTexts::channelDataSource(detail, row.value(QStringLiteral("sensor_id")).toInt(),
                        row.value(QStringLiteral("sensor_channel_id")).toInt()));
            }),
        column("MIN/MAX Değerleri", "MIN/MAX Values", "min_value",
            [](const QString &, const QVariantMap &row) -> QWidget * {
                // For min 0 and max 9999999 this cell shows the two formatReal results joined by "
                // / ".
                return cell(formatReal(row.value(QStringLiteral("min_value")).toDouble()) + QStringLiteral(" / ")
                    + formatReal(row.value(QStringLiteral("max_value")).toDouble()));
            }),
        namedColumn("Gün Sonu Methodu", "End of Day Method", "min_max_end_of_day_method",
            &MeasurementManager::endOfDayMethodNames),
        column("Kanal Kategorileri", "Channel Categories", "category_id",
            [](const QString &, const QVariantMap &row) -> QWidget * {
                // Category and subcategory are shown as bare numbers here, e.g. "1 / 1" for a new
                // channel.
                return cell(QString::number(row.value(QStringLiteral("category_id")).toLongLong())
                    + QStringLiteral(" / ")
                    + QString::number(row.value(QStringLiteral("sub_category_id")).toLongLong()));
            }),
        { .title = text("İşlemler", "Operation"),
            .rowKey = QStringLiteral("id"),
            .showOnMobile = false,
            .textAlign = Qt::AlignRight,
            .headerStyle = bold,
            .cellBuilder = [this](const QString &, const QVariantMap &row) { return deleteControl(row); } },
    };
    // The source names a sensor and the quantity of its channel: it gets the room of two columns.
    options.columns[5].flex = 2;
    for (const DeviceChannel &channel : detail.channels) {
        // Rows keep the document's channel order, which expandedRow relies on to map a row index
        // back to a channel.
        options.rows.append(JsonVariant::toVariantMap(channel.toJson()));
    }
    // Uses the same narrow-layout width that the summary step uses.
    options.breakpoint = narrowTableWidth;
    options.expandable = true;
    options.expandedRowBuilder = [this](int rowIndex, const QVariantMap &) { return expandedRow(rowIndex); };
    options.mobileHeaderBuilder = [this](int, const QVariantMap &row) { return cardHeader(row); };
    // A fresh list at every build: every change of the holder closes every row.
    options.expandedFlags = std::make_shared<QList<bool>>(options.rows.size(), false);
    options.headerTextStyle = bold;

    m_card->replaceTable(std::move(options), QStringLiteral("channelsTable"));
}

QWidget *Step4_ChannelSettings::deleteControl(const QVariantMap &row)
{
    const int id = row.value(QStringLiteral("id")).toInt();
    // Locked when the holder recorded this id among the channel rows present when editing began.
    const bool locked = setupHolder().rowExistedWhenEditingBegan(DeviceSetupNotifier::SetupRows::Channels, id);
    QPushButton *button = StepCard::deleteButton(QStringLiteral("deleteChannelButton"), locked,
        text("Kaldır", "Remove") + QLatin1Char(' ') + row.value(QStringLiteral("name")).toString());
    // A locked button still reacts to clicks, but only with a warning; it never reaches the
    // removal.
    if (locked) {
        connect(button, &QPushButton::clicked, this, [this] {
            showInfoPopup(this,
                text("Önceden eklenmiş kanallar kaldırılamaz.\nBunun için yeni bir kurulum yapılmalı.",
                    "Previously added channels cannot be removed.\nThis requires a new installation."),
                theme(), text("Uyarı", "Warning"));
        });
    } else {
        // The row map is captured, so the removal uses the id and name from when the table was
        // built.
        connect(button, &QPushButton::clicked, this, [this, row] { remoteItemFromList(row); });
    }
    return button;
}

QWidget *Step4_ChannelSettings::expandedRow(int rowIndex)
{
    const QList<DeviceChannel> &channels = setupHolder().setupDetail().channels;
    // A row index from an older table that is past the current list's end gets no form.
    if (rowIndex < 0 || rowIndex >= channels.size()) {
        return nullptr;
    }
    // The form gets both the index and a copy of the channel at that index.
    return new ChannelEditForm(rowIndex, channels.at(rowIndex));
}

QWidget *Step4_ChannelSettings::cardHeader(const QVariantMap &row)
{
    // The narrow layout's card is titled by the channel name and carries the same delete control
    // as the wide table.
    return StepCard::cardHeader(
        row.value(QStringLiteral("name")).toString(), QStringLiteral("channelCardTitle"), deleteControl(row));
}
