/*
 * Checks how an image's effective resolution is worked out from the places where it is drawn, and
 * how a page's content bytes and resources are gathered. The resolution tests build pages with
 * known matrices and compare pixels divided by inches, 72 units to the inch, with the figure found
 * for the image's object id. The content tests call page_content_bytes, read_page_content and
 * page_resources directly on small objects, including broken and looping ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures.hpp"
#include "optimize/page_content.hpp"
#include "optimize/resolution_scan.hpp"

namespace folionix::optimize::images {
namespace {

using testing::name;

// Each kid is dereferenced unchecked, so the Builder's kids must all be references.
std::vector<cos::ObjectId> pages_of(const testing::Builder& b) {
    std::vector<cos::ObjectId> pages;
    for (const cos::Object& kid : b.kids)
        pages.push_back(*kid.as_reference());
    return pages;
}

cos::ObjectId form(testing::Builder& b, std::string_view content, cos::Dictionary extra) {
    cos::Dictionary dict{
        {"Type", name("XObject")}, {"Subtype", name("Form")}, {"BBox", cos::Array{0, 0, 1, 1}}};
    for (const auto& e : extra)
        dict.set(e.key, e.value);
    return b.add(testing::stream_of(std::move(dict), content));
}

TEST(ResolutionScan, TheLowestResolutionOfAnyPlacementCounts) {
    testing::Builder b;
    const cos::ObjectId image = b.add(testing::grey_image(1000, 500, 0));
    // 1000 × 500 pixels in a 5 × 5 inch square: 200 across, 100 down.
    b.page("q 360 0 0 360 10 10 cm /Im Do Q", {{"Im", image}});
    // The lower of the two axes counts: 360 units are 5 inches, so 1000 / 5 = 200 across and 500 /
    // 5 = 100 down give 100.
    EXPECT_EQ(effective_resolutions(b.doc, pages_of(b)).at(image), 100);

    testing::Builder rotated;
    const cos::ObjectId turned = rotated.add(testing::grey_image(300, 300, 0));
    // A quarter turn puts the lengths in the off-diagonal entries, so reading only the diagonal
    // would give a size of zero. The sides are 72 units, 1 inch, hence 300. The second page shows
    // the image at 2 inches, hence 150, and that wins. Its last placement has a zero matrix and no
    // size, and must not affect the result.
    rotated.page("q 0 72 -72 0 100 100 cm /Im Do Q", {{"Im", turned}});
    rotated.page("q 144 0 0 144 0 0 cm /Im Do Q q 0 0 0 0 0 0 cm /Im Do Q", {{"Im", turned}});
    EXPECT_EQ(effective_resolutions(rotated.doc, pages_of(rotated)).at(turned), 150);
}

TEST(ResolutionScan, FormsScaleWhatTheyDrawAndAUserUnitEnlargesThePage) {
    testing::Builder b;
    const cos::ObjectId image = b.add(testing::grey_image(600, 600, 0));
    const cos::ObjectId scaled =
        form(b, "/Im Do",
             {{"Matrix", cos::Array{2, 0, 0, 2, 0, 0}},
              {"Resources", cos::Dictionary{{"XObject", cos::Dictionary{{"Im", image}}}}}});
    // The form's Matrix doubles the 144 units to 288, which is 4 inches, and 600 / 4 = 150.
    b.page("q 144 0 0 144 0 0 cm /F Do Q", {{"F", scaled}});
    EXPECT_EQ(effective_resolutions(b.doc, pages_of(b)).at(image), 150);

    testing::Builder large;
    const cos::ObjectId picture = large.add(testing::grey_image(600, 600, 0));
    // A UserUnit of 2 makes each unit 2/72 inch, so 144 units are again 4 inches and the result is
    // 150.
    large.page("q 144 0 0 144 0 0 cm /Im Do Q", {{"Im", picture}}, {{"UserUnit", 2}});
    EXPECT_EQ(effective_resolutions(large.doc, pages_of(large)).at(picture), 150);
}

TEST(ResolutionScan, DeepNestingLeavesEveryImageUnmeasured) {
    for (const std::size_t depth : {std::size_t{12}, std::size_t{13}}) {
        testing::Builder b;
        const cos::ObjectId image = b.add(testing::grey_image(100, 100, 0));
        cos::ObjectId inner =
            form(b, "/Im Do",
                 {{"Resources", cos::Dictionary{{"XObject", cos::Dictionary{{"Im", image}}}}}});
        // The form around the image is the first level, so the loop adds depth - 1 wrappers and
        // the image ends up inside exactly `depth` forms.
        for (std::size_t level = 1; level < depth; ++level) {
            inner =
                form(b, "/F Do",
                     {{"Resources", cos::Dictionary{{"XObject", cos::Dictionary{{"F", inner}}}}}});
        }
        const cos::ObjectId direct = b.add(testing::grey_image(72, 72, 0));
        b.page("q 72 0 0 72 0 0 cm /F Do /D Do Q", {{"F", inner}, {"D", direct}});
        const Resolutions found = effective_resolutions(b.doc, pages_of(b));
        if (depth == 12) {
            EXPECT_EQ(found.at(image), 100);
            EXPECT_EQ(found.at(direct), 72);
        } else {
            // At 13 levels even the image drawn directly on the page, outside the deep chain,
            // comes back as infinite. Going past the limit voids the result as a whole, not just
            // that branch.
            EXPECT_TRUE(std::isinf(found.at(direct)));
        }
    }
}

TEST(ResolutionScan, AFormThatDrawsItselfIsScannedOnce) {
    testing::Builder b;
    const cos::ObjectId image = b.add(testing::grey_image(72, 72, 0));
    // The number is taken before the object exists, so that the stream's own resources can refer
    // to it.
    const cos::ObjectId self{b.doc.next_free_number(), 0};
    b.doc.replace_object(
        self.number, 0,
        testing::stream_of(
            {{"Subtype", name("Form")},
             {"Resources",
              cos::Dictionary{{"XObject", cos::Dictionary{{"Im", image}, {"Me", self}}}}}},
            "/Me Do 0.5 0 0 0.5 0 0 cm /Im Do"));
    b.page("q 72 0 0 72 0 0 cm /Me Do Q", {{"Me", self}});
    // The 0.5 scale leaves 36 units, half an inch, and 72 / 0.5 = 144. A finite figure also shows
    // that the self-reference did not run into the nesting limit.
    EXPECT_EQ(effective_resolutions(b.doc, pages_of(b)).at(image), 144);
}

TEST(PageContent, ArraysOfStreamsEndEachWithANewline) {
    testing::Builder b;
    const cos::ObjectId q = b.add(testing::stream_of({}, "q"));
    const cos::ObjectId big_q = b.add(testing::stream_of({}, "Q"));
    const cos::ObjectId broken =
        b.add(testing::stream_of({{"Filter", name("NoSuchFilter")}}, "junk"));
    const cos::ObjectId bt = b.add(testing::stream_of({}, "BT ET"));
    auto text = [&](cos::Object contents) {
        const cos::Bytes bytes = page_content_bytes(b.doc, contents);
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(text(cos::Object(bt)), "BT ET");
    EXPECT_EQ(text(cos::Array{q, big_q}), "q\nQ\n");
    // The number and the stream with an unknown filter add no content; between them only one
    // newline comes out.
    EXPECT_EQ(text(cos::Array{q, 5, broken}), "q\n\n");
    EXPECT_EQ(text(cos::Dictionary{}), "");
}

// Many references to one stream that inflates share one budget for the page, and content the
// budget cut short says so.
TEST(PageContent, APageDecodesWithinOneBudget) {
    testing::Builder b;
    const std::string forty(40, 'x');
    // The array below names this one stream three times, and each mention is charged 40 bytes.
    const cos::ObjectId inflating =
        b.add(cos::Stream::new_flate({}, cos::Bytes(forty.begin(), forty.end())));
    const cos::Object contents = cos::Array{inflating, inflating, inflating};
    const PageContentBytes whole = read_page_content(b.doc, contents);
    EXPECT_FALSE(whole.cut_short);
    EXPECT_EQ(std::string(whole.bytes.begin(), whole.bytes.end()),
              forty + "\n" + forty + "\n" + forty + "\n");
    // Two copies use 80 of the 100 bytes and the third would need 40 more, so it is left out whole
    // and only its newline remains.
    const PageContentBytes cut = read_page_content(b.doc, contents, 100);
    EXPECT_TRUE(cut.cut_short);
    EXPECT_EQ(std::string(cut.bytes.begin(), cut.bytes.end()), forty + "\n" + forty + "\n\n");
    EXPECT_TRUE(read_page_content(b.doc, cos::Object(inflating), 39).cut_short);
}

TEST(PageContent, ResourcesComeFromTheNearestNodeThatHasThem) {
    testing::Builder b;
    const cos::ObjectId top = b.add(cos::Dictionary{{"Resources", cos::Dictionary{{"Font", 1}}}});
    const cos::ObjectId middle = b.add(cos::Dictionary{{"Parent", top}});
    const cos::ObjectId page = b.add(cos::Dictionary{{"Parent", middle}});
    // An entry of the wrong type still ends the climb: the 7 hides the usable dictionary in the
    // parent, and the answer is none.
    const cos::ObjectId odd = b.add(cos::Dictionary{{"Parent", top}, {"Resources", 7}});
    EXPECT_EQ(page_resources(b.doc, page), (cos::Dictionary{{"Font", 1}}));
    EXPECT_FALSE(page_resources(b.doc, odd));
    const cos::ObjectId loop{b.doc.next_free_number(), 0};
    // The node is its own parent, so the climb must notice the cycle to end at all.
    b.doc.replace_object(loop.number, 0, cos::Dictionary{{"Parent", loop}});
    EXPECT_FALSE(page_resources(b.doc, loop));
}

}  // namespace
}  // namespace folionix::optimize::images
