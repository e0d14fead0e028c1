/*
 * Posts closures from a worker thread and from inside another closure, and checks that they run in
 * posting order on the draining thread, a reposted one waiting for the next drain.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/MainThreadQueue.h"

using namespace Platform;

TEST(MainThreadQueue, RunsInOrderOnTheDrainingThreadAndDefersReposts) {
    MainThreadQueue& q = MainThreadQueue::Instance();
    // The queue is shared by the process; leftovers would upset the count below.
    q.Drain();
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            q.Post([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    worker.join();
    q.Post([&] { q.Post([&] { order.push_back(-1); }); });  // reposted: next drain

    // 100 from the worker plus the outer closure.
    EXPECT_EQ(q.Drain(), 101u);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(q.Pending(), 1u);
    q.Drain();
    EXPECT_EQ(order.back(), -1);
}
