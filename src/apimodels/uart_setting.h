#pragma once

#include <nlohmann/json.hpp>

// One serial port's parameters, a row of the system settings screen. They travel inside the
// system setting "EXP_BOARD_UART_PARAMETERS" (six integers joined by ",", ports by "||").
struct UartSetting
{
    int id = 0;
    int baudrate = 0;
    int wordLength = 0;
    int parity = 0;
    int stopBits = 0;
    int flowControl = 0;

    // Copies the six fields of `other`; the screen keeps an edited copy beside the values as read.
    void clone(const UartSetting &other);

    nlohmann::ordered_json toJson() const;
};
