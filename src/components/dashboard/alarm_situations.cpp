/*
 * Shows the logger's active alarms as a card: a header strip with rounded top corners holds the
 * title, above a body with rounded bottom corners that holds a frameless scroll area capped at
 * bodyHeight. The constructor connects the holder's changed signal to refresh and runs refresh
 * once. rebuild recolours both panels and the title, then builds a new content widget with up to
 * maximumAlarmRows alarm rows separated by black one-pixel dividers, and swaps it into the scroll
 * area. makeAlarmRow builds each row from the alarm and the holder's instant values, which supply
 * the channel name and unit.
 */
#include "components/dashboard/alarm_situations.h"

#include "components/dashboard/status_colors.h"
#include "components/layout_items.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/vertical_scroll_area.h"
#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "extension/number_text.h"
#include "l10n/app_localizations.h"
#include "providers/device_manager_notifier.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// This value is both the body's minimum height and the scroll area's maximum height, so the body
// keeps this height with one row or many. The "no alarm" text uses it minus the 16 pixels of row
// margins.
constexpr int bodyHeight = 167; // 166.5 rounded up to whole pixels

// A plain panel painted in one colour with only its top or only its bottom corners rounded.
class HalfRoundedPanel : public QWidget
{
public:
    HalfRoundedPanel(bool top, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_top(top)
    { }

    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        constexpr qreal radius = 10;
        QPainterPath path;
        path.addRoundedRect(area, radius, radius);
        // Square off the other two corners.
        path.addRect(m_top ? area.adjusted(0, radius, 0, 0) : area.adjusted(0, 0, 0, -radius));
        // WindingFill fills the union of the rounded and square shapes instead of leaving a hole
        // where they overlap, and simplified merges them into one outline. For example, with top
        // set and a height of 40, the square covers y from 10 to 40, so only the two top corners
        // stay round.
        path.setFillRule(Qt::WindingFill);
        painter.fillPath(path.simplified(), m_color);
    }

private:
    bool m_top;
    QColor m_color;
};

// The labels one under the other, close together, at the top of a block.
QWidget *stacked(std::initializer_list<QLabel *> labels)
{
    auto *block = new QWidget;
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QLabel *label : labels) {
        layout->addWidget(label);
    }
    // The stretch keeps the labels at the top, so a shorter column lines up with the top of the
    // column beside it.
    layout->addStretch();
    return block;
}

QString firstWord(const QString &text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // When there is no space, the whole text is returned, so a one-word name stays as it is.
    return blank < 0 ? text : text.left(blank);
}

} // namespace

