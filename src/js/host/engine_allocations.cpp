#include "js/host/engine_allocations.hpp"

#include <elf.h>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "js/host/engine_patch.hpp"
#include "js/host/jsapi.hpp"

namespace folionix::js {
namespace {

// Blocks below this size are neither counted nor refused: they belong to cells, which the
// engine's own heap limit bounds, and some of the engine's small allocations may not fail
// without ending the process.
constexpr std::size_t kCounted = std::size_t{4} << 10;

struct Charged {
    AllocationAccount* account;
    std::size_t bytes;
};

// The counted blocks, by address, in shards so that frees on the engine's helper threads seldom
// wait for the script thread.
struct Shard {
    std::mutex mutex;
    std::unordered_map<void*, Charged> blocks;
};
constexpr std::size_t kShards = 16;
std::array<Shard, kShards>& shards() {
    static auto* all = new std::array<Shard, kShards>();  // frees may come after exit began
    return *all;
}
std::atomic<std::int64_t> counted_blocks{0};

Shard& shard_of(const void* pointer) {
    return shards()[(reinterpret_cast<std::uintptr_t>(pointer) >> 12) % kShards];
}

thread_local AllocationAccount* current_account = nullptr;

void record(void* pointer, AllocationAccount* account, std::size_t bytes) {
    account->add(static_cast<std::int64_t>(bytes));
    Shard& shard = shard_of(pointer);
    std::lock_guard lock(shard.mutex);
    const auto [entry, added] = shard.blocks.try_emplace(pointer, Charged{account, bytes});
    if (added) {
        counted_blocks.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // A block at this address was given back without the wrappers (freed outside the engine
    // library): its charge ends here.
    if (entry->second.account)
        entry->second.account->add(-static_cast<std::int64_t>(entry->second.bytes));
    entry->second = Charged{account, bytes};
}

// The block's charge, taken off its account; none when it was not counted.
std::optional<Charged> release(void* pointer) {
    if (counted_blocks.load(std::memory_order_relaxed) == 0)
        return std::nullopt;
    if (::malloc_usable_size(pointer) < kCounted)
        return std::nullopt;
    Shard& shard = shard_of(pointer);
    std::lock_guard lock(shard.mutex);
    const auto found = shard.blocks.find(pointer);
    if (found == shard.blocks.end())
        return std::nullopt;
    const Charged charged = found->second;
    shard.blocks.erase(found);
    counted_blocks.fetch_sub(1, std::memory_order_relaxed);
    if (charged.account)
        charged.account->add(-static_cast<std::int64_t>(charged.bytes));
    return charged;
}

// Whether this allocation is refused. Only where the engine's caller reports a failure as the
// script's out-of-memory error may it be: much of the engine's bookkeeping (its store buffer,
// cell sets, the tables of a collection) may not fail and ends the process when it does, so
// those blocks are counted and never refused; a run past its bound then ends at its next
// interrupt. Nothing is refused while the engine collects.
bool refused(std::size_t bytes, bool refusable) {
    AllocationAccount* account = current_account;
    return refusable && account != nullptr && bytes >= kCounted && account->refuses(bytes) &&
           !JS::RuntimeHeapIsBusy();
}

void* made(void* pointer, std::size_t bytes) {
    if (pointer != nullptr && bytes >= kCounted && current_account != nullptr)
        record(pointer, current_account, bytes);
    return pointer;
}

void* counted_malloc(std::size_t bytes, bool refusable) {
    if (refused(bytes, refusable)) {
        errno = ENOMEM;
        return nullptr;
    }
    return made(std::malloc(bytes), bytes);
}

void* counted_calloc(std::size_t count, std::size_t size, bool refusable) {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes))
        return std::calloc(count, size);
    if (refused(bytes, refusable)) {
        errno = ENOMEM;
        return nullptr;
    }
    return made(std::calloc(count, size), bytes);
}

void counted_free(void* pointer) {
    if (pointer != nullptr)
        release(pointer);
    std::free(pointer);
}

void* counted_realloc(void* pointer, std::size_t bytes, bool refusable) {
    if (pointer == nullptr)
        return counted_malloc(bytes, refusable);
    const std::optional<Charged> old = release(pointer);
    const std::size_t old_bytes = old ? old->bytes : 0;
    const auto restore = [&] {
        if (old && old->account)
            record(pointer, old->account, old->bytes);
    };
    if (bytes > old_bytes && refused(bytes - old_bytes, refusable)) {
        restore();
        errno = ENOMEM;
        return nullptr;
    }
    void* moved = std::realloc(pointer, bytes);
    if (moved == nullptr) {
        if (bytes != 0)
            restore();  // the old block stays
        return nullptr;
    }
    AllocationAccount* account = current_account ? current_account : old ? old->account : nullptr;
    if (account != nullptr && bytes >= kCounted)
        record(moved, account, bytes);
    return moved;
}

void* counted_memalign(std::size_t alignment, std::size_t bytes, bool refusable) {
    if (refused(bytes, refusable)) {
        errno = ENOMEM;
        return nullptr;
    }
    return made(::memalign(alignment, bytes), bytes);
}

// The engine library's plain calls of the C allocator: the engine's own code reaches them
// through its arenas (below) or where it cannot take a failure, so none is refused.
void* imported_malloc(std::size_t bytes) { return counted_malloc(bytes, false); }
void* imported_calloc(std::size_t count, std::size_t size) {
    return counted_calloc(count, size, false);
}
void* imported_realloc(void* pointer, std::size_t bytes) {
    return counted_realloc(pointer, bytes, false);
}
void* imported_memalign(std::size_t alignment, std::size_t bytes) {
    return counted_memalign(alignment, bytes, false);
}
int imported_posix_memalign(void** out, std::size_t alignment, std::size_t bytes) {
    const int failed = ::posix_memalign(out, alignment, bytes);
    if (failed == 0)
        made(*out, bytes);
    return failed;
}

// The engine names an arena with each allocation of its own. Its builds on the C allocator give
// every arena the same id; the host gives the arenas of a script's values ids of their own
// (mark_value_arenas), so that the allocation can tell them apart.
constexpr arena_id_t kStringArena = 1;       // string characters, string builders
constexpr arena_id_t kBufferArena = 2;       // array buffer contents
// Beyond this size a block of the engine's general arena is a value's (an array's elements,
// a vector a script filled): its bookkeeping blocks stay far smaller.
constexpr std::size_t kLargeGeneralBlock = std::size_t{1} << 20;

bool arena_refusable(arena_id_t arena, std::size_t bytes) {
    return arena == kStringArena || arena == kBufferArena || bytes >= kLargeGeneralBlock;
}

void* arena_malloc(arena_id_t arena, std::size_t bytes) {
    return counted_malloc(bytes, arena_refusable(arena, bytes));
}
void* arena_calloc(arena_id_t arena, std::size_t count, std::size_t size) {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) bytes = SIZE_MAX;
    return counted_calloc(count, size, arena_refusable(arena, bytes));
}
void* arena_realloc(arena_id_t arena, void* pointer, std::size_t bytes) {
    return counted_realloc(pointer, bytes, arena_refusable(arena, bytes));
}
void* arena_memalign(arena_id_t arena, std::size_t alignment, std::size_t bytes) {
    return counted_memalign(alignment, bytes, arena_refusable(arena, bytes));
}

