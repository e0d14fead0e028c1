/*
 * Writes step files as JSON, has PreviewStep render them to PNG files and checks the results.
 * Element and WriteStep build the documents, Preview owns the output folder and a headless engine,
 * and Brightness measures a region of a written picture. The first test compares a frame from the
 * middle of a change of place with the finished one. The second runs on request and writes a set
 * of pictures to be judged by eye; there the code checks just the return value, where 0 means
 * success.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/gfx/ImageCodec.h"
#include "shell/StepPreview.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kFixtures = std::string(QUILLORA_SOURCE_DIR) + "/tests/stage/fixtures";

// Builds one character of a step. The picture's address lies in the reserved .invalid domain and
// can never resolve, so the token is what has to lead to a picture among the fixtures.
json Element(const std::string& name, int id, const std::string& token, bool speaker, const std::string& face = "",
             bool zoom = false, const std::string& animation = "") {
    json e = {{"name", name},
              {"type", "npc"},
              {"speaker", speaker},
              {"npc_id", id},
              {"face", face},
              {"zoom", zoom},
              {"gender", "female"},
              {"media", {{"image", "https://example.invalid/" + token + ".png"}, {"token", token}}},
              {"texts", {{"a1", {{"text", "Hello."}, {"value", 1}}}}}};
    // The key is left out altogether for a still character, rather than written with an empty
    // name.
    if (!animation.empty()) e["animation"] = {{"name", animation}};
    return e;
}

// Writes a complete step document and returns its path. The name serves as both file name and plan
// id, so a second call with the same name in the same folder replaces the first file.
std::string WriteStep(const fs::path& dir, const std::string& name, const std::string& place, json elements,
                      std::vector<std::string> filters = {}, std::vector<std::string> weather = {}) {
    // Made an array explicitly because a default json value is null; a step without weather must
    // still write "functions" as an empty list.
    json functions = json::array();
    if (!weather.empty()) functions.push_back({{"method", "weather"}, {"parameters", weather}});
    json doc = {{"status", "success"},
                {"errors", json::array()},
                {"payload",
                 {{"place", {{"id", 1}, {"token", place}, {"image", "https://example.invalid/" + place + ".png"}}},
                  {"plan", {{"id", name}, {"filters", filters}, {"functions", functions}, {"elements", elements}}}}}};
    const fs::path p = dir / (name + ".json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller hands the path to PreviewStep.
    std::ofstream(p) << doc.dump(1);
    return p.string();
}

// The engine takes its size from here, 270 x 480 unless the test asks for another. One Preview
// serves several PreviewStep calls in a row.
struct Preview {
    fs::path dir;
    Platform::Engine engine;
    explicit Preview(fs::path out, int w = 270, int h = 480)
        : dir(std::move(out)),
          engine(Platform::EngineOptions{.headless = true, .virtualTime = true, .width = w, .height = h}) {
        fs::create_directories(dir);
        std::string err;
        EXPECT_TRUE(engine.Init().ok());
    }
};

// Mean brightness of a region of a PNG, 0..255.
double Brightness(const std::string& png, float x0, float y0, float x1, float y1) {
    // The bounds are fractions of the picture, so they hold for any size: 0, 0, 1, 0.2 on a 270 x
    // 480 picture covers 270 columns and rows 0 to 95. The result is -1 when the file cannot be
    // decoded or the region holds no pixels.
    auto img = Platform::ImageCodec::DecodeFile(png);
    if (!img) return -1;
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * img->height); y < static_cast<int>(y1 * img->height); ++y)
        for (int x = static_cast<int>(x0 * img->width); x < static_cast<int>(x1 * img->width); ++x) {
            // Four bytes per pixel, of which the fourth is ignored. A pixel of 120, 180, 60 adds
            // 360 / 3 = 120.
            const uint8_t* p = img->Row(y) + x * 4;
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++n;
        }
    return n ? sum / n : -1;
}

}  // namespace

TEST(StepPreview, StagesATransitionFromThePreviousStepAndWritesTheFrame) {
    Preview pv(fs::path(QUILLORA_BINARY_DIR) / "stage-preview-test");
    const std::string prev =
        WriteStep(pv.dir, "prev", "place-park", json::array({Element("ava", 1, "char-ava", false)}));
    const std::string next =
        WriteStep(pv.dir, "next", "place-cafe", json::array({Element("ava", 1, "char-ava-smile", true, "smile")}));
    const std::string covered = (pv.dir / "covered.png").string();
    const std::string done = (pv.dir / "done.png").string();
    // One second into a change of place the screen is covered; after the change the place shows.
    ASSERT_EQ(Quillora::GamePlay::PreviewStep(pv.engine, next, prev, kFixtures, covered, 1.9), 0);
    // The same pair of steps as above with -1 in place of a time, which gives the finished frame,
    // so the two pictures differ only in the moment they show.
    ASSERT_EQ(Quillora::GamePlay::PreviewStep(pv.engine, next, prev, kFixtures, done, -1), 0);
    const double coveredTop = Brightness(covered, 0, 0, 1, 0.2);
    const double doneTop = Brightness(done, 0, 0, 1, 0.2);
    EXPECT_LT(coveredTop, 50);
    EXPECT_GT(doneTop, 120);  // the café's warm wall
    // A step file that does not exist must be reported through a nonzero result.
    EXPECT_NE(Quillora::GamePlay::PreviewStep(pv.engine, (pv.dir / "none.json").string(), "", kFixtures,
                                              (pv.dir / "x.png").string(), 0),
              0);
}

// The screenshots story writers and reviewers look at: set QUILLORA_STAGE_SHOTS to a folder.
TEST(StepPreview, WritesTheShowcaseWhenAskedTo) {
    const char* out = std::getenv("QUILLORA_STAGE_SHOTS");
    // GTEST_SKIP returns from the test, so without the variable no folder is made and no picture
    // is written.
    if (!out) GTEST_SKIP() << "set QUILLORA_STAGE_SHOTS=<folder> to write the stage showcase";
    Preview pv(out, 540, 960);
    const json pair = json::array({Element("ava", 1, "char-ava", false), Element("jun", 2, "char-jun", false)});
    const std::string base = WriteStep(pv.dir, "base", "place-park", pair);
    struct Shot {
        std::string name;
        std::vector<std::string> filters, weather;
        // A default for the shots that name no place; weather-fire is the one that overrides it.
        std::string place = "place-park";
    };
    std::vector<Shot> shots = {{"plain", {}, {}},
                               {"filter-black", {"black"}, {}},
                               {"filter-black-and-white", {"black-and-white"}, {}},
                               {"filter-blood", {"blood"}, {}},
                               {"filter-flashback", {"flashback"}, {}},
                               {"filter-blur", {"blur"}, {}},
                               {"filter-trauma", {"trauma"}, {}},
                               {"filter-drunk", {"drunk"}, {}},
                               {"filter-thoughts", {"thoughts"}, {}},
                               {"weather-rain", {}, {"rain"}},
                               {"weather-snow", {}, {"snow"}},
                               {"weather-fire", {}, {"fire"}, "place-cafe"}};
    for (const Shot& s : shots) {
        const std::string step = WriteStep(pv.dir, s.name, s.place, pair, s.filters, s.weather);
        // Shots in the park start from `base`, which has the same place and characters, so the
        // filter or weather is the only difference. The café shot gets an empty path and therefore
        // no previous step.
        EXPECT_EQ(Quillora::GamePlay::PreviewStep(pv.engine, step, s.place == "place-park" ? base : "", kFixtures,
                                                  (pv.dir / (s.name + ".png")).string(), -1),
                  0);
    }
    // Compared with `base`, Ava becomes the zoomed speaker and changes to her smiling picture,
    // while the place stays.
    const std::string zoom = WriteStep(
        pv.dir, "zoom", "place-park",
        json::array({Element("ava", 1, "char-ava-smile", true, "smile", true), Element("jun", 2, "char-jun", false)}));
    EXPECT_EQ(
        Quillora::GamePlay::PreviewStep(pv.engine, zoom, base, kFixtures, (pv.dir / "zoomed-speaker.png").string(), -1),
        0);
    const json animated = json::array({Element("mira", 3, "mira", true, "in-love", false, "mira"),
                                       Element("theo", 4, "theo", false, "", false, "theo")});
    const std::string cafe = WriteStep(pv.dir, "animated", "place-cafe", animated);
    EXPECT_EQ(
        Quillora::GamePlay::PreviewStep(pv.engine, cafe, "", kFixtures, (pv.dir / "animated-speaker.png").string(), -1),
        0);
    // Follows `cafe` in the same place: the speaker changes from Mira to Theo, who also moves to
    // the front of the list.
    const json angry = json::array({Element("theo", 4, "theo", true, "angry", true, "theo"),
                                    Element("mira", 3, "mira", false, "", false, "mira")});
    const std::string angryStep = WriteStep(pv.dir, "angry", "place-cafe", angry);
    EXPECT_EQ(Quillora::GamePlay::PreviewStep(pv.engine, angryStep, cafe, kFixtures,
                                              (pv.dir / "animated-zoom-angry.png").string(), -1),
              0);
}
