/*
 * Sends the terminal service's requests to an HTTP server inside the test and compares the JSON
 * bodies that arrive there. The route handlers put each body in a list before they answer, and the
 * assertions read those lists afterwards. A test first calls start() with a device name and a
 * pairing, either of which may be absent, and then sends. The order matters, since the requests
 * are built from what the services hold at that moment.
 */
#include <nlohmann/json.hpp>

#include <QHttpServerRequest>

#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "support/backend_fixture.h"
#include "support/fixtures.h"
#include "support/json/json_parser.h"
#include "support/recording_alert_presenter.h"
#include "support/run_to_end.h"
#include "support/tools/tools_storage.h"
#include "support/wrappers/wrapper_package_info.h"

namespace {

using Json = nlohmann::ordered_json;

// The connect and subscribe requests as the terminal backend receives them, over the
// application's registrations. The backend refuses the connect (a working one would need a
// broker) and completes every subscribe task at once.
class TerminalRequestsTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        registry->registerSingleton<AlertPresenter>(std::make_shared<RecordingAlertPresenter>());
        QHttpServer &server = backend.server();
        // The two <arg> parts of the path arrive as the handler's string parameters, which are
        // ignored: the tests look at bodies only.
        server.route(QStringLiteral("/terminals/api/v1/terminals/<arg>/components/<arg>/connect"),
                     [this](const QString &, const QString &, const QHttpServerRequest &request) {
                         // The body is recorded before the refusal, so a failed connect still
                         // leaves its attributes to look at.
                         connectBodies << JsonParser::parse(request.body().toStdString());
                         return jsonResponse(R"({"error":"Касса не найдена"})", 500);
                     });
        server.route(QStringLiteral("/terminals/api/v1/terminals/<arg>/components/<arg>/tasks"),
                     [this](const QString &, const QString &, const QHttpServerRequest &request) {
                         taskBodies << JsonParser::parse(request.body().toStdString());
                         return jsonResponse(R"({"id":"s-1","terminal_id":"plugin-7f3a",)"
                                             R"("component_key":"iiko-front-plugin",)"
                                             R"("relative_expiration":60,)"
                                             R"("method":"guest_screen_subscribe","status":1,)"
                                             R"("updated_at":"2026-03-05T14:00:00Z",)"
                                             R"("created_at":"2026-03-05T14:00:00Z"})");
                     });
    }

    // The start-up's part: the stores read what the installation and the pairing left, and the
    // device name is asked for once.
    void start(const std::optional<QString> &storedDeviceName, std::optional<Json> payload)
    {
        // The name has to be in storage before the device service starts. Without a value the key
        // stays unset, as on a machine where no name was given.
        if (storedDeviceName)
            service<ToolsStorage>().putString(ServiceDevice::keyDeviceName, *storedDeviceName);
        service<ServiceDevice>().init();
        runToEnd(service<ServiceDevice>().getDeviceName());
        runToEnd(service<ServiceTerminals>().init());
        if (payload)
            service<ServicePayloads>().setData(RootPayload::fromJson(*payload));
    }

    // The attributes of the one connect request sent, as key/value pairs in their order.
    std::vector<std::pair<std::string, std::string>> connectAttributes()
    {
        // The error is expected, as the backend answers 500. Showing default errors is switched
        // off, so the failure only reaches this caller as an exception.
        EXPECT_THROW(
            runToEnd(service<ServiceTerminals>().sendConnect({.isShowDefaultErrors = false})),
            std::exception);
        std::vector<std::pair<std::string, std::string>> pairs;
        // The list grows with every connect, so this helper can be used once in a test.
        // ADD_FAILURE is needed because the fatal ASSERT macros do not compile in a function that
        // returns a value.
        if (connectBodies.size() != 1) {
            ADD_FAILURE() << connectBodies.size() << " connect requests";
            return pairs;
        }
        for (const Json &attribute : connectBodies.constFirst().at("attributes"))
            pairs.emplace_back(attribute.at("key").get<std::string>(),
                               attribute.at("value").get<std::string>());
        return pairs;
    }

    static std::string version()
    {
        // Read from the package info at run time, so the expected lists need no edit when the
        // version changes.
        return WrapperPackageInfo().version().value_or(QString()).toStdString();
    }

    // Filled by the route handlers through their captured this pointer, in the order the requests
    // arrive.
    QList<Json> connectBodies;
    QList<Json> taskBodies;
};

} // namespace

