/*
 * Checks the gate-controller requests against the fake logger that LoggerSession serves: the bytes
 * each request sends, how replies are judged, the strict types of the module list and detail
 * documents, and the fake gate's movement over simulated time. init gives each test a new session,
 * with its own fake state and clock. routines() maps each request's name to a call that waits for
 * the coroutine and hands its result to failureOf; verifyRequestAsSent and verifyAnswer use that
 * map with the session to check the data rows. The private detail() and move() shorten the detail
 * read and the move command. Time moves only when a test adds milliseconds to the session's now,
 * so levels can be compared exactly.
 */
#include "api/device_manager/gate_controller_requests.h"
#include "routes/fake_gate_state.h"
#include "support/logger_session.h"
#include "support/task_wait.h"

#include <QCoro/QCoroTask>
#include <QTest>

namespace {

// Every transport, status or parse failure without a server message surfaces as this one text, as
// the rows below expect.
const QString connectionError = QStringLiteral("Bağlantı hatası!");
const QString movePath = QStringLiteral("/api/v1/gate-controller-module/start-gate-move-to-target");
const QString stopPath = QStringLiteral("/api/v1/gate-controller-module/stop-gate-movement");
const QString detailPath = QStringLiteral("/api/v1/gate-controller-module/devices/1");

// A detail reply whose one key `key` holds `value` (JSON text); the others are well typed.
QByteArray detailWith(const char *key, const char *value)
{
    // Starts from the fake's detail for a default Module, so each row differs from a valid reply
    // in exactly the one key replaced.
    nlohmann::ordered_json detail = FakeGateState::detailJson(FakeGateState::Module());
    detail[key] = nlohmann::ordered_json::parse(value);
    return QByteArray::fromStdString(detail.dump());
}

const Routines &routines()
{
    // Built once; every call uses module 1, and the move targets level 45.
    static const Routines calls {
        { QStringLiteral("fetchDeviceGateControllerModule"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchDeviceGateControllerModule(base, token)));
            } },
        { QStringLiteral("fetchDeviceGateControllerModuleDetail"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchDeviceGateControllerModuleDetail(base, token, 1)));
            } },
        { QStringLiteral("fetchStartGateMoveToTarget"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchStartGateMoveToTarget(base, token, 1, 45)));
            } },
        { QStringLiteral("fetchStopGateMovement"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchStopGateMovement(base, token, 1)));
            } },
    };
    return calls;
}

} // namespace

class TestGateControllerRequests : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LoggerSession> m_session;

    // On a failed read it warns and returns a default detail, so the test fails at the next
    // comparison with the warning explaining why.
    GateControllerModuleDetail detail(int moduleId = 1)
    {
        const Result<GateControllerModuleDetail> read
            = WAIT_FOR_TASK(fetchDeviceGateControllerModuleDetail(m_session->base(), m_session->token(), moduleId));
        if (!read) {
            qWarning("detail read failed: %s", qPrintable(read.error()));
            return {};
        }
        return *read;
    }

    Result<StartGateMoveToTarget> move(int moduleId, double target)
    {
        return WAIT_FOR_TASK(fetchStartGateMoveToTarget(m_session->base(), m_session->token(), moduleId, target));
    }

