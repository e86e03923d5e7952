#include "persistence/inifile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// One line of a settings file as the service sees it. Text is the line as it stands (without its line
// ending) and is what gets written back; Name and Value are only filled in for the lines the service owns.
struct IniLine {
    enum KindType { Other, Header, Entry } Kind = Other;
    std::string Text;
    std::string Name;   // folded section name (Header) or folded key (Entry)
    std::string Value;  // trimmed value (Entry)
};

// A parsed settings file, with an index of what reads can see: the entries of the first section of each
// name, the first entry of each key there.
struct IniDoc {
    bool Bom = false;
    std::string Eol = "\r\n";
    bool FinalEol = true;  // whether the last line ends with a line break
    std::vector<IniLine> Lines;
    std::unordered_map<std::string, size_t> Values;  // folded section + '\n' + folded key -> line
};

// What tells one version of a file on disk from another without reading it.
struct FileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    struct timespec Modified {};
};

// The parsed copy of one file. A file that was read soon after its last change may have been changed
// again within the same timestamp tick, leaving its size and time as they were; until a read comes late
// enough after the file's stamp (StampTrusted), the copy is checked against the bytes on disk before use.
struct CacheEntry {
    FileIdentity Identity;
    bool StampTrusted = false;
    std::string Raw;
    IniDoc Doc;
};

// How long after its last change a file's stamp is not trusted alone. Covers the lag of the kernel's
// coarse clock and file systems that keep times in whole seconds or two.
constexpr int64_t StampTrustDelayNs = 2'000'000'000;
// The cache only ever needs the settings file; the bound keeps a long test run from collecting paths.
constexpr size_t MaxCachedFiles = 16;

struct IniCache {
    std::mutex Lock;
    std::unordered_map<std::string, CacheEntry> Files;
};

IniCache& TheCache() {
    static IniCache cache;
    return cache;
}

int64_t ToNs(const struct timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

int64_t NowNs() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return ToNs(now);
}

FileIdentity IdentityOf(const struct stat& st) {
    FileIdentity id;
    id.Device = st.st_dev;
    id.Inode = st.st_ino;
    id.Size = st.st_size;
    id.Modified = st.st_mtim;
    return id;
}

// Whether any change made to the file after now would move its stamp past the one it has.
bool StampSettled(const FileIdentity& id) { return ToNs(id.Modified) + StampTrustDelayNs < NowNs(); }

bool SameIdentity(const FileIdentity& a, const FileIdentity& b) {
    return a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size &&
           a.Modified.tv_sec == b.Modified.tv_sec && a.Modified.tv_nsec == b.Modified.tv_nsec;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// ASCII only: names are matched the way the file format always has, whatever the locale.
std::string Fold(std::string_view v) {
    std::string s(v);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string IndexKey(const std::string& foldedSection, const std::string& foldedKey) {
    return foldedSection + '\n' + foldedKey;
}

IniLine ClassifyLine(std::string text) {
    IniLine line;
    line.Text = std::move(text);
    std::string_view t = Trim(line.Text);
    if (t.empty() || t[0] == ';') return line;
    if (t[0] == '[') {
        size_t close = t.find(']');
        line.Kind = IniLine::Header;
        line.Name = Fold(Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
        return line;
    }
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return line;
    std::string_view key = Trim(t.substr(0, eq));
    if (key.empty()) return line;
    line.Kind = IniLine::Entry;
    line.Name = Fold(key);
    line.Value = Trim(t.substr(eq + 1));
    return line;
}

void BuildIndex(IniDoc& doc) {
    doc.Values.clear();
    doc.Values.reserve(doc.Lines.size());
    std::unordered_map<std::string, bool> seen;
    bool visible = false;  // inside the first section of its name
    std::string section;
    for (size_t i = 0; i < doc.Lines.size(); ++i) {
        const IniLine& line = doc.Lines[i];
        if (line.Kind == IniLine::Header) {
            section = line.Name;
            visible = seen.emplace(section, true).second;
        } else if (line.Kind == IniLine::Entry && visible) {
            doc.Values.emplace(IndexKey(section, line.Name), i);
        }
    }
}

IniDoc Parse(const std::string& raw) {
    IniDoc doc;
    size_t pos = 0;
    if (raw.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        doc.Bom = true;
        pos = 3;
    }
    doc.Lines.reserve(size_t(std::count(raw.begin(), raw.end(), '\n')) + 1);
    size_t firstNl = raw.find('\n', pos);
    if (firstNl != std::string::npos) doc.Eol = (firstNl > pos && raw[firstNl - 1] == '\r') ? "\r\n" : "\n";
    while (pos < raw.size()) {
        size_t nl = raw.find('\n', pos);
        size_t end = nl == std::string::npos ? raw.size() : nl;
        size_t textEnd = (end > pos && raw[end - 1] == '\r') ? end - 1 : end;
        doc.Lines.push_back(ClassifyLine(raw.substr(pos, textEnd - pos)));
        pos = nl == std::string::npos ? raw.size() : nl + 1;
        doc.FinalEol = nl != std::string::npos;
    }
    BuildIndex(doc);
    return doc;
}

std::string Render(const IniDoc& doc) {
    std::string out;
    if (doc.Bom) out += "\xEF\xBB\xBF";
    for (size_t i = 0; i < doc.Lines.size(); ++i) {
        out += doc.Lines[i].Text;
        if (doc.FinalEol || i + 1 < doc.Lines.size()) out += doc.Eol;
    }
    return out;
}

enum class LoadState { Loaded, Missing, Unreadable };

bool ReadAll(int fd, std::string& out) {
    out.clear();
    char buf[16384];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(buf, size_t(n));
    }
}

// Brings the cached copy of path up to date with the disk. Caller holds the cache lock. On Loaded, the
// returned entry is current; on Missing or Unreadable there is no entry for path.
LoadState Load(IniCache& cache, const std::string& path, CacheEntry*& entry) {
    entry = nullptr;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        cache.Files.erase(path);
        return errno == ENOENT || errno == ENOTDIR ? LoadState::Missing : LoadState::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        cache.Files.erase(path);
        return LoadState::Unreadable;
    }
    auto it = cache.Files.find(path);
    bool known = it != cache.Files.end() && SameIdentity(it->second.Identity, IdentityOf(st));
    if (known && it->second.StampTrusted) {
        entry = &it->second;
        return LoadState::Loaded;
    }

    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        cache.Files.erase(path);
        return errno == ENOENT ? LoadState::Missing : LoadState::Unreadable;
    }
    struct stat fst {};
    std::string raw;
    bool ok = fstat(fd, &fst) == 0 && S_ISREG(fst.st_mode) && ReadAll(fd, raw);
    close(fd);
    if (!ok) {
        cache.Files.erase(path);
        return LoadState::Unreadable;
    }
    // Judged after the read: only a change made after it can go unseen.
    bool trusted = StampSettled(IdentityOf(fst));
    if (known && raw == it->second.Raw) {
        it->second.Identity = IdentityOf(fst);
        it->second.StampTrusted = trusted;
        entry = &it->second;
        return LoadState::Loaded;
    }
    if (it == cache.Files.end() && cache.Files.size() >= MaxCachedFiles) cache.Files.clear();
    CacheEntry& e = cache.Files[path];
    e.Identity = IdentityOf(fst);
    e.StampTrusted = trusted;
    e.Doc = Parse(raw);
    e.Raw = std::move(raw);
    entry = &e;
    return LoadState::Loaded;
}

