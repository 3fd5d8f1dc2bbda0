#pragma once

#include "apimodels/gate_controller_module.h"
#include "apimodels/gate_controller_module_detail.h"
#include "components/titled_page.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>

#include <optional>

class GateChipPanel;
class PercentageRectangle;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;

// The gates that the connected logger drives through its gate controller modules. After the first
// frame the screen reads the module list; picking a module reads that gate's live state (the chips,
// the opening texts and the opening graphic) and starts polling it, each poll following the end of
// the one before by TimerInterval::GatePolling. From the gate's panel the operator reads the state
// again ("Get Info"), stops the gate ("Pause") or sends it to a target level ("Level"). Polling ends
// with the screen; a poll never starts while another is in flight.
class AutomationScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit AutomationScreen(QWidget *parent = nullptr);

    // The most gates the list offers, with a note below them when the logger has more: the first
    // entries, as every long list of the application. Gate modules answer on a Modbus line, which
    // addresses at most 247 of them; a button per gate of a longer list would only hold the window.
    static constexpr int maximumModuleRows = 250;

private:
    QCoro::Task<> initPage();
    QCoro::Task<> changeGate(GateControllerModule module);
    // One read of the gate behind the loading dialog; leaves its outcome in m_isDetailRead.
    QCoro::Task<> getDetailOfGateControllerModule(int id);
    // One polling cycle; it schedules the next one when it ends.
    QCoro::Task<> streamGateDetails();
    void chechSystemIssue(const GateControllerModuleDetail &detail);

    void startGateToMove(int id);
    QCoro::Task<> setGateToTargetLevel(int id, double targetLevel);
    QCoro::Task<> stopGateMovement(int id);

    // Whether the screen has left the navigator: a late reply or timer then does nothing.
    bool isClosed() const;

    void buildGatePanel();
    void buildModuleList();
    void showBody();
    void showGate();
    void applyTheme();

    QList<GateControllerModule> m_gateModules;
    // None while the module list is being read; false when it could not be read.
    std::optional<bool> m_isSupported;
    std::optional<GateControllerModuleDetail> m_gateDetail;
    // When the last read of the gate behind the loading dialog succeeded; polling leaves it.
    std::optional<QDateTime> m_lastDataDate;
    std::optional<GateControllerModule> m_selectedGate;
    bool m_isDetailRead = false;
    bool m_isFetching = false;
    QString m_systemStatusText;
    QString m_gateStatusText;

    QTimer *m_pollTimer;
    QWidget *m_loadingBody;
    QLabel *m_unsupportedText;
    QWidget *m_supportedBody;
    GateChipPanel *m_chipPanel;
    QFrame *m_moduleListBox;
    QVBoxLayout *m_moduleList;
    QFrame *m_gatePanel;
    QLabel *m_selectGateText;
    QWidget *m_gateView;
    QLabel *m_gateNameText;
    QLabel *m_lastDataDateText;
    QLabel *m_openingLevelText;
    QLabel *m_percentOpennessText;
    QList<QPushButton *> m_gateButtons;
    PercentageRectangle *m_percentageRectangle;
};
