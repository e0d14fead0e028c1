/*
 * Checks that the JSON readers return a typed value or the caller's default, and do not throw on
 * absent members or wrong types.
 */
#include "net/JsonRead.h"

#include <gtest/gtest.h>

namespace JR = Quillora::Api::JsonRead;
using nlohmann::json;

// Nothing is converted between types: 7 is neither a string nor true, and true is not an int.
// Numbers are the exception: 2.75 read as an int is cut to 2, while 3000000000 exceeds the int
// range and gives the default -1.
TEST(JsonRead, ScalarsFallBackToDefaultsOnAbsentOrWrongTypes) {
    json j = json::parse(R"({"s": "x", "n": 7, "neg": -2, "f": 2.75, "b": true, "nul": null,
                             "big": 3000000000, "nan": "NaN", "arr": [1], "obj": {}})");
    EXPECT_EQ(JR::String(j, "s"), "x");
    EXPECT_EQ(JR::String(j, "n", "d"), "d");
    EXPECT_EQ(JR::String(j, "missing", "d"), "d");
    EXPECT_EQ(JR::OptString(j, "s"), "x");
    EXPECT_FALSE(JR::OptString(j, "nul"));
    EXPECT_FALSE(JR::OptString(j, "n"));
    EXPECT_EQ(JR::Int(j, "n"), 7);
    EXPECT_EQ(JR::Int(j, "neg"), -2);
    EXPECT_EQ(JR::Int(j, "f"), 2);
    EXPECT_EQ(JR::Int(j, "big", -1), -1);
    EXPECT_EQ(JR::Int(j, "s", 4), 4);
    EXPECT_EQ(JR::Int(j, "b", 4), 4);
    EXPECT_TRUE(JR::Bool(j, "b"));
    EXPECT_FALSE(JR::Bool(j, "n"));
    EXPECT_FLOAT_EQ(JR::Float(j, "f"), 2.75f);
    EXPECT_FLOAT_EQ(JR::Float(j, "n"), 7.f);
    EXPECT_FLOAT_EQ(JR::Float(j, "s", 1.5f), 1.5f);
    EXPECT_EQ(JR::Any(j, "arr"), json::parse("[1]"));
    EXPECT_TRUE(JR::Any(j, "missing").is_null());
    EXPECT_TRUE(JR::IsObject(j, "obj"));
    EXPECT_FALSE(JR::IsObject(j, "arr"));

    // Reading members of something that is not an object gives defaults too.
    json notObject = json::parse("[1,2]");
    EXPECT_EQ(JR::String(notObject, "s", "d"), "d");
    EXPECT_EQ(JR::Member(notObject, "s"), nullptr);
}

// Unusable entries are dropped, not replaced by defaults, so positions can shift: of [1, "2", 3.5,
// 9999999999] only 1 and 3 remain.
TEST(JsonRead, ListsSkipEntriesOfTheWrongType) {
    json j = json::parse(R"({"names": ["a", 1, null, "b"], "ids": [1, "2", 3.5, 9999999999], "notList": "a"})");
    EXPECT_EQ(JR::StringList(j, "names"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(JR::IntList(j, "ids"), (std::vector<int>{1, 3}));
    EXPECT_TRUE(JR::StringList(j, "notList").empty());
    EXPECT_TRUE(JR::IntList(j, "missing").empty());
}
