/*
 * Builds the card for recording state, position and GSM number: a record heading and text, then
 * three title/value pairs spaced by stretches, then a copy button. Each setter stores one input
 * and calls refresh(), and rebuild() turns the stored inputs into texts and colours. rebuild() and
 * the copy button's clipboardText() both get the position texts from latitudeText() and
 * longitudeText(), so what is copied matches what is shown.
 */
#include "components/dashboard/coordinate_info_and_record_status.h"

#include "components/dashboard/status_colors.h"
#include "components/plain_label.h"
#include "extension/number_text.h"
#include "l10n/app_localizations.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

CoordinateInfoAndRecordStatus::CoordinateInfoAndRecordStatus(ColorNotifire &notifier, QWidget *parent)
    : DashboardCard(notifier, parent)
    , m_recordTitle(makeText(18, true))
    , m_recordText(makeText(16))
    , m_latitudeTitle(makeText(18, true))
    , m_latitudeText(makeText(16))
    , m_longitudeTitle(makeText(18, true))
    , m_longitudeText(makeText(16))
    , m_gsmTitle(makeText(18, true))
    , m_gsmText(makeText(16))
{
    m_recordText->setObjectName(QStringLiteral("recordText"));
    m_latitudeText->setObjectName(QStringLiteral("latitudeText"));
    m_longitudeText->setObjectName(QStringLiteral("longitudeText"));
    m_gsmText->setObjectName(QStringLiteral("gsmNumberText"));
    // Only the three values can be selected with the mouse; the record status and all titles stay
    // plain.
    for (QLabel *value : { m_latitudeText, m_longitudeText, m_gsmText }) {
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    // Stretches of weight 1 at the ends and 2 between the groups share out the spare height, so
    // each gap between groups gets twice the share of each end.
    layout->addStretch(1);
    layout->addWidget(m_recordTitle);
    layout->addWidget(m_recordText);
    for (const auto &[title, value] : { std::pair { m_latitudeTitle, m_latitudeText },
             std::pair { m_longitudeTitle, m_longitudeText }, std::pair { m_gsmTitle, m_gsmText } }) {
        layout->addStretch(2);
        layout->addWidget(title);
        layout->addWidget(value);
    }
    layout->addStretch(2);
    // The lambda calls clipboardText() when pressed, so it copies the coordinate held at that
    // moment, not the one held when the card was built.
    layout->addWidget(makeCopyButton([this] { return clipboardText(); }), 0, Qt::AlignLeft);
    layout->addStretch(1);
    refresh();
}

void CoordinateInfoAndRecordStatus::setRecordStatus(std::optional<bool> recordStatus)
{
    m_recordStatus = recordStatus;
    refresh();
}

void CoordinateInfoAndRecordStatus::setCoordinate(const std::optional<Coordinate> &coordinate)
{
    m_coordinate = coordinate;
    refresh();
}

void CoordinateInfoAndRecordStatus::setGsmNumber(const QString &gsmNumber)
{
    m_gsmNumber = gsmNumber;
    refresh();
}

QString CoordinateInfoAndRecordStatus::latitudeText() const
{
    // One optional holds both coordinates, so when it is empty both lines show their
    // missing-information text.
    return m_coordinate ? formatReal(m_coordinate->latitude)
                        : trEn(QStringLiteral("Enlem Bilgisi Eksik"), QStringLiteral("Missing Latitude Information"));
}

QString CoordinateInfoAndRecordStatus::longitudeText() const
{
    return m_coordinate ? formatReal(m_coordinate->longitude)
                        : trEn(QStringLiteral("Boylam Bilgisi Eksik"), QStringLiteral("Missing Longitude Information"));
}

QString CoordinateInfoAndRecordStatus::clipboardText() const
{
    // E.g. latitude 39.9 and longitude 32.8 give the two numbers as formatReal writes them, joined
    // by ", ". With no coordinate, the two missing texts are joined the same way.
    return latitudeText() + QStringLiteral(", ") + longitudeText();
}

void CoordinateInfoAndRecordStatus::rebuild()
{
    m_recordTitle->setText(trEn(QStringLiteral("Kayıt Durumu"), QStringLiteral("Record Status")));
    // An unknown status (nullopt) is shown as passive in the bad colour, the same as false.
    const bool recording = m_recordStatus.value_or(false);
    m_recordText->setText(recording ? trEn(QStringLiteral("Aktif"), QStringLiteral("Active"))
                                    : trEn(QStringLiteral("Pasif"), QStringLiteral("Passive")));
    setTextColor(m_recordText, QColor::fromRgba(recording ? StatusColors::good : StatusColors::bad));

    m_latitudeTitle->setText(trEn(QStringLiteral("Enlem"), QStringLiteral("Latitude")));
    m_latitudeText->setText(latitudeText());
    m_longitudeTitle->setText(trEn(QStringLiteral("Boylam"), QStringLiteral("Longitude")));
    m_longitudeText->setText(longitudeText());
    m_gsmTitle->setText(QStringLiteral("GSM NO"));
    setShownText(m_gsmText, m_gsmNumber);
    // Every label except the record text takes the theme's text colour; the record text keeps the
    // good or bad colour set above.
    for (QLabel *label :
        { m_recordTitle, m_latitudeTitle, m_latitudeText, m_longitudeTitle, m_longitudeText, m_gsmTitle, m_gsmText }) {
        setTextColor(label);
    }
}
