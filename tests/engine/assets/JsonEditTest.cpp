// Values of a JSON text changed in place: only the value's characters change, the rest of the
// text (order, spacing, line breaks) stays byte for byte, and the result reads as the same tree
// but for that value. A path that leads nowhere is an error that names it.
#include "engine/assets/JsonEdit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using eng::JsonPath;

// A designer's file as one writes it: a space indent, a tab, a line without, keys out of order.
const std::string kFile = "{\n"
                          " \"zeta\": 1.0,\n"
                          " \"mower\": {\n"
                          "  \"widths\": [ {\"data\": [0.8, 1.0,\t1.2]}, {\"data\": [2, 3e1, -4]} ],\n"
                          "  \"name\": \"a \\\"b\\\" ]}\\\\\",\n"
                          "\"a\\\"key\": [[1, [2, 3]], []]\n"
                          " },\n"
                          " \"alpha\": null\n"
                          "}\n";

// The value and the text before it are raw JSON, so a text value carries its own quotes and
// escapes.
struct EditCase {
    const char* name;
    JsonPath path;
    const char* value;
    const char* before; ///< the value's text in kFile
};

class JsonEditCases : public ::testing::TestWithParam<EditCase> {};

TEST_P(JsonEditCases, ChangesOnlyTheValueAndReadsAsTheSameTreeButForIt) {
    const EditCase& c = GetParam();
    const eng::JsonSpan span = eng::FindJsonValue(kFile, c.path);
    EXPECT_EQ(kFile.substr(span.begin, span.size), c.before);

    const std::string edited = eng::ReplaceJsonValue(kFile, c.path, c.value);
    // Everything before and after the span must come out byte for byte, which comparing parsed
    // trees alone would not show.
    EXPECT_EQ(edited, kFile.substr(0, span.begin) + c.value + kFile.substr(span.begin + span.size));

    // The second check goes through the JSON library instead of the span: the same value is set in
    // a parsed tree, and the edited text must parse to that tree. A span that was wrong in both
    // calls above would show up here.
    nlohmann::json expected = nlohmann::json::parse(kFile);
    nlohmann::json::json_pointer pointer;
    // Each step is added to the pointer as text, an index too: inside a list the library reads "0"
    // as entry 0. Steps are added one at a time so that the library escapes the keys itself.
    for (const eng::JsonStep& step : c.path)
        pointer /= std::holds_alternative<std::string>(step) ? std::get<std::string>(step)
                                                             : std::to_string(std::get<std::size_t>(step));
    expected[pointer] = nlohmann::json::parse(c.value);
    EXPECT_EQ(nlohmann::json::parse(edited), expected);
}

