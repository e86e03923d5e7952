#include "table/records.h"

#include <string>

#include "table/program.h"

bool ResumeSavedPosition(Program&) { return false; }
void DiscardSavedPosition(Program&) {}
void SaveOrDiscardOnExit(Program&) {}
void DiscardAllSavedPositions(Program&, int) {}
void RenumberSavedPositionsAfterPlayer(Program&, int, int) {}
void RenumberSavedPositionsAfterGame(Program&, int, int) {}

namespace {

std::string Key(const Program& prog, const char* suffix) { return CurrentName(prog.Roster) + suffix; }

}  // namespace

int ReadWins(const Program& prog) { return IniLong(ReadIni(prog.Files, prog.Session.GameSection, Key(prog, "Wins"), "0")); }
int ReadLosses(const Program& prog)
{
    return IniLong(ReadIni(prog.Files, prog.Session.GameSection, Key(prog, "Losses"), "0"));
}
void WriteWins(Program& prog, int n) { WriteIni(prog.Files, prog.Session.GameSection, Key(prog, "Wins"), std::to_string(n)); }
void WriteLosses(Program& prog, int n)
{
    WriteIni(prog.Files, prog.Session.GameSection, Key(prog, "Losses"), std::to_string(n));
}

void CountWin(Program& prog)
{
    if (CurrentStats(prog.Roster)) WriteWins(prog, ReadWins(prog) + 1);
}

void CountLoss(Program& prog)
{
    if (CurrentStats(prog.Roster)) WriteLosses(prog, ReadLosses(prog) + 1);
}