bool WriteWhole(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// The rename is only durable once the directory holding the new name reaches the disk too. A failure
// here does not undo the replacement, which has already happened, so it is not reported.
void SyncDirectory(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool ReplaceFile(const std::string& path, const std::string& tempPath, const std::string& content,
                 FileIdentity* written) {
    int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // A file the user has made private stays private after the replacement.
    struct stat old {};
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);
    struct stat st {};
    bool ok = WriteWhole(fd, content) && fsync(fd) == 0 && fstat(fd, &st) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(tempPath.c_str());
        return false;
    }
    SyncDirectory(DirectoryOf(path));
    if (written) *written = IdentityOf(st);
    return true;
}

// A temporary name nobody else uses: another thread or a second copy of the program may be replacing
// the same file at the same moment.
std::string UniqueTempPath(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path p(path);
    std::string name = "." + p.filename().string() + "." + std::to_string(getpid()) + "." +
                       std::to_string(counter.fetch_add(1)) + ".tmp";
    return (p.parent_path() / name).string();
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// What a change does to the lines of a file.
enum class Outcome { Refused, Unchanged, Changed };
using Change = Outcome (*)(IniDoc& doc, const std::string& section, const std::string& key,
                           const std::string& value);

// The half-open range of lines of the first section of that name: header index and one past its last line.
bool FindSection(const IniDoc& doc, const std::string& folded, size_t& header, size_t& end) {
    for (size_t i = 0; i < doc.Lines.size(); ++i) {
        if (doc.Lines[i].Kind != IniLine::Header || doc.Lines[i].Name != folded) continue;
        header = i;
        end = i + 1;
        while (end < doc.Lines.size() && doc.Lines[end].Kind != IniLine::Header) ++end;
        return true;
    }
    return false;
}

Outcome SetValue(IniDoc& doc, const std::string& section, const std::string& key, const std::string& value) {
    std::string sec(Trim(section)), k(Trim(key));
    if (sec.empty() || HasLineBreak(sec) || sec.find(']') != std::string::npos) return Outcome::Refused;
    if (k.empty() || HasLineBreak(k) || k.find('=') != std::string::npos || k[0] == '[' || k[0] == ';')
        return Outcome::Refused;
    if (HasLineBreak(value)) return Outcome::Refused;
    std::string fk = Fold(k);
    size_t header = 0, end = 0;
    if (!FindSection(doc, Fold(sec), header, end)) {
        doc.Lines.push_back(ClassifyLine("[" + sec + "]"));
        doc.Lines.push_back(ClassifyLine(k + "=" + value));
        doc.FinalEol = true;
        return Outcome::Changed;
    }
    for (size_t i = header + 1; i < end; ++i) {
        IniLine& line = doc.Lines[i];
        if (line.Kind != IniLine::Entry || line.Name != fk) continue;
        // The key keeps the spelling it already has in the file.
        std::string_view t = Trim(line.Text);
        std::string text = std::string(Trim(t.substr(0, t.find('=')))) + "=" + value;
        if (text == line.Text) return Outcome::Unchanged;
        line = ClassifyLine(text);
        return Outcome::Changed;
    }
    // After the section's last non-blank line, so a blank line that sets off the next section stays put.
    size_t at = header + 1;
    for (size_t i = header + 1; i < end; ++i)
        if (!Trim(doc.Lines[i].Text).empty()) at = i + 1;
    if (at == doc.Lines.size()) doc.FinalEol = true;
    doc.Lines.insert(doc.Lines.begin() + std::ptrdiff_t(at), ClassifyLine(k + "=" + value));
    return Outcome::Changed;
}

Outcome RemoveKey(IniDoc& doc, const std::string& section, const std::string& key, const std::string&) {
    size_t header = 0, end = 0;
    if (!FindSection(doc, Fold(Trim(section)), header, end)) return Outcome::Unchanged;
    std::string fk = Fold(Trim(key));
    std::vector<IniLine> kept;
    kept.reserve(doc.Lines.size());
    for (size_t i = 0; i < doc.Lines.size(); ++i) {
        const IniLine& line = doc.Lines[i];
        if (i > header && i < end && line.Kind == IniLine::Entry && line.Name == fk) continue;
        kept.push_back(line);
    }
    if (kept.size() == doc.Lines.size()) return Outcome::Unchanged;
    doc.Lines = std::move(kept);
    return Outcome::Changed;
}

Outcome RemoveSection(IniDoc& doc, const std::string& section, const std::string&, const std::string&) {
    std::string folded = Fold(Trim(section));
    std::vector<IniLine> kept;
    kept.reserve(doc.Lines.size());
    bool dropping = false;
    for (const IniLine& line : doc.Lines) {
        if (line.Kind == IniLine::Header) dropping = line.Name == folded;
        if (!dropping) kept.push_back(line);
    }
    if (kept.size() == doc.Lines.size()) return Outcome::Unchanged;
    doc.Lines = std::move(kept);
    return Outcome::Changed;
}

// Reads the file as it is on disk now, applies the change, and replaces the file when its text changed.
bool Modify(const std::string& path, Change change, bool createWhenMissing, const std::string& section,
            const std::string& key, const std::string& value) {
    IniCache& cache = TheCache();
    std::lock_guard<std::mutex> guard(cache.Lock);
    CacheEntry* entry = nullptr;
    LoadState state = Load(cache, path, entry);
    if (state == LoadState::Unreadable) return false;  // never overwrite what could not be read
    if (state == LoadState::Missing && !createWhenMissing) return true;

    IniDoc doc = state == LoadState::Loaded ? entry->Doc : IniDoc{};
    Outcome outcome = change(doc, section, key, value);
    if (outcome == Outcome::Refused) return false;
    if (outcome == Outcome::Unchanged && state == LoadState::Loaded) return true;
    std::string content = Render(doc);

    FileIdentity written;
    if (!ReplaceFile(path, UniqueTempPath(path), content, &written)) return false;
    if (cache.Files.find(path) == cache.Files.end() && cache.Files.size() >= MaxCachedFiles) cache.Files.clear();
    CacheEntry& e = cache.Files[path];
    e.Identity = written;
    e.StampTrusted = StampSettled(written);
    BuildIndex(doc);
    e.Doc = std::move(doc);
    e.Raw = std::move(content);
    return true;
}

}  // namespace

std::string IniRead(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& def) {
    IniCache& cache = TheCache();
    std::lock_guard<std::mutex> guard(cache.Lock);
    CacheEntry* entry = nullptr;
    if (Load(cache, path, entry) != LoadState::Loaded) return def;
    auto it = entry->Doc.Values.find(IndexKey(Fold(Trim(section)), Fold(Trim(key))));
    return it == entry->Doc.Values.end() ? def : entry->Doc.Lines[it->second].Value;
}

bool IniWrite(const std::string& path, const std::string& section, const std::string& key,
              const std::string& value) {
    return Modify(path, SetValue, true, section, key, value);
}

bool IniDeleteKey(const std::string& path, const std::string& section, const std::string& key) {
    return Modify(path, RemoveKey, false, section, key, "");
}

bool IniDeleteSection(const std::string& path, const std::string& section) {
    return Modify(path, RemoveSection, false, section, "", "");
}

void IniForget(const std::string& path) {
    IniCache& cache = TheCache();
    std::lock_guard<std::mutex> guard(cache.Lock);
    cache.Files.erase(path);
}

bool ReplaceFileAtomically(const std::string& path, const std::string& tempPath, const std::string& content) {
    return ReplaceFile(path, tempPath, content, nullptr);
}
