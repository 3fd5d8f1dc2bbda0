#pragma once

#include "apimodels/station_settings.h"
#include "components/titled_page.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLineEdit;
class QPushButton;

// The identity of the connected logger's station: its name, its code and its region-basin-number
// code, with its UUID shown but not editable. It starts from the station settings the
// connected-device holder read with the dashboard; "Apply" writes them to the logger and, once
// accepted, to the holder, so every view of the station shows the new identity.
class StationSettingsScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit StationSettingsScreen(QWidget *parent = nullptr);

    // The settings the fields describe now.
    StationSettings editedSettings() const;

    // The three parts of a "qdu_rbn" value; "0", "0", "0" unless it has exactly three.
    static QStringList qduRbnParts(const QString &qduRbn);

private:
    void fillFields();
    void editStationSettings();
    QCoro::Task<> sendStationSettings(StationSettings settings);

    // The holder's settings when the screen opened; none when the dashboard had not read them.
    std::optional<StationSettings> m_loaded;
    QLineEdit *m_nameController;
    QLineEdit *m_codeController;
    QLineEdit *m_regionController;
    QLineEdit *m_basinController;
    QLineEdit *m_numberController;
    QLineEdit *m_uuidController;
    QPushButton *m_applyButton = nullptr;
};
