/*
 * Checks how typed values are taken from JSON that may be wrong. ReadField answers whether the
 * field was there with a fitting value, and writes to the target only in that case, so a caller
 * can put its default in the variable first and ignore the answer. The tests therefore preset each
 * target with a recognisable value and look at it after a failed read. TryParseJson does the same
 * for whole texts, with an empty optional and an error line.
 */
#include "engine/util/Json.h"

#include <gtest/gtest.h>

namespace {

using engine::Json;
using engine::ReadField;

struct Row {
    int id = 0;
    std::string name;
};

// The JSON library finds this by argument-dependent lookup, so it has to be in the namespace of
// Row. at() and get_to() throw on a missing or mistyped field, which ReadField has to turn into a
// plain false.
void from_json(const Json& j, Row& row) {
    j.at("id").get_to(row.id);
    j.at("name").get_to(row.name);
}

const Json Record = Json::parse(R"({
    "count": 5, "whole": 10.0, "half": 2.5, "text": "5", "flag": true, "big": 30000000000,
    "negative": -1, "nothing": null, "name": "石头", "list": [1, 2, 3], "mixed": [1, "2"],
    "fractions": [1, 2.5], "row": {"id": 7, "name": "tree"}, "badRow": {"id": "x"}
})");

TEST(ReadFieldTest, IntegersAreReadOnlyFromWholeNumbersInRange) {
    struct Case {
        const char* field;
        bool read;
        int value;
    };
    // A number written as 10.0 still counts as whole, while 2.5 is not rounded, "5" is not parsed
    // and true is not taken as 1. The big value is above 2147483647, the largest 32-bit int, and
    // must not be cut to fit.
    for (const Case& c :
         {Case{"count", true, 5}, Case{"whole", true, 10}, Case{"negative", true, -1},
          Case{"half", false, 99}, Case{"text", false, 99}, Case{"flag", false, 99}, Case{"big", false, 99},
          Case{"nothing", false, 99}, Case{"missing", false, 99}, Case{"list", false, 99}}) {
        int out = 99;
        EXPECT_EQ(ReadField(Record, c.field, out), c.read) << c.field;
        EXPECT_EQ(out, c.value) << c.field;
    }
    unsigned int unsignedOut = 4;
    // A negative number is refused for an unsigned target; converting it would wrap -1 round to
    // 4294967295.
    EXPECT_FALSE(ReadField(Record, "negative", unsignedOut));
    EXPECT_EQ(unsignedOut, 4u);
    long long wide = 0;
    EXPECT_TRUE(ReadField(Record, "big", wide));
    EXPECT_EQ(wide, 30000000000LL);
}

TEST(ReadFieldTest, OtherTypesMustMatchAndWrongOnesLeaveTheTargetAlone) {
    float f = -1;
    EXPECT_TRUE(ReadField(Record, "half", f));
    EXPECT_EQ(f, 2.5f);
    EXPECT_TRUE(ReadField(Record, "count", f));
    EXPECT_EQ(f, 5.0f);
    EXPECT_FALSE(ReadField(Record, "text", f));
    EXPECT_EQ(f, 5.0f);

    bool flag = false;
    EXPECT_TRUE(ReadField(Record, "flag", flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(ReadField(Record, "count", flag));

    std::string name = "keep";
    EXPECT_FALSE(ReadField(Record, "count", name));
    EXPECT_EQ(name, "keep");
    EXPECT_TRUE(ReadField(Record, "name", name));
    EXPECT_EQ(name, "石头");

    std::vector<int> list = {9};
    // The rules for a single integer hold for each element: the string "2" in one list and 2.5 in
    // the other spoil it, though both start with a good 1.
    EXPECT_FALSE(ReadField(Record, "mixed", list));
    EXPECT_FALSE(ReadField(Record, "fractions", list));
    EXPECT_EQ(list, std::vector<int>{9}) << "a bad element leaves the whole list alone";
    // A good read replaces the old content instead of appending to it.
    EXPECT_TRUE(ReadField(Record, "list", list));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));

    Row row{1, "old"};
    EXPECT_FALSE(ReadField(Record, "badRow", row));
    EXPECT_EQ(row.name, "old");
    EXPECT_TRUE(ReadField(Record, "row", row));
    EXPECT_EQ(row.id, 7);
    EXPECT_EQ(row.name, "tree");

    int out = 3;
    // A record that is an array or null has no named fields, and the answer is false rather than
    // an exception.
    EXPECT_FALSE(ReadField(Json::array({1, 2}), "count", out));
    EXPECT_FALSE(ReadField(Json(), "count", out));
    EXPECT_EQ(out, 3);
}

TEST(TryParseJsonTest, BadTextIsLoggedAndAnswersNone) {
    engine::LogCapture capture;
    // The second argument is a description of the source, used in the log line so that the reader
    // knows which text was bad.
    EXPECT_EQ(engine::TryParseJson("{\"a\": ", "the level table"), std::nullopt);
    EXPECT_TRUE(capture.ContainsFragment(engine::LogLevel::Error, "Cannot read the level table"));
    auto parsed = engine::TryParseJson("{\"a\": [1]}", "a table");
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)["a"][0], 1);
}

} // namespace
