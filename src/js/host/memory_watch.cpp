#include "js/host/memory_watch.hpp"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <string_view>

#include "js/host/jsapi.hpp"

namespace folionix::js {
namespace {

// Growth of the resident size after which the run's zone is counted again. Far below the heap
// limit, so that a run is stopped soon after it passes the limit, and far above what a form
// script allocates, so that ordinary runs are never counted.
constexpr std::uint64_t kCountStep = std::uint64_t{32} << 20;
constexpr std::int64_t kLookEveryNs = 2'000'000;

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The process's resident bytes, or 0 when they cannot be read. Opened afresh each time: a
// descriptor kept open would go on reading the parent after a fork.
std::uint64_t resident_bytes() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0) return 0;
    // "size resident shared ...", in pages.
    std::string_view line(text, static_cast<std::size_t>(got));
    const std::size_t gap = line.find(' ');
    if (gap == std::string_view::npos) return 0;
    line.remove_prefix(gap + 1);
    std::uint64_t pages = 0;
    std::from_chars(line.data(), line.data() + line.size(), pages);
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

std::size_t allocated_size(const void* pointer) {
    return ::malloc_usable_size(const_cast<void*>(pointer));
}

// Bytes the zone of `global` holds: its cells and what is allocated for them. False when the
// engine could not count (it ran out of memory for its own tables).
bool zone_bytes(JSContext* cx, JS::HandleObject global, std::uint64_t& bytes) {
    JS::TabSizes sizes;
    if (!JS::AddSizeOfTab(cx, global, allocated_size, nullptr, &sizes)) return false;
    bytes = std::uint64_t{sizes.objects_} + sizes.strings_ + sizes.private_ + sizes.other_;
    return true;
}

}  // namespace

void MemoryWatch::start() {
    base_resident_ = resident_bytes();
    next_look_ns_ = now_ns() + kLookEveryNs;
}

bool MemoryWatch::over(JSContext* cx, std::uint64_t limit) {
    const std::int64_t now = now_ns();
    if (now < next_look_ns_) return false;
    next_look_ns_ = now + kLookEveryNs;
    const std::uint64_t resident = resident_bytes();
    // Memory given back lowers the base, so that growing again is seen as growth.
    if (resident < base_resident_) base_resident_ = resident;
    if (resident - base_resident_ < kCountStep) return false;
    base_resident_ = resident;
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    if (!global) return false;
    // The walk counts cells that are already garbage; only what outlives a collection is held.
    std::uint64_t bytes = 0;
    if (!zone_bytes(cx, global, bytes) || bytes <= limit) return false;
    JS_GC(cx);
    return zone_bytes(cx, global, bytes) && bytes > limit;
}

}  // namespace folionix::js
