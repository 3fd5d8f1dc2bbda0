/*
 * Serves the gate controller routes over FakeGateState: a module list, a module detail and two
 * commands. Before the detail and the commands act, the module is moved on to the shared FakeClock
 * time with the state's speed, so each request sees the position at that moment. Commands store a
 * target and a direction that later advances follow.
 */
#include "fake_router.h"
#include "routes/fake_area_support.h"
#include "routes/fake_gate_state.h"

namespace {

using Json = nlohmann::ordered_json;

// The module of a command or detail request, moved on to the current clock time.
FakeGateState::Module *currentModule(FakeContext &context, int id)
{
    // Returns nullptr for an unknown id and advances nothing in that case.
    FakeGateState &gates = context.state.area<FakeGateState>();
    FakeGateState::Module *module = gates.module(id);
    if (module) {
        FakeGateState::advance(*module, gates.speedCentimetresPerSecond, context.state.area<FakeClock>().now());
    }
    return module;
}

FakeResponse commandReply(const QString &text)
{
    return FakeResponse::json(200, { { "code", 0 }, { "msg", text.toStdString() } });
}

FakeResponse moveToTarget(FakeContext &context)
{
    const Json body = context.request.json();
    if (!FakeJson::hasInteger(body, "id") || !FakeJson::hasNumber(body, "target_level")) {
        return FakeResponse::message(400, QStringLiteral("Geçersiz istek"));
    }
    FakeGateState::Module *module = currentModule(context, body["id"].get<int>());
    if (!module) {
        return FakeResponse::message(404, QStringLiteral("Modül bulunamadı"));
    }
    if (!module->remoteModeActive) {
        return FakeResponse::message(400, QStringLiteral("Kapak uzaktan kontrol modunda değil"));
    }
    // Only reached once remote mode is confirmed, so a module in local mode never receives a
    // target.
    const double target = body["target_level"].get<double>();
    // The bounds are inclusive: a target equal to gateMinLevel or gateMaxLevel is accepted.
    if (target < module->gateMinLevel || target > module->gateMaxLevel) {
        return FakeResponse::message(400, QStringLiteral("Hedef seviye aralık dışında"));
    }
    module->target = target;
    // Direction 1 is for a target above the current level, 2 for one below and 0 for a target
    // equal to it. For example, at level 1.2 a target of 1.5 gives 1.
    module->movementCommand = target > module->level ? 1 : target < module->level ? 2 : 0;
    return commandReply(QStringLiteral("Kapak hareketi başlatıldı"));
}

FakeResponse stop(FakeContext &context)
{
    const Json body = context.request.json();
    if (!FakeJson::hasInteger(body, "id")) {
        return FakeResponse::message(400, QStringLiteral("Geçersiz istek"));
    }
    FakeGateState::Module *module = currentModule(context, body["id"].get<int>());
    if (!module) {
        return FakeResponse::message(404, QStringLiteral("Modül bulunamadı"));
    }
    // Stop needs no remote mode. Setting the target to the current level keeps a later advance
    // from resuming the motion.
    module->movementCommand = 0;
    module->target = module->level;
    return commandReply(QStringLiteral("Kapak durduruldu"));
}

} // namespace

void registerGateControllerRoutes(FakeRouter &router)
{
    router.add("GET", QStringLiteral("/api/v1/gate-controller-module/devices"), [](FakeContext &context) {
        // The list reads modules as stored without calling advance, so its levels are those of the
        // last command or detail request.
        Json devices = Json::array();
        for (const FakeGateState::Module &module : context.state.area<FakeGateState>().modules) {
            devices.push_back(FakeGateState::moduleJson(module));
        }
        return FakeResponse::json(200, { { "devices", std::move(devices) } });
    });

    router.add("GET", QStringLiteral("/api/v1/gate-controller-module/devices/*"), [](FakeContext &context) {
        bool idValid = false;
        // A non-numeric id gives the same 404 as an unknown id.
        const int id = context.arguments.at(0).toInt(&idValid);
        const FakeGateState::Module *module = idValid ? currentModule(context, id) : nullptr;
        if (!module) {
            return FakeResponse::message(404, QStringLiteral("Modül bulunamadı"));
        }
        return FakeResponse::json(200, FakeGateState::detailJson(*module));
    });

    router.add("POST", QStringLiteral("/api/v1/gate-controller-module/start-gate-move-to-target"), &moveToTarget);
    router.add("POST", QStringLiteral("/api/v1/gate-controller-module/stop-gate-movement"), &stop);
}
