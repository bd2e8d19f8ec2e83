// Reading a realistic screen context (100 positions with modifiers, a client, loyalty with
// promotions and recommendations) from its text into records, next to nlohmann's plain parse
// of the same text. Prints both and their ratio; reading into records is meant to cost at
// most twice the plain parse.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/models/app_context/app_context.h"
#include "support/json/json_parser.h"

namespace {

using Json = nlohmann::ordered_json;

// Sets the size of the text: 100 positions give 120 products, since every fifth position gets a
// second one, and 290 modifiers, two per product plus one for each even position.
constexpr int kPositions = 100;
constexpr int kPromotions = 8;
constexpr int kRecommendations = 8;

// Money as the POS sends it: integers, reals and quoted decimals side by side.
Json money(int cents, int form)
{
    switch (form % 3) {
    case 0:
        return cents / 100;
    case 1:
        return std::stod(std::to_string(cents / 100) + "." + std::to_string(cents % 100));
    default:
        // Adding 100 and cutting the first digit pads the cents to two places: 119800 gives
        // "1198", a point and "100" without its 1, so "1198.00".
        return std::to_string(cents / 100) + "." + std::to_string(100 + cents % 100).substr(1);
    }
}

// Price and cost start from the same amount but take neighbouring forms: modifier 2 has 5010
// cents, written as the string "50.10" for the price and as the integer 50 for the cost.
Json modifier(int i)
{
    return {{"name", "Добавка №" + std::to_string(i)},
            {"quantity", 1},
            {"price", money(4990 + i * 10, i)},
            {"cost", money(4990 + i * 10, i + 1)}};
}

Json product(int i)
{
    Json modifiers = Json::array({modifier(i), modifier(i + 1)});
    // Every fourth product has the fractional quantity 1.5 and the others the integer 2, so the
    // reader meets both number types in this field. The cost amount is twice the price: 119800 and
    // 59900 cents for product 0.
    return {{"name", "Пицца «Четыре сыра» (30 см) №" + std::to_string(i)},
            {"quantity", i % 4 == 0 ? Json(1.5) : Json(2)},
            {"price", money(59900 + i * 100, i)},
            {"cost", money(119800 + i * 200, i + 2)},
            {"modifiers", modifiers}};
}

std::string contextText()
{
    Json items = Json::array();
    for (int i = 0; i < kPositions; ++i) {
        Json item = {{"itemType", i % 3}, {"primary", product(i)}};
        // In four positions out of five the secondary product is absent, not null. Its number
        // starts at 1000, which keeps its name and amounts apart from the primary ones.
        if (i % 5 == 0)
            item["secondary"] = product(i + 1000);
        // Json::array is named in both branches, so an odd position carries an empty list rather
        // than null or a missing key.
        item["modifiers"] = i % 2 == 0 ? Json::array({modifier(i + 7)}) : Json::array();
        items.push_back(item);
    }
    Json promotions = Json::array();
    for (int i = 0; i < kPromotions; ++i)
        promotions.push_back(
            {{"name", "!code!SALE" + std::to_string(i) + "!code! Скидка\\nна всё"},
             {"tags", {"акция", "новинка"}},
             {"imageUrl", "http://127.0.0.1/promo/" + std::to_string(i) + ".png"}});
    Json recommendations = Json::array();
    for (int i = 0; i < kRecommendations; ++i)
        recommendations.push_back(
            {{"name", "Чизкейк Нью-Йорк №" + std::to_string(i)},
             {"tags", {"десерт"}},
             {"imageUrl", "http://127.0.0.1/dish/" + std::to_string(i) + ".png"},
             {"price", money(25050 + i, i)},
             {"weight", "0.150"},
             {"weightType", "кг"}});
    Json loyalty = {{"recommendations", recommendations},
                    {"promotions", promotions},
                    {"anonymousGreetingText", "Здравствуйте!"},
                    {"anonymousLoyaltyText", "Вступайте в программу лояльности"},
                    {"anonymousQrData", "http://127.0.0.1/join?ref=screen"},
                    {"clientGreetingMessage", "Анна, рады видеть вас снова"},
                    {"clientPointsTotal", 1520},
                    {"clientPointsAvailable", 1200},
                    {"orderPointsSpent", 150.5},
                    {"orderPointsEarned", 64},
                    {"promotionsApplied", 2},
                    {"bonusEarnEnabled", true},
                    {"loyaltyEnabled", true}};
    Json order = {{"orderItems", items},
                  {"id", "8d0f5a8e-58e4-4f6b-9a3e-2f1f6c1d9b10"},
                  {"number", "1042"},
                  {"loyalty", loyalty},
                  {"client",
                   {{"name", "Анна"},
                    {"surname", "Петрова"},
                    {"phoneNumber", "+70000000000"},
                    {"cardNumber", "4000123412341234"},
                    {"imageUrl", "http://127.0.0.1/client.png"}}},
                  {"discountAmount", 1500.5},
                  {"status", "New"}};
    Json context = {{"terminalId", "plugin-7f3a"},
                    {"greetingText", "Добро пожаловать"},
                    {"greetingLogoImage", "http://127.0.0.1/logo.png"},
                    {"roundingRule", "Down"},
                    {"greetingPromoImages", {"http://127.0.0.1/a.png", "http://127.0.0.1/b.png"}},
                    {"currentIikoScreen", "OrderScreen"},
                    {"orderOpened", true},
                    {"order", order}};
    return context.dump();
}

// Built once on first use and shared by both benchmarks, so they read the same bytes. main calls
// it before the runs, which keeps the building out of the first timed iteration.
const std::string &text()
{
    static const std::string t = contextText();
    return t;
}

void BM_RawJsonParse(benchmark::State &state)
{
    // The result is a temporary, so destroying the parsed tree is timed as well as building it.
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

void BM_ReadIntoRecords(benchmark::State &state)
{
    // Times the whole way from text to records: the parse, the reading by AppContext::fromJson and
    // the destruction of the result.
    for (auto _ : state)
        benchmark::DoNotOptimize(AppContext::fromJson(JsonParser::parse(text())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

// The unit set here is also the unit of GetAdjustedRealTime, so the figures that main prints as
// "us" depend on it.
BENCHMARK(BM_RawJsonParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadIntoRecords)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // Aggregate rows, such as a mean or median, and failed runs are skipped. With
            // repetitions each run overwrites the one before, so the last one counts.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("context text: %zu bytes, %d positions\n", text().size(), kPositions);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto raw = reporter.times.find("BM_RawJsonParse");
    const auto records = reporter.times.find("BM_ReadIntoRecords");
    // A filter on the command line can leave out one of the two benchmarks; then no ratio is
    // printed. The check on the raw time also keeps the division away from zero.
    if (raw != reporter.times.end() && records != reporter.times.end() && raw->second > 0)
        std::printf("raw parse %.1f us, into records %.1f us, ratio %.2fx (target <= 2x)\n",
                    raw->second, records->second, records->second / raw->second);
    return 0;
}