struct Route {
    std::string_view name;
    void* wrapper;
};
const Route kRoutes[] = {
    {"malloc", reinterpret_cast<void*>(&imported_malloc)},
    {"calloc", reinterpret_cast<void*>(&imported_calloc)},
    {"realloc", reinterpret_cast<void*>(&imported_realloc)},
    {"free", reinterpret_cast<void*>(&counted_free)},
    {"posix_memalign", reinterpret_cast<void*>(&imported_posix_memalign)},
    {"memalign", reinterpret_cast<void*>(&imported_memalign)},
};

// Writes `value` into an entry of the import table, which may lie in the part made read-only
// after loading; that part is made read-only again.
void write_entry(void** entry, void* value, ElfW(Addr) relro_start, ElfW(Addr) relro_end) {
    const auto address = reinterpret_cast<ElfW(Addr)>(entry);
    const bool read_only = address >= relro_start && address < relro_end;
    const auto page_size = static_cast<ElfW(Addr)>(::sysconf(_SC_PAGESIZE));
    void* page = reinterpret_cast<void*>(address & ~(page_size - 1));
    if (read_only && ::mprotect(page, page_size, PROT_READ | PROT_WRITE) != 0)
        return;
    __atomic_store_n(entry, value, __ATOMIC_RELEASE);
    if (read_only)
        ::mprotect(page, page_size, PROT_READ);
}

int route_object(dl_phdr_info* info, std::size_t, void* found) {
    const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
    if (name.find("/libmozjs-") == std::string_view::npos)
        return 0;
    const ElfW(Dyn)* dynamic = nullptr;
    ElfW(Addr) relro_start = 0, relro_end = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + header.p_vaddr);
        if (header.p_type == PT_GNU_RELRO) {
            relro_start = info->dlpi_addr + header.p_vaddr;
            relro_end = relro_start + header.p_memsz;
        }
    }
    if (dynamic == nullptr)
        return 0;
    // The loader has already turned these into addresses of the loaded object.
    const auto at = [&](ElfW(Addr) value) {
        return value < info->dlpi_addr ? value + info->dlpi_addr : value;
    };
    const ElfW(Sym)* symbols = nullptr;
    const char* strings = nullptr;
    const ElfW(Rela) * tables[2] = {nullptr, nullptr};
    std::size_t sizes[2] = {0, 0};
    for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        switch (entry->d_tag) {
            case DT_SYMTAB:
                symbols = reinterpret_cast<const ElfW(Sym)*>(at(entry->d_un.d_ptr));
                break;
            case DT_STRTAB:
                strings = reinterpret_cast<const char*>(at(entry->d_un.d_ptr));
                break;
            case DT_JMPREL:
                tables[0] = reinterpret_cast<const ElfW(Rela)*>(at(entry->d_un.d_ptr));
                break;
            case DT_PLTRELSZ:
                sizes[0] = entry->d_un.d_val;
                break;
            case DT_RELA:
                tables[1] = reinterpret_cast<const ElfW(Rela)*>(at(entry->d_un.d_ptr));
                break;
            case DT_RELASZ:
                sizes[1] = entry->d_un.d_val;
                break;
            default:
                break;
        }
    }
    if (symbols == nullptr || strings == nullptr)
        return 0;
    int routed = 0;
    for (int t = 0; t < 2; ++t) {
        if (tables[t] == nullptr)
            continue;
        for (std::size_t i = 0; i < sizes[t] / sizeof(ElfW(Rela)); ++i) {
            const ElfW(Rela)& relocation = tables[t][i];
            const auto type = ELF64_R_TYPE(relocation.r_info);
            if (type != R_X86_64_JUMP_SLOT && type != R_X86_64_GLOB_DAT)
                continue;
            const std::string_view symbol =
                strings + symbols[ELF64_R_SYM(relocation.r_info)].st_name;
            for (const Route& route : kRoutes) {
                if (symbol != route.name)
                    continue;
                write_entry(reinterpret_cast<void**>(info->dlpi_addr + relocation.r_offset),
                            route.wrapper, relro_start, relro_end);
                ++routed;
            }
        }
    }
    *static_cast<int*>(found) += routed;
    return 1;
}

