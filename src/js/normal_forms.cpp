// A letter followed by a long run of combining marks of alternating classes is put in canonical
// order by ICU with an insertion sort, in time that grows with the square of the run. Here each
// character is decomposed by itself (ICU's full mapping, Hangul included), each run of marks is
// sorted by a stable counting sort on the combining class, and the composed forms are made by
// pairs, a mark composing with the last starter unless a mark between blocks it.
#include "js/normal_forms.hpp"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <vector>

namespace folionix::js {
namespace {

// How many characters are worked on between two questions whether to stop.
constexpr std::size_t kCharactersBetweenLooks = std::size_t{1} << 16;
// Runs of marks up to this long are sorted in place by insertion.
constexpr std::size_t kShortRun = 32;

struct Instances {
    const UNormalizer2* nfc = nullptr;
    const UNormalizer2* nfd = nullptr;
    const UNormalizer2* nfkc = nullptr;
    const UNormalizer2* nfkd = nullptr;
};

const Instances& instances() {
    static const Instances loaded = [] {
        Instances out;
        UErrorCode status = U_ZERO_ERROR;
        out.nfc = unorm2_getNFCInstance(&status);
        out.nfd = unorm2_getNFDInstance(&status);
        out.nfkc = unorm2_getNFKCInstance(&status);
        out.nfkd = unorm2_getNFKDInstance(&status);
        if (U_FAILURE(status))
            out = Instances{};
        return out;
    }();
    return loaded;
}

const UNormalizer2* boundaries_of(NormalForm form) {
    const Instances& all = instances();
    switch (form) {
        case NormalForm::C:
            return all.nfc;
        case NormalForm::D:
            return all.nfd;
        case NormalForm::KC:
            return all.nfkc;
        case NormalForm::KD:
            return all.nfkd;
    }
    return all.nfd;
}

// Whether the other data knows `c`: assigned by its version. An unassigned character has age 0.
bool known(UChar32 c, UnicodeVersion version) {
    UVersionInfo age{};
    u_charAge(c, age);
    if (age[0] == 0 && age[1] == 0) return false;
    return age[0] < version.major || (age[0] == version.major && age[1] <= version.minor);
}

bool boundary_before(const UNormalizer2* boundaries, UChar32 c, UnicodeVersion version) {
    return !known(c, version) || unorm2_hasBoundaryBefore(boundaries, c);
}

// A character with its combining class in the top byte, which orders marks.
using Mark = std::uint32_t;

Mark mark_of(UChar32 c, std::uint8_t combining_class) {
    return static_cast<Mark>(combining_class) << 24 | static_cast<Mark>(c);
}
std::uint8_t class_of(Mark mark) {
    return static_cast<std::uint8_t>(mark >> 24);
}
UChar32 character_of(Mark mark) {
    return static_cast<UChar32>(mark & 0xFFFFFF);
}

// Calls `each(mark)` for the characters of the full decomposition (canonical or compatibility)
// of every character of `text`; false as soon as `stopped` says so.
template <typename Each>
bool for_each_decomposed(const UNormalizer2* decomposition, UnicodeVersion version,
                         std::u16string_view text, const std::function<bool()>& stopped,
                         Each each) {
    std::array<UChar, 64> mapping{};
    std::size_t since_look = 0;
    for (std::size_t i = 0; i < text.size();) {
        UChar32 c = 0;
        U16_NEXT(text.data(), i, text.size(), c);
        if (++since_look == kCharactersBetweenLooks) {
            since_look = 0;
            if (stopped()) return false;
        }
        UErrorCode status = U_ZERO_ERROR;
        const bool is_known = known(c, version);
        const int32_t length =
            is_known ? unorm2_getDecomposition(decomposition, c, mapping.data(),
                                               static_cast<int32_t>(mapping.size()), &status)
                     : -1;
        if (!is_known) {
            each(mark_of(c, 0));
            continue;
        }
        if (U_FAILURE(status) || length < 0) {
            each(mark_of(c, u_getCombiningClass(c)));
            continue;
        }
        for (int32_t j = 0; j < length;) {
            UChar32 part = 0;
            U16_NEXT(mapping.data(), j, length, part);
            each(mark_of(part, u_getCombiningClass(part)));
        }
    }
    return true;
}

// Sorts marks[from, to), none a starter, by class, keeping the order of equal classes.
void sort_run(std::vector<Mark>& marks, std::size_t from, std::size_t to,
              std::vector<Mark>& scratch) {
    if (to - from <= kShortRun) {
        for (std::size_t i = from + 1; i < to; ++i) {
            const Mark mark = marks[i];
            std::size_t j = i;
            for (; j > from && class_of(marks[j - 1]) > class_of(mark); --j)
                marks[j] = marks[j - 1];
            marks[j] = mark;
        }
        return;
    }
    std::array<std::size_t, 257> starts{};
    for (std::size_t i = from; i < to; ++i)
        ++starts[class_of(marks[i]) + 1u];
    for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
    scratch.resize(to - from);
    for (std::size_t i = from; i < to; ++i) scratch[starts[class_of(marks[i])]++] = marks[i];
    std::copy(scratch.begin(), scratch.end(), marks.begin() + static_cast<std::ptrdiff_t>(from));
}

bool put_in_canonical_order(std::vector<Mark>& marks, const std::function<bool()>& stopped) {
    std::vector<Mark> scratch;
    std::size_t since_look = 0;
    for (std::size_t i = 0; i < marks.size();) {
        if (class_of(marks[i]) == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < marks.size() && class_of(marks[end]) != 0) ++end;
        sort_run(marks, i, end, scratch);
        since_look += end - i;
        if (since_look >= kCharactersBetweenLooks) {
            since_look = 0;
            if (stopped()) return false;
        }
        i = end;
    }
    return true;
}

// Canonical composition of a text in canonical order, in place: a character composes with the
// last starter unless a character between them is a starter or of a class as high as its own.
bool compose(std::vector<Mark>& marks, UnicodeVersion version,
             const std::function<bool()>& stopped) {
    const UNormalizer2* composition = instances().nfc;
    std::size_t kept = 0;
    std::size_t starter = SIZE_MAX;
    int last_class = -1;  // of the last character kept after the starter; -1: none
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if ((i + 1) % kCharactersBetweenLooks == 0 && stopped()) return false;
        const Mark mark = marks[i];
        const int mark_class = class_of(mark);
        if (starter != SIZE_MAX &&
            (last_class == -1 || (last_class != 0 && last_class < mark_class))) {
            const UChar32 composite =
                unorm2_composePair(composition, character_of(marks[starter]), character_of(mark));
            if (composite >= 0 && known(composite, version)) {
                marks[starter] = mark_of(composite, u_getCombiningClass(composite));
                continue;
            }
        }
        if (mark_class == 0) {
            starter = kept;
            last_class = -1;
        } else {
            last_class = mark_class;
        }
        marks[kept++] = mark;
    }
    marks.resize(kept);
    return true;
}

void append_utf16(const std::vector<Mark>& marks, std::u16string& out) {
    for (const Mark mark : marks) {
        const UChar32 c = character_of(mark);
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        }
    }
}

}  // namespace

