// Fuzzes the saved-position loader with whole file texts. Whatever the file holds, the loader either refuses
// it or puts on the table a position that passes the table's consistency check, whose text reads back as the
// same position, and whose every Undo and ReDo step can be carried out with the table still consistent
// (the steps themselves trust their lists, so a step the loader let through that finds its card elsewhere
// would corrupt the table, which the check after each step catches).
//
// Build: CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKESTREL_FUZZ=ON -DKESTREL_TESTS=OFF
//        -DKESTREL_BENCH=OFF && ninja -C build-fuzz fuzz_savedgame
// Run:   mkdir -p build-fuzz/corpus && build-fuzz/fuzz_savedgame -max_len=8192 build-fuzz/corpus tests/fuzz/corpus
//        (the fuzzer keeps the inputs it finds in the first folder: the seeds in tests/fuzz/corpus stay as they are)

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "engine/autoplay.h"
#include "engine/consistency.h"
#include "engine/deal.h"
#include "engine/history.h"
#include "persistence/savedgame.h"

namespace {

void Must(bool ok, const char* what, const std::string& detail = {})
{
    if (ok) return;
    std::fprintf(stderr, "fuzz_savedgame: %s %s\n", what, detail.c_str());
    std::abort();
}

// A table laid out for the rules the file's piles suggest (its pile count and its tableau's build rule), so
// that mutated files of every layout get past the first checks. Made once per layout.
const Table& TableFor(const SavedPosition& pos)
{
    static std::map<std::pair<int, int>, Table> tables;
    const int numPiles = static_cast<int>(pos.Piles.size()) - 1;
    int tableaus = numPiles - 10;
    if (tableaus < 8 || tableaus > 13) tableaus = 10;
    int method = 0;
    if (numPiles >= 1)
        for (int m = 0; m <= 4; ++m)
            if (BuildRuleFor(m) == pos.Piles[1].Fields.BuildRule) method = m;
    auto [it, made] = tables.try_emplace({tableaus, method});
    if (made) {
        Table& t = it->second;
        t.CurrentGame = FirstUserGame;
        t.Rules = GameRules{static_cast<int16_t>(tableaus), 4, 2, static_cast<int16_t>(method), -1};
        t.ClientWidth = 840;
        t.ClientHeight = 600;
        SetUpGameRules(t);
    }
    return it->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    SavedPosition pos;
    if (!ParseSavedPosition(text, pos)) return 0;
    Table t = TableFor(pos);
    if (!CheckSavedPosition(t, pos)) return 0;

    PutPosition(t, pos);
    Must(CheckTable(t).empty(), "restored table inconsistent:", CheckTable(t));

    SavedPosition again;
    std::string why;
    Must(ParseSavedPosition(FormatSavedPosition(t), again, &why), "own text refused:", why);
    Must(CheckSavedPosition(t, again, &why), "own position refused:", why);
    Must(again.UndoList == pos.UndoList && again.RedoList == pos.RedoList, "histories changed");

    while (CanUndo(t)) {
        UndoStep(t);
        Must(CheckTable(t).empty(), "after undo:", CheckTable(t));
    }
    while (CanRedo(t)) {
        RedoStep(t);
        Must(CheckTable(t).empty(), "after redo:", CheckTable(t));
    }
    return 0;
}
