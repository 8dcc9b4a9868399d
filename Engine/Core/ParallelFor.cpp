/*
 * Worker threads and the caller draw indices from one atomic counter until it reaches Count, so a
 * slow job holds up only its own thread.
 */
#include "Core/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void ParallelFor(int32 Count, const std::function<void(int32 Index)>& Body, int32 MinPerWorker)
{
    if (Count <= 0)
        return;
    const int32 Cores = int32(std::clamp(std::thread::hardware_concurrency(), 1u, 32u));
    // With 10 jobs, MinPerWorker 4 and 8 cores, 10 / 4 gives 2 workers: the caller and one extra
    // thread.
    const int32 Workers = std::clamp(Count / std::max(MinPerWorker, 1), 1, Cores);
    std::atomic<int32> Next{0};
    auto Work = [&] {
        for (int32 I = Next++; I < Count; I = Next++)
            Body(I);
    };
    std::vector<std::thread> Threads;
    Threads.reserve(size_t(Workers - 1));
    for (int32 W = 1; W < Workers; ++W)
        Threads.emplace_back(Work);
    Work();
    // Work and Next live on this stack frame, so every thread must finish before returning.
    for (std::thread& T : Threads)
        T.join();
}
