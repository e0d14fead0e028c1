/*
 * Pins down how the server's JSON envelope is read into BaseRootObject and what its success and
 * logout queries make of it. The rule across the tests is tolerance inside the document and
 * strictness about the document itself: a missing or mistyped member falls back to its default,
 * while text that is not a JSON object is refused. Most cases go through Parse, which also checks
 * that the text was accepted.
 */
#include "net/BaseRootObject.h"

#include <gtest/gtest.h>

#include <string>

#include "net/JsonRead.h"

using Quillora::Api::BaseRootObject;
using Quillora::Api::JsonRead::ParseDocument;

namespace {

// Uses EXPECT because ASSERT needs a function that returns void. After a refusal the test still
// goes on, with the root as ParseDocument left it.
BaseRootObject Parse(const std::string& text) {
    BaseRootObject root;
    EXPECT_TRUE(ParseDocument(text, root)) << text;
    return root;
}

}  // namespace

// The text also holds a payload and an unknown member, and neither may disturb the reading.
TEST(BaseRootObject, ReadsAFullEnvelope) {
    auto root = Parse(R"({
        "errors": [], "status": "success",
        "failback": {"message": "bye", "logout": true},
        "session": {"promote": true, "dailyRewards": true, "expired": false,
            "avatar": {"id": 5, "energy_daily": 3, "energy_premium": 2, "coins": 120, "chapter_id": 11},
            "ads": {"intertistial": true, "banner": true, "native": true, "rewardVideo": true,
                    "interstitials": {"gameplay": true, "freepa": false, "showroom": true}}},
        "payload": {"whatever": 1}, "unknown": [1, 2]
    })");
    EXPECT_TRUE(root.IsSuccess());
    EXPECT_EQ(root.failback.message, "bye");
    EXPECT_TRUE(root.failback.logout);
    // The session is not expired here, so the logout flag in "failback" alone is enough.
    EXPECT_TRUE(root.IsLoggedOut());
    ASSERT_TRUE(root.session);
    EXPECT_TRUE(root.session->promote);
    EXPECT_TRUE(root.session->dailyRewards);
    ASSERT_TRUE(root.session->avatar);
    EXPECT_EQ(root.session->avatar->id, 5);
    EXPECT_EQ(root.session->avatar->energy_daily, 3);
    EXPECT_EQ(root.session->avatar->energy_premium, 2);
    EXPECT_EQ(root.session->avatar->coins, 120);
    EXPECT_EQ(root.session->avatar->chapter_id, 11);
    ASSERT_TRUE(root.session->ads);
    // This spelling is the key used in the JSON, so the member has to keep it. It is a separate
    // flag from the "interstitials" object checked below.
    EXPECT_TRUE(root.session->ads->intertistial);
    EXPECT_TRUE(root.session->ads->banner);
    EXPECT_TRUE(root.session->ads->native);
    EXPECT_TRUE(root.session->ads->rewardVideo);
    EXPECT_TRUE(root.session->ads->interstitials.gameplay);
    EXPECT_FALSE(root.session->ads->interstitials.freepa);
    EXPECT_TRUE(root.session->ads->interstitials.showroom);
}

// An empty object is a valid document, yet not a success, since success has to be stated by the
// status.
TEST(BaseRootObject, AbsentMembersKeepDefaults) {
    auto root = Parse("{}");
    EXPECT_TRUE(root.errors.empty());
    EXPECT_EQ(root.status, "");
    EXPECT_FALSE(root.IsSuccess());
    EXPECT_FALSE(root.IsLoggedOut());
    EXPECT_FALSE(root.session);

    // A session without counters must not read as zero energy.
    auto bare = Parse(R"({"status": "success", "session": {"expired": true}})");
    ASSERT_TRUE(bare.session);
    EXPECT_FALSE(bare.session->avatar);
    EXPECT_FALSE(bare.session->ads);
    // There is no "failback" in this text: an expired session alone counts as logged out, even
    // with status "success".
    EXPECT_TRUE(bare.IsLoggedOut());
}

