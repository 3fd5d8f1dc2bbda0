#pragma once

#include "apimodels/uart_setting.h"

#include <QWidget>

class ChoiceDropdown;

// The editor of one UART port's serial parameters, shown in the expanded row of the system
// settings screen's UART table: one dropdown per parameter, started from the row's values. The
// port itself is not a choice. What is chosen reaches the screen only through its signals.
class UartRowEditor : public QWidget
{
    Q_OBJECT

public:
    explicit UartRowEditor(const UartSetting &row, QWidget *parent = nullptr);

Q_SIGNALS:
    // "Apply" with the chosen parameters and the row's own port id.
    void applied(const UartSetting &edited);
    // After the question was confirmed.
    void defaultsRequested();

private:
    void apply();

    UartSetting m_row;
    ChoiceDropdown *m_baudrate;
    ChoiceDropdown *m_wordLength;
    ChoiceDropdown *m_parity;
    ChoiceDropdown *m_stopBits;
    ChoiceDropdown *m_flowControl;
};
