// Placing images: the scan of transformations and clips, the hit test, the flat and deep
// listings, and the content a crop or transform writes around an image's drawing unit.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

#include "content/parse.hpp"
#include "edit/objects/image_edits.hpp"
#include "edit/objects/move_images.hpp"
#include "mark_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::Builder;

// Positions in the returned list are the operation indices the tests below expect, starting at 0.
std::vector<content::Operation> ops(std::string_view text) {
    return content::parse(
               cos::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
        .operations;
}

// Feeds the content to a scan over a 612 x 792 page; the first failure's message, or "".
std::string scan(std::string_view text, ImageScan& s) {
    // The state stays in s, so a second call carries on where the first one ended; the budget case
    // below depends on this.
    for (const content::Operation& op : ops(text))
        if (auto fed = s.path_op(op); !fed)
            return fed.error().to_string();
    return "";
}

// Each block starts from a new ImageScan whose clip is the whole page, so what a block finds in
// the clip or the matrix comes from its own operators.
TEST(ImageScanOps, TracksTransformationsClipsAndBudgets) {
    const geom::Rect page{0, 0, 612, 792};
    {
        ImageScan s(page);
        EXPECT_EQ(scan("1e13 0 0 1 0 0 cm", s), "the image path contains invalid coordinates");
        // A number that is too large is an error, but operands of the wrong kind are not: this m
        // is passed over and adds no point to the path.
        ImageScan named(page);
        EXPECT_EQ(scan("/Name 5 m", named), "");
        EXPECT_TRUE(named.path.empty());
    }
    {
        ImageScan s(page);
        // W just marks the path as a clip; the painting operator after it, here n, makes the clip
        // take effect and ends the path.
        EXPECT_EQ(scan("0 0 10 10 re W n", s), "");
        EXPECT_EQ(s.clip_rect, (geom::Rect{0, 0, 10, 10}));
        ASSERT_EQ(s.clip_paths.size(), 1u);
        EXPECT_EQ(s.clip_paths[0].rule, FillRule::NonZero);
        // f completes a pending clip as n does, and the star selects the even-odd rule, which has
        // to be kept with the path for the hit test.
        ImageScan even(page);
        scan("0 0 10 10 re W* f", even);
        ASSERT_EQ(even.clip_paths.size(), 1u);
        EXPECT_EQ(even.clip_paths[0].rule, FillRule::EvenOdd);
        ImageScan filled(page);
        scan("0 0 10 10 re f", filled);
        EXPECT_TRUE(filled.clip_paths.empty());
        // The rectangle starts at 700, 800, beyond the 612 x 792 page, so the intersection is
        // empty. It is stored as zeros and not as a rectangle with its corners swapped.
        ImageScan outside(page);
        scan("700 800 10 10 re W n", outside);
        EXPECT_EQ(outside.clip_rect, (geom::Rect{0, 0, 0, 0}));
    }
    {
        // The first Q has no saved state to bring back and is ignored. The second one must undo
        // the matrix, the clip rectangle and the list of clip paths together.
        ImageScan s(page);
        EXPECT_EQ(scan("Q q 2 0 0 2 5 5 cm 0 0 1 1 re W n Q", s), "");
        EXPECT_EQ(s.ctm, geom::Matrix{});
        EXPECT_EQ(s.clip_rect, page);
        EXPECT_TRUE(s.clip_paths.empty());
        // Four path operators leave three entries in the path.
        ImageScan closed(page);
        scan("0 0 m 5 5 l h 1 1 2 2 v", closed);
        EXPECT_EQ(closed.path.size(), 3u);
    }
    {
        // Going over the budget is not reported by the q operators themselves: 4097 of them return
        // no error, and the failure appears at the next operator, hence the second scan on the
        // same state.
        ImageScan s(page);
        std::string deep;
        for (int i = 0; i < 4097; ++i)
            deep += "q ";
        EXPECT_EQ(scan(deep, s), "");
        EXPECT_EQ(scan("0 0 m", s),
                  "the image clip or graphics state exceeds its complexity budget");
    }
}

// Builds a placement without a page. An image fills the unit square, so its bounds are that square
// taken through the matrix. The visible part is set to the full bounds even when clips are given,
// which leaves it to the clip paths to turn a point away.
ImagePlacement image_at(const geom::Matrix& m, std::vector<ClipPath> clips = {}) {
    ImagePlacement p;
    p.placement = m;
    p.bounds = m.transform_rect({0, 0, 1, 1});
    p.visible = p.bounds;
    p.clip_paths = std::move(clips);
    return p;
}

TEST(ImageScanOps, HitTestFollowsTheImageAndItsClips) {
    // The image covers x 10 to 110 and y 20 to 70, so 60, 45 is its centre and 60, 75 lies just
    // above it. A point that is not a number hits nothing, and neither does one tested against an
    // all-zero matrix, which has no inverse to take the point back to the unit square.
    const ImagePlacement image = image_at({100, 0, 0, 50, 10, 20});
    EXPECT_TRUE(image.contains({60, 45}));
    EXPECT_FALSE(image.contains({60, 75}));
    EXPECT_FALSE(image.contains({NAN, 45}));
    EXPECT_FALSE(image_at({0, 0, 0, 0, 10, 20}).contains({10, 20}));

    // Two nested squares under the even-odd rule leave a hole in the middle.
    ImageScan s({0, 0, 612, 792});
    scan("0 0 100 100 re 25 25 50 50 re W* n", s);
    const ImagePlacement framed = image_at({100, 0, 0, 100, 0, 0}, s.clip_paths);
    // 10, 10 is inside the outer square alone, an odd count, and hits. 50, 50 is inside both, an
    // even count, so the clip excludes it although the image covers it.
    EXPECT_TRUE(framed.contains({10, 10}));
    EXPECT_FALSE(framed.contains({50, 50}));
}

TEST(ImageScanOps, FindsTheClipThatFollowsAnOperation) {
    // By index: 0 Do, 1 re, 2 W, 3 n, 4 re, 5 f, 6 W, 7 n, 8 q, 9 re, 10 W, 11 n.
    const auto list = ops("/Im1 Do 0 0 5 5 re W n 0 0 5 5 re f W n q 0 0 5 5 re W n");
    using Range = std::optional<std::pair<std::size_t, std::size_t>>;
    // The range is half open: 1 to 4 means operations 1, 2 and 3. The clip must begin directly
    // after the given operation, so the one behind the q at 8 is not found from 7.
    EXPECT_EQ(find_clip_path(list, 0), (Range{{1, 4}}));
    EXPECT_EQ(find_clip_path(list, 3), Range{});  // re f
    EXPECT_EQ(find_clip_path(list, 5), Range{});  // W n alone
    EXPECT_EQ(find_clip_path(list, 7), Range{});  // q first
    // One bad entry is enough: index 1 is a re and not a Do, and 99 is past the end of the list.
    EXPECT_FALSE(selection_has_missing_image_op({0}, list));
    EXPECT_TRUE(selection_has_missing_image_op({0, 1}, list));
    EXPECT_TRUE(selection_has_missing_image_op({99}, list));
}

// The width is an object and not a number, so a test can also pass null or a value out of range.
// The stream has no pixels, as nothing in these tests is rendered.
cos::ObjectId add_image(Builder& b, cos::Object width = 640) {
    return b.add(testing::plain_stream(
        "", cos::Dictionary{
                {"Subtype", cos::Object::name("Image")}, {"Width", width}, {"Height", 480}}));
}

cos::ObjectId add_form(Builder& b, std::string_view content, cos::Dictionary extra) {
    cos::Dictionary dict{{"Subtype", cos::Object::name("Form")}};
    for (const auto& entry : extra)
        dict.set(entry.key, entry.value);
    return b.add(testing::plain_stream(content, std::move(dict)));
}

// A 612 x 792 page drawing `streams` with the given XObjects.
cos::ObjectId image_page(Builder& b, cos::Dictionary xobjects, std::vector<std::string> streams) {
    // Each text becomes a stream of its own in the Contents array, which lets the tests tell the
    // stream index from the operation index.
    cos::Array contents;
    for (const std::string& text : streams)
        contents.emplace_back(b.add(testing::plain_stream(text)));
    return b.add_page({{"MediaBox", cos::Array{0, 0, 612, 792}},
                       {"Resources", cos::Dictionary{{"XObject", std::move(xobjects)}}},
                       {"Contents", contents}});
}

TEST(ImagePlacementList, ListsImagesAndFormsWithTheirGeometry) {
    Builder b;
    const cos::ObjectId im = add_image(b);
    // The form's size on the page comes from its BBox taken through its Matrix: 10 x 10 scaled by
    // 2 gives the 20 x 20 bounds expected below.
    const cos::ObjectId form = add_form(
        b, "", {{"BBox", cos::Array{0, 0, 10, 10}}, {"Matrix", cos::Array{2, 0, 0, 2, 0, 0}}});
    const cos::ObjectId short_matrix =
        add_form(b, "", {{"BBox", cos::Array{0, 0, 10, 10}}, {"Matrix", cos::Array{1, 0, 0, 1}}});
    // Seven elements, six of them numbers: not a matrix either.
    const cos::ObjectId long_matrix = add_form(
        b, "", {{"BBox", cos::Array{0, 0, 10, 10}},
                {"Matrix", cos::Array{1, 0, 0, 1, 0, 0, cos::Object::name("X")}}});
    const cos::ObjectId script =
        b.add(testing::plain_stream("", cos::Dictionary{{"Subtype", cos::Object::name("PS")}}));
    // Of the six drawings two are listed. The forms with a four or seven element Matrix, the PS
    // object and the name X that the resources lack are left out without failing the listing.
    image_page(
        b,
        {{"Im1", im}, {"F", form}, {"Bad", short_matrix}, {"Long", long_matrix}, {"P", script}},
        {"0 0 100 650 re W n q 200 0 0 100 50 600 cm /Im1 Do Q",
         "/F Do /Bad Do /Long Do /P Do /X Do"});
    auto list = image_placements(b.doc, 0);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    const ImagePlacement& image = (*list)[0];
    EXPECT_EQ(image.placement, (geom::Matrix{200, 0, 0, 100, 50, 600}));
    EXPECT_EQ(image.bounds, (geom::Rect{50, 600, 250, 700}));
    EXPECT_EQ(image.clip, (geom::Rect{0, 0, 100, 650}));
    // The part of the bounds inside the clip: x 50 to 250 cut at 100, y 600 to 700 cut at 650.
    EXPECT_EQ(image.visible, (geom::Rect{50, 600, 100, 650}));
    EXPECT_EQ(std::tie(image.pixel_width, image.pixel_height), std::make_tuple(640u, 480u));
    EXPECT_EQ(std::tie(image.operation, image.stream_index, image.form),
              std::make_tuple(std::size_t{5}, std::size_t{0}, false));
    // Operations are counted through the whole page: the first stream holds 0 to 6, so the first
    // Do of the second stream is 7. A form has no pixel size and reports 0.
    const ImagePlacement& f = (*list)[1];
    EXPECT_EQ(f.bounds, (geom::Rect{0, 0, 20, 20}));
    EXPECT_EQ(std::tie(f.operation, f.stream_index, f.form, f.pixel_width),
              std::make_tuple(std::size_t{7}, std::size_t{1}, true, 0u));
}

TEST(ImagePlacementList, ReadsPixelSizesWithinRange) {
    // A width that is zero, negative or null reads as 0, and one above the 32-bit range is held at
    // 4294967295 instead of wrapping. The image stays in the list in every case.
    const std::pair<cos::Object, std::uint32_t> cases[] = {
        {cos::Object(0), 0},
        {cos::Object(-5), 0},
        {cos::Object(), 0},
        {cos::Object(std::int64_t{5000000000}), 4294967295u},
    };
    for (const auto& [width, expected] : cases) {
        Builder b;
        image_page(b, {{"Im1", add_image(b, width)}}, {"10 0 0 10 0 0 cm /Im1 Do"});
        auto list = image_placements(b.doc, 0);
        ASSERT_TRUE(list && list->size() == 1);
        EXPECT_EQ((*list)[0].pixel_width, expected);
    }
}

TEST(ImagePlacementList, DeepListingEntersNestedForms) {
    Builder b;
    const cos::ObjectId im = add_image(b);
    const cos::ObjectId inner =
        add_form(b, "q 10 0 0 10 0 0 cm /Im1 Do Q",
                 {{"BBox", cos::Array{0, 0, 100, 100}},
                  {"Matrix", cos::Array{2, 0, 0, 2, 0, 0}},
                  {"Resources", cos::Dictionary{{"XObject", cos::Dictionary{{"Im1", im}}}}}});
    // The outer form draws itself as well: it must be entered once only.
    const cos::ObjectId outer = b.add(cos::Object());
    // The outer form's resources must name the form itself, so a null object was added first to
    // obtain the id, and the real stream now takes its place.
    b.doc.replace_object(
        outer.number, outer.generation,
        testing::plain_stream(
            "/Inner Do /Self Do",
            cos::Dictionary{
                {"Subtype", cos::Object::name("Form")},
                {"BBox", cos::Array{0, 0, 500, 500}},
                {"Matrix", cos::Array{1, 0, 0, 1, 100, 100}},
                {"Resources", cos::Dictionary{{"XObject", cos::Dictionary{{"Inner", inner},
                                                                          {"Self", outer}}}}}}));
    image_page(b, {{"Outer", outer}}, {"q Q", "/Outer Do"});
    auto list = page_images_deep(b.doc, 0);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    const ImagePlacement& image = (*list)[0];
    // The matrices combine from the inside out: the cm scales by 10, the inner form's Matrix by 2,
    // and the outer form's Matrix shifts by 100, 100.
    EXPECT_EQ(image.placement, (geom::Matrix{20, 0, 0, 20, 100, 100}));
    // The position is that of the page's Do which leads to the picture: /Outer Do is in the second
    // stream and is operation 2 after q and Q. An edit can therefore find it in the page content.
    EXPECT_EQ(image.stream_index, 1u);
    EXPECT_EQ(image.operation, 2u);
    EXPECT_FALSE(image.form);
}

// Which drawings the graphics state composes (a blend mode, a soft mask, a constant alpha):
// each `gs` sets only what its dictionary holds, a saved state brings back the compositing, and
// a form's pictures take the compositing in force at its Do.
TEST(ImagePlacementList, DeepListingTellsTheCompositingOfEachPicture) {
    Builder b;
    const cos::ObjectId im = add_image(b);
    const cos::ObjectId form = add_form(
        b, "/Im Do",
        {{"BBox", cos::Array{0, 0, 100, 100}},
         {"Resources", cos::Dictionary{{"XObject", cos::Dictionary{{"Im", im}}}}}});
    // A dictionary with a single key, so that each gs changes one setting and leaves the others as
    // they were.
    const auto state = [](std::string_view key, cos::Object value) {
        cos::Dictionary dict;
        dict.set(key, std::move(value));
        return cos::Object(std::move(dict));
    };
    // The states come in pairs, one that turns compositing on and one that turns it off: M and N
    // for the blend mode, A and O for the alpha, S and Z for the soft mask. In M the blend mode is
    // an array, whose first name counts.
    const cos::Dictionary states{
        {"M", state("BM", cos::Array{cos::Object::name("Multiply"), cos::Object::name("Normal")})},
        {"N", state("BM", cos::Object::name("Normal"))},
        {"A", state("ca", 0.5)},
        {"O", state("ca", 1)},
        {"S", state("SMask", cos::Dictionary{{"S", cos::Object::name("Luminosity")}})},
        {"Z", state("SMask", cos::Object::name("None"))}};
    b.add_page({{"MediaBox", cos::Array{0, 0, 612, 792}},
                {"Resources", cos::Dictionary{{"XObject", cos::Dictionary{{"Im", im}, {"F", form}}},
                                              {"ExtGState", states}}},
                {"Contents", b.add(testing::plain_stream(
                                 "q /M gs /Im Do /N gs /Im Do /M gs Q /Im Do /A gs /Im Do "
                                 "/O gs /Im Do /S gs /F Do /Z gs /Im Do"))}});
    auto list = page_images_deep(b.doc, 0);
    ASSERT_TRUE(list);
    std::vector<bool> composed;
    for (const ImagePlacement& p : *list) composed.push_back(p.composed);
    // In drawing order: M on, N off, then off again because Q drops the second M, A on, O off, the
    // form's picture on under S, and Z off.
    EXPECT_EQ(composed, (std::vector<bool>{true, false, false, true, false, true, false}));
}

// Whether two contents have the same operators with the same operands, numbers within 1e-6.
::testing::AssertionResult same_operations(std::string_view actual, std::string_view expected) {
    // Comparing parsed operations ignores spacing and the way numbers are written. Tests that care
    // about the exact bytes compare the text itself.
    const auto a = ops(actual), e = ops(expected);
    const auto shown = [&] {
        return fmt::format("\n  actual:   {}\n  expected: {}", actual, expected);
    };
    if (a.size() != e.size())
        return ::testing::AssertionFailure() << "operation counts differ" << shown();
    for (std::size_t i = 0; i < a.size(); ++i) {
        bool same = a[i].op == e[i].op && a[i].operands.size() == e[i].operands.size();
        // The operand counts were compared first, and same stops the loop, so the expected operand
        // at k exists whenever it is read.
        for (std::size_t k = 0; same && k < a[i].operands.size(); ++k) {
            const auto x = a[i].operands[k].as_number(), y = e[i].operands[k].as_number();
            // The tolerance is for results of a division, such as a shift of 10 inside a scale of
            // 200. Operands that are not numbers, such as names, must be equal.
            same = x && y ? std::fabs(*x - *y) < 1e-6 : a[i].operands[k] == e[i].operands[k];
        }
        if (!same)
            return ::testing::AssertionFailure() << "operation " << i << " differs" << shown();
    }
    return ::testing::AssertionSuccess();
}

// Every stream is followed by a space, so tokens of neighbouring streams cannot run together.
// Exact comparisons must therefore expect a space at the end.
std::string page_text(const cos::Document& doc, cos::ObjectId page) {
    std::string all;
    for (const cos::Object& element : testing::contents_of(doc, page))
        all += testing::decoded(doc, element) + " ";
    return all;
}

TEST(ImageDrawingUnit, CropAndTransformEditTheUnitAroundTheDrawing) {
    const std::string_view placed = "q 200 0 0 100 50 600 cm /Im1 Do Q";
    // The clip is written inside the cm, in the image's own unit square. For a 200 x 100 image at
    // 50, 600 the crop from 100, 620 to 200, 680 becomes (100 - 50) / 200 = 0.25 and (620 - 600) /
    // 100 = 0.2, up to 0.75 and 0.8.
    const std::string_view cropped =
        "q 200 0 0 100 50 600 cm q 0.25 0.2 m 0.75 0.2 l 0.75 0.8 l 0.25 0.8 l h W n /Im1 Do Q Q";
    // A cm that wraps the drawing takes the change directly, 50 + 10 = 60. A Do without a wrapping
    // block gets a new cm inside the existing scale, so the shift is divided by it: 10 / 200 =
    // 0.05 and 20 / 100 = 0.2. Where a block draws two images, the edit encloses one Do and leaves
    // the other as it was.
    struct Case {
        const char* what;
        std::string content;
        ImageOperation operation;
        std::string expected;
    } cases[] = {
        {"crop wraps the Do", std::string(placed), ImageCrop{{100, 620, 200, 680}},
         std::string(cropped)},
        {"a second crop replaces the first clip", std::string(cropped),
         ImageCrop{{50, 600, 250, 700}},
         "q 200 0 0 100 50 600 cm q 0 0 m 1 0 l 1 1 l 0 1 l h W n /Im1 Do Q Q"},
        {"a transform merges into the wrapping cm", std::string(placed),
         ImageTransform{{1, 0, 0, 1, 10, 20}}, "q 200 0 0 100 60 620 cm /Im1 Do Q"},
        {"an unwrapped Do gets its own cm", "200 0 0 100 50 600 cm /Im1 Do",
         ImageTransform{{1, 0, 0, 1, 10, 20}},
         "200 0 0 100 50 600 cm q 1 0 0 1 0.05 0.2 cm /Im1 Do Q"},
        {"a block that drew something else is not a unit", "q 0 0 300 300 re W n /Im1 Do /Im2 Do Q",
         ImageCrop{{0, 0, 10, 10}},
         "q 0 0 300 300 re W n q 0 0 m 10 0 l 10 10 l 0 10 l h W n /Im1 Do Q /Im2 Do Q"},
        {"a clip before the block: a transform merges into its cm",
         "0 0 300 300 re W n q 200 0 0 100 50 600 cm /Im1 Do Q",
         ImageTransform{{1, 0, 0, 1, 10, 20}},
         "0 0 300 300 re W n q 200 0 0 100 60 620 cm /Im1 Do Q"},
        {"a clip before the block: a crop wraps the Do alone",
         "0 0 300 300 re W n q 200 0 0 100 50 600 cm /Im1 Do Q", ImageCrop{{100, 620, 200, 680}},
         "0 0 300 300 re W n q 200 0 0 100 50 600 cm q 0.25 0.2 m 0.75 0.2 l 0.75 0.8 l "
         "0.25 0.8 l h W n /Im1 Do Q Q"},
    };
    for (const Case& c : cases) {
        Builder b;
        const cos::ObjectId page =
            image_page(b, {{"Im1", add_image(b)}, {"Im2", add_image(b)}}, {c.content});
        ASSERT_TRUE(apply_image_operation(b.doc, 0, 0, c.operation)) << c.what;
        EXPECT_TRUE(same_operations(page_text(b.doc, page), c.expected)) << c.what;
    }
}

// Around a unit of its own (a q ... Q block whose clip is its own and no cm wraps it) a crop puts
// its clip in front of the operation after the q, and a transform puts q and its cm in front of
// the q and closes the Q once more: every byte of the unit stays as written.
TEST(ImageDrawingUnit, EditsAroundAUnitKeepItsBytes) {
    // Here the new operators stand in front of the unit's own cm, so their numbers are page
    // coordinates: the crop is written as 100 620 and not as fractions of the image.
    struct Case {
        const char* what;
        const char* content;
        ImageOperation operation;
        std::string expected;
    } cases[] = {
        {"crop", "q 200 0 0 100 50 600 cm 0 0 1 1 re W n /Im1 Do Q",
         ImageCrop{{100, 620, 200, 680}},
         "q 100 620 m\n200 620 l\n200 680 l\n100 680 l\nh\nW\nn\n"
         "200 0 0 100 50 600 cm 0 0 1 1 re W n /Im1 Do Q "},
        {"transform", "q 0 0 10 10 re W n /Im1 Do Q", ImageTransform{{1, 0, 0, 1, 10, 20}},
         "q\n1 0 0 1 10 20 cm\nq 0 0 10 10 re W n /Im1 Do Q\nQ\n "},
    };
    for (const Case& c : cases) {
        Builder b;
        const cos::ObjectId page = image_page(b, {{"Im1", add_image(b)}}, {c.content});
        ASSERT_TRUE(apply_image_operation(b.doc, 0, 0, c.operation)) << c.what;
        // Compared as text, since same_operations would accept rewritten bytes. The last space
        // comes from page_text.
        EXPECT_EQ(page_text(b.doc, page), c.expected) << c.what;
    }
}

TEST(ImageDrawingUnit, RefusesWhatCannotBeTransformed) {
    std::string nested;
    // 257 open q operators are far below the 4097 that exhaust an ImageScan, so this refusal has a
    // limit of its own.
    for (int i = 0; i < 257; ++i)
        nested += "q ";
    // No area covers sizes close to zero as well as zero itself: a crop 0.0000005 wide and an
    // image 0.0000001 wide are both refused. Infinite or oversized numbers get a different
    // message.
    struct Case {
        std::string content;
        ImageOperation operation;
        std::string message;
    } cases[] = {
        {"BT /Im1 Do ET", ImageCrop{{0, 0, 10, 10}},
         "an image inside a text object cannot be transformed"},
        {nested + "10 0 0 10 0 0 cm /Im1 Do", ImageTransform{{1, 0, 0, 1, 1, 1}},
         "the image graphics state is too deeply nested to transform"},
        {"10 0 0 10 0 0 cm /Im1 Do", ImageCrop{{0, 0, 0.0000005, 5}}, "the crop box has no area"},
        {"10 0 0 10 0 0 cm /Im1 Do", ImageCrop{{0, 0, INFINITY, 5}},
         "the crop box must be finite and no larger than 1e12"},
        {"10 0 0 10 0 0 cm /Im1 Do", ImageTransform{{2e12, 0, 0, 1, 0, 0}},
         "the image transform must be finite and no larger than 1e12"},
        {"0.0000001 0 0 0.0000001 0 0 cm /Im1 Do", ImageTransform{{1, 0, 0, 1, 1, 1}},
         "the image has no area"},
    };
    for (const Case& c : cases) {
        Builder b;
        image_page(b, {{"Im1", add_image(b)}}, {c.content});
        auto result = apply_image_operation(b.doc, 0, 0, c.operation);
        ASSERT_FALSE(result) << c.message;
        EXPECT_EQ(result.error().to_string(), c.message);
    }
    // Replacing and deleting do not need the drawing unit: they work inside a text object.
    Builder b;
    const cos::ObjectId page = image_page(b, {{"Im1", add_image(b)}}, {"BT /Im1 Do ET"});
    EXPECT_TRUE(apply_image_operation(b.doc, 0, 0, ImageDelete{}));
    EXPECT_TRUE(same_operations(page_text(b.doc, page), "BT ET"));
}

TEST(ImageDrawingUnit, QuarterTurnsKeepTheCentre) {
    // One turn of a 100 x 50 box maps x, y to y + 25, 75 - x. The centre 50, 25 stays, and the
    // middle of the right edge goes to 50, -25, below it, which is a clockwise turn. Five turns
    // equal one.
    const geom::Matrix m = quarter_turn_matrix({0, 0, 100, 50}, 1, false, false);
    EXPECT_EQ(m, (geom::Matrix{0, -1, 1, 0, 25, 75}));
    EXPECT_EQ(m.transform_point({50, 25}), (geom::Point{50, 25}));
    EXPECT_EQ(m.transform_point({100, 25}), (geom::Point{50, -25}));
    EXPECT_EQ(quarter_turn_matrix({0, 0, 100, 50}, 5, false, false), m);
}

TEST(MoveImagesInGroup, EachDrawingMovesTheWayItsContentAllows) {
    // The shift is 5, -5 in page units. A cm at page level adds it as it is, 10 + 5 and 20 - 5,
    // while a shift placed inside a scale of 2 is divided by it, giving 2.5. A clip in the same
    // block has to move along, so the shift goes in front of it. The images may be named in any
    // order, as 1, 0 shows.
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::uint64_t> images;
        std::string expected;
    } cases[] = {
        {"a wrapped image gets its cm changed",
         "q 100 0 0 50 10 20 cm /Im1 Do Q",
         {0},
         "q 100 0 0 50 15 15 cm /Im1 Do Q"},
        {"a bare Do gets its own shift",
         "2 0 0 1 0 0 cm /Im1 Do",
         {0},
         "2 0 0 1 0 0 cm q 1 0 0 1 2.5 -5 cm /Im1 Do Q"},
        {"a clip group moves with its clip",
         "q 0 0 10 10 re W n 100 0 0 50 10 20 cm /Im1 Do Q",
         {0},
         "q 1 0 0 1 5 -5 cm 0 0 10 10 re W n 100 0 0 50 10 20 cm /Im1 Do Q"},
        {"a cm before the clip takes the shift",
         "q 2 0 0 2 0 0 cm 0 0 10 10 re W n 100 0 0 50 10 20 cm /Im1 Do Q",
         {0},
         "q 2 0 0 2 5 -5 cm 0 0 10 10 re W n 100 0 0 50 10 20 cm /Im1 Do Q"},
        {"an image after the text moves",
         "BT ET q 100 0 0 50 10 20 cm /Im1 Do Q",
         {0},
         "BT ET q 100 0 0 50 15 15 cm /Im1 Do Q"},
        {"two drawings in one rewrite",
         "q 100 0 0 50 10 20 cm /Im1 Do Q q 10 0 0 10 0 0 cm /Im2 Do Q",
         {1, 0},
         "q 100 0 0 50 15 15 cm /Im1 Do Q q 10 0 0 10 5 -5 cm /Im2 Do Q"},
    };
    for (const Case& c : cases) {
        Builder b;
        const cos::ObjectId page =
            image_page(b, {{"Im1", add_image(b)}, {"Im2", add_image(b)}}, {c.content});
        ASSERT_TRUE(move_images(b.doc, 0, c.images, 5, -5)) << c.what;
        EXPECT_TRUE(same_operations(page_text(b.doc, page), c.expected)) << c.what;
    }
    {
        // The shift goes in front of the clip's path, which keeps the bytes it was written with.
        Builder b;
        const cos::ObjectId page = image_page(
            b, {{"Im1", add_image(b)}}, {"q 0.50 0 10.0 10 re W n 100 0 0 50 10 20 cm /Im1 Do Q"});
        ASSERT_TRUE(move_images(b.doc, 0, {0}, 5, -5));
        const std::string text = page_text(b.doc, page);
        // 0.50 and 10.0 must keep their spelling, which same_operations would not notice.
        EXPECT_NE(text.find("cm\n0.50 0 10.0 10 re W n"), std::string::npos) << text;
    }
    // These use the same 5, -5 shift. A height of 0.00000000000001 counts as no area although it
    // is not zero.
    const std::pair<std::string, std::string> refusals[] = {
        {"BT q 10 0 0 10 0 0 cm /Im1 Do Q ET",
         "an image inside a text object cannot be moved in a group"},
        {"q 10 0 0 0.00000000000001 0 0 cm /Im1 Do Q", "a selected image has no area"},
        // A clip group whose own cm is no matrix: a shift of the image alone would carry it out
        // of the clip that stays (the 1 x 1 image at the origin to y = -5, wholly outside
        // 0 0 10 10), so the move is refused rather than lose the picture from view.
        {"q 0 0 10 10 re W n 100 0 0 50 cm /Im1 Do Q", "the image move is too large"},
    };
    for (const auto& [content, message] : refusals) {
        Builder b;
        image_page(b, {{"Im1", add_image(b)}}, {content});
        auto moved = move_images(b.doc, 0, {0}, 5, -5);
        ASSERT_FALSE(moved) << message;
        EXPECT_EQ(moved.error().to_string(), message);
    }
}

}  // namespace
}  // namespace folionix::edit
