#pragma once
// The settings-file service: a text file of "[section]" lines and "key=value" lines, the storage behind
// ReadIni and WriteIni. Section and key names match without regard to letter case (ASCII folding), blanks
// around names and values are ignored on reading, and every line the service does not own (comments,
// blank lines, anything it cannot make sense of) stays where it was. Where a section name appears twice,
// the first occurrence is the one read and written.
//
// Every change replaces the file whole and atomically (temporary file beside it, fsync, rename), so a crash
// or a full disk leaves the old file or the new one, never half of one. A parsed copy of each file is kept,
// keyed by path and checked against the file on disk before each use, so repeated reads cost no parsing.
// Pure C++, no Qt.

#include <string>

// The value of key in section, its surrounding blanks removed; def when the file, section or key is absent
// or the file cannot be read.
std::string IniRead(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& def);

// Sets key in section to value, creating the file, the section (at the end of the file) and the key (at the
// end of its section) as needed. False, with the file untouched, when the file cannot be read or replaced,
// or when the section, key or value cannot be stored in a line (a line break anywhere, "=" in the key, "]"
// in the section, an empty key).
bool IniWrite(const std::string& path, const std::string& section, const std::string& key,
              const std::string& value);

// Removes key from the first section of that name (every line of it, should the key appear twice there).
// A missing file, section or key is not an error: true, and nothing is written.
bool IniDeleteKey(const std::string& path, const std::string& section, const std::string& key);

// Removes every section of that name: its header and every line up to the next header. A missing file or
// section is not an error: true, and nothing is written.
bool IniDeleteSection(const std::string& path, const std::string& section);

// Drops the parsed copy of path, for code that replaces the file by other means.
void IniForget(const std::string& path);

// Writes content to tempPath (replacing any file there), flushes and fsyncs it, then renames it over path.
// On any failure the temporary file is removed, path is left as it was, and the result is false. tempPath
// must lie in the same directory as path for the rename to be atomic.
bool ReplaceFileAtomically(const std::string& path, const std::string& tempPath, const std::string& content);
