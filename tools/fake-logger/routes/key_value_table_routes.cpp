/*
 * Serves the key/value table file routes: a list kept in FakeKeyValueTableState and an upload that
 * stores the bytes, reads the table name from the uploaded SQLite file and lists the file as [file
 * name, table name, 0].
 */
#include "fake_router.h"
#include "routes/fake_key_value_table_state.h"

#include <QTemporaryFile>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

// The key/value table files: their list and the upload of a table's database file.

namespace {

using Json = nlohmann::ordered_json;

// The table name the uploaded database holds, as the logger shows it; empty when the bytes are no
// table file.
std::string tableNameOf(const QByteArray &bytes)
{
    // SQLite opens databases by path, so the bytes are first written to a temporary file that is
    // removed when this function returns. A failed write gives an empty name.
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        return {};
    }
    try {
        SQLite::Database database(QFile::encodeName(file.fileName()).toStdString(), SQLite::OPEN_READONLY);
        // Reads only the first row. A file that is not a database or lacks the table throws, and
        // the throw is turned into an empty name.
        SQLite::Statement query(database, "SELECT table_name FROM key_value_table_info LIMIT 1");
        if (query.executeStep()) {
            return query.getColumn(0).getString();
        }
    } catch (const std::exception &) {
    }
    return {};
}

} // namespace

void registerKeyValueTableRoutes(FakeRouter &router)
{
    router.add("GET", QStringLiteral("/api/v1/key-value-table-file"), [](FakeContext &context) {
        return FakeResponse::json(200, { { "files", context.state.area<FakeKeyValueTableState>().files } });
    });

    router.add("POST", QStringLiteral("/api/v1/upload-key-value-table-file"), [](FakeContext &context) {
        const std::optional<FakeFormPart> file = context.request.formPart("key_value_table_file");
        if (!file || !file->fileName || file->fileName->isEmpty()) {
            return FakeResponse::message(400, QStringLiteral("Dosya bulunamadı"));
        }
        auto &tables = context.state.area<FakeKeyValueTableState>();
        // Uploads are keyed by file name, so sending a file again replaces its bytes.
        tables.uploads.insert(*file->fileName, file->bytes);
        const std::string name = file->fileName->toStdString();
        Json entry = Json::array({ name, tableNameOf(file->bytes), 0 });
        // A file name already listed gets its row replaced in place and keeps its position; a new
        // name is appended to the list.
        auto listed = std::find_if(tables.files.begin(), tables.files.end(),
            [&name](const Json &listedFile) { return listedFile.at(0) == name; });
        if (listed != tables.files.end()) {
            *listed = std::move(entry);
        } else {
            tables.files.push_back(std::move(entry));
        }
        return FakeResponse::message(201, QStringLiteral("Dosya yüklendi"));
    });
}
