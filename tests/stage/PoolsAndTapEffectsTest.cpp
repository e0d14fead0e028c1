/*
 * Tests the small helpers around the stage: object pools, the tapping hand, click subscriptions,
 * the star effects and the random camera colour. Those that need a scene use a World, where time
 * moves only through Frames. Spawner and TapAnimation are added to a switched-off object and get
 * their fields first, because switching it on starts them.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenManager.h"
#include "stage/ClickAction.h"
#include "stage/RandomCameraColor.h"
#include "stage/Spawner.h"
#include "stage/TapAnimation.h"
#include "stage/starFxControllerFP.h"

using Platform::GameObject;
using namespace Quillora::Helpers;

namespace {
struct World {
    Platform::Scene scene;
    // Tweens and scheduled calls live in shared managers, so leftovers of an earlier test are
    // dropped first.
    World() {
        scene.MakeCurrent();
        Platform::TweenManager::Instance().Reset();
        Platform::Scheduler::Instance().Reset();
    }
    // This body runs before the scene member is destroyed, so no tween or timer outlives the
    // objects it works on.
    ~World() {
        Platform::TweenManager::Instance().Reset();
        Platform::Scheduler::Instance().Reset();
    }
    // Runs timers, then tweens, then component updates in each frame. At the default step 42
    // frames are 0.7 s.
    void Frames(int n, float dt = 1.f / 60) {
        static double now = 0;
        for (int i = 0; i < n; ++i) {
            now += dt;
            Platform::Scheduler::Instance().Tick(Platform::Scheduler::Instance().Now() + dt);
            Platform::TweenManager::Instance().Tick(dt);
            scene.UpdateAll(dt);
        }
    }
};
}  // namespace

TEST(Spawner, PooledObjectsComeBackAndOthersAreDestroyed) {
    World w;
    GameObject* templ = w.scene.CreateRoot("ButtonCloth");
    templ->SetActive(false);
    GameObject* other = w.scene.CreateRoot("Other");
    GameObject* host = w.scene.CreateRoot("Spawner");
    host->SetActive(false);
    auto* s = host->AddComponent<Spawner>();
    s->caches.emplace_back(templ, 2);
    host->SetActive(true);  // Awake sets the pools up
    ASSERT_EQ(Spawner::spawner.Get(), s);

    GameObject* a = s->Spawn("ButtonCloth");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(s->activeCachedObjects[a]);
    Spawner::Destroy(a);
    Spawner::Destroy(a);  // twice: still off and free, not destroyed
    EXPECT_TRUE(a->IsAlive());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(s->activeCachedObjects[a]);

    GameObject* placed = s->Spawn(templ, {1, 2, 0}, 30);
    EXPECT_FLOAT_EQ(placed->transform.localPosition.x, 1);
    EXPECT_FLOAT_EQ(placed->transform.localRotation, 30);
    // No pool was set up for this template, so the object is made afresh and Destroy really
    // removes it.
    GameObject* loose = s->Spawn(other, {0, 0, 0}, 0);
    ASSERT_TRUE(loose);
    Spawner::Destroy(loose);
    EXPECT_FALSE(loose->IsAlive());
    // A name can be looked up only among the pools, so an unknown one gives null.
    EXPECT_EQ(s->Spawn("NoSuchPool"), nullptr);
}

TEST(TapAnimation, HandBobsBetweenItsTwoHeightsWhileShown) {
    World w;
    GameObject* root = w.scene.CreateRoot("Tap");
    GameObject* hand = root->AddChild("Hand");
    hand->transform.anchoredPosition.y = 182;  // where the designer put it
    GameObject* text = root->AddChild("Text");
    root->SetActive(false);
    auto* tap = root->AddComponent<TapAnimation>();
    tap->handMe = hand;
    tap->handText = text;
    tap->rectHand1 = hand;
    root->SetActive(true);
    EXPECT_FALSE(hand->activeSelf());
    tap->EnableDisableObject(true);
    EXPECT_TRUE(hand->activeSelf() && text->activeSelf());
    // Each way takes 0.7 s and covers 20 units, from 182 down to 162 and back. The third run shows
    // that the movement repeats.
    w.Frames(42);  // 0.7 s
    EXPECT_NEAR(hand->transform.anchoredPosition.y, 162.f, 0.01f);
    w.Frames(42);
    EXPECT_NEAR(hand->transform.anchoredPosition.y, 182.f, 0.01f);
    w.Frames(42);
    EXPECT_NEAR(hand->transform.anchoredPosition.y, 162.f, 0.01f);
    tap->EnableDisableObject(false);
    EXPECT_FALSE(hand->activeSelf());
    // Hiding has to stop the endless tween as well, or it would keep moving a hidden hand.
    EXPECT_FALSE(Platform::TweenManager::Instance().IsTweening(hand));
}

TEST(ClickAction, RaisesTheListAsItWasWhenClicked) {
    World w;
    auto* click = w.scene.CreateRoot("Button")->AddComponent<ClickAction>();
    int a = 0, b = 0;
    int second = 0;
    click->Subscribe([&] {
        ++a;
        second = click->Subscribe([&] { ++b; });
    });
    click->OnPointerClick({});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);  // subscribed during the raise: from the next click on
    // Without this, the next click would run the inner handler too. That click calls the outer one
    // again, which brings a to 2.
    click->Unsubscribe(second);
    click->OnPointerClick({});
    EXPECT_EQ(a, 2);
}

TEST(StarFx, ShowsItsEffectsOneAfterAnotherThenSwitchesOff) {
    World w;
    GameObject* root = w.scene.CreateRoot("Stars");
    auto* fx = root->AddComponent<starFxControllerFP>();
    for (int i = 0; i < 3; ++i) fx->starFX.push_back(root->AddChild("Star" + std::to_string(i)));
    for (auto& s : fx->starFX) s->SetActive(false);
    fx->ea = 3;
    fx->delay = 0.25f;
    // At 0.25 s apart the effects are due at 0.25, 0.5 and 0.75 s: after 0.3 s just the first is
    // on, after 0.8 s the third as well.
    w.Frames(18);  // 0.3 s
    EXPECT_TRUE(fx->starFX[0]->activeSelf());
    EXPECT_FALSE(fx->starFX[1]->activeSelf());
    w.Frames(30);  // 0.8 s
    EXPECT_TRUE(fx->starFX[2]->activeSelf());
    w.Frames(18);  // 1.1 s: the run has ended
    EXPECT_TRUE(fx->isEnd);
    EXPECT_TRUE(root->activeSelf());
    w.Frames(66);  // a second later
    EXPECT_FALSE(root->activeSelf());
}

TEST(RandomCameraColor, ColoursStayInTheirSoftRange) {
    for (float h : {0.f, 0.2f, 0.5f, 0.83f, 0.99f}) {
        Platform::Color c = RandomCameraColor::FromHsv(h, 0.6f, 0.75f);
        // The largest channel equals the value, 0.75, and the saturation of 0.6 puts the smallest
        // at 0.75 × 0.4 = 0.3. The hue decides only which channels these are.
        const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
        EXPECT_NEAR(mx, 0.75f, 1e-5);
        EXPECT_NEAR((mx - mn) / mx, 0.6f, 1e-5);
    }
}