AlarmSituations::AlarmSituations(ColorNotifire &notifier, DeviceManagerNotifier &holder, QWidget *parent)
    : DashboardCard(notifier, parent)
    , m_holder(&holder)
    , m_header(new HalfRoundedPanel(true))
    , m_title(makeText(18, true))
    , m_body(new HalfRoundedPanel(false))
    , m_scroll(new QScrollArea)
{
    setFramed(false);
    setMinimumHeight(0);

    auto *headerLayout = new QVBoxLayout(m_header);
    headerLayout->setContentsMargins(8, 8, 8, 8);
    headerLayout->addWidget(m_title);

    m_body->setMinimumHeight(bodyHeight);
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_scroll->setObjectName(QStringLiteral("alarmScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setMaximumHeight(bodyHeight);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Because the viewport does not fill its background, the body panel's colour shows around the
    // rows.
    m_scroll->viewport()->setAutoFillBackground(false);
    bodyLayout->addWidget(m_scroll);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_body);
    layout->addStretch();

    connect(&holder, &DeviceManagerNotifier::changed, this, &AlarmSituations::refresh);
    refresh();
}

void AlarmSituations::rebuild()
{
    // Both panels are created as HalfRoundedPanel in the constructor and only stored as QWidget,
    // which makes these casts valid.
    static_cast<HalfRoundedPanel *>(m_header)->setColor(notifier().cBgcolor());
    static_cast<HalfRoundedPanel *>(m_body)->setColor(notifier().cBgcolormain());
    m_title->setText(trEn(QStringLiteral("Aktif Alarmlar"), QStringLiteral("Active Alarms")));
    setTextColor(m_title);

    // Filled before it is shown, so that it shows in one go (see replaceFilled).
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(6);
    // The holder is held through a QPointer. If the holder is gone, the list is empty and the card
    // shows the "No Active Alarm" text.
    const QList<ActiveAlarms> alarms = m_holder ? m_holder->activeAlarms() : QList<ActiveAlarms>();
    if (alarms.isEmpty()) {
        QLabel *none = makeText(18, false, Qt::AlignCenter);
        none->setObjectName(QStringLiteral("noAlarmText"));
        none->setText(trEn(QStringLiteral("Aktif Alarm Yok"), QStringLiteral("No Active Alarm")));
        setTextColor(none, QColor::fromRgba(StatusColors::good));
        // The body height minus the 8-pixel top and bottom margins, so the text is centred in the
        // whole body.
        none->setMinimumHeight(bodyHeight - 16);
        rows->addWidget(none);
    }
    // Example: 130 alarms give shown = 100, which produces 100 rows with 99 dividers between them,
    // followed by a note built from 100 and 130.
    const qsizetype shown = std::min<qsizetype>(alarms.size(), maximumAlarmRows);
    for (qsizetype i = 0; i < shown; ++i) {
        if (i > 0) {
            // A palette, not a style sheet: a style sheet per divider costs more than its row.
            auto *divider = new QFrame;
            divider->setFixedHeight(1);
            divider->setAutoFillBackground(true);
            QPalette palette = divider->palette();
            palette.setColor(QPalette::Window, Qt::black);
            divider->setPalette(palette);
            rows->addWidget(divider);
        }
        rows->addWidget(makeAlarmRow(alarms.at(i)));
    }
    if (alarms.size() > shown) {
        rows->addWidget(makeLimitNote(int(shown), alarms.size(), Qt::AlignCenter));
    }
    // The stretch keeps short lists at the top of the body. When there are no alarms, the centred
    // text alone fills the body.
    if (!alarms.isEmpty()) {
        rows->addStretch();
    }
    // The old content is taken out before the new content is set, and it goes to retireWidget
    // instead of being deleted here.
    if (QWidget *old = m_scroll->takeWidget()) {
        retireWidget(old);
    }
    // The body's own colour shows through.
    setSeeThroughContent(m_scroll, content);
}

QWidget *AlarmSituations::makeAlarmRow(const ActiveAlarms &alarm) const
{
    // Without instant values no channel can be named, so each alarm row becomes a single red
    // "could not be read" line.
    const QList<InstantValue> &values = m_holder->instantValues();
    if (values.isEmpty()) {
        QLabel *unread = makeText(14, false, Qt::AlignCenter);
        unread->setObjectName(QStringLiteral("alarmUnreadText"));
        unread->setText(
            trEn(QStringLiteral("Anlık Değerler Okunamadı"), QStringLiteral("Instant Values Could Not Be Read")));
        setTextColor(unread, QColor::fromRgba(StatusColors::bad));
        return unread;
    }

    // The alarm's channel is found by its target channel id. When no value matches, both the
    // channel name and the unit show "N/A".
    const auto found = std::find_if(values.cbegin(), values.cend(),
        [&alarm](const InstantValue &value) { return value.id == alarm.targetChannelId; });
    const bool hasChannel = found != values.cend();
    const QString none = QStringLiteral("N/A");

    const QMap<int, QString> typeNames = MeasurementManager::alarmValueTypeNames();
    // Only the first word of the type name is shown, inside parentheses. An alarm type that is not
    // in the table shows as Unknown (Bilinmeyen).
    const QString typeName = typeNames.contains(alarm.alarmType)
        ? firstWord(typeNames.value(alarm.alarmType))
        : trEn(QStringLiteral("Bilinmeyen"), QStringLiteral("Unknown"));
    QString valueText = formatReal(alarm.triggeredValue);
    if (!hasChannel) {
        valueText += QStringLiteral(" ") + none;
    } else if (const auto unit = measurementUnitNames().constFind(found->measurementUnitId);
               unit != measurementUnitNames().cend()) {
        valueText += QStringLiteral(" ") + *unit;
    }

    const auto medium = [](QLabel *label) {
        QFont font = label->font();
        font.setWeight(QFont::Medium);
        label->setFont(font);
        return label;
    };
    QLabel *channel = medium(makeText(14));
    channel->setObjectName(QStringLiteral("alarmChannel"));
    setShownText(channel, hasChannel ? found->name : none);
    QLabel *type = makeText(14);
    type->setObjectName(QStringLiteral("alarmType"));
    type->setText(
        trEn(QStringLiteral("Tip"), QStringLiteral("Type")) + QStringLiteral(" : (") + typeName + QStringLiteral(")"));
    QLabel *value = makeText(14);
    value->setObjectName(QStringLiteral("alarmValue"));
    value->setText(trEn(QStringLiteral("Değer"), QStringLiteral("Value")) + QStringLiteral(" : ") + valueText);
    QLabel *dateTitle = medium(makeText(14));
    dateTitle->setText(trEn(QStringLiteral("Tarih"), QStringLiteral("Date")));
    QLabel *date = makeText(15);
    date->setObjectName(QStringLiteral("alarmDate"));
    // The timestamp is converted to local time before it is formatted.
    date->setText(alarm.triggeredTimestamp.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    for (QLabel *label : { channel, type, value, dateTitle, date }) {
        setTextColor(label);
    }

    QWidget *left = stacked({ channel, type, value });
    QWidget *right = stacked({ dateTitle, date });

    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("alarmRow"));
    // The row has 13 columns. On md the two blocks take 6 columns each, with a 1-column gap
    // between them. On xs and sm each block spans all 13 columns.
    auto *columns = new ResponsiveRow(row, 13);
    columns->addWidget(left, { .xs = 13, .sm = 13, .md = 6 });
    columns->addSpacing(QSize(0, 0), { .xs = 13, .sm = 13, .md = 1 });
    columns->addWidget(right, { .xs = 13, .sm = 13, .md = 6 });
    return row;
}
