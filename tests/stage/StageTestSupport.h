#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/gfx/Texture.h"
#include "platform/input/Input.h"
#include "platform/world/SpriteRenderer.h"
#include "scene/GamePlayScreenState.h"
#include "stage/GameSceneView.h"
#include "stage/GameSceneWeather.h"
#include "stage/SceneStaging.h"

// Steps are written as short aggregates that name only what they use.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace StageTest {

struct Ch {
    std::string name;
    int id = 0;
    std::string picture;  // cache key, or the animation name when anim
    bool anim = false;
};

// The two characters most stage tests put on the scene.
inline const Ch kAva{"ava", 1, "char-ava"};
inline const Ch kJun{"jun", 2, "char-jun"};

// Tests fill this by position and leave off the tail, so new fields belong at the end, with a
// default that means "not used".
struct StepSpec {
    std::string bg;
    std::vector<Ch> chars;
    std::string speaker;
    bool zoom = false;
    std::string face;
    std::vector<std::string> filters;
    Quillora::GamePlay::GamePlayScreenState::Weather weather{};
    int parallax = 0;
    bool sms = false;
};

inline Quillora::GamePlay::GamePlayScreenState ToState(const StepSpec& s) {
    using Quillora::GamePlay::GamePlayScreenState;
    GamePlayScreenState st;
    st.sceneBackgroundUrl = s.bg;
    st.backgroundParallaxType = s.parallax;
    for (const Ch& c : s.chars)
        st.characters->push_back(c.anim ? GamePlayScreenState::Character::NewAnimated(c.name, c.id, c.picture)
                                        : GamePlayScreenState::Character::NewStatic(c.name, c.id, c.picture));
    // The speaker's name alone decides whether the step has an NPC; zoom and face are copied even
    // when it is empty.
    st.sceneHasNPC = !s.speaker.empty();
    st.npcName = s.speaker;
    st.npcZoom = s.zoom;
    st.npcFace = s.face;
    *st.filters = s.filters;
    st.weather = s.weather;
    st.isSMSMode = s.sms;
    return st;
}

// A headless engine on the virtual clock with the stage built from its layout and a
// sprite loader over pictures made in memory (1000 px tall characters, 1035 px places).
struct Stage {
    // Declared first and so destroyed last, after the sprites held in `pictures`.
    Platform::Engine engine{
        Platform::EngineOptions{.headless = true, .virtualTime = true, .width = 180, .height = 320}};
    Quillora::GamePlay::GameSceneView* view = nullptr;
    Quillora::GamePlay::GameSceneWeather* weather = nullptr;
    std::map<std::string, Platform::SpritePtr> pictures;

    Stage() {
        std::string err;
        EXPECT_TRUE(engine.Init().ok());
        Platform::Input::Reset();
        view = Quillora::GamePlay::GameSceneView::Create();
        EXPECT_TRUE(view);
        if (!view) return;
        weather = Quillora::GamePlay::GameSceneWeather::instance.Get();
        // The loader captures `this`, so a Stage must stay where it was built and not be copied or
        // moved.
        view->spriteLoader = [this](const std::string& key) { return Picture(key); };
        view->EnableDisable(true);
        view->CustomInit();
        if (weather) {
            weather->EnableDisable(true);
            weather->CustomInit();
        }
        engine.AdvanceSeconds(1.0 / 60);
    }

    Platform::SpritePtr Picture(const std::string& key) {
        if (key == "missing") return nullptr;
        // The sprite is made on the first request and kept, so the same key gives the same sprite
        // each time. "place-park" starts with "place" and becomes 200 x 1035, "char-ava" becomes
        // 40 x 1000.
        auto& p = pictures[key];
        if (!p) {
            const bool place = key.rfind("place", 0) == 0;
            auto tex = Platform::Texture::Create(
                place ? 200 : 40, place ? 1035 : 1000,
                place ? Platform::Color::RGBA8(90, 120, 160) : Platform::Color::RGBA8(220, 180, 150));
            p = Platform::Sprite::Create(tex);
        }
        return p;
    }

    float Apply(const StepSpec& s) { return Quillora::GamePlay::SceneStaging::Stage(*view, weather, ToState(s)); }

    // Applies the step and lets every animation it started finish.
    float Settle(const StepSpec& s) {
        const float v = Apply(s);
        // Runs 1.5 s beyond the reported length: a step that returns 0.7 is advanced by 2.2 s.
        engine.AdvanceSeconds(v + 1.5);
        return v;
    }

    void Advance(double s) { engine.AdvanceSeconds(s); }
    float Alpha(int slot) const { return view->spRenderer[slot]->color.a; }
};

}  // namespace StageTest
