#pragma once

#include "components/dashboard/status_line_card.h"

#include <QDateTime>

#include <optional>

class QLabel;

// The panel cover's card: when it was last opened, an icon of the cover and whether it is open now.
// No value stands for a device status that has not been read.
class IsPanelDoorOpen : public StatusLineCard
{
    Q_OBJECT

public:
    explicit IsPanelDoorOpen(ColorNotifire &notifier, QWidget *parent = nullptr);

    std::optional<bool> isOpen() const { return m_isOpen; }
    std::optional<QDateTime> lastOpening() const { return m_lastOpening; }

    void setOpen(std::optional<bool> isOpen);
    // A UTC time; a time in 1970 means the cover has never been opened.
    void setLastOpening(const std::optional<QDateTime> &lastOpening);

protected:
    void rebuild() override;

private:
    std::optional<bool> m_isOpen;
    std::optional<QDateTime> m_lastOpening;

    QLabel *m_title;
    QLabel *m_timeTitle;
    QLabel *m_timeText;
};
