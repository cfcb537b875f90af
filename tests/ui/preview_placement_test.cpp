#include "ui/text/preview_placement.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace folionix::ui::edit_text {
namespace {

// Letters of three widths, so that where a row breaks hangs on which letters it holds; each ask
// is counted.
int asked = 0;
const GlyphMetrics metrics{[](char32_t c, const PreviewFormat& f) {
                               ++asked;
                               return f.size * (0.5f + static_cast<float>(c % 3) * 0.25f);
                           },
                           [](const PreviewFormat& f) { return 0.8f * f.size; }};

// A paragraph of `lines` page lines of words, each line its own section (sizes 9 to 11).
PreviewJob long_paragraph(int lines) {
    PreviewJob job;
    const char* words[] = {"lorem", "ip", "dolorous", "sit", "amet", "consectetur", "adip", "elit"};
    int w = 0;
    for (int line = 0; line < lines; ++line) {
        const std::size_t start = job.text.size();
        for (int k = 0; k < 6; ++k) {
            if (k > 0) job.text += ' ';
            job.text += words[w++ % 8];
        }
        PreviewSection section{start, job.text.size(), {}};
        section.format.size = 9.0f + static_cast<float>(line % 3);
        section.format.letter_spacing = line % 2 == 0 ? 0.25f : 0;
        job.sections.push_back(section);
        if (line + 1 < lines) job.text += '\n';
    }
    job.wrap_width = 260;
    job.page_lines_end = job.text.size();
    return job;
}

std::vector<LineAnchor> page_lines(int count) {
    std::vector<LineAnchor> anchors;
    for (int i = 0; i < count; ++i) {
        const double base = 700 - 12.0 * i;
        anchors.push_back({base, {static_cast<double>(i % 4), base - 2, 270, base + 8}});
    }
    return anchors;
}

// `job` with [at, at + removed) replaced by `typed`, its sections following the edit as the
// page's runs do: the one holding the edit takes what was typed.
PreviewJob edited(const PreviewJob& job, const std::string& initial, std::size_t at,
                  std::size_t removed, const std::string& typed) {
    PreviewJob out = job;
    out.text = job.text.substr(0, at) + typed + job.text.substr(at + removed);
    const auto moved = [&](std::size_t b) {
        return b <= at ? b : b >= at + removed ? b - removed + typed.size() : at + typed.size();
    };
    for (PreviewSection& s : out.sections) {
        const bool holds = s.start <= at && at <= s.end;
        s.start = moved(s.start);
        s.end = holds ? std::max(moved(s.end), at + typed.size()) : moved(s.end);
    }
    out.page_lines_end = unchanged_lines_end(initial, out.text);
    return out;
}

void expect_same(const PreviewLayout& a, const PreviewLayout& b) {
    ASSERT_EQ(a.rows.size(), b.rows.size());
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        const PreviewRow& x = a.rows[i];
        const PreviewRow& y = b.rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i);
        EXPECT_EQ(x.first, y.first);
        EXPECT_EQ(x.end, y.end);
        EXPECT_EQ(x.byte_start, y.byte_start);
        EXPECT_EQ(x.byte_end, y.byte_end);
        // Exactly: the rows taken over must draw where a whole layout draws them.
        EXPECT_EQ(x.top, y.top);
        EXPECT_EQ(x.baseline, y.baseline);
        EXPECT_EQ(x.height, y.height);
        EXPECT_EQ(x.left, y.left);
        EXPECT_EQ(x.width, y.width);
    }
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
        const PlacedGlyph& x = a.glyphs[i];
        const PlacedGlyph& y = b.glyphs[i];
        differ += x.byte != y.byte || x.bytes != y.bytes || x.code != y.code || x.section != y.section ||
                  x.x != y.x || x.advance != y.advance || x.rise != y.rise;
    }
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
}

struct Edit {
    const char* what;
    double where;  // of the text's length
    std::size_t removed;
    const char* typed;
};

