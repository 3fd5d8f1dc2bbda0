#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

// The setups a fake logger keeps, as whole documents ({"setup", "sensors", "virtual_sensors",
// "channels"}), and the totalizer readings of their totalizer channels.
// It starts with two setups: an older passive one and the active one.
class FakeSetupState
{
public:
    using Json = nlohmann::ordered_json;

    FakeSetupState();

    QList<Json> setups;
    // Setup id -> channel id -> reading.
    QMap<QString, QMap<int, double>> totalizers;

    // The document of a setup; nullptr when there is none of that id.
    Json *find(const QString &setupId);
    const Json *find(const QString &setupId) const;
    // The active setup's document, nullptr when none is active.
    const Json *active() const;

    // Stores a new, passive setup under a new id and gives the id.
    QString create(Json document);
    // Makes the setup the only active one; false when there is none of that id.
    bool activate(const QString &setupId);
    bool deactivate(const QString &setupId);

    // Makes every channel of every setup record each `minutes` minutes.
    void setRecordInterval(int minutes);

    // Why the logger refuses a document a client sent, or nothing when it has the shape of a setup
    // document: the header and every row with each of their keys of its type (the optional sensor
    // values may be null or absent). The text names the first wrong place: "channels[1].max_value".
    static std::optional<QString> documentProblem(const Json &document);

private:
    int m_created = 0;
};

// Lenient reads of what a client stored: the value under the key when it has the type, else the
// fallback (a stored document may hold anything a client sent).
int fakeInteger(const nlohmann::ordered_json &object, const char *key, int fallback);
std::string fakeText(const nlohmann::ordered_json &object, const char *key);