// Several cases aim at the scanning of the text. The name holds escaped quotes, a ]} that closes
// nothing and a backslash right before its closing quote, so brackets inside texts must not count
// and an escaped quote must not end one. The key is given as a"key though the file spells it with
// a backslash, so keys are compared after unescaping. From there [0] is [1, [2, 3]], its [1] is
// [2, 3], and the [1] of that is the 3.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonEditCases,
    ::testing::Values(
        EditCase{"TopNumber", {"zeta"}, "2.5", "1.0"},
        EditCase{"NumberInANestedList",
                 {"mower", "widths", std::size_t{0}, "data", std::size_t{1}},
                 "1.25",
                 "1.0"},
        EditCase{
            "NumberAfterATab", {"mower", "widths", std::size_t{0}, "data", std::size_t{2}}, "1.5", "1.2"},
        EditCase{"ExponentNumber", {"mower", "widths", std::size_t{1}, "data", std::size_t{1}}, "31", "3e1"},
        EditCase{
            "LastEntryOfAList", {"mower", "widths", std::size_t{1}, "data", std::size_t{2}}, "-4.5", "-4"},
        EditCase{"TextWithEscapes", {"mower", "name"}, "\"c\"", "\"a \\\"b\\\" ]}\\\\\""},
        EditCase{"UnderAnEscapedKey",
                 {"mower", "a\"key", std::size_t{0}, std::size_t{1}, std::size_t{1}},
                 "7",
                 "3"},
        EditCase{
            "AWholeList", {"mower", "widths", std::size_t{1}}, "{\"data\": []}", "{\"data\": [2, 3e1, -4]}"},
        EditCase{"EmptyList", {"mower", "a\"key", std::size_t{1}}, "[0]", "[]"},
        EditCase{"Null", {"alpha"}, "true", "null"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(JsonEdit, ARepeatedKeyChangesTheOneTheReaderTakes) {
    const std::string text = R"({"a": 1, "a": 2})";
    // The JSON library keeps the last of two equal keys. Changing the first would leave the value
    // that is read at 2.
    const std::string edited = eng::ReplaceJsonValue(text, {"a"}, "3");
    EXPECT_EQ(edited, R"({"a": 1, "a": 3})");
    EXPECT_EQ(nlohmann::json::parse(edited)["a"], 3);
}

TEST(JsonEdit, AByteOrderMarkStays) {
    const std::string text = "\xEF\xBB\xBF{\"a\": [1]}";
    // The mark's three bytes come before the first brace, so they have to be skipped when parsing
    // but counted in the position of the value.
    EXPECT_EQ(eng::ReplaceJsonValue(text, {"a", std::size_t{0}}, "2"), "\xEF\xBB\xBF{\"a\": [2]}");
}

// Here the message is the whole text of the error, compared for equality, so a change of wording
// has to be made in these cases too.
struct FaultCase {
    const char* name;
    std::string text;
    JsonPath path;
    const char* value;
    const char* message;
};

class JsonEditFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(JsonEditFaults, NameThePathAndWhatIsWrong) {
    const FaultCase& c = GetParam();
    try {
        eng::ReplaceJsonValue(c.text, c.path, c.value);
        FAIL() << "no error";
    } catch (const eng::JsonEditError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

// In messages a member follows a dot and an index stands in brackets, as in
// mower.widths[0].data[3]. That list has 3 entries, so 3 is the first index past its end. The text
// 1,2 holds two valid numbers but not one value, and put in as it stands it would break the object
// around it. Text that is not JSON is reported under the path asked for, even when the fault lies
// behind that member.
INSTANTIATE_TEST_SUITE_P(
    Faults, JsonEditFaults,
    ::testing::Values(
        FaultCase{"MissingMember",
                  kFile,
                  {"mower", "speed"},
                  "1",
                  "mower.speed: missing (the object has no member of that name)"},
        FaultCase{"EntryPastTheEnd",
                  kFile,
                  {"mower", "widths", std::size_t{0}, "data", std::size_t{3}},
                  "1",
                  "mower.widths[0].data[3]: missing (the list has 3 entries)"},
        FaultCase{"IndexIntoAnObject",
                  kFile,
                  {"mower", std::size_t{0}},
                  "1",
                  "mower[0]: no entry here: the value is an object"},
        FaultCase{
            "KeyIntoANumber", kFile, {"zeta", "x"}, "1", "zeta.x: no member here: the value is a number"},
        FaultCase{"KeyIntoAText",
                  kFile,
                  {"mower", "name", "x"},
                  "1",
                  "mower.name.x: no member here: the value is a text"},
        FaultCase{"NotJson", "{\"a\": [1,}", {"a"}, "1", "a: the text is not JSON"},
        FaultCase{"CommentsAreNotJson", "{\"a\": 1 // one\n}", {"a"}, "1", "a: the text is not JSON"},
        FaultCase{"ValueNotJson", kFile, {"zeta"}, "1,2", "zeta: the new value '1,2' is not one JSON value"},
        FaultCase{"ValueEmpty", kFile, {"zeta"}, "", "zeta: the new value '' is not one JSON value"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(JsonEdit, FloatTextIsTheShortestThatReadsBackAsTheSameFloat) {
    for (const float v : {0.8f, 1.53876f, 2.0f, -0.5f, 1e20f, 3.0628202f, 1.0f / 3.0f}) {
        const std::string text = eng::FloatJsonText(v);
        // Compared exactly and without a tolerance: the text must lead back to the very same
        // float, also for 1/3, which no short decimal matches.
        EXPECT_EQ(nlohmann::json::parse(text).get<float>(), v) << text;
        EXPECT_TRUE(nlohmann::json::accept(text)) << text;
    }
    // The nearest float to 1.53876 is not exactly that number; the shortest text that still reads
    // back as it hides the difference.
    EXPECT_EQ(eng::FloatJsonText(1.53876f), "1.53876");
    EXPECT_EQ(eng::FloatJsonText(2.0f), "2");
    // With a number of digits: the float's noise past them goes, and so do trailing zeros.
    EXPECT_EQ(eng::FloatJsonText(2.2800004f, 6), "2.28");
    // The digits are significant ones, not decimals: 1.5387638 keeps 1, 5, 3, 8, 7 and 6.
    EXPECT_EQ(eng::FloatJsonText(1.5387638f, 6), "1.53876");
    EXPECT_EQ(eng::FloatJsonText(-0.5f, 6), "-0.5");
    // Nine digits before the point do not fit into six, so the number is rounded and written with
    // an exponent, which JSON allows.
    EXPECT_EQ(eng::FloatJsonText(123456789.0f, 6), "1.23457e+08");
    EXPECT_TRUE(nlohmann::json::accept(eng::FloatJsonText(1e-7f, 6)));
    // JSON has no way to write NaN or infinity, so these throw instead of giving text that no
    // reader would accept.
    EXPECT_THROW(eng::FloatJsonText(std::nanf("")), std::invalid_argument);
    EXPECT_THROW(eng::FloatJsonText(INFINITY), std::invalid_argument);
}

} // namespace
