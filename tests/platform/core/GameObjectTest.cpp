#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

using namespace Platform;

namespace {

// Records its lifecycle calls into a shared log, and keeps a handle to a sibling object.
class Recorder : public ComponentT<Recorder> {
public:
    explicit Recorder(std::vector<std::string>* log = nullptr, std::string tag = "")
        : log_(log), tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void RemapReferences(const ReferenceRemap& r) override { r.Fix(buddy); }
    Handle<GameObject> buddy;

private:
    void Note(const char* what) {
        if (log_) log_->push_back(tag_ + what);
    }
    std::vector<std::string>* log_;
    std::string tag_;
};

}  // namespace

TEST(GameObject, PathLookupAndSiblingOrder) {
    Scene scene;
    auto* canvas = scene.CreateRoot("UICanvas");
    auto* a = canvas->AddChild("A");
    auto* b = canvas->AddChild("B");
    auto* blocker = canvas->AddChild("UIBlockerForScreenTransitions");
    b->AddChild("Deep")->AddChild("Leaf");

    EXPECT_EQ(GameObject::FindPath("/UICanvas/UIBlockerForScreenTransitions"), blocker);
    EXPECT_EQ(GameObject::FindPath("/UICanvas/B/Deep/Leaf")->Path(), "/UICanvas/B/Deep/Leaf");
    EXPECT_EQ(GameObject::FindPath("/UICanvas/Missing"), nullptr);
    EXPECT_EQ(canvas->FindDeep("Leaf"), b->Find("Deep/Leaf"));

    a->SetAsLastSibling();
    EXPECT_EQ(canvas->GetChild(2), a);
    EXPECT_EQ(a->GetSiblingIndex(), 2);
    a->SetAsFirstSibling();
    EXPECT_EQ(canvas->GetChild(0), a);
    blocker->SetSiblingIndex(99);  // clamped
    EXPECT_EQ(blocker->GetSiblingIndex(), 2);
}

TEST(GameObject, LifecycleOrderAndActivePropagation) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    auto* root = scene.CreateRoot("Root");
    auto* child = root->AddChild("Child");
    child->AddComponent<Recorder>(&log);
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));

    scene.UpdateAll(0.016f);
    scene.UpdateAll(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "Update"}));

    log.clear();
    root->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    scene.UpdateAll(0.016f);  // nothing runs while inactive
    child->SetActive(false);
    root->SetActive(true);  // child still off by its own flag
    EXPECT_EQ(log, (std::vector<std::string>{"OnDisable"}));
    child->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"OnDisable", "OnEnable"}));
}

TEST(GameObject, ComponentOnInactiveObjectWakesWhenActivated) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    auto* root = scene.CreateRoot("Root");
    root->SetActive(false);
    root->AddComponent<Recorder>(&log);
    EXPECT_TRUE(log.empty());
    root->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST(GameObject, DestroyReadsNoneAtOnceAndFreesAtFrameEnd) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    auto* root = scene.CreateRoot("Root");
    auto* child = root->AddChild("Child");
    auto* rec = child->AddComponent<Recorder>(&log);
    Handle<GameObject> h(child);
    Handle<Recorder> hc(rec);

    GameObject::Destroy(child);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hc);
    EXPECT_EQ(root->Find("Child"), nullptr);  // lookups skip it at once
    EXPECT_EQ(root->childCount(), 1u);        // memory still there until the frame ends
    scene.UpdateAll(0.016f);                  // and it is not updated any more
    scene.FlushDestroyed();
    EXPECT_EQ(root->childCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
}

TEST(GameObject, DestroyingDuringUpdateIsSafe) {
    // A component that destroys its own object and a sibling while the scene walks the tree.
    struct Killer : ComponentT<Killer> {
        Handle<GameObject> other;
        void Update(float) override {
            GameObject::Destroy(other.Get());
            GameObject::Destroy(gameObject());
        }
        void RemapReferences(const ReferenceRemap& r) override { r.Fix(other); }
    };
    std::vector<std::string> log;
    Scene scene;
    auto* root = scene.CreateRoot("Root");
    auto* a = root->AddChild("A");
    auto* b = root->AddChild("B");
    b->AddComponent<Recorder>(&log, "b.");
    a->AddComponent<Killer>()->other = b;
    scene.UpdateAll(0.016f);
    scene.FlushDestroyed();
    EXPECT_EQ(root->childCount(), 0u);
    // B never got its Update: it was destroyed earlier in the same frame.
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.Update"), 0);
}

TEST(GameObject, InstantiateCopiesTreeAndRemapsInnerReferences) {
    Scene scene;
    auto* root = scene.CreateRoot("Root");
    auto* outside = root->AddChild("Outside");
    auto* templ = root->AddChild("Template");
    templ->SetActive(false);
    auto* inner = templ->AddChild("Inner");
    inner->transform.anchoredPosition = {10, 20};
    auto* rec = templ->AddComponent<Recorder>();
    rec->buddy = inner;
    auto* rec2 = inner->AddComponent<Recorder>();
    rec2->buddy = outside;

    GameObject* copy = GameObject::Instantiate(*templ, root);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());  // keeps the template's own flag
    GameObject* copyInner = copy->Find("Inner");
    ASSERT_NE(copyInner, nullptr);
    EXPECT_NE(copyInner, inner);
    EXPECT_EQ(copyInner->transform.anchoredPosition, (Vector2{10, 20}));
    EXPECT_EQ(copy->GetComponent<Recorder>()->buddy.Get(), copyInner);     // inside: remapped
    EXPECT_EQ(copyInner->GetComponent<Recorder>()->buddy.Get(), outside);  // outside: kept

    // The copy is independent of its template.
    GameObject::Destroy(templ);
    scene.FlushDestroyed();
    EXPECT_EQ(copy->Find("Inner"), copyInner);
}

TEST(GameObject, ReparentingKeepsOwnershipAndActivity) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    auto* on = scene.CreateRoot("On");
    auto* off = scene.CreateRoot("Off");
    off->SetActive(false);
    auto* item = on->AddChild("Item");
    item->AddComponent<Recorder>(&log);
    log.clear();

    item->SetParent(off);
    EXPECT_EQ(item->parent(), off);
    EXPECT_EQ(on->childCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"OnDisable"}));
    item->SetParent(nullptr);  // becomes a root
    EXPECT_EQ(scene.Find("/Item"), item);
    EXPECT_EQ(log, (std::vector<std::string>{"OnDisable", "OnEnable"}));
}
