#pragma once
// Names typed by the player (player names, user game names) become keys and section names of the settings
// file, so a name that would break a line of it is refused. Names are kept trimmed of surrounding blanks.

#include <string>

std::string TrimName(const std::string& name);
// Why the (trimmed) name cannot be used, or "" when it can.
std::string NameProblem(const std::string& trimmed);