// The engine's arena functions, each a stub that drops the arena and jumps to the C allocator;
// the bytes after the jump fill the space up to the next function.
constexpr std::int16_t kAnyByte = -1;
constexpr std::int16_t kShiftedOnce[] = {0x48, 0x89, 0xf7, 0xe9, kAnyByte, kAnyByte, kAnyByte,
                                         kAnyByte, 0x0f, 0x1f, 0x84, 0x00, 0x00, 0x00, 0x00,
                                         0x00};
constexpr std::int16_t kShiftedTwice[] = {0x48, 0x89, 0xf7, 0x48, 0x89, 0xd6, 0xe9, kAnyByte,
                                          kAnyByte, kAnyByte, kAnyByte, 0x0f, 0x1f, 0x44, 0x00,
                                          0x00};

bool route_arenas() {
    bool routed = redirect_engine_function("moz_arena_malloc", kShiftedOnce,
                                           reinterpret_cast<void*>(&arena_malloc));
    routed &= redirect_engine_function("moz_arena_calloc", kShiftedTwice,
                                       reinterpret_cast<void*>(&arena_calloc));
    routed &= redirect_engine_function("moz_arena_realloc", kShiftedTwice,
                                       reinterpret_cast<void*>(&arena_realloc));
    routed &= redirect_engine_function("moz_arena_memalign", kShiftedTwice,
                                       reinterpret_cast<void*>(&arena_memalign));
    return routed;
}

}  // namespace

void AllocationAccount::start_run(std::uint64_t limit, const std::atomic<bool>* stop) {
    limit_ = limit;
    stop_ = stop;
    kept_ = 0;
    next_collection_ = limit / 2;
}

// What the run holds now: the blocks it made, what its natives keep and its collected heap.
std::uint64_t AllocationAccount::used() const {
    const std::int64_t held = held_.load(std::memory_order_relaxed) + kept_;
    return (held > 0 ? static_cast<std::uint64_t>(held) : 0) + cell_bytes_;
}

bool AllocationAccount::wants_collection() const {
    return limit_ != UINT64_MAX && used() >= next_collection_;
}

void AllocationAccount::collected() {
    next_collection_ = std::max(limit_ / 2, used() + limit_ / 8);
}

void AllocationAccount::end_run() {
    limit_ = UINT64_MAX;
    stop_ = nullptr;
    kept_ = 0;
}

bool AllocationAccount::fits(std::uint64_t bytes) const {
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed))
        return false;
    if (limit_ == UINT64_MAX)
        return true;
    const std::uint64_t now = used();
    return now <= limit_ && bytes <= limit_ - now;
}

bool AllocationAccount::charge(std::int64_t bytes) {
    if (bytes > 0 && !fits(static_cast<std::uint64_t>(bytes)))
        return false;
    kept_ += bytes;
    return true;
}

bool AllocationAccount::refuses(std::size_t bytes) const {
    return !fits(bytes);
}

bool route_engine_allocations() {
    static const int routed = [] {
        int count = 0;
        dl_iterate_phdr(route_object, &count);
        return count;
    }();
    static const bool arenas = route_arenas();
    return routed > 0 && arenas;
}

void mark_value_arenas() {
    ::js::StringBufferArena = kStringArena;
    ::js::ArrayBufferContentsArena = kBufferArena;
}

void set_thread_account(AllocationAccount* account) {
    current_account = account;
}

AllocationAccount* thread_account() {
    return current_account;
}

void forget_account(AllocationAccount* account) {
    for (Shard& shard : shards()) {
        std::lock_guard lock(shard.mutex);
        for (auto& [pointer, charged] : shard.blocks) {
            if (charged.account == account)
                charged.account = nullptr;
        }
    }
}

}  // namespace folionix::js