private Q_SLOTS:
    void init() { m_session = std::make_unique<LoggerSession>(); }
    void cleanup() { m_session.reset(); }

    void requestAsSent_data()
    {
        // Columns for the routine name, method, path, content type and body; the two GETs send
        // neither content type nor body.
        addRequestColumns();

        QTest::newRow("module list") << QStringLiteral("fetchDeviceGateControllerModule") << QByteArray("GET")
                                     << QByteArray("/api/v1/gate-controller-module/devices") << QByteArray()
                                     << QByteArray();
        QTest::newRow("module detail") << QStringLiteral("fetchDeviceGateControllerModuleDetail") << QByteArray("GET")
                                       << QByteArray("/api/v1/gate-controller-module/devices/1") << QByteArray()
                                       << QByteArray();
        QTest::newRow("move: the level written with a fraction")
            << QStringLiteral("fetchStartGateMoveToTarget") << QByteArray("POST") << movePath.toUtf8()
            << QByteArray("application/json; charset=UTF-8") << QByteArray(R"({"id":1,"target_level":45.0})");
        QTest::newRow("stop") << QStringLiteral("fetchStopGateMovement") << QByteArray("POST") << stopPath.toUtf8()
                              << QByteArray("application/json; charset=UTF-8") << QByteArray(R"({"id":1})");
    }

    void requestAsSent() { verifyRequestAsSent(*m_session, routines()); }

    // A command succeeds on a 200 reply that carries both "code" and "msg", and only then.
    void commandReplies_data()
    {
        // Columns for the routine, the path answered, the status, the body and the expected
        // failure, where an empty text means success.
        addAnswerColumns();

        const QString start = QStringLiteral("fetchStartGateMoveToTarget");
        const QString stop = QStringLiteral("fetchStopGateMovement");
        // Any integer code is accepted, not only 0.
        QTest::newRow("code and msg") << start << movePath << 200 << QByteArray(R"({"code":3,"msg":"Tamam"})")
                                      << QString();
        QTest::newRow("without code") << start << movePath << 200 << QByteArray(R"({"msg":"Tamam"})")
                                      << connectionError;
        QTest::newRow("without msg") << stop << stopPath << 200 << QByteArray(R"({"code":0})") << connectionError;
        // The code must be an integer; 0.0 fails the whole reply.
        QTest::newRow("code as a real") << stop << stopPath << 200 << QByteArray(R"({"code":0.0,"msg":"Tamam"})")
                                        << connectionError;
        QTest::newRow("empty body") << start << movePath << 200 << QByteArray() << connectionError;
        // A refusal that carries msg reports the server's msg as its failure.
        QTest::newRow("refused with msg")
            << start << movePath << 400 << QByteArray(R"({"code":4,"msg":"Hedef seviye aralık dışında"})")
            << QStringLiteral("Hedef seviye aralık dışında");
        QTest::newRow("refused without msg")
            << stop << stopPath << 500 << QByteArray(R"({"code":4})") << connectionError;
        // Only 200 counts as success: a 201 with a valid body fails, and its msg becomes the
        // failure text.
        QTest::newRow("answered 201") << stop << stopPath << 201 << QByteArray(R"({"code":0,"msg":"Durdu"})")
                                      << QStringLiteral("Durdu");
    }

    void commandReplies() { verifyAnswer(*m_session, routines()); }

    void commandReplyRead()
    {
        const Result<StartGateMoveToTarget> reply = move(1, 45);
        QVERIFY(reply);
        // The fake answers a started move with code 0 and this message.
        QCOMPARE(reply->code, 0);
        QCOMPARE(reply->msg, QStringLiteral("Kapak hareketi başlatıldı"));
    }

    void moduleList()
    {
        const Result<QList<GateControllerModule>> modules
            = WAIT_FOR_TASK(fetchDeviceGateControllerModule(m_session->base(), m_session->token()));
        QVERIFY(modules);
        // The fake lists two modules; the second is checked field by field.
        QCOMPARE(modules->size(), 2);
        QCOMPARE(modules->at(1).id, 2);
        QCOMPARE(modules->at(1).name, QStringLiteral("Kapak 2"));
        QCOMPARE(modules->at(1).gateMaxLevel, 150.0);
        QCOMPARE(modules->at(1).gateOffset, 2.5);
        // Written back with keys in alphabetical order and every level as a real with a fraction.
        QCOMPARE(modules->at(1).toJson().dump(),
            std::string(
                R"({"gate_max_level":150.0,"gate_min_level":0.0,"gate_offset":2.5,"id":2,"modbus_id":2,"name":"Kapak 2"})"));
    }

    void moduleListTypes_data()
    {
        QTest::addColumn<QByteArray>("module");
        QTest::addColumn<bool>("reads");

        // Integer levels are read as reals, but the modbus id must be an integer and the name a
        // string.
        QTest::newRow("levels as integers") << QByteArray(
            R"({"gate_max_level":100,"gate_min_level":0,"gate_offset":0,"id":1,"modbus_id":7,"name":"K"})")
                                            << true;
        QTest::newRow("modbus id as a real") << QByteArray(
            R"({"gate_max_level":100,"gate_min_level":0,"gate_offset":0,"id":1,"modbus_id":7.0,"name":"K"})")
                                             << false;
        QTest::newRow("name null") << QByteArray(
            R"({"gate_max_level":100,"gate_min_level":0,"gate_offset":0,"id":1,"modbus_id":7,"name":null})")
                                   << false;
    }

    void moduleListTypes()
    {
        QFETCH(QByteArray, module);
        QFETCH(bool, reads);

        // Replaces the fake's list with one holding only the row's module.
        m_session->answer(
            QStringLiteral("/api/v1/gate-controller-module/devices"), 200, R"({"devices":[)" + module + "]}");
        const Result<QList<GateControllerModule>> modules
            = WAIT_FOR_TASK(fetchDeviceGateControllerModule(m_session->base(), m_session->token()));
        QCOMPARE(modules.has_value(), reads);
        if (reads) {
            QCOMPARE(modules->at(0).gateMaxLevel, 100.0);
            QCOMPARE(modules->at(0).modbusId, 7);
        } else {
            QCOMPARE(modules.error(), connectionError);
        }
    }

    void detailTypes_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("reads");

        // Each row changes one key: integer levels and any issue list are read, while reals where
        // integers belong, or a null flag, fail the read.
        QTest::newRow("opening level as an integer") << detailWith("gate_opening_level", "12") << true;
        QTest::newRow("issues in order") << detailWith("system_issues", "[1,7]") << true;
        QTest::newRow("no issues") << detailWith("system_issues", "[]") << true;
        QTest::newRow("status as a real") << detailWith("gate_status", "1.0") << false;
        QTest::newRow("an issue as a real") << detailWith("system_issues", "[1,7.5]") << false;
        QTest::newRow("a flag null") << detailWith("oil_level_ok", "null") << false;
        QTest::newRow("laser level as a real") << detailWith("laser_sensor_level", "12.5") << false;
    }

    void detailTypes()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, reads);

        m_session->answer(detailPath, 200, document);
        const Result<GateControllerModuleDetail> read
            = WAIT_FOR_TASK(fetchDeviceGateControllerModuleDetail(m_session->base(), m_session->token(), 1));
        QCOMPARE(read.has_value(), reads);
        if (!reads) {
            QCOMPARE(read.error(), connectionError);
            return;
        }
        // Parsed from the bytes sent, so the checks below compare the read result against exactly
        // what the server said.
        const nlohmann::ordered_json sent = nlohmann::ordered_json::parse(document.toStdString());
        QCOMPARE(read->systemIssues.size(), static_cast<qsizetype>(sent["system_issues"].size()));
        for (qsizetype i = 0; i < read->systemIssues.size(); ++i) {
            // Issues are kept in the order sent.
            QCOMPARE(read->systemIssues.at(i), sent["system_issues"][i].get<int>());
        }
        QCOMPARE(read->gateOpeningLevel, sent["gate_opening_level"].get<double>());
        // Written back in the same key order, reals with a fraction.
        nlohmann::ordered_json expected = sent;
        // The opening level comes back as a real, so "12" is written back as 12.0 while every
        // other key must match as sent.
        expected["gate_opening_level"] = sent["gate_opening_level"].get<double>();
        QCOMPARE(read->toJson().dump(), expected.dump());
    }

    // Every key is required: dropping just one makes the whole read fail.
    void detailMissingKeyFails()
    {
        nlohmann::ordered_json document = FakeGateState::detailJson(FakeGateState::Module());
        document.erase("thermal_relay_2_tripped");
        m_session->answer(detailPath, 200, QByteArray::fromStdString(document.dump()));
        const Result<GateControllerModuleDetail> read
            = WAIT_FOR_TASK(fetchDeviceGateControllerModuleDetail(m_session->base(), m_session->token(), 1));
        QVERIFY(!read);
        QCOMPARE(read.error(), connectionError);
    }

    // The gate moves towards its target over the logger's time and stops where the stop finds it.
    void gateMovesAndStops()
    {
        // At 2 cm/s the gate starts at 50 and is idle with status 0; moving up it reports status 1
        // and contactor 1 active.
        m_session->logger().state().area<FakeGateState>().speedCentimetresPerSecond = 2.0;
        GateControllerModuleDetail state = detail();
        QCOMPARE(state.gateOpeningLevel, 50.0);
        QCOMPARE(state.gateStatus, 0);

        QVERIFY(move(1, 60));
        state = detail();
        QCOMPARE(state.gateStatus, 1);
        QCOMPARE(state.gateTargetLevel, 60.0);
        QVERIFY(state.contactor1Active);

        m_session->now += 2000;
        // 2000 ms at 2 cm/s: 50 + 2 × 2 = 54.
        QCOMPARE(detail().gateOpeningLevel, 54.0);

        m_session->now += 500;
        QVERIFY(WAIT_FOR_TASK(fetchStopGateMovement(m_session->base(), m_session->token(), 1)));
        m_session->now += 10'000;
        state = detail();
        // The stop came 500 ms later, at 54 + 1 = 55, and the ten seconds after it do not move the
        // gate.
        QCOMPARE(state.gateOpeningLevel, 55.0);
        QCOMPARE(state.gateStatus, 0);
        QVERIFY(!state.contactor1Active);

        QVERIFY(move(1, 0));
        // Moving down reports status 2.
        QCOMPARE(detail().gateStatus, 2);
        m_session->now += 60'000;
        state = detail();
        // 60 s covers 120 cm, far more than the 55 needed, so the gate rests at 0 with status 4
        // and the bottom limit active.
        QCOMPARE(state.gateOpeningLevel, 0.0);
        QCOMPARE(state.gateStatus, 4);
        QVERIFY(state.bottomLevelLimitActive);
    }

    void gateReachesItsTarget()
    {
        QVERIFY(move(1, 200));
        // An hour is enough at the fake's default speed to cover the whole range.
        m_session->now += 3'600'000;
        const GateControllerModuleDetail state = detail();
        QCOMPARE(state.gateOpeningLevel, 200.0);
        // Reaching 200 gives status 8 and the top limit; 200 is accepted while 200.5 is refused
        // below.
        QCOMPARE(state.gateStatus, 8);
        QVERIFY(state.topLevelLimitActive);
    }

    void commandsRefused_data()
    {
        QTest::addColumn<int>("moduleId");
        QTest::addColumn<double>("target");
        QTest::addColumn<QString>("failure");

        // The range is checked at both ends: 200.5 and -1 are refused with the same message.
        QTest::newRow("above the range") << 1 << 200.5 << QStringLiteral("Hedef seviye aralık dışında");
        QTest::newRow("below the range") << 1 << -1.0 << QStringLiteral("Hedef seviye aralık dışında");
        QTest::newRow("module in manual mode") << 2 << 10.0 << QStringLiteral("Kapak uzaktan kontrol modunda değil");
        QTest::newRow("unknown module") << 9 << 10.0 << QStringLiteral("Modül bulunamadı");
    }

    void commandsRefused()
    {
        QFETCH(int, moduleId);
        QFETCH(double, target);
        QFETCH(QString, failure);

        const Result<StartGateMoveToTarget> reply = move(moduleId, target);
        QVERIFY(!reply);
        QCOMPARE(reply.error(), failure);
        // Whatever the refusal, module 1 is still idle afterwards.
        QCOMPARE(detail().gateStatus, 0);
    }
};

// The tests talk only to the fake logger, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestGateControllerRequests)
#include "tst_gate_controller_requests.moc"