// Each edit placed from the last layout must give what a whole layout of the new text gives,
// on page lines (rows placed by their number) and in a box of its own, and must measure only a
// few characters, not the paragraph.
TEST(PreviewPlacement, RowsTakenOverMatchAWholeLayout) {
    const Edit edits[] = {
        {"typed at the start", 0, 0, "x"},
        {"typed in the middle", 0.5, 0, "x"},
        {"typed at the end", 1, 0, "x"},
        {"deleted at the start", 0, 1, ""},
        {"deleted in the middle", 0.5, 1, ""},
        {"a line break in the middle", 0.5, 0, "\n"},
        {"a line feed deleted: two lines join", 0.5, 0, ""},  // where: the feed found below
        {"a long word wraps the row's last words down", 0.5, 0, " wonderfullylongword"},
        {"rows grow by one", 0.3, 0, " and a few more words than the row can hold, and then some"},
        {"rows shrink: a line's words deleted", 0.3, 30, ""},
        {"a space typed into a carried word", 0.5, 0, " "},
    };
    const PreviewJob start = long_paragraph(120);
    for (const bool on_page : {true, false}) {
        const std::vector<LineAnchor> anchors = on_page ? page_lines(120) : std::vector<LineAnchor>{};
        for (const Edit& e : edits) {
            SCOPED_TRACE(::testing::Message() << e.what << (on_page ? ", on page lines" : ", in a box"));
            std::size_t at = static_cast<std::size_t>(e.where * static_cast<double>(start.text.size()));
            std::size_t removed = e.removed;
            if (std::string(e.what).starts_with("a line feed")) {
                at = start.text.find('\n', at);
                removed = 1;
            }
            // One keystroke before: the paragraph no longer the page's own lines.
            const PreviewJob typed_before = edited(start, start.text, 7, 0, "y");
            const PlacedPreview before = place_preview_after(typed_before, metrics, anchors,
                                                             {0, 0, 270, 708}, 12, 1.5f, 1, 400, nullptr, nullptr);
            const std::size_t from = at >= 7 ? at + 1 : at;
            const PreviewJob job = edited(typed_before, start.text, std::min(from, typed_before.text.size() - removed),
                                          removed, e.typed);
            asked = 0;
            const PlacedPreview after = place_preview_after(job, metrics, anchors, {0, 0, 270, 708}, 12,
                                                            1.5f, 1, 400, &before.layout, &before.memo);
            const int asked_after = asked;
            asked = 0;
            const PlacedPreview whole = place_preview_after(job, metrics, anchors, {0, 0, 270, 708}, 12,
                                                            1.5f, 1, 400, nullptr, nullptr);
            expect_same(after.layout, whole.layout);
            EXPECT_LT(asked_after * 20, asked);
        }
    }
}

// A word typed a character a frame, each layout from the one before, ends as a whole layout.
TEST(PreviewPlacement, KeystrokesInARowFollowEachOther) {
    const PreviewJob start = long_paragraph(60);
    const std::vector<LineAnchor> anchors = page_lines(60);
    PreviewJob job = start;
    PlacedPreview last =
        place_preview_after(job, metrics, anchors, {0, 0, 270, 708}, 12, 1.5f, 1, 400, nullptr, nullptr);
    std::size_t at = start.text.size() / 2;
    for (const char c : std::string(" typing on and on, a word or two at a time")) {
        job = edited(job, start.text, at++, 0, std::string(1, c));
        last = place_preview_after(job, metrics, anchors, {0, 0, 270, 708}, 12, 1.5f, 1, 400,
                                   &last.layout, &last.memo);
    }
    for (int k = 0; k < 10; ++k) {  // then deleted back
        job = edited(job, start.text, --at, 1, "");
        last = place_preview_after(job, metrics, anchors, {0, 0, 270, 708}, 12, 1.5f, 1, 400,
                                   &last.layout, &last.memo);
    }
    expect_same(last.layout, place_preview_after(job, metrics, anchors, {0, 0, 270, 708}, 12, 1.5f,
                                                 1, 400, nullptr, nullptr)
                                 .layout);
}

// The page's lines placed beside the window, then copied to start the first keystroke from and
// to place it into: the keystroke gives a whole layout's rows, and is written into the copy's
// storage, which has room for what it typed, not into storage taken anew.
TEST(PreviewPlacement, AKeystrokePlacedFromAndIntoSpareCopiesMatchesAWholeLayout) {
    const PreviewJob start = long_paragraph(80);
    const std::vector<LineAnchor> anchors = page_lines(80);
    const PlacedPreview placed =
        place_preview_after(start, metrics, anchors, {0, 0, 270, 708}, 12, 1.5f, 1, 400, nullptr, nullptr);
    const PlacedPreview seed = spare_placement(placed);
    PlacedPreview room = spare_placement(placed);
    const PlacedGlyph* glyphs = room.layout.glyphs.data();
    const PreviewCluster* clusters = room.memo.clusters.data();
    const PreviewJob job = edited(start, start.text, start.text.size() / 2, 0, "xy");
    const PlacedPreview typed = place_preview_after(job, metrics, anchors, {0, 0, 270, 708}, 12, 1.5f, 1,
                                                    400, &seed.layout, &seed.memo, std::move(room));
    expect_same(typed.layout, place_preview_after(job, metrics, anchors, {0, 0, 270, 708}, 12, 1.5f, 1,
                                                  400, nullptr, nullptr)
                                  .layout);
    EXPECT_EQ(typed.layout.glyphs.data(), glyphs);
    EXPECT_EQ(typed.memo.clusters.data(), clusters);
}

