/*
 * Builds a command line from a dialog request, runs the picker program as a child and turns its
 * output into paths. show() drives the sequence: spawn with a pipe on the child's standard output,
 * register the process with the control, read to end of file, reap, then judge the result. Once
 * the child has been spawned, each path through show() reaches the reaping step before it returns.
 * The control is shared with whoever stops the dialog, so attaching and detaching must bracket the
 * time in which the process id is valid.
 */
#include "jobs/zenity_picker.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "log/log.hpp"

extern char** environ;

namespace folionix::jobs {

namespace {

// zenity's answer when the user closed the dialog without choosing.
constexpr int kCancelledStatus = 1;

// Offers each extension as given and in ASCII upper case, since pattern matching may depend on
// case. A name "PDF|A" with the extension "pdf" gives "--file-filter=PDF/A | *.pdf *.PDF"; an
// extension already in upper case is added once.
std::string filter_argument(const FileFilter& filter) {
    // "|" separates the name from the patterns in zenity's syntax.
    std::string name = filter.name;
    for (char& c : name) {
        if (c == '|') c = '/';
    }
    std::string patterns;
    for (const std::string& ext : filter.extensions) {
        std::string upper = ext;
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        patterns += fmt::format(" *.{}", ext);
        if (upper != ext) patterns += fmt::format(" *.{}", upper);
    }
    return fmt::format("--file-filter={} |{}", name, patterns);
}

// The starting point: a folder alone ends in "/" so the dialog opens inside it.
std::string start_argument(const DialogRequest& request) {
    std::filesystem::path start;
    if (request.folder) {
        std::error_code ec;
        // Resolved against this process's current directory; when that fails, the folder is passed
        // on as it was given.
        start = std::filesystem::absolute(*request.folder, ec);
        if (ec) start = *request.folder;
    }
    if (request.file_name) {
        // Without a folder, `start` is still empty here and the result is the file name alone.
        // "/home/docs" with "a.pdf" gives "--filename=/home/docs/a.pdf".
        start /= *request.file_name;
        return "--filename=" + start.string();
    }
    std::string text = start.string();
    if (!text.empty() && text.back() != '/') text += '/';
    return "--filename=" + text;
}

// Closes whichever ends are still open on every way out of show(); -1 marks an end that is not
// open.
struct Pipe {
    int read = -1;
    int write = -1;
    ~Pipe() {
        if (read >= 0) ::close(read);
        if (write >= 0) ::close(write);
    }
};

std::string errno_text(int code) { return std::strerror(code); }

}  // namespace

std::vector<std::string> zenity_arguments(const DialogRequest& request) {
    std::vector<std::string> args{"--file-selection", "--title=" + request.title};
    switch (request.kind) {
        case DialogKind::Save:
            args.emplace_back("--save");
            args.emplace_back("--confirm-overwrite");
            break;
        case DialogKind::Folder:
            args.emplace_back("--directory");
            break;
        case DialogKind::OpenMany:
            args.emplace_back("--multiple");
            // parse_picker_output splits at line feeds, so this separator and that function must
            // change together.
            args.emplace_back("--separator=\n");
            break;
        case DialogKind::OpenOne:
            break;
    }
    if (request.kind != DialogKind::Folder) {
        for (const FileFilter& filter : request.filters) {
            args.push_back(filter_argument(filter));
        }
    }
    if (request.folder || request.file_name) {
        args.push_back(start_argument(request));
    }
    return args;
}

// For "/a/x.pdf\n/a/y.pdf\n", OpenMany yields both paths and the other kinds only "/a/x.pdf".
// Blank lines are skipped, and empty output gives an empty list.
std::vector<std::filesystem::path> parse_picker_output(DialogKind kind, std::string_view output) {
    if (!output.empty() && output.back() == '\n') output.remove_suffix(1);
    std::vector<std::filesystem::path> paths;
    while (!output.empty()) {
        const auto end = output.find('\n');
        std::string_view line = output.substr(0, end);
        if (!line.empty()) paths.emplace_back(std::string(line));
        // Must leave the loop here: npos + 1 wraps to 0, so the prefix removal below would take
        // nothing away and the loop would never end.
        if (end == std::string_view::npos) break;
        output.remove_prefix(end + 1);
    }
    if (kind != DialogKind::OpenMany && paths.size() > 1) paths.resize(1);
    return paths;
}

DialogAnswer ZenityPicker::show(const DialogRequest& request, DialogControl& control) {
    if (control.stopped()) return std::unexpected(std::string("the file dialog was stopped"));

    std::vector<std::string> args = zenity_arguments(request);
    args.insert(args.begin(), program_);
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn
    // has returned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    Pipe out;
    int fds[2];
    // Close-on-exec keeps both original descriptors out of the started program. The copy that dup2
    // makes for its standard output does not carry the flag and stays open.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return std::unexpected(fmt::format("couldn't start {}: {}", program_, errno_text(errno)));
    }
    out.read = fds[0];
    out.write = fds[1];

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The toolkit's warnings would only clutter the program's own terminal.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // A group of its own, so stopping the dialog also ends any helper it started that would
    // otherwise keep the output pipe open.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    // The spawn functions return their error code instead of setting errno, hence errno_text(rc)
    // below.
    const int rc = ::posix_spawnp(&pid, program_.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return std::unexpected(fmt::format("couldn't start {}: {}", program_, errno_text(rc)));
    }
    ::close(out.write);
    // The parent's write end has to be closed before reading, or read() would never report end of
    // file. The -1 stops the destructor from closing the same number again.
    out.write = -1;
    // A false result is acted on only after the loop and the reaping, so the child is not left
    // behind as a zombie.
    const bool attached = control.attach_process(pid);

    std::string output;
    bool too_long = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out.read, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (output.size() + static_cast<std::size_t>(n) > kMaxPickerOutputBytes) {
            too_long = true;  // keep draining so the child is never blocked on a full pipe
            continue;
        }
        output.append(buffer, static_cast<std::size_t>(n));
    }

    // Wait without reaping first: until the child is reaped its id cannot be reused, so a stop()
    // racing with its end can only ever signal this child.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 &&
           errno == EINTR) {
    }
    // Has to come before waitpid, which frees the process id for reuse.
    control.detach_process();
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    // Tested before the status, because a child killed by a stop would otherwise be reported as
    // ended by a signal.
    if (!attached || control.stopped()) {
        return std::unexpected(std::string("the file dialog was stopped"));
    }
    if (WIFSIGNALED(status)) {
        return std::unexpected(
            fmt::format("the file dialog ended with signal {}", WTERMSIG(status)));
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Cancelling is a successful answer with no paths, not an error.
    if (code == kCancelledStatus) return std::vector<std::filesystem::path>{};
    if (code != 0) {
        return std::unexpected(fmt::format("the file dialog ended with status {}", code));
    }
    if (too_long) return std::unexpected(std::string("the file dialog printed too much"));
    return parse_picker_output(request.kind, output);
}

}  // namespace folionix::jobs
