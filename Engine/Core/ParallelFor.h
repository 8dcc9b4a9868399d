// ParallelFor: runs Body(Index) for every index in [0, Count) on up to every core, the calling
// thread included, and returns when all are done.
//
// Indices are handed out one at a time in increasing order, so put the longest jobs first. Body
// must be safe to run on several threads at once for different indices. With MinPerWorker jobs
// or fewer (or one core) it runs on the calling thread alone, in order.
#pragma once

#include "Core/CoreTypes.h"

#include <functional>

void ParallelFor(int32 Count, const std::function<void(int32 Index)>& Body, int32 MinPerWorker = 1);