// The row above decides where it breaks by the word that follows it: a space typed into the
// first word of a wrapped row lets its first half go up, and deleting it brings it back down.
TEST(PreviewPlacement, AWordSplitAtARowStartGoesUpARow) {
    PreviewJob job;
    job.text = std::string(20, 'a') + ' ' + std::string(60, 'c') + " dd";
    job.sections = {{0, job.text.size(), {}}};
    job.sections[0].format.size = 10;  // a 7.5, c 5, space 10
    job.wrap_width = 220;
    const PlacedPreview whole = place_preview_after(job, metrics, {}, {}, 12, 1, 1, 100, nullptr, nullptr);
    ASSERT_EQ(whole.layout.rows.size(), 3u);
    ASSERT_EQ(whole.layout.rows[1].byte_start, 21u);
    const PreviewJob split = edited(job, job.text, 31, 0, " ");
    const PlacedPreview up =
        place_preview_after(split, metrics, {}, {}, 12, 1, 1, 100, &whole.layout, &whole.memo);
    EXPECT_EQ(up.layout.rows[1].byte_start, 32u);  // ten of the c's went up
    expect_same(up.layout, place_preview_after(split, metrics, {}, {}, 12, 1, 1, 100, nullptr, nullptr).layout);
    PreviewJob joined = edited(split, job.text, 31, 1, "");
    joined.page_lines_end = 0;  // as typed elsewhere: not the page's own lines again
    const PlacedPreview down =
        place_preview_after(joined, metrics, {}, {}, 12, 1, 1, 100, &up.layout, &up.memo);
    expect_same(down.layout, whole.layout);
}

// Edits at random places of random paragraphs (words, line feeds, hyphens at line ends, wide
// characters, sections of other sizes and spacings; on page lines or not, centred or not), each
// placed from the last: where rows carried words down, joined lines or lost a row, the rows
// taken over must still be those of a whole layout.
TEST(PreviewPlacement, RandomEditsMatchAWholeLayout) {
    std::mt19937 random(7);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const std::vector<std::string> pieces = {"a", "b", "c", " ", " ", "-", "\n", "字", "é"};
    const auto some = [&](std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += pieces[pick(pieces.size())];
        return out;
    };
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(::testing::Message() << "trial " << trial);
        PreviewJob job;
        job.text = some(20 + pick(300));
        const std::string initial = job.text;
        for (std::size_t at = 0, k = 0; at < job.text.size(); ++k) {
            std::size_t end = std::min(job.text.size(), at + 10 + k * 37 % 50);
            while (end < job.text.size() && (static_cast<unsigned char>(job.text[end]) & 0xC0) == 0x80) ++end;
            PreviewSection section{at, end, {}};
            section.format.size = 8.0f + static_cast<float>(k % 3);
            section.format.letter_spacing = k % 2 == 1 ? 0.5f : 0;
            section.format.word_spacing = k % 4 == 1 ? 1.5f : 0;
            job.sections.push_back(section);
            at = end;
        }
        job.wrap_width = pick(4) == 0 ? std::numeric_limits<float>::infinity() : 30.0f + static_cast<float>(pick(120));
        job.centred = pick(3) == 0;
        job.page_lines_end = job.text.size();
        const std::vector<LineAnchor> anchors = pick(2) == 0 ? page_lines(1 + static_cast<int>(pick(6))) : std::vector<LineAnchor>{};
        // Each placement after the first written into the room of the one before the last.
        const auto place = [&](const PreviewJob& j, const PlacedPreview* last, PlacedPreview spare = {}) {
            return place_preview_after(j, metrics, anchors, {0, 600, 100, 708}, 12, 1.5f, 1, 150,
                                       last ? &last->layout : nullptr, last ? &last->memo : nullptr,
                                       std::move(spare));
        };
        PlacedPreview last = place(job, nullptr);
        PlacedPreview older;
        for (int step = 0; step < 12; ++step) {
            std::size_t at = pick(job.text.size() + 1);
            while (at < job.text.size() && (static_cast<unsigned char>(job.text[at]) & 0xC0) == 0x80) ++at;
            std::size_t removed = 0;
            for (std::size_t n = pick(3) == 0 ? pick(4) : 0; n > 0 && at + removed < job.text.size(); --n) {
                ++removed;
                while (at + removed < job.text.size() &&
                       (static_cast<unsigned char>(job.text[at + removed]) & 0xC0) == 0x80)
                    ++removed;
            }
            job = edited(job, initial, at, removed, some(pick(3)));
            PlacedPreview next = place(job, &last, std::move(older));
            older = std::exchange(last, std::move(next));
            const PlacedPreview whole = place(job, nullptr);
            ASSERT_NO_FATAL_FAILURE(expect_same(last.layout, whole.layout)) << "step " << step;
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// What the rows hang on besides the text (here the wrap width) changed: all placed anew.
TEST(PreviewPlacement, AnotherWidthLaysEveryRowOut) {
    const PreviewJob start = long_paragraph(20);
    const PlacedPreview before =
        place_preview_after(start, metrics, {}, {}, 12, 1, 1, 400, nullptr, nullptr);
    PreviewJob narrower = edited(start, start.text, 3, 0, "x");
    narrower.wrap_width = 120;
    const PlacedPreview after =
        place_preview_after(narrower, metrics, {}, {}, 12, 1, 1, 400, &before.layout, &before.memo);
    expect_same(after.layout,
                place_preview_after(narrower, metrics, {}, {}, 12, 1, 1, 400, nullptr, nullptr).layout);
}

}  // namespace
}  // namespace folionix::ui::edit_text
