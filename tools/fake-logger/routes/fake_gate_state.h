#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// The fake logger's gate controller modules. A commanded gate moves towards its target at
// `speedCentimetresPerSecond` of the fake logger's clock (FakeClock), so a test that sets the clock
// sees the movement at once; the stop command freezes the gate where it is.
struct FakeGateState
{
    struct Module
    {
        int id = 0;
        int modbusId = 0;
        QString name;
        double gateMinLevel = 0.0;
        double gateMaxLevel = 0.0;
        double gateOffset = 0.0;
        // Commands are refused in manual mode, as the module's own buttons rule then.
        bool remoteModeActive = true;
        QList<int> systemIssues { 0 };

        // Gate opening in centimetres, and where it is heading.
        double level = 0.0;
        double target = 0.0;
        // 0 none, 1 up (opening), 2 down (closing).
        int movementCommand = 0;
        // The clock time up to which `level` has been moved.
        qint64 movedAt = 0;
    };

    enum GateStatus { OnHold = 0, Opening = 1, Closing = 2, AtBottom = 4, AtTop = 8 };

    QList<Module> modules;
    double speedCentimetresPerSecond = 2.0;

    FakeGateState();

    Module *module(int id);
    // Moves the module's gate on to the clock time `now`; it stops when it reaches its target.
    static void advance(Module &module, double speedCentimetresPerSecond, qint64 now);
    static int status(const Module &module);

    static nlohmann::ordered_json moduleJson(const Module &module);
    static nlohmann::ordered_json detailJson(const Module &module);
};
