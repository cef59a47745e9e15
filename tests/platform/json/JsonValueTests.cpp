#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/JsonValue.h"

namespace {

using Engine::JsonValue;

TEST(JsonValue, ObjectsKeepMemberOrderAndDumpCompactly) {
    JsonValue o = JsonValue::MakeObject();
    o.Set("zeta", 1);
    o.Set("alpha", true);
    o.Set("mid", "text \"quoted\"");
    JsonValue& list = o.Set("list", JsonValue::MakeArray());
    list.Push(1.5);
    list.Push(nullptr);
    o.Set("alpha", false);  // replaced in place, not moved to the end
    EXPECT_EQ(o.Dump(), R"({"zeta":1,"alpha":false,"mid":"text \"quoted\"","list":[1.5,null]})");

    const auto back = JsonValue::Parse(o.Dump());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, o);
    ASSERT_EQ(back->Members().size(), 4U);
    EXPECT_EQ(back->Members()[0].first, "zeta");
    EXPECT_EQ(back->Members()[3].first, "list");
}

TEST(JsonValue, TypedReadsRefuseOtherKindsAndIntegersBeyond32Bits) {
    struct Case {
        const char* text;
        bool isInt32;
        int int32;
    };
    const std::vector<Case> cases = {
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"18446744073709551615", false, 0},
        {"3.0", false, 0},
        {"\"3\"", false, 0},
        {"true", false, 0},
        {"null", false, 0},
    };
    for (const Case& c : cases) {
        const auto v = JsonValue::Parse(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(v->GetInt32().has_value(), c.isInt32) << c.text;
        if (c.isInt32) {
            EXPECT_EQ(*v->GetInt32(), c.int32) << c.text;
        }
    }
    const auto s = JsonValue::Parse("\"yes\"");
    EXPECT_FALSE(s->GetBool().has_value());
    EXPECT_FALSE(s->GetNumber().has_value());
    ASSERT_NE(s->GetString(), nullptr);
    EXPECT_EQ(*s->GetString(), "yes");
    EXPECT_EQ(s->Find("anything"), nullptr) << "a string has no members";
    EXPECT_TRUE(s->Items().empty());
}

TEST(JsonValue, BadTextGivesNoValueAndAnError) {
    const std::string tooDeep =
        std::string(JsonValue::kMaxParseDepth + 1, '[') + std::string(JsonValue::kMaxParseDepth + 1, ']');
    const std::string veryDeep(200000, '[');
    const std::vector<std::string> cases = {
        "",
        "{",
        R"({"Coins":1,)",
        R"({"Coins":1} trailing)",
        R"({'single':1})",
        "[1,2,]",
        "nul",
        std::string("\"bad \xff utf8\""),
        tooDeep,
        veryDeep,
    };
    for (const std::string& text : cases) {
        std::string error;
        EXPECT_FALSE(JsonValue::Parse(text, &error).has_value()) << text.substr(0, 40);
        EXPECT_FALSE(error.empty()) << text.substr(0, 40);
    }
    const std::string deepest =
        std::string(JsonValue::kMaxParseDepth, '[') + std::string(JsonValue::kMaxParseDepth, ']');
    EXPECT_TRUE(JsonValue::Parse(deepest).has_value()) << "nesting up to the limit is fine";
}

TEST(JsonValue, InvalidUtf8IsReplacedWhenWritten) {
    JsonValue o = JsonValue::MakeObject();
    o.Set("NickName", std::string("ab\xff"));
    const std::string text = o.Dump();
    EXPECT_EQ(text, "{\"NickName\":\"ab\xEF\xBF\xBD\"}");
    EXPECT_TRUE(JsonValue::Parse(text).has_value()) << "what is written can always be read back";
}

TEST(JsonValue, DuplicateKeysKeepTheLastValue) {
    const auto v = JsonValue::Parse(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(v.has_value());
    ASSERT_NE(v->Find("a"), nullptr);
    EXPECT_EQ(v->Find("a")->GetInt(), 3);
    EXPECT_EQ(v->Members().size(), 2U);
}

}  // namespace
