// The settings-file service on a file of the size a long-used installation reaches (10 players, 20 game
// sections): the reads of a program start, and the writes of closing a game table.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "persistence/inifile.h"

namespace {

namespace fs = std::filesystem;

const char* const Suffixes[] = {"AutoPlay", "BackColor", "Wins", "Losses", "Save"};

std::string PlayerName(int n) { return "Player Number " + std::to_string(n); }
std::string GameName(int g) { return "Game Section " + std::to_string(g); }

// A fresh folder holding a settings file of realistic size; removed when the benchmark ends.
struct BenchFile {
    std::string Dir;
    std::string Path;
    BenchFile() {
        std::string pattern = (fs::temp_directory_path() / "kestrel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        Dir = pattern;
        Path = (fs::path(Dir) / "Kestri.ini").string();
        std::ofstream out(Path, std::ios::binary);
        out << "[Global]\r\nPlayers=10\r\n";
        for (int n = 1; n <= 10; ++n)
            out << "Player" << n << "=" << PlayerName(n) << "\r\n"
                << PlayerName(n) << "Saving=-1\r\n" << PlayerName(n) << "Stats=-1\r\n";
        out << "Current=3\r\nCardBack=3\r\nWidth=12600\r\nHeight=9600\r\nTop=600\r\nLeft=900\r\nState=0\r\n"
            << "NumUserGames=4\r\n";
        for (int k = 1; k <= 4; ++k) out << "UserGame" << k << "=" << GameName(16 + k) << "\r\n";
        for (int g = 1; g <= 20; ++g) {
            out << "[" << GameName(g) << "]\r\n";
            if (g > 16)
                out << "NumTableaus=10\r\nTableauMethod=0\r\nNumCardsTab=4\r\nNumFace=0\r\nBlockMoving=0\r\n";
            for (int n = 1; n <= 10; ++n)
                for (const char* s : Suffixes) out << PlayerName(n) << s << "=" << (n * g) << "\r\n";
        }
        out.close();
        // Written in an earlier session, as at a real start: a file changed a moment ago is checked
        // against its bytes on every read.
        fs::last_write_time(Path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    ~BenchFile() {
        if (!Dir.empty()) fs::remove_all(Dir);
    }
};

// Program start: the player list with both options of each player, the current player, the user-game
// list; the first read parses the file.
void BM_IniStartUpReads(benchmark::State& state) {
    BenchFile file;
    for (auto _ : state) {
        IniForget(file.Path);
        int reads = 0;
        benchmark::DoNotOptimize(IniRead(file.Path, "Global", "Players", "0"));
        ++reads;
        for (int n = 1; n <= 10; ++n) {
            benchmark::DoNotOptimize(IniRead(file.Path, "Global", "Player" + std::to_string(n), "Nameless"));
            benchmark::DoNotOptimize(IniRead(file.Path, "Global", PlayerName(n) + "Saving", "-1"));
            benchmark::DoNotOptimize(IniRead(file.Path, "Global", PlayerName(n) + "Stats", "-1"));
            reads += 3;
        }
        benchmark::DoNotOptimize(IniRead(file.Path, "Global", "Current", "1"));
        benchmark::DoNotOptimize(IniRead(file.Path, "Global", "NumUserGames", "0"));
        reads += 2;
        for (int k = 1; k <= 4; ++k, ++reads)
            benchmark::DoNotOptimize(IniRead(file.Path, "Global", "UserGame" + std::to_string(k), ""));
        // The rest: the rule keys of the user games and a game's own settings, as a game start reads them.
        for (; reads < 40; ++reads)
            benchmark::DoNotOptimize(IniRead(file.Path, GameName(reads % 20 + 1), "NumTableaus", "10"));
    }
}
BENCHMARK(BM_IniStartUpReads)->Unit(benchmark::kMicrosecond);

// Closing a game table: colour and auto-play into the game section, six window values into "Global",
// then the statistics and the saved-position flag; each write replaces the file on disk.
void BM_IniCloseTableWrites(benchmark::State& state) {
    BenchFile file;
    const std::string player = PlayerName(3), game = GameName(7);
    const std::pair<std::string, std::string> keys[] = {
        {game, player + "BackColor"}, {game, player + "AutoPlay"}, {"Global", "CardBack"}, {"Global", "Top"},
        {"Global", "Left"},           {"Global", "Width"},         {"Global", "Height"},   {"Global", "State"},
        {game, player + "Wins"},      {game, player + "Losses"},   {game, player + "Save"}, {"Global", "Current"},
    };
    int round = 0;
    for (auto _ : state) {
        // Every round stores new values, so no write is skipped as unchanged.
        std::string value = std::to_string(++round);
        for (const auto& [section, key] : keys)
            if (!IniWrite(file.Path, section, key, value)) state.SkipWithError("a write failed");
    }
}
BENCHMARK(BM_IniCloseTableWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
