#include "fake_router.h"
#include "routes/fake_key_value_upload_state.h"

void registerKeyValueTableRoutes(FakeRouter &router)
{
    router.add("POST", QStringLiteral("/api/v1/upload-key-value-table-file"), [](FakeContext &context) {
        const std::optional<FakeFormPart> file = context.request.formPart("key_value_table_file");
        if (!file || !file->fileName || file->fileName->isEmpty()) {
            return FakeResponse::message(400, QStringLiteral("Dosya bulunamadı"));
        }
        context.state.area<FakeKeyValueUploadState>().files.insert(*file->fileName, file->bytes);
        return FakeResponse::message(201, QStringLiteral("Dosya yüklendi"));
    });
}
