/*
 * Serves the firmware update routes: a multipart upload checked in stages and stored into
 * FakeFirmwareState, and a start call that only counts invocations.
 */
#include "fake_router.h"
#include "routes/fake_firmware_state.h"

namespace {

// A refused upload as the logger words it: a status outside 2xx and the reason's "code".
FakeResponse uploadRefusal(int code, const QString &text)
{
    // Every refusal answers with status 400; only the "code" in the body tells the reasons apart.
    return FakeResponse::json(400, { { "code", code }, { "msg", text.toStdString() } });
}

} // namespace

void registerFirmwareRoutes(FakeRouter &router)
{
    router.add("POST", QStringLiteral("/api/v1/upload-update-package-file"), [](FakeContext &context) {
        FakeFirmwareState &firmware = context.state.area<FakeFirmwareState>();
        const std::optional<FakeFormPart> auth = context.request.formPart("auth");
        const std::optional<FakeFormPart> package = context.request.formPart("update_package");
        const std::optional<FakeFormPart> signature = context.request.formPart("update_signature");
        // "auth" must be a plain field with no file name, while both the package and the signature
        // must be file parts; any other shape fails with 1020 before the password is checked.
        if (!auth || auth->fileName || !package || !package->fileName || !signature || !signature->fileName) {
            return uploadRefusal(1020, QStringLiteral("Güncelleme paketi format hatası"));
        }
        // Compares raw bytes with the UTF-8 form of the stored password, so the match is exact and
        // case-sensitive.
        if (auth->bytes != firmware.uploadPassword.toUtf8()) {
            return uploadRefusal(1021, QStringLiteral("Güncelleme paketi yetki hatası"));
        }
        if (package->bytes.size() > firmware.maximumPackageBytes) {
            return uploadRefusal(1019, QStringLiteral("Güncelleme paketi çok büyük"));
        }
        // State changes only after all three checks pass, so a refused upload leaves the previous
        // package and signature in place.
        firmware.packageName = *package->fileName;
        firmware.package = package->bytes;
        firmware.signatureName = *signature->fileName;
        firmware.signature = signature->bytes;
        ++firmware.uploads;
        return FakeResponse::message(200, QStringLiteral("Güncelleme paketi yüklendi"));
    });

    router.add("POST", QStringLiteral("/api/v1/start-update-firmware-software-service"), [](FakeContext &context) {
        // Counts each call and answers 201 whether or not a package was uploaded.
        ++context.state.area<FakeFirmwareState>().upgradeServiceStarts;
        return FakeResponse::message(201, QStringLiteral("Güncelleme servisi başlatıldı"));
    });
}
