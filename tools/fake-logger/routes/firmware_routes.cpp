#include "fake_router.h"
#include "routes/fake_firmware_state.h"

void registerFirmwareRoutes(FakeRouter &router)
{
    router.add("POST", QStringLiteral("/api/v1/start-update-firmware-software-service"), [](FakeContext &context) {
        ++context.state.area<FakeFirmwareState>().upgradeServiceStarts;
        return FakeResponse::message(201, QStringLiteral("Güncelleme servisi başlatıldı"));
    });
}
