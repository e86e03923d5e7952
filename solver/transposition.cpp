#include "solver/transposition.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

void FreeDeleter::operator()(void* p) const { std::free(p); }

void SizeTable(TranspositionTable& tt, size_t bytes)
{
    size_t buckets = 1;
    while (buckets * 2 * sizeof(TranspositionBucket) <= bytes) buckets *= 2;
    void* memory = std::malloc(buckets * sizeof(TranspositionBucket));
    if (!memory) throw std::bad_alloc();
    // Written once here: pages first touched in the middle of a search cost far more, above all when several
    // threads' searches fault at once.
    std::memset(memory, 0, buckets * sizeof(TranspositionBucket));
    tt.Buckets.reset(static_cast<TranspositionBucket*>(memory));
    tt.Mask = buckets - 1;
    tt.Search = 0;
    tt.Stored = 0;
}

void BeginSearch(TranspositionTable& tt)
{
    if (tt.Search == UINT16_MAX) {
        std::memset(static_cast<void*>(tt.Buckets.get()), 0, (tt.Mask + 1) * sizeof(TranspositionBucket));
        tt.Search = 0;
    }
    ++tt.Search;
    tt.Stored = 0;
}

bool SeenOrStore(TranspositionTable& tt, const uint64_t key[2], int depth)
{
    TranspositionBucket& b = tt.Buckets[key[0] & tt.Mask];
    const uint32_t tag = static_cast<uint32_t>(key[0] >> 32);
    const uint16_t d = static_cast<uint16_t>(std::min(depth, static_cast<int>(UINT16_MAX)));
    int victim = -1;
    for (int k = 0; k < 4; ++k) {
        TranspositionEntry& e = b.Entries[k];
        if (e.Search != tt.Search) {
            if (victim < 0 || b.Entries[victim].Search == tt.Search) victim = k;
            continue;
        }
        if (e.Check == key[1] && e.Tag == tag) return true;
        if (victim < 0 || (b.Entries[victim].Search == tt.Search && e.Depth > b.Entries[victim].Depth)) victim = k;
    }
    TranspositionEntry& e = b.Entries[victim];
    if (e.Search != tt.Search) ++tt.Stored;
    e = TranspositionEntry{key[1], tag, tt.Search, d};
    return false;
}

size_t TableBytes(const TranspositionTable& tt) { return (tt.Mask + 1) * sizeof(TranspositionBucket); }
