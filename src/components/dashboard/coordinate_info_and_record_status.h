#pragma once

#include "apimodels/coordinate.h"
#include "components/dashboard/dashboard_card.h"

#include <optional>

class QLabel;

// Whether the logger records, where it stands and its GSM number, with a button that copies the
// position to the clipboard.
class CoordinateInfoAndRecordStatus : public DashboardCard
{
    Q_OBJECT

public:
    explicit CoordinateInfoAndRecordStatus(ColorNotifire &notifier, QWidget *parent = nullptr);

    std::optional<bool> recordStatus() const { return m_recordStatus; }
    std::optional<Coordinate> coordinate() const { return m_coordinate; }
    QString gsmNumber() const { return m_gsmNumber; }

    void setRecordStatus(std::optional<bool> recordStatus);
    void setCoordinate(const std::optional<Coordinate> &coordinate);
    void setGsmNumber(const QString &gsmNumber);

    // "latitude, longitude" as shown, or the two missing-information texts.
    QString clipboardText() const;

protected:
    void rebuild() override;

private:
    QString latitudeText() const;
    QString longitudeText() const;

    std::optional<bool> m_recordStatus;
    std::optional<Coordinate> m_coordinate;
    QString m_gsmNumber;

    QLabel *m_recordTitle;
    QLabel *m_recordText;
    QLabel *m_latitudeTitle;
    QLabel *m_latitudeText;
    QLabel *m_longitudeTitle;
    QLabel *m_longitudeText;
    QLabel *m_gsmTitle;
    QLabel *m_gsmText;
};
