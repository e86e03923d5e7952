#pragma once
// The positions a search has already been to, in a fixed amount of memory. A position found here has been
// (or is being) searched from, so reaching it again by another order of moves needs no second search.
// When a bucket is full the position farthest from the start gives way: forgetting a position costs only
// time (it is searched again if met again), never a wrong answer. A table can be reused by the next search
// without clearing it: every entry carries the number of the search that wrote it.

#include <cstddef>
#include <cstdint>
#include <memory>

struct TranspositionEntry {
    uint64_t Check = 0;  // the second word of the key
    uint32_t Tag = 0;    // the high half of the first word; its low bits chose the bucket
    uint16_t Search = 0;
    uint16_t Depth = 0;
};

struct alignas(64) TranspositionBucket {
    TranspositionEntry Entries[4];
};

struct FreeDeleter {
    void operator()(void* p) const;
};

struct TranspositionTable {
    std::unique_ptr<TranspositionBucket[], FreeDeleter> Buckets;
    size_t Mask = 0;  // number of buckets - 1
    uint16_t Search = 0;
    size_t Stored = 0;  // entries written by the current search
};

// A table of at most `bytes` (rounded down to a power of two, at least one bucket), empty.
void SizeTable(TranspositionTable& tt, size_t bytes);
// Starts a new search on the table: what earlier searches wrote counts as empty.
void BeginSearch(TranspositionTable& tt);
// True when the key is in the table; otherwise stores it (`depth` moves from the start) and returns false.
bool SeenOrStore(TranspositionTable& tt, const uint64_t key[2], int depth);
size_t TableBytes(const TranspositionTable& tt);
