/*
 * Holds the fake logger's default settings documents as public nlohmann::ordered_json members,
 * which keep their keys in the order written here when serialized. The alarm settings are an
 * object with a setup_id and a list of alarm objects. The system settings are a list of [key,
 * value] pairs whose values are all strings: lists are comma-separated and records are separated
 * by '||'. The camera list holds two records of nine fields each.
 */
#pragma once

#include <nlohmann/json.hpp>

// The fake logger's settings outside the setups, as it serves them. Tests may replace any document.
struct FakeSettingsState
{
    // The alarms watch channels of the running setup.
    nlohmann::ordered_json alarmSettings = {
        { "setup_id", "c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10" },
        { "settings",
            {
                { { "alarm_name", "Seviye yüksek" }, { "alarm_type", 1 }, { "channel_id", 1 }, { "id", 1 },
                    { "level", 1 }, { "reset_value", 140.0 }, { "sms_numbers", "+905551112233" },
                    { "sms_resend_interval", 60 }, { "trigger_value", 150.0 } },
                { { "alarm_name", "Debi düşük" }, { "alarm_type", 2 }, { "channel_id", 2 }, { "id", 2 }, { "level", 2 },
                    { "reset_value", 1.5 }, { "sms_numbers", "+905551112233,+905554445566" },
                    { "sms_resend_interval", 30 }, { "trigger_value", 1.0 } },
            } },
    };
    // The seeded alarms use ids 1 and 2, so 3 is the first free id. A test that replaces
    // alarmSettings should keep this above every id in the new document.
    int nextAlarmId = 3;

    // The system settings document as a logger ships it, with two cameras on the station.
    nlohmann::ordered_json systemSettings = {
        { "settings",
            nlohmann::ordered_json::array({
                nlohmann::ordered_json::array({ "EXP_BOARD_OUTPUT_PORT_SETTINGS", "0,1,2,1" }),
                nlohmann::ordered_json::array({ "IP_CAM_PWR_DIGITAL_OUTPUT_INDEX", "2" }),
                nlohmann::ordered_json::array({ "IP_CAM_TIMEOUT_SEC", "600" }),
                nlohmann::ordered_json::array({ "IP_CAM_PWR_SAVING_MODE_ENABLED", "1" }),
                nlohmann::ordered_json::array({ "DATETIME_TIMEZONE_ID", "Europe/Istanbul" }),
                nlohmann::ordered_json::array({ "SCREEN_PWR_SAVING_MODE_ENABLED", "0" }),
                nlohmann::ordered_json::array({ "PANEL_CVR_DIGITAL_INPUT_INDEX", "4" }),
                nlohmann::ordered_json::array({ "SS_MODBUS_TCP_SERVER_ENABLED", "1" }),
                nlohmann::ordered_json::array({ "SS_MODBUS_TCP_SERVER_PORT", "502" }),
                nlohmann::ordered_json::array({ "SS_MODBUS_TCP_SERVER_ADDRESS", "1" }),
                nlohmann::ordered_json::array(
                    { "EXP_BOARD_ANALOG_INPUT_MIN_ADC_RAW_VALUES", "6490,6490,6490,6490,0,0" }),
                nlohmann::ordered_json::array(
                    { "EXP_BOARD_ANALOG_INPUT_MAX_ADC_RAW_VALUES", "32453,32453,32453,32453,32768,32768" }),
                nlohmann::ordered_json::array(
                    { "EXP_BOARD_ANALOG_INPUT_ADC_RIPPLE_FILTER_SAMPLE_COUNT", "0,0,0,0,0,0" }),
                nlohmann::ordered_json::array(
                    { "EXP_BOARD_ANALOG_INPUT_ADC_RIPPLE_FILTER_OFFSETS", "10,10,10,10,10,10" }),
                nlohmann::ordered_json::array({ "EXP_BOARD_UART_PARAMETERS",
                    "1,115200,8,1,1,0||2,19200,8,1,1,0||3,9600,8,1,1,0||6,115200,8,1,1,0" }),
                nlohmann::ordered_json::array({ "2IP_CAMERA_LIST",
                    "Giriş Kapısı,192.168.1.64,8081,5541,/cgi-bin/mjpg/video.cgi?subtype=1,"
                    "/cam/realmonitor?channel=1&subtype=0,admin,kamera-123,/cgi-bin/snapshot.cgi"
                    "||Savak,192.168.1.65,8082,5542,/cgi-bin/mjpg/video.cgi?subtype=1,"
                    "/cam/realmonitor?channel=1&subtype=0,operator,savak-456,/cgi-bin/snapshot.cgi" }),
            }) },
    };

    // The device clock runs this many milliseconds ahead of the fake logger's clock.
    qint64 clockOffsetMilliseconds = 0;

    // Six analog readings and eight digital input states, each digital state 0 or 1.
    nlohmann::ordered_json gpioValues = {
        { "analog_inputs", { 812, 2048, 0, 4095, 1500, 300 } },
        { "digital_inputs", { 0, 1, 0, 0, 1, 0, 0, 0 } },
    };

    // A flat object with a send flag, a server address, a numeric port, a post path, and station
    // and security codes.
    nlohmann::ordered_json ravnetSettings = {
        { "send_data_to_ravnet", true },
        { "ravnet_server_url", "ravnet.example.org" },
        { "ravnet_server_port", 8080 },
        { "ravnet_server_post_path", "/api/data" },
        { "ravnet_station_code", "ST-0001" },
        { "ravnet_security_code", "fake-security-code" },
    };
};