// Success takes both a "success" status and an empty error list; the second and fourth cases each
// break one half. A lone text in place of the list counts as one error, while null and an empty
// text count as none.
TEST(BaseRootObject, ErrorsWinOverStatus) {
    struct Case {
        const char* text;
        bool success;
        size_t errors;
    } cases[] = {
        {R"({"status": "success", "errors": []})", true, 0},
        {R"({"status": "success", "errors": ["NOT_ENOUGH_PA"]})", false, 1},
        {R"({"status": "success", "errors": null})", true, 0},
        {R"({"status": "error"})", false, 0},
        // Entries the client cannot read as text still count as errors.
        {R"({"status": "success", "errors": [{"code": 3}, 7, "x"]})", false, 3},
        {R"({"status": "success", "errors": "SERVER_DOWN"})", false, 1},
        {R"({"status": "success", "errors": ""})", true, 0},
    };
    for (const auto& c : cases) {
        auto root = Parse(c.text);
        EXPECT_EQ(root.IsSuccess(), c.success) << c.text;
        EXPECT_EQ(root.HasErrors(), c.errors > 0) << c.text;
        EXPECT_EQ(root.errors.size(), c.errors) << c.text;
    }
    // An entry that is not text is kept as its compact JSON, so {"code": 3} becomes {"code":3}
    // without the space.
    EXPECT_EQ(Parse(R"({"errors": [{"code": 3}]})").errors.front(), R"({"code":3})");
}

// Nothing is converted between types: "5" is not read as 5, nor 1 as true, and the number 5 in
// "errors" adds no error. One bad member does not spoil its neighbours, as energy_daily is still
// read beside a mistyped id. 99999999999 exceeds 2147483647 and gives 0, neither clamped nor
// wrapped.
TEST(BaseRootObject, WrongTypesReadAsDefaultsWithoutFailing) {
    auto root = Parse(R"({
        "errors": 5, "status": 1, "failback": "logout",
        "session": {"promote": "yes", "expired": 1,
            "avatar": {"id": "5", "energy_daily": 3.9, "energy_premium": 99999999999, "coins": null, "chapter_id": true},
            "ads": [true]}
    })");
    EXPECT_TRUE(root.errors.empty());
    EXPECT_EQ(root.status, "");
    EXPECT_FALSE(root.failback.logout);
    ASSERT_TRUE(root.session);
    EXPECT_FALSE(root.session->promote);
    EXPECT_FALSE(root.session->expired);
    ASSERT_TRUE(root.session->avatar);
    EXPECT_EQ(root.session->avatar->id, 0);
    EXPECT_EQ(root.session->avatar->energy_daily, 3);    // fractions are truncated
    EXPECT_EQ(root.session->avatar->energy_premium, 0);  // out of 32-bit range
    EXPECT_EQ(root.session->avatar->coins, 0);
    EXPECT_EQ(root.session->avatar->chapter_id, 0);
    // A list where an object belongs leaves the optional empty, just as if the member were absent.
    EXPECT_FALSE(root.session->ads);

    auto notObject = Parse(R"({"session": [], "failback": null})");
    EXPECT_FALSE(notObject.session);
}

// A list, a lone string and null are valid JSON but not objects, so they are refused like broken
// or cut-off text. The root must come out without errors or a session, so a refusal cannot be
// mistaken for an answer from the server.
TEST(BaseRootObject, TextsThatAreNoDocumentAreRefused) {
    for (const char* text : {"", "not json", "[1,2]", "\"success\"", "{\"status\": ", "null"}) {
        BaseRootObject root;
        EXPECT_FALSE(ParseDocument(text, root)) << text;
        EXPECT_TRUE(root.errors.empty());
        EXPECT_FALSE(root.session);
    }
}
