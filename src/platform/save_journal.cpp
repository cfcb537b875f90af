#include "platform/save_journal.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace folionix::platform {

namespace fs = std::filesystem;

namespace {

// A note holds one path; anything longer is not a note of ours.
constexpr std::size_t max_note_bytes = 8192;
// Ends a note written whole; a note without it was cut short by the end of its process.
constexpr char note_end = '\n';

std::mutex journal_mutex;
std::optional<fs::path> journal;
std::atomic<std::uint64_t> next_note{0};

std::optional<fs::path> journal_folder() {
    std::lock_guard lock(journal_mutex);
    return journal;
}

bool note_name(const std::string& name) {
    return name.starts_with("save-") && name.ends_with(".note");
}

// ".NAME.folionix-" sixteen lower-case hex digits ".tmp", NAME neither empty nor holding a
// line break: the names the atomic writer gives.
bool temporary_name(const std::string& name) {
    constexpr std::string_view mark = ".folionix-";
    constexpr std::string_view end = ".tmp";
    constexpr std::size_t digits = 16;
    const std::size_t tail = mark.size() + digits + end.size();
    if (name.size() < 2 + tail || name[0] != '.' || !name.ends_with(end)) return false;
    const std::string_view rest = std::string_view(name).substr(name.size() - tail);
    if (!rest.starts_with(mark)) return false;
    const std::string_view own = std::string_view(name).substr(1, name.size() - 1 - tail);
    if (own.find_first_of("\r\n") != std::string_view::npos) return false;
    const std::string_view hex = rest.substr(mark.size(), digits);
    return std::ranges::all_of(hex, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// What a note says: the temporary file's path, whole when it ends with the terminator.
struct NoteText {
    std::string path;
    bool whole = false;
};

std::optional<NoteText> read_note(int fd) {
    std::string text(max_note_bytes + 1, '\0');
    const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
    if (got < 0 || static_cast<std::size_t>(got) > max_note_bytes) return std::nullopt;
    text.resize(static_cast<std::size_t>(got));
    NoteText note;
    note.whole = text.ends_with(note_end);
    if (note.whole) text.pop_back();
    note.path = std::move(text);
    return note;
}

// Opens a journal entry without waiting on it: a FIFO or device put in the folder would hold
// the start for good in a blocking open, and only a plain file can be a note.
int open_entry(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool plain_temporary(const fs::path& path) {
    struct stat st {};
    return path.is_absolute() && temporary_name(path.filename().string()) &&
           ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The temporary files a note of a dead save stands for. A whole note names one. A note cut
// short (the process died while writing it) names a beginning: every temporary file in that
// folder whose path starts so, unless a living save's note names it, for a living save notes
// its file whole before making it.
std::vector<fs::path> abandoned_by(const NoteText& note, const std::set<std::string>& live) {
    std::vector<fs::path> found;
    const fs::path named(note.path);
    if (note.whole) {
        if (plain_temporary(named) && !live.contains(note.path)) found.push_back(named);
        return found;
    }
    // Without a beginning of the file's name the note could stand for any file of the folder.
    if (!named.is_absolute() || !named.has_filename()) return found;
    std::error_code ec;
    fs::directory_iterator it(named.parent_path(), ec);
    if (ec) return found;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string path = it->path().string();
        if (path.starts_with(note.path) && plain_temporary(it->path()) && !live.contains(path))
            found.push_back(it->path());
    }
    return found;
}

}  // namespace

void set_save_journal(fs::path folder) {
    std::lock_guard lock(journal_mutex);
    if (folder.empty())
        journal.reset();
    else
        journal = std::move(folder);
}

SaveNote::~SaveNote() {
    // Removed before it is unlocked, so a clean-up never finds it free while the save is done.
    ::unlink(path_.c_str());
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

std::unique_ptr<SaveNote> SaveNote::begin() {
    const std::optional<fs::path> folder = journal_folder();
    if (!folder) return nullptr;
    std::error_code ec;
    fs::create_directories(*folder, ec);
    const fs::path path =
        *folder / fmt::format("save-{}-{}.note", ::getpid(), next_note.fetch_add(1));
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::unlink(path.c_str());
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<SaveNote>(new SaveNote(path, fd));
}

bool SaveNote::name(const fs::path& temporary) {
    std::error_code ec;
    const std::string text = fs::absolute(temporary, ec).string() + note_end;
    return ::ftruncate(fd_, 0) == 0 &&
           ::pwrite(fd_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

std::size_t remove_abandoned_saves(const fs::path& folder) {
    struct Dead {
        fs::path path;
        int fd;
    };
    std::vector<Dead> dead;
    std::set<std::string> live;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path path = it->path();
        if (!note_name(path.filename().string())) continue;
        const int fd = open_entry(path);
        if (fd < 0) continue;
        // A note its process still holds is a save under way; what it names is kept.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (const std::optional<NoteText> note = read_note(fd); note && note->whole)
                live.insert(note->path);
            ::close(fd);
            continue;
        }
        dead.push_back({path, fd});
    }
    std::size_t removed = 0;
    for (const Dead& note : dead) {
        if (const std::optional<NoteText> text = read_note(note.fd))
            for (const fs::path& temporary : abandoned_by(*text, live))
                if (::unlink(temporary.c_str()) == 0) ++removed;
        ::unlink(note.path.c_str());
        ::close(note.fd);
    }
    return removed;
}

}  // namespace folionix::platform
