/*
 * Checks that a parallel loop runs its body once per index, keeps a short run in order on the
 * calling thread, and makes no call for a zero or negative count.
 */
#include "Core/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(ParallelFor, VisitsEveryIndexOnceAndSmallRunsStayOnTheCallingThread)
{
    // Atomic counters, because bodies may run on several threads at once.
    std::vector<std::atomic<int32>> Visits(1000);
    ParallelFor(int32(Visits.size()), [&](int32 I) { ++Visits[size_t(I)]; });
    for (size_t I = 0; I < Visits.size(); ++I)
        ASSERT_EQ(Visits[I].load(), 1) << "index " << I;

    // Fewer jobs than MinPerWorker: one thread, in order.
    const std::thread::id Caller = std::this_thread::get_id();
    // A plain vector needs no lock while the run stays on one thread.
    std::vector<int32> Order;
    ParallelFor(3, [&](int32 I) {
        EXPECT_EQ(std::this_thread::get_id(), Caller);
        Order.push_back(I);
    }, 4);
    EXPECT_EQ(Order, (std::vector<int32>{0, 1, 2}));

    int32 Calls = 0;
    ParallelFor(0, [&](int32) { ++Calls; });
    ParallelFor(-5, [&](int32) { ++Calls; });
    EXPECT_EQ(Calls, 0);
}
