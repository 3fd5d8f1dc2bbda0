#pragma once

#include "apimodels/gate_controller_module_detail.h"

#include <QWidget>

class StatusChip;

// The fourteen chips of a gate's live state, in a row that wraps: control method, limit keys,
// contactors, thermal relays, earthquake, phase, oil pressure and level, laser level, the open
// issues and the movement status. Green means "on" or healthy, grey "off", red a problem and
// amber a reading.
class GateChipPanel : public QWidget
{
    Q_OBJECT

public:
    explicit GateChipPanel(QWidget *parent = nullptr);

    // The issue and movement texts come evaluated in the language of the moment they were read.
    void showDetail(
        const GateControllerModuleDetail &detail, const QString &systemStatusText, const QString &gateStatusText);

private:
    StatusChip *addChip(const char *objectName, const QString &title);

    StatusChip *m_controlMethod;
    StatusChip *m_upperLimit;
    StatusChip *m_lowerLimit;
    StatusChip *m_contactor1;
    StatusChip *m_contactor2;
    StatusChip *m_thermic1;
    StatusChip *m_thermic2;
    StatusChip *m_earthquake;
    StatusChip *m_phase;
    StatusChip *m_oilPressure;
    StatusChip *m_oilLevel;
    StatusChip *m_laserLevel;
    StatusChip *m_systemStatus;
    StatusChip *m_gateStatus;
};
