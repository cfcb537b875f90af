/*
 * Builds pages of stacked grey strips and checks when the merge turns them into one image. The
 * strips helper makes the document, merge runs the step on its single page, and page_text shows
 * the content stream afterwards. Where strips do merge, the page is also drawn by mutool before
 * and after, and the two pictures are compared sample by sample. The other tests cover stacks that
 * must stay, names already in use, and cancelling.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "fixtures.hpp"
#include "optimize/fragment_merge.hpp"
#include "optimize/image_samples.hpp"
#include "optimize/page_content.hpp"

namespace folionix::optimize::fragments {
namespace {

using testing::name;

// The ids have meaning in b's document alone, so the three travel together. Copying the struct
// gives a test its own document to change.
struct Strips {
    testing::Builder b;
    cos::ObjectId page;
    std::vector<cos::ObjectId> images;
};

// Strips of 100 × 25 grey pixels, each drawn 612 × 198 points at one of the heights, each a
// shade of its own.
Strips strips(const std::vector<int>& heights, std::string_view before = "",
              cos::Dictionary extra_xobjects = {}) {
    Strips s;
    std::string content(before);
    cos::Dictionary xobjects = std::move(extra_xobjects);
    for (std::size_t i = 0; i < heights.size(); ++i) {
        // Shades run 40, 100, 160, 220 for four strips. With six, the cast wraps 280 to 24 and 340
        // to 84, so they still all differ.
        const cos::ObjectId id =
            s.b.add(testing::grey_image(100, 25, static_cast<std::uint8_t>(40 + 60 * i)));
        s.images.push_back(id);
        const std::string key = "S" + std::to_string(i);
        xobjects.set(key, id);
        // The height 198 is a quarter of the 792-point page, so offsets 594, 396, 198 and 0 fill
        // it without gap or overlap.
        content += "q 612 0 0 198 0 " + std::to_string(heights[i]) + " cm /" + key + " Do Q\n";
    }
    s.page = s.b.page(content, std::move(xobjects));
    return s;
}

std::uint64_t merge(Strips& s, Report& report) {
    return merge_image_fragments(s.b.doc, s.page, report, testing::always_go_on).value();
}

std::string page_text(const Strips& s) {
    const cos::Bytes bytes =
        page_content_bytes(s.b.doc, *testing::dict_of(s.b.doc, s.page).get("Contents"));
    return std::string(bytes.begin(), bytes.end());
}

// The page drawn by mutool at 20 dpi as grey samples.
std::string rendered(const cos::Document& doc) {
    testing::TempFile pdf(testing::written(doc), "strips.pdf");
    const auto out = testing::unique_temp_path("folionix-optimize-strips.pgm");
    // The picture goes through a file, and cat runs after mutool succeeds. The PDF's TempFile
    // stays in scope until the command is done.
    const std::string rendered =
        testing::command_output("mutool draw -q -r 20 -c gray -o " + out.string() + " " +
                                pdf.path() + " 1 && cat " + out.string());
    std::filesystem::remove(out);
    return rendered;
}

TEST(FragmentMerge, FourStackedStripsBecomeOneImageThatLooksTheSame) {
    // Strips are drawn from the top down, then from the bottom up. Drawing order must not decide
    // the row order of the merged image.
    for (const bool bottom_up : {false, true}) {
        Strips s = strips(bottom_up ? std::vector<int>{0, 198, 396, 594}
                                    : std::vector<int>{594, 396, 198, 0});
        const std::string before = rendered(s.b.doc);
        Report report;
        // The return value counts the strips taken up, the report counts the images made from
        // them: four and one.
        EXPECT_EQ(merge(s, report), 4u);
        EXPECT_EQ(report.merged_images, 1u);
        EXPECT_EQ(page_text(s), "q\n612 0 0 792 0 0 cm\n/FXMerged1 Do\nQ\n");
        const cos::Dictionary resources =
            *testing::dict_of(s.b.doc, s.page).get("Resources")->as_dict();
        auto merged = resources.get("XObject")->as_dict()->get_reference("FXMerged1");
        ASSERT_TRUE(merged);
        const cos::Stream* image = s.b.doc.get_object(merged->number)->as_stream();
        EXPECT_EQ(image->dict.get_integer("Width"), 100);
        // Four strips of 25 rows give 100 rows, while the width stays that of one strip.
        EXPECT_EQ(image->dict.get_integer("Height"), 100);
        const cos::Bytes samples = *images::decode_samples(*image, 1);
        // Top row from the highest strip, bottom row from the lowest.
        EXPECT_EQ(samples.front(), bottom_up ? 220 : 40);
        EXPECT_EQ(samples.back(), bottom_up ? 40 : 220);

        const std::string after = rendered(s.b.doc);
        // Equal sizes make the index loop valid for both strings. The lower bound of 100 catches a
        // mutool run that printed nothing, since two empty strings would otherwise compare as
        // equal.
        ASSERT_EQ(after.size(), before.size());
        ASSERT_GT(before.size(), 100u);
        int worst = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Plain char may be signed, in which case a sample of 220 would read as -36. The casts
            // bring both back to 0 to 255 before subtracting.
            worst = std::max(worst, std::abs(static_cast<std::uint8_t>(before[i]) -
                                             static_cast<std::uint8_t>(after[i])));
        }
        EXPECT_LE(worst, 8);
    }
}

TEST(FragmentMerge, WhatIsNotAStackStaysAsItWas) {
    const std::vector<std::pair<const char*, Strips>> cases = [] {
        std::vector<std::pair<const char*, Strips>> out;
        out.emplace_back("three strips", strips({594, 396, 198}));
        out.emplace_back("a stray parenthesis", strips({594, 396, 198, 0}, ") "));
        // The second strip spans 390 to 588, which leaves 6 points below the first one at 594 and
        // overlaps the third, whose top is 396. No run of four is left.
        out.emplace_back("a gap", strips({594, 390, 198, 0}));
        return out;
    }();
    for (const auto& [what, original] : cases) {
        // The merge changes the document, and the loop's binding is const, so each case runs on a
        // copy.
        Strips s = original;
        const std::string before = page_text(s);
        Report report;
        EXPECT_EQ(merge(s, report), 0u) << what;
        EXPECT_EQ(page_text(s), before) << what;
    }
}

TEST(FragmentMerge, MergedNamesSkipThoseTakenAndLaterRunsStillMerge) {
    // The taken name points at the page tree root, which is no image. It is the key in the XObject
    // dictionary that counts, so numbering moves on to 2.
    Strips s = strips({594, 396, 198, 0}, "", {{"FXMerged1", cos::ObjectId{1, 0}}});
    Report report;
    EXPECT_EQ(merge(s, report), 4u);
    EXPECT_NE(page_text(s).find("/FXMerged2 Do"), std::string::npos);

    // Six strips, a gap after the second: the first two stay, the last four merge.
    Strips gap = strips({1200, 1002, 790, 592, 394, 196});
    Report gap_report;
    EXPECT_EQ(merge(gap, gap_report), 4u);
    const std::string text = page_text(gap);
    EXPECT_NE(text.find("/S0 Do"), std::string::npos);
    EXPECT_NE(text.find("/S1 Do"), std::string::npos);
    EXPECT_EQ(text.find("/S2 Do"), std::string::npos);
}

TEST(FragmentMerge, CancellingStopsBeforeTheFirstMerge) {
    Strips s = strips({594, 396, 198, 0});
    Report report;
    // The callback refuses at its first call, and that must come back as the cancelled error and
    // not as a count of zero.
    auto result =
        merge_image_fragments(s.b.doc, s.page, report, [](const Progress&) { return false; });
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), Error::cancelled());
}

}  // namespace
}  // namespace folionix::optimize::fragments
