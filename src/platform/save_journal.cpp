#include "platform/save_journal.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <system_error>

#include <fmt/format.h>

namespace folionix::platform {

namespace fs = std::filesystem;

namespace {

// A note holds one path; anything longer is not a note of ours.
constexpr std::size_t max_note_bytes = 8192;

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

bool temporary_name(const std::string& name) {
    static const std::regex form(R"(\..+\.folionix-[0-9a-f]{16}\.tmp)");
    return std::regex_match(name, form);
}

std::optional<std::string> read_note(int fd) {
    std::string text(max_note_bytes + 1, '\0');
    const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
    if (got <= 0 || static_cast<std::size_t>(got) > max_note_bytes) return std::nullopt;
    text.resize(static_cast<std::size_t>(got));
    return text;
}

// Removes the temporary file a note names, when it is a plain file of the temporary form.
bool remove_named(const std::string& text) {
    const fs::path temporary(text);
    struct stat st {};
    if (!temporary.is_absolute() || !temporary_name(temporary.filename().string()) ||
        ::lstat(temporary.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return ::unlink(temporary.c_str()) == 0;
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

std::unique_ptr<SaveNote> SaveNote::begin(const fs::path& temporary) {
    const std::optional<fs::path> folder = journal_folder();
    if (!folder) return nullptr;
    std::error_code ec;
    fs::create_directories(*folder, ec);
    const fs::path path =
        *folder / fmt::format("save-{}-{}.note", ::getpid(), next_note.fetch_add(1));
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    const std::string text = fs::absolute(temporary, ec).string();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ::unlink(path.c_str());
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<SaveNote>(new SaveNote(path, fd));
}

std::size_t remove_abandoned_saves(const fs::path& folder) {
    std::size_t removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path path = it->path();
        if (!note_name(path.filename().string())) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // A note its process still holds is a save under way.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        if (const std::optional<std::string> text = read_note(fd); text && remove_named(*text))
            ++removed;
        ::unlink(path.c_str());
        ::close(fd);
    }
    return removed;
}

}  // namespace folionix::platform
