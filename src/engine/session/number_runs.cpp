#include "engine/session/number_runs.hpp"

#include <algorithm>

namespace folionix::engine {
namespace {

// Walks the pairs of settled runs in order.
class NumberRunCursor {
  public:
    explicit NumberRunCursor(std::span<const NumberRuns::Run> runs) : runs_(runs) {
        if (!runs_.empty())
            number_ = runs_.front().first;
    }
    bool done() const { return at_ == runs_.size(); }
    NumberRuns::Pair pair() const { return {number_, runs_[at_].page}; }
    void next() {
        if (number_ < runs_[at_].last) {
            ++number_;
        } else if (++at_ < runs_.size()) {
            number_ = runs_[at_].first;
        }
    }

  private:
    std::span<const NumberRuns::Run> runs_;
    std::size_t at_ = 0;
    std::uint32_t number_ = 0;
};

bool number_runs_before(const NumberRuns::Run& a, const NumberRuns::Run& b) {
    return std::pair(a.first, a.page) < std::pair(b.first, b.page);
}

}  // namespace

void NumberRuns::add(std::uint32_t number, std::uint32_t page) {
    // Annotations are read one page at a time, in list order: most pairs extend the last run.
    if (!runs_.empty()) {
        Run& last = runs_.back();
        if (last.page == page && number >= last.first && number <= last.last + 1 &&
            last.last != UINT32_MAX) {
            last.last = std::max(last.last, number);
            return;
        }
    }
    runs_.push_back({number, number, page});
}

void NumberRuns::append_in_order(std::uint32_t number, std::uint32_t page) {
    if (!runs_.empty()) {
        Run& last = runs_.back();
        if (last.page == page && last.last == number)
            return;  // a duplicate
        if (last.page == page && last.last != UINT32_MAX && last.last + 1 == number) {
            last.last = number;
            return;
        }
    }
    runs_.push_back({number, number, page});
}

void NumberRuns::settle() {
    std::ranges::sort(runs_, number_runs_before);
    // Runs that neither overlap nor repeat a pair are in order already (the usual case); others
    // are laid out again pair by pair.
    bool ordered = true;
    for (std::size_t i = 1; i < runs_.size() && ordered; ++i) {
        const Run& a = runs_[i - 1];
        const Run& b = runs_[i];
        ordered = std::pair(a.last, a.page) < std::pair(b.first, b.page);
    }
    if (ordered)
        return;
    std::vector<Pair> pairs;
    for (const Run& run : runs_)
        for (std::uint64_t number = run.first; number <= run.last; ++number)
            pairs.emplace_back(static_cast<std::uint32_t>(number), run.page);
    std::ranges::sort(pairs);
    runs_.clear();
    for (const auto& [number, page] : pairs)
        append_in_order(number, page);
    runs_.shrink_to_fit();
}

void NumberRuns::pages_of(std::uint32_t number,
                          const std::function<void(std::uint32_t)>& found) const {
    // Settled runs hold their pairs in order, so their last numbers never decrease: the runs
    // holding `number` end the stretch of runs starting at or before it.
    const auto starts_after = [](std::uint32_t value, const Run& run) { return value < run.first; };
    auto it = std::upper_bound(runs_.begin(), runs_.end(), number, starts_after);
    while (it != runs_.begin()) {
        --it;
        if (it->last < number)
            break;
        found(it->page);
    }
}

NumberRuns NumberRuns::merged(const NumberRuns& a, const NumberRuns& b,
                              const std::function<bool(std::uint32_t)>& keep) {
    NumberRuns out;
    out.runs_.reserve(a.runs_.size() + b.runs_.size());
    NumberRunCursor left(a.runs_);
    NumberRunCursor right(b.runs_);
    while (!left.done() || !right.done()) {
        NumberRunCursor& from =
            right.done() || (!left.done() && left.pair() <= right.pair()) ? left : right;
        const auto [number, page] = from.pair();
        from.next();
        if (keep(page))
            out.append_in_order(number, page);
    }
    out.runs_.shrink_to_fit();
    return out;
}

}  // namespace folionix::engine
