#pragma once
// The player list: names and the two options of every player, 1-based like the "Player" + n keys and the
// saved-position file names, and which player is current. While no player is stored the list holds one
// unnamed entry (empty name, both options off) that is never written out.

#include <cstdint>
#include <string>
#include <vector>

struct Players {
    int NumPlayers = 0;                            // players stored; 0 while only the unnamed entry exists
    std::vector<std::string> PlayerNames{"", ""};  // element 0 unused
    std::vector<int16_t> PlayerSaving{0, 0};       // -1 on, 0 off
    std::vector<int16_t> PlayerStats{0, 0};
    int CurrentPlayer = 1;
};

inline const std::string& CurrentName(const Players& p) { return p.PlayerNames[p.CurrentPlayer]; }
inline bool CurrentSaving(const Players& p) { return p.PlayerSaving[p.CurrentPlayer] != 0; }
inline bool CurrentStats(const Players& p) { return p.PlayerStats[p.CurrentPlayer] != 0; }
