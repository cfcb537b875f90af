#include "cos/parallel_reading.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "cos/bulk_reading.hpp"

namespace folionix::cos {
namespace {

// Made at start-up, so that a Null is at hand when memory has run out.
const SharedObject kParallelReadingNull = share(Object());

// get_object (or load_object_entries, with `keys`) that reads every failure, an exception (an
// allocation failure) too, as a Null.
SharedObject parallel_reading_get(const Document& document, std::uint32_t number,
                                  const std::optional<parser::KeptKeys>& keys) noexcept {
    try {
        if (!keys) {
            return document.get_object(number);
        }
        auto loaded = document.load_object_entries(number, *keys);
        return loaded ? std::move(*loaded) : kParallelReadingNull;
    } catch (...) {
        return kParallelReadingNull;
    }
}

// The object when it needs no parsing: changed in memory or already in the document's cache.
SharedObject parallel_reading_at_hand(const Document& document, std::uint32_t number) {
    if (document.changes.contains(number)) {
        return parallel_reading_get(document, number, std::nullopt);
    }
    const auto cached = document.object_cache->find(number);
    return cached && *cached ? **cached : nullptr;
}

std::size_t parallel_reading_threads(std::size_t objects) {
    const std::size_t wanted = std::min(objects / kParallelReadMinimum, kParallelReadThreads);
    if (wanted < 2) {
        return 1;
    }
    // Asking costs a read of /sys, so it is asked once.
    static const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(wanted, cores);
}

// The objects to parse, in runs that threads claim one after another: pages of one document can
// differ tenfold in what they hold, so equal shares handed out at the start left the thread with
// the heaviest run working alone. Runs stay long enough that neighbouring numbers, which tend to
// share an object stream, are mostly read by one fork, which then decodes the stream once.
class ParallelRuns {
public:
    ParallelRuns(std::vector<std::uint32_t> numbers, std::vector<std::size_t> indices,
                 std::size_t threads)
        : numbers_(std::move(numbers)), indices_(std::move(indices)) {
        const std::size_t runs = threads * kRunsPerThread;
        length_ = std::max<std::size_t>(1, (numbers_.size() + runs - 1) / runs);
    }

    std::size_t size() const { return numbers_.size(); }

    // The next run nobody has claimed; empty once all are.
    bool claim(std::span<const std::uint32_t>& numbers, std::span<const std::size_t>& indices) {
        const std::size_t begin = next_.fetch_add(length_, std::memory_order_relaxed);
        if (begin >= numbers_.size()) {
            return false;
        }
        const std::size_t count = std::min(length_, numbers_.size() - begin);
        numbers = std::span(numbers_).subspan(begin, count);
        indices = std::span(indices_).subspan(begin, count);
        return true;
    }

private:
    static constexpr std::size_t kRunsPerThread = 4;
    std::vector<std::uint32_t> numbers_;
    std::vector<std::size_t> indices_;
    std::size_t length_ = 1;
    std::atomic<std::size_t> next_{0};
};

// Marks each index taken in `taken`; one left unmarked (by an exception) the caller reads again.
void parallel_reading_run(const Document& document, ParallelRuns& runs,
                          const std::function<void(std::size_t, SharedObject)>& take,
                          std::span<char> taken, std::optional<parser::KeptKeys> keys) noexcept {
    try {
        ForkedDocument fork = document.fork();
        std::span<const std::uint32_t> numbers;
        std::span<const std::size_t> indices;
        while (runs.claim(numbers, indices)) {
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                try {
                    take(indices[i], get_object_trimmed(fork, numbers[i], keys));
                    taken[indices[i]] = 1;
                } catch (...) {
                }
            }
        }
    } catch (...) {
    }
}

// Shares out the objects that must be parsed, when there are enough to pay for threads.
void parallel_reading_parse(const Document& document, std::span<const std::uint32_t> numbers,
                            const std::function<void(std::size_t, SharedObject)>& take,
                            std::span<char> taken, std::optional<parser::KeptKeys> keys) {
    // In the order asked (see ParallelRuns).
    std::vector<std::uint32_t> to_parse;
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (!taken[i]) {
            to_parse.push_back(numbers[i]);
            indices.push_back(i);
        }
    }
    const std::size_t threads = parallel_reading_threads(to_parse.size());
    if (threads < 2) {
        return;
    }
    ParallelRuns runs(std::move(to_parse), std::move(indices), threads);
    std::vector<std::jthread> workers;
    workers.reserve(threads - 1);
    try {
        for (std::size_t t = 1; t < threads; ++t) {
            workers.emplace_back(parallel_reading_run, std::cref(document), std::ref(runs),
                                 std::cref(take), taken, keys);
        }
    } catch (...) {
        // Fewer threads claim the runs; what none could take stays unmarked for the caller.
    }
    parallel_reading_run(document, runs, take, taken, keys);
}

}  // namespace

void read_objects(const Document& document, std::span<const std::uint32_t> numbers,
                  const std::function<void(std::size_t, SharedObject)>& take,
                  std::optional<parser::KeptKeys> keys) {
    std::vector<char> taken(numbers.size(), 0);
    try {
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            if (SharedObject object = parallel_reading_at_hand(document, numbers[i])) {
                take(i, std::move(object));
                taken[i] = 1;
            }
        }
        parallel_reading_parse(document, numbers, take, taken, keys);
    } catch (...) {
        // What the steps above did not take is read below, one by one.
    }
    // Few objects, or what a thread could not take, are read as get_object reads them (into the
    // document's caches, as a single read would; a part of one is not kept).
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (!taken[i]) {
            take(i, parallel_reading_get(document, numbers[i], keys));
        }
    }
}

std::vector<SharedObject> load_objects(const Document& document,
                                       std::span<const std::uint32_t> numbers,
                                       std::optional<parser::KeptKeys> keys) {
    std::vector<SharedObject> objects(numbers.size());
    read_objects(
        document, numbers,
        [&](std::size_t index, SharedObject object) { objects[index] = std::move(object); }, keys);
    return objects;
}

}  // namespace folionix::cos
