#include "platform/mapped_file.hpp"

#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/thread_name.hpp"

namespace folionix::platform {

namespace {

// The signal the kernel sends when a leased file is opened to write. It goes to the thread that
// copies the bytes, never to another thread's system call; its handler passes the descriptor on.
constexpr int kLeaseSignal = SIGIO;

// Each mapping holds a descriptor open: past this many the files are read, so that documents
// never use up what the rest of the program may open.
constexpr std::size_t kMostMappings = 64;

// File systems whose every writer goes through this machine's kernel, so that the lease hears of
// it. A network or user-space file system may change a file from elsewhere without a word.
bool written_only_here(int fd) {
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0) return false;
    constexpr unsigned long kXfs = 0x58465342, kF2fs = 0xF2F52010, kBcachefs = 0xCA451A4E;
    switch (static_cast<unsigned long>(info.f_type)) {
        case EXT4_SUPER_MAGIC:  // also ext2 and ext3
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
        case kXfs:
        case kF2fs:
        case kBcachefs:
            return true;
        default:
            return false;
    }
}

int lease_pipe[2] = {-1, -1};

void on_lease_break(int, siginfo_t* info, void*) {
    const int saved = errno;
    const int fd = info->si_fd;
    [[maybe_unused]] const ssize_t n = ::write(lease_pipe[1], &fd, sizeof fd);
    errno = saved;
}

}  // namespace

// Every live mapping, and the thread that copies one into private memory when its lease breaks.
struct MappedFiles {
    std::mutex mutex;
    std::vector<MappedFile*> live;

    static MappedFiles& get() {
        // Never destroyed: a mapping may be let go while the program ends.
        static MappedFiles* files = new MappedFiles;
        return *files;
    }

    // The thread that hears the lease's signal (0: none), started with the first mapping.
    static pid_t listener() {
        static const pid_t thread = [] () -> pid_t {
            if (::pipe2(lease_pipe, O_CLOEXEC) != 0) return 0;
            struct sigaction action {};
            action.sa_sigaction = on_lease_break;
            action.sa_flags = SA_SIGINFO | SA_RESTART;
            sigemptyset(&action.sa_mask);
            if (::sigaction(kLeaseSignal, &action, nullptr) != 0) return 0;
            std::promise<pid_t> started;
            auto id = started.get_future();
            try {
                std::thread([&started] { get().copy_when_asked(started); }).detach();
            } catch (const std::system_error&) {
                return 0;
            }
            return id.get();
        }();
        return thread;
    }

    void copy_when_asked(std::promise<pid_t>& started) {
        set_current_thread_name("file leases");
        started.set_value(::gettid());
        for (;;) {
            int fd = -1;
            const ssize_t n = ::read(lease_pipe[0], &fd, sizeof fd);
            if (n < 0 && errno == EINTR) continue;
            if (n != sizeof fd) return;
            const std::lock_guard lock(mutex);
            for (MappedFile* file : live) {
                if (file->fd_ != fd || file->copied_) continue;
                copy_in_place(*file);
                ::fcntl(fd, F_SETLEASE, F_UNLCK);
            }
        }
    }

    std::size_t release_pages() {
        const std::lock_guard lock(mutex);
        std::size_t released = 0;
        for (const MappedFile* file : live) {
            // A copy holds the only bytes there are: its pages stay.
            if (file->copied_) continue;
            if (::madvise(file->data_, file->size_, MADV_DONTNEED) == 0) released += file->size_;
        }
        return released;
    }

    // Puts private memory holding the same bytes where the file's mapping was: readers on other
    // threads go on reading the same bytes at the same addresses throughout. The writer waits
    // for the lease meanwhile, so the file is as it was mapped.
    static void copy_in_place(MappedFile& file) {
        void* copy = ::mmap(nullptr, file.size_, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (copy == MAP_FAILED) return;  // the writer is not kept waiting for memory never had
        std::memcpy(copy, file.data_, file.size_);
        ::mprotect(copy, file.size_, PROT_READ);
        if (::mremap(copy, file.size_, file.size_, MREMAP_MAYMOVE | MREMAP_FIXED, file.data_) ==
            MAP_FAILED) {
            ::munmap(copy, file.size_);
            return;
        }
        file.copied_ = true;
    }
};

std::shared_ptr<const MappedFile> MappedFile::map(int fd, std::size_t size) {
    if (size == 0 || !written_only_here(fd)) return nullptr;
    const pid_t listener = MappedFiles::listener();
    if (listener == 0) return nullptr;
    // Held from the lease until the mapping is listed: a writer that comes meanwhile is answered
    // once it can be found.
    MappedFiles& files = MappedFiles::get();
    const std::lock_guard lock(files.mutex);
    if (files.live.size() >= kMostMappings) return nullptr;
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return nullptr;
    const f_owner_ex owner{F_OWNER_TID, listener};
    // The lease before the mapping: a writer that came first makes it fail.
    if (::fcntl(own, F_SETSIG, kLeaseSignal) != 0 || ::fcntl(own, F_SETOWN_EX, &owner) != 0 ||
        ::fcntl(own, F_SETLEASE, F_RDLCK) != 0) {
        ::close(own);
        return nullptr;
    }
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, own, 0);
    std::shared_ptr<MappedFile> file;
    if (data != MAP_FAILED) {
        try {
            files.live.reserve(files.live.size() + 1);
            file = std::make_shared<MappedFile>(own, static_cast<std::uint8_t*>(data), size);
        } catch (const std::bad_alloc&) {
        }
        if (!file) ::munmap(data, size);
    }
    if (!file) {
        ::fcntl(own, F_SETLEASE, F_UNLCK);
        ::close(own);
        return nullptr;
    }
    files.live.push_back(file.get());  // room reserved above
    // Starts reading a file that is not in the cache yet ahead of the first touches.
    ::madvise(data, size, MADV_WILLNEED);
    return file;
}

MappedFile::~MappedFile() {
    {
        MappedFiles& files = MappedFiles::get();
        const std::lock_guard lock(files.mutex);
        std::erase(files.live, this);
    }
    ::fcntl(fd_, F_SETLEASE, F_UNLCK);
    ::close(fd_);
    ::munmap(data_, size_);
}

bool MappedFile::copied() const {
    const std::lock_guard lock(MappedFiles::get().mutex);
    return copied_;
}

std::size_t release_mapped_pages() { return MappedFiles::get().release_pages(); }

}  // namespace folionix::platform
