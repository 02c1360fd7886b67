// The field reader on hostile values: integers past every range and values nested deeper than any
// recursion could follow must fail with a message naming the field, never wrap or crash.
#include "engine/assets/JsonFieldReader.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

enum class Shade : std::int32_t { Light, Dark };
const std::vector<std::string_view>& EnumNames(Shade) {
    static const std::vector<std::string_view> names{"Light", "Dark"};
    return names;
}
enum class Raw : std::int32_t { Zero };

struct Sample {
    std::int32_t count = 7;
    Shade shade = Shade::Light;
    Raw raw = Raw::Zero;
    std::vector<std::int32_t> counts;
    void Fields(eng::FieldVisitor& v) {
        eng::Field(v, "count", count);
        eng::Field(v, "shade", shade);
        eng::Field(v, "raw", raw);
        eng::Field(v, "counts", counts);
    }
};

struct NoSink final : eng::ReferenceSink {
    void ObjectReference(eng::ObjectRef&, const json&, const std::string&) override {}
    void BehaviourReference(eng::BehaviourRefBase&, const json&, const std::string&) override {}
    void AssetReference(eng::AssetRefBase&, const json&, const std::string&) override {}
};

// Reads `data` into a fresh sample; the message of the failure, or "" when it reads.
std::string ReadError(const json& data, Sample& out) {
    NoSink sink;
    try {
        eng::JsonFieldReader reader(data, "cfg", sink);
        out.Fields(reader);
        reader.CheckAllConsumed();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

TEST(JsonFieldReaderTest, IntegersOutsideTheirRangeAreRefusedNotWrapped) {
    struct Case {
        const char* text;
        const char* error; ///< expected start of the message
    };
    const Case cases[] = {
        {R"({"count": 18446744073709551615})", "cfg.count: integer out of 32-bit range"},
        {R"({"count": 9223372036854775808})", "cfg.count: integer out of 32-bit range"},
        {R"({"count": 2147483648})", "cfg.count: integer out of 32-bit range"},
        {R"({"count": -2147483649})", "cfg.count: integer out of 32-bit range"},
        {R"({"counts": [1, 18446744073709551615]})", "cfg.counts[1]: integer out of 32-bit range"},
        {R"({"shade": 18446744073709551615})", "cfg.shade: 18446744073709551615 is not a member"},
        {R"({"shade": 9223372036854775809})", "cfg.shade: 9223372036854775809 is not a member"},
        {R"({"raw": 18446744073709551615})", "cfg.raw: integer out of 32-bit range"},
        {R"({"raw": 4294967296})", "cfg.raw: integer out of 32-bit range"},
    };
    for (const Case& c : cases) {
        Sample s;
        const std::string error = ReadError(json::parse(c.text), s);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
        EXPECT_EQ(s.count, 7) << c.text;
    }
    Sample s;
    EXPECT_EQ(ReadError(json::parse(R"({"count": 2147483647, "shade": 1, "counts": [-2147483648]})"), s), "");
    EXPECT_EQ(s.count, 2147483647);
    EXPECT_EQ(s.shade, Shade::Dark);
    EXPECT_EQ(s.counts, std::vector<std::int32_t>{-2147483648});
}

TEST(JsonFieldReaderTest, DeeplyNestedValueFailsWithAShortMessage) {
    // Far deeper than a recursive walk of the value could go on the stack.
    constexpr int kDepth = 200000;
    const std::string text = R"({"count": )" + std::string(kDepth, '[') + std::string(kDepth, ']') + "}";
    Sample s;
    EXPECT_EQ(ReadError(json::parse(text), s), "cfg.count: expected an integer, found array");
    EXPECT_EQ(ReadError(json::parse(R"({"count": 1.5})"), s), "cfg.count: expected an integer, found 1.5");
}

} // namespace
