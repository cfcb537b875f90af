/*
 * Compares two documents word by word and describes the changes with their places on the pages.
 * compare_words turns each word into a 64-bit key and passes both key lists to diff_keys, which
 * strips the common ends, then searches a small middle with Myers' algorithm or splits a large one
 * at words unique to both sides. The resulting script has one entry for each kept, removed or
 * added word. compare_words walks it with an index into each word list, making each run of edits
 * one Change, and report_text prints the result. Equal keys count as equal words; the texts aren't
 * compared again.
 */
#include "compare/text_comparison.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/siphash.hpp"

namespace folionix::compare {

namespace {

using Keys = std::span<const std::uint64_t>;

// Myers' search is used only on middles this small: its trace grows with the square of the
// edit distance.
constexpr std::size_t kMyersLimit = 3000;
// Bounds the recursion of diff_keys: past this depth a middle still too large for Myers is written
// as removed and added whole.
constexpr unsigned kMaxAnchorDepth = 8;

void append(std::vector<DiffOp>& script, DiffOp op, std::size_t count) {
    script.insert(script.end(), count, op);
}

// Finds a shortest script of deletes and inserts. Diagonal k holds the points with x - y = k, x
// counting old keys used and y new ones; v keeps the furthest x reached on each. Round d spends
// one more edit than the round before and then follows matches at no cost. The saved rounds are
// afterwards walked back from the end to recover the path.
void myers(Keys a, Keys b, std::vector<DiffOp>& script) {
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(a.size());
    const std::ptrdiff_t m = static_cast<std::ptrdiff_t>(b.size());
    const std::ptrdiff_t max = n + m;
    // Shifts diagonals -(max + 1) to max + 1 onto indices from 0. With n = 2 and m = 1, max is 3,
    // the offset is 4 and v has 9 slots for diagonals -4 to 4.
    const std::ptrdiff_t offset = max + 1;
    std::vector<std::ptrdiff_t> v(static_cast<std::size_t>(2 * max + 3), 0);
    std::vector<std::vector<std::ptrdiff_t>> trace;
    const auto at = [&](std::vector<std::ptrdiff_t>& values, std::ptrdiff_t k) -> std::ptrdiff_t& {
        return values[static_cast<std::size_t>(k + offset)];
    };
    std::ptrdiff_t distance = 0;
    for (std::ptrdiff_t d = 0; d <= max; ++d) {
        // The values before this round, for diagonals -(d + 1) .. d + 1.
        trace.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
        bool done = false;
        // Round d touches only diagonals of its own parity and reads only those of the other, so v
        // can be updated in place.
        for (std::ptrdiff_t k = -d; k <= d; k += 2) {
            // Arrives from diagonal k + 1 by an insert, which leaves x as it is, or from k - 1 by
            // a delete, which adds 1, whichever gets further; a tie goes to the delete. In round 0
            // the zero stored at diagonal 1 serves as the start.
            std::ptrdiff_t x = (k == -d || (k != d && at(v, k - 1) < at(v, k + 1)))
                                   ? at(v, k + 1)
                                   : at(v, k - 1) + 1;
            std::ptrdiff_t y = x - k;
            while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
                ++x;
                ++y;
            }
            at(v, k) = x;
            if (x >= n && y >= m) {
                done = true;
                break;
            }
        }
        if (done) {
            distance = d;
            break;
        }
    }
    std::vector<DiffOp> backwards;
    std::ptrdiff_t x = n, y = m;
    for (std::ptrdiff_t d = distance; d >= 0; --d) {
        std::vector<std::ptrdiff_t>& saved = trace[static_cast<std::size_t>(d)];
        const auto old_v = [&](std::ptrdiff_t k) { return saved[static_cast<std::size_t>(k + d + 1)]; };
        const std::ptrdiff_t k = x - y;
        // Must repeat the forward choice exactly, ties included, or the walk back would follow a
        // path the search never took.
        const std::ptrdiff_t previous =
            (k == -d || (k != d && old_v(k - 1) < old_v(k + 1))) ? k + 1 : k - 1;
        const std::ptrdiff_t px = old_v(previous);
        const std::ptrdiff_t py = px - previous;
        // Matches came after the round's edit, so going backwards they are taken off first, down
        // to the point where the edit ended.
        while (x > px && y > py) {
            backwards.push_back(DiffOp::Equal);
            --x;
            --y;
        }
        // Round 0 has matches but no edit. There px is 0 and py is -1, so the loop above stops at
        // x = 0, the start of both lists.
        if (d > 0) backwards.push_back(x == px ? DiffOp::Insert : DiffOp::Delete);
        x = px;
        y = py;
    }
    script.insert(script.end(), backwards.rbegin(), backwards.rend());
}

// Deletes come before inserts. With one side empty this is a plain run of the other operation, and
// with both empty it adds nothing.
void replace_whole(Keys a, Keys b, std::vector<DiffOp>& script) {
    append(script, DiffOp::Delete, a.size());
    append(script, DiffOp::Insert, b.size());
}

// Keys found exactly once in each middle, in the longest chain whose new positions increase.
std::vector<std::pair<std::size_t, std::size_t>> patience_anchors(Keys a, Keys b) {
    struct Seen {
        std::size_t count = 0;
        std::size_t last = 0;
    };
    std::unordered_map<std::uint64_t, Seen> in_old, in_new;
    for (std::size_t i = 0; i < a.size(); ++i) {
        Seen& seen = in_old[a[i]];
        ++seen.count;
        seen.last = i;
    }
    for (std::size_t j = 0; j < b.size(); ++j) {
        // Keeping only keys that the old side has means that the in_old[key] lookup below finds an
        // existing entry and adds none.
        if (!in_old.contains(b[j])) continue;
        Seen& seen = in_new[b[j]];
        ++seen.count;
        seen.last = j;
    }
    std::vector<std::pair<std::size_t, std::size_t>> candidates;
    for (const auto& [key, seen] : in_new) {
        const Seen& old_seen = in_old[key];
        if (seen.count == 1 && old_seen.count == 1) candidates.emplace_back(old_seen.last, seen.last);
    }
    // The map yields candidates in no fixed order. Sorting by old position makes the result
    // repeatable and leaves only the new positions to be put in increasing order.
    std::sort(candidates.begin(), candidates.end());
    std::vector<std::size_t> tops;  // indices into candidates
    std::vector<std::optional<std::size_t>> predecessor(candidates.size());
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        // tops[p] is the candidate with the smallest new position so far that ends a chain of p +
        // 1, so the tops increase and can be searched by halves. For new positions 5, 2, 7, 3: 5
        // opens pile 0, 2 replaces it, 7 opens pile 1, and 3 replaces 7 with 2 as predecessor. The
        // chain is 2, 3.
        const std::size_t pile = static_cast<std::size_t>(
            std::partition_point(tops.begin(), tops.end(),
                                 [&](std::size_t top) {
                                     return candidates[top].second < candidates[c].second;
                                 }) -
            tops.begin());
        if (pile > 0) predecessor[c] = tops[pile - 1];
        if (pile == tops.size()) {
            tops.push_back(c);
        } else {
            tops[pile] = c;
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> chain;
    // The top of the last pile ends a longest chain; predecessors lead from it to the front, hence
    // the reversal afterwards.
    for (std::optional<std::size_t> c = tops.empty() ? std::nullopt : std::optional(tops.back()); c;
         c = predecessor[*c]) {
        chain.push_back(candidates[*c]);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

std::string joined_text(std::span<const Word> words) {
    std::string text;
    for (const Word& word : words) {
        if (!text.empty()) text += ' ';
        text += word.text;
    }
    return text;
}

// A NaN coordinate offered by a word leaves the box's edge where it was.
double lower(double kept, double offered) { return std::isnan(offered) ? kept : std::min(kept, offered); }
double upper(double kept, double offered) { return std::isnan(offered) ? kept : std::max(kept, offered); }

std::string_view kind_label(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::Inserted: return "Inserted";
        case ChangeKind::Deleted: return "Deleted";
        case ChangeKind::Replaced: break;
    }
    return "Replaced";
}

}  // namespace

std::uint64_t word_key(std::string_view text) {
    std::vector<std::uint8_t> message(text.begin(), text.end());
    // Ends the message with a byte that valid UTF-8 text never contains.
    message.push_back(0xFF);
    return base::siphash13(0, 0, message);
}

// Appends the steps from old_keys to new_keys in order. Equal and Delete entries together number
// old_keys.size(), Equal and Insert entries new_keys.size(); compare_words relies on this to keep
// its indices within the word lists. For A B C D against A X D, the common ends leave B C against
// X.
void diff_keys(Keys old_keys, Keys new_keys, std::vector<DiffOp>& script, unsigned depth) {
    const std::size_t shorter = std::min(old_keys.size(), new_keys.size());
    std::size_t prefix = 0;
    while (prefix < shorter && old_keys[prefix] == new_keys[prefix]) ++prefix;
    std::size_t suffix = 0;
    // The suffix may use only what the prefix left over. For A A against A the prefix takes 1 and
    // shorter - prefix is 0, so the single A isn't matched twice.
    while (suffix < shorter - prefix &&
           old_keys[old_keys.size() - 1 - suffix] == new_keys[new_keys.size() - 1 - suffix]) {
        ++suffix;
    }
    append(script, DiffOp::Equal, prefix);
    const Keys a = old_keys.subspan(prefix, old_keys.size() - prefix - suffix);
    const Keys b = new_keys.subspan(prefix, new_keys.size() - prefix - suffix);
    if (a.size() + b.size() <= kMyersLimit) {
        if (a.empty() || b.empty()) {
            replace_whole(a, b, script);
        } else {
            myers(a, b, script);
        }
    } else if (depth > kMaxAnchorDepth) {
        replace_whole(a, b, script);
    } else {
        const auto anchors = patience_anchors(a, b);
        // With no word unique to both sides there is nowhere to split, so the whole middle becomes
        // one replacement.
        if (anchors.empty()) {
            replace_whole(a, b, script);
        } else {
            std::size_t old_from = 0, new_from = 0;
            // The gap before each anchor is compared on its own, and the anchor itself adds one
            // Equal. Anchors increase strictly on both sides, so i - old_from and j - new_from
            // can't wrap below zero.
            for (const auto& [i, j] : anchors) {
                diff_keys(a.subspan(old_from, i - old_from), b.subspan(new_from, j - new_from),
                          script, depth + 1);
                script.push_back(DiffOp::Equal);
                old_from = i + 1;
                new_from = j + 1;
            }
            diff_keys(a.subspan(old_from), b.subspan(new_from), script, depth + 1);
        }
    }
    append(script, DiffOp::Equal, suffix);
}

// Collects the text, page and line boxes of one side of a change. A side without words gets only
// the anchor's box and page, which show where the other side's words would belong; with no anchor
// either, it keeps its defaults.
ChangeSide side_from_words(std::span<const Word> words, const Word* anchor) {
    ChangeSide side;
    if (words.empty()) {
        if (anchor != nullptr) {
            side.anchor = anchor->box;
            side.page = anchor->page;
        }
        return side;
    }
    side.text = joined_text(words);
    side.page = words.front().page;
    for (const Word& word : words) {
        const Box& w = word.box;
        const double h = w[3] - w[1];
        if (!side.boxes.empty()) {
            Box& last = side.boxes.back();
            // A word extends the last box if it sits on the same line and follows closely. At
            // height 10 that means a vertical offset below 5 and a gap below 20. The floors of 1
            // and 4 keep the limits usable for flat boxes: at height 0 they are 0.5 and 8.
            const bool same_line = std::abs(last[1] - w[1]) < std::max(h, 1.0) * 0.5;
            const bool close = w[0] - last[2] < std::max(h, 4.0) * 2;
            const bool not_left = w[0] >= last[0] - 1;
            if (same_line && close && not_left) {
                last = {lower(last[0], w[0]), lower(last[1], w[1]), upper(last[2], w[2]),
                        upper(last[3], w[3])};
                continue;
            }
        }
        side.boxes.push_back(w);
    }
    return side;
}

TextComparison compare_words(std::span<const Word> old_words, std::span<const Word> new_words) {
    std::vector<std::uint64_t> old_keys, new_keys;
    old_keys.reserve(old_words.size());
    new_keys.reserve(new_words.size());
    for (const Word& word : old_words) old_keys.push_back(word_key(word.text));
    for (const Word& word : new_words) new_keys.push_back(word_key(word.text));
    std::vector<DiffOp> script;
    script.reserve(std::max(old_words.size(), new_words.size()));
    diff_keys(old_keys, new_keys, script);

    TextComparison result;
    result.old_words = old_words.size();
    result.new_words = new_words.size();
    std::size_t step = 0, o = 0, n = 0;
    // Gives the word now at the index, the one after the change, or the last word when the change
    // is at the end; null if that document has no words.
    const auto anchor_of = [](std::span<const Word> words, std::size_t at) -> const Word* {
        if (words.empty()) return nullptr;
        return at < words.size() ? &words[at] : &words.back();
    };
    while (step < script.size()) {
        if (script[step] == DiffOp::Equal) {
            ++step;
            ++o;
            ++n;
            continue;
        }
        const std::size_t old_start = o, new_start = n;
        // Edits between two Equal steps form one change in whatever order they come: Delete,
        // Insert, Insert gives 1 removed and 2 added words, a Replaced.
        while (step < script.size() && script[step] != DiffOp::Equal) {
            if (script[step] == DiffOp::Delete) {
                ++o;
            } else {
                ++n;
            }
            ++step;
        }
        const auto removed = old_words.subspan(old_start, o - old_start);
        const auto added = new_words.subspan(new_start, n - new_start);
        Change change;
        change.kind = !removed.empty() && !added.empty() ? ChangeKind::Replaced
                      : !removed.empty()                 ? ChangeKind::Deleted
                                                         : ChangeKind::Inserted;
        change.old_side = side_from_words(removed, anchor_of(old_words, o));
        change.new_side = side_from_words(added, anchor_of(new_words, n));
        result.changes.push_back(std::move(change));
    }
    return result;
}

std::string report_text(const TextComparison& comparison, std::string_view old_name,
                        std::string_view new_name) {
    std::size_t replaced = 0, inserted = 0, deleted = 0;
    for (const Change& change : comparison.changes) {
        if (change.kind == ChangeKind::Replaced) ++replaced;
        if (change.kind == ChangeKind::Inserted) ++inserted;
        if (change.kind == ChangeKind::Deleted) ++deleted;
    }
    std::string report = fmt::format(
        "Compare Report\n\nOld file: {}\nNew file: {}\n\n{} changes: {} replaced, {} inserted, {} "
        "deleted.\n",
        old_name, new_name, comparison.changes.size(), replaced, inserted, deleted);
    if (comparison.changes.empty()) report += "\nThe documents' text is identical.\n";
    for (std::size_t i = 0; i < comparison.changes.size(); ++i) {
        const Change& change = comparison.changes[i];
        // Pages are held from 0 and printed from 1. A side without words shows its anchor's page,
        // and its text line is left out below.
        report += fmt::format("\n{}. {} (old page {}, new page {})\n", i + 1, kind_label(change.kind),
                              change.old_side.page + 1, change.new_side.page + 1);
        if (!change.old_side.text.empty()) report += fmt::format("   Old: {}\n", change.old_side.text);
        if (!change.new_side.text.empty()) report += fmt::format("   New: {}\n", change.new_side.text);
    }
    return report;
}

}  // namespace folionix::compare