bool normal_forms_available() {
    return instances().nfc != nullptr;
}

std::size_t normal_form_segment_end(NormalForm form, UnicodeVersion known_version,
                                    std::u16string_view text, std::size_t start) {
    const UNormalizer2* boundaries = boundaries_of(form);
    std::size_t i = start;
    UChar32 c = 0;
    U16_NEXT(text.data(), i, text.size(), c);
    while (i < text.size()) {
        std::size_t next = i;
        U16_NEXT(text.data(), next, text.size(), c);
        if (boundary_before(boundaries, c, known_version)) return i;
        i = next;
    }
    return text.size();
}

bool append_segment_normal_form(NormalForm form, UnicodeVersion version,
                                std::u16string_view segment, std::u16string& out,
                                const SegmentWork& work) {
    const Instances& all = instances();
    const bool compatibility = form == NormalForm::KC || form == NormalForm::KD;
    const UNormalizer2* decomposition = compatibility ? all.nfkd : all.nfd;
    // Counted first, so that what is held is asked for before it is taken: the characters and
    // a copy of them to sort, and the answer's two-byte characters.
    std::size_t count = 0;
    if (!for_each_decomposed(decomposition, version, segment, work.stopped,
                             [&count](Mark) { ++count; }))
        return false;
    if (!work.hold(count * (2 * sizeof(Mark) + 2 * sizeof(char16_t)))) return false;
    std::vector<Mark> marks;
    marks.reserve(count);
    if (!for_each_decomposed(decomposition, version, segment, work.stopped,
                             [&marks](Mark mark) { marks.push_back(mark); }) ||
        !put_in_canonical_order(marks, work.stopped))
        return false;
    if ((form == NormalForm::C || form == NormalForm::KC) && !compose(marks, version, work.stopped))
        return false;
    out.reserve(out.size() + 2 * marks.size());
    append_utf16(marks, out);
    return true;
}

}  // namespace folionix::js