TEST_F(TerminalRequestsTest, StoredDeviceNameReachesTheConnectAndEverySubscribe)
{
    start(QStringLiteral("Касса-экран 2"), fixtureJson("root_payload.json"));

    const auto attributes = connectAttributes();
    // Only the presence of the pair matters here; the order of the attributes has its own test.
    EXPECT_NE(std::find(attributes.begin(), attributes.end(),
                        std::pair<std::string, std::string>("Device.name", "Касса-экран 2")),
              attributes.end());
    // Two subscribes, because a name used up by the first request would pass with a single one.
    for (int i = 0; i < 2; ++i)
        ASSERT_NO_THROW(runToEnd(service<ServiceTerminals>().sendSubscribe({})));
    ASSERT_EQ(taskBodies.size(), 2);
    for (const Json &body : taskBodies) {
        EXPECT_EQ(body.at("method"), "guest_screen_subscribe");
        // The subscribe carries the name as a field of its payload, not as a key/value attribute
        // like the connect.
        EXPECT_EQ(body.at("payload").at("device_name"), "Касса-экран 2");
        EXPECT_EQ(body.at("payload").at("terminal_id"),
                  service<ServiceTerminals>().terminalId().toStdString());
    }
}

TEST_F(TerminalRequestsTest, ConnectAttributesComeInOrderWithTheBuildsVersion)
{
    // Empty values are left out of the request, so a build without a version would fail the
    // comparison below for an unrelated reason.
    ASSERT_FALSE(version().empty());
    start(QStringLiteral("POS-1"), fixtureJson("root_payload.json"));
    const std::string guid = service<ServiceTerminals>().terminalId().toStdString();

    // The order is part of the expectation: device and app first, then the restaurant, then the
    // terminal and its group. The system name is the literal windows wherever the test runs.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Device.os", "windows"},
        {"Device.name", "POS-1"},
        {"App.guest-screen-app.Version", version()},
        {"Device.DeviceGuid", guid},
        {"Iiko.Restaurant.Address", "Ленина, 1"},
        {"Iiko.Restaurant.CompanyName", "ООО Тесто"},
        {"Iiko.Restaurant.Name", "Пельменная"},
        {"Iiko.Terminal.Name", "Касса 1"},
        {"Iiko.Terminal.Group.Id", "g-1"},
        {"Iiko.Terminal.Group.Name", "Зал"}};
    // Comparing whole vectors also catches an extra, missing or repeated attribute.
    EXPECT_EQ(connectAttributes(), expected);
    EXPECT_FALSE(logged(QStringLiteral("версия приложения недоступна")));
}

TEST_F(TerminalRequestsTest, EmptyValuesAreLeftOut)
{
    Json payload = fixtureJson("root_payload.json");
    // Two values are emptied in the pairing and the device name is absent altogether, so seven of
    // the ten attributes remain. An empty text and a missing one are treated alike.
    payload = patched(payload, "/payload/terminal_info/restaurant/address", Json(""));
    payload = patched(payload, "/payload/terminal_info/terminal_group/name", Json(""));
    start(std::nullopt, payload);
    const std::string guid = service<ServiceTerminals>().terminalId().toStdString();

    // The remaining attributes keep their relative order; no placeholder marks the gaps.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Device.os", "windows"},
        {"App.guest-screen-app.Version", version()},
        {"Device.DeviceGuid", guid},
        {"Iiko.Restaurant.CompanyName", "ООО Тесто"},
        {"Iiko.Restaurant.Name", "Пельменная"},
        {"Iiko.Terminal.Name", "Касса 1"},
        {"Iiko.Terminal.Group.Id", "g-1"}};
    EXPECT_EQ(connectAttributes(), expected);
}

TEST_F(TerminalRequestsTest, WithoutAPairingOnlyTheDeviceIsDescribed)
{
    // No payload is stored, so the six attributes taken from the pairing drop out and the four
    // about the device and the app stay. The connect request is still sent.
    start(QStringLiteral("POS-1"), std::nullopt);
    const std::string guid = service<ServiceTerminals>().terminalId().toStdString();

    const std::vector<std::pair<std::string, std::string>> expected{
        {"Device.os", "windows"},
        {"Device.name", "POS-1"},
        {"App.guest-screen-app.Version", version()},
        {"Device.DeviceGuid", guid}};
    EXPECT_EQ(connectAttributes(), expected);
}
