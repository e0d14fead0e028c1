/*
 * Exercises a pool of copies of one template object: how the copies are named, when the pool grows
 * and in which order it hands them out. An object counts as in use while it is active, so the
 * helper activates what it takes and a test gives an object back by deactivating it.
 */
#include <gtest/gtest.h>

#include "cache/ObjectCache.h"
#include "platform/core/Scene.h"

using Platform::GameObject;
using Quillora::Helpers::ObjectCache;

namespace {
struct Pool {
    // Declared before the cache, so it is destroyed after it.
    Platform::Scene scene;
    GameObject* templ;
    ObjectCache cache;
    explicit Pool(int size) {
        scene.MakeCurrent();
        templ = scene.CreateRoot("Item");
        templ->SetActive(false);
        cache = ObjectCache(templ, size);
        cache.Initialize();
    }
    GameObject* Take() {
        GameObject* g = cache.GetNextObjectInCache();
        if (g) g->SetActive(true);  // as the spawner does
        return g;
    }
};
}  // namespace

TEST(ObjectCache, MakesNamedInactiveCopiesAndGrowsWhenAllAreInUse) {
    Pool p(3);
    ASSERT_EQ(p.cache.objects.size(), 3u);
    EXPECT_EQ(p.cache.objects[2]->name(), "Item2");
    EXPECT_FALSE(p.cache.objects[0]->activeSelf());
    for (int i = 0; i < 3; ++i) p.Take();
    // All three copies are active, so the search finds none free and a fourth is made, named after
    // its index.
    GameObject* fourth = p.cache.GetNextObjectInCache();
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->name(), "Item3");
    EXPECT_FALSE(fourth->activeSelf());
    EXPECT_EQ(p.cache.cacheSize, 4);
}

TEST(ObjectCache, EmptyPoolMakesItsFirstObjectOnRequest) {
    Pool p(0);
    GameObject* g = p.cache.GetNextObjectInCache();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->name(), "Item0");
    EXPECT_EQ(p.cache.cacheSize, 1);
}

TEST(ObjectCache, HandsOutRoundRobinFromTheLastPosition) {
    Pool p(3);
    GameObject* a = p.Take();
    GameObject* b = p.Take();
    EXPECT_EQ(a, p.cache.objects[0].Get());
    EXPECT_EQ(b, p.cache.objects[1].Get());
    a->SetActive(false);  // given back
    // The search goes on after b, so slot 2 comes before the freed slot 0; the next take wraps
    // round to slot 0.
    EXPECT_EQ(p.Take(), p.cache.objects[2].Get());
    EXPECT_EQ(p.Take(), p.cache.objects[0].Get());
}
