/*
 * Runs the content scanner over short hand-written content streams and checks the summary it fills
 * in: the paintings outside tagged or artifact content, whether text or images occur, and the
 * fonts referred to. A test first puts the forms, images and fonts its content names into a
 * Fixture, then calls scan, which looks them up there, so the objects must be in place before that
 * call. The last two tests chain forms together to pin the depth limit and the way counts
 * multiply.
 */
#include <gtest/gtest.h>

#include <string>

#include "a11y/checker/content_scan.hpp"
#include "a11y/structure.hpp"
#include "fixture.hpp"

namespace folionix::a11y::checker {
namespace {

using a11y::testing::Fixture;

// The scanner reports by writing through the context into summary, and the results are filed under
// key 0. The resources text must parse to a dictionary, because the result is dereferenced
// unchecked.
ContentSummary scan(Fixture& f, std::string_view content, std::string_view resources) {
    ContentSummary summary;
    ScanContext context{f.doc, summary, 0};
    const cos::Dictionary res = *a11y::testing::pdf(resources).as_dict();
    scan_page_content(context, cos::ByteView(reinterpret_cast<const std::uint8_t*>(content.data()),
                                             content.size()),
                      res, false, 0);
    return summary;
}

// A summary with nothing untagged has no entry for key 0, so a missing entry reads as zero.
std::uint64_t untagged(const ContentSummary& s) {
    auto found = s.untagged_paint.find(0);
    return found == s.untagged_paint.end() ? 0 : found->second;
}

TEST(CheckerContentScan, CountsPaintingOutsideTaggedOrArtifactContent) {
    struct Case {
        std::string_view content;
        std::uint64_t untagged;
        bool text;
        bool image;
    };
    // P1 carries an MCID directly, P2 reaches one through object 11, and P3 has a property list
    // without an MCID. Only the first two make their content tagged.
    const std::string_view resources =
        "<< /Properties << /P1 << /MCID 3 >> /P2 11 0 R /P3 << /ActualText (x) >> >> "
        "/XObject << /Im 12 0 R /Fm 13 0 R /Self 14 0 R /Bare 15 0 R >> >>";
    // Paths count at the operator that paints them, so "0 0 m 1 1 l S" is one painting, while "re
    // W n" only sets a clip and is none.
    const std::vector<Case> cases{
        {"/P <</MCID 0>> BDC BT (a) Tj ET EMC", 0, true, false},
        {"BT (a) Tj ET", 1, true, false},
        {"/Artifact BMC BT (a) Tj ET EMC", 0, true, false},
        {"/Artifact <</Type /Pagination>> BDC 0 0 1 1 re f EMC", 0, false, false},
        {"/Span <</ActualText (x)>> BDC 0 0 1 1 re f EMC", 1, false, false},
        {"/P /P1 BDC 0 0 m 1 1 l S EMC", 0, false, false},
        {"/P /P2 BDC 0 0 m 1 1 l S EMC", 0, false, false},
        {"/P /P3 BDC 0 0 m 1 1 l S EMC", 1, false, false},
        {"/P /Missing BDC 0 0 m 1 1 l S EMC", 1, false, false},
        {"/Im Do", 1, false, true},
        {"/P <</MCID 1>> BDC /Im Do EMC", 0, false, true},
        {"BI /W 1 /H 1 /CS /G /BPC 8 ID \x01 EI", 1, false, true},
        // A form painted from tagged content: nothing inside counts.
        {"/P <</MCID 1>> BDC /Fm Do EMC", 0, true, true},
        // Painted twice outside marked content: counted twice (Tj, image, rectangle each time).
        {"/Fm Do /Fm Do", 6, true, true},
        // A form painting itself is scanned once on the path.
        {"/Self Do", 1, false, false},
        // A form without resources of its own borrows those of its painter.
        {"/Bare Do", 1, false, true},
        {"EMC EMC BT (a) Tj ET", 1, true, false},
        // Marked content left open ends with its stream.
        {"/P <</MCID 0>> BDC 0 0 1 1 re f", 0, false, false},
        {"0 0 1 1 re W n 1 0 0 1 5 5 cm", 0, false, false},
    };
    for (const Case& c : cases) {
        Fixture f("");
        f.put(11, "<< /MCID 7 >>");
        f.put_stream(12, "<< /Subtype /Image /Width 1 /Height 1 >>", "x");
        f.put_stream(13,
                     "<< /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /Im 12 0 R >> "
                     ">> >>",
                     "BT (b) Tj ET /Im Do 0 0 1 1 re f");
        // The form's own resources name the form itself, so its Do would recurse without end if
        // the scanner did not notice the repeat. The rectangle after it gives the expected count
        // of one.
        f.put_stream(14, "<< /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /Self 14 0 R >> >> >>",
                     "/Self Do 0 0 1 1 re S");
        f.put_stream(15, "<< /Subtype /Form /BBox [0 0 1 1] >>", "/Im Do");
        const ContentSummary s = scan(f, c.content, resources);
        EXPECT_EQ(untagged(s), c.untagged) << c.content;
        EXPECT_EQ(s.has_text, c.text) << c.content;
        EXPECT_EQ(s.has_image, c.image) << c.content;
        // The key itself must be absent when the count is zero, which untagged() cannot tell apart
        // from a stored zero.
        EXPECT_EQ(s.untagged_paint.contains(0), c.untagged > 0) << c.content;
    }
}

TEST(CheckerContentScan, RecordsFontReferencesOnce) {
    Fixture f("");
    f.put(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const ContentSummary s =
        scan(f, "BT /F1 12 Tf (a) Tj /F1 10 Tf /F2 9 Tf /F3 9 Tf ET",
             "<< /Font << /F1 20 0 R /F2 << /Type /Font /Subtype /Type1 >> >> >>");
    ASSERT_TRUE(s.page_fonts.contains(0));
    // F1 is selected twice but the set holds its id once. F2 is a direct dictionary with no object
    // id, and F3 is not in the resources, so neither adds an entry.
    EXPECT_EQ(s.page_fonts.at(0), (std::set<cos::ObjectId>{{20, 0}}));
}

// Forms nested thirteen deep: the thirteenth level is not scanned.
TEST(CheckerContentScan, FollowsFormsTwelveLevelsDeep) {
    Fixture f("");
    for (std::uint32_t level = 1; level <= 13; ++level) {
        const std::string next = level < 13 ? fmt::format("<< /XObject << /N {} 0 R >> >>", 20 + level + 1) : "<< >>";
        f.put_stream(20 + level, "<< /Subtype /Form /BBox [0 0 1 1] /Resources " + next + " >>",
                     "0 0 1 1 re f /N Do");
    }
    const ContentSummary s = scan(f, "/N Do", "<< /XObject << /N 21 0 R >> >>");
    // Objects 21 to 32 each add one rectangle. Object 33 paints one too, so following it would
    // give 13.
    EXPECT_EQ(untagged(s), 12u);
}

// Five levels of forms, each painting the next a thousand times: 10^12 paintings by count, one
// scan per form by memo, and the exact count all the same.
TEST(CheckerContentScan, FanOutOfFormsIsCountedExactlyWithoutRescanning) {
    Fixture f("");
    std::string thousand;
    for (int i = 0; i < 1000; ++i) thousand += "/N Do ";
    for (std::uint32_t level = 1; level <= 5; ++level) {
        if (level < 5) {
            f.put_stream(20 + level,
                         fmt::format("<< /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject "
                                     "<< /N {} 0 R >> >> >>",
                                     20 + level + 1),
                         thousand);
        } else {
            f.put_stream(25, "<< /Subtype /Form /BBox [0 0 1 1] >>", "0 0 1 1 re f");
        }
    }
    const ContentSummary s = scan(f, "/N Do", "<< /XObject << /N 21 0 R >> >>");
    // Objects 21 to 24 each multiply by 1000 and object 25 paints one rectangle: 1000^4 = 10^12.
    // That is beyond 32 bits, so the count needs a 64-bit type throughout.
    EXPECT_EQ(untagged(s), 1'000'000'000'000ull);
}

}  // namespace
}  // namespace folionix::a11y::checker
