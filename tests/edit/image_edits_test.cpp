// Image drawings of a page: listing them, and crop, transform, replace and delete checked by
// drawing: the edited page must look exactly like a page written by hand with the expected
// placement, and on corpus pages nothing outside the image may change.
#include <fmt/format.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

#include "corpus_tools.hpp"
#include "edit/objects/image_edits.hpp"
#include "mark_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::Builder;

// A 2 x 2 picture: red, green on top; blue, black below. Unequal quarters show flips and turns.
cos::ObjectId add_quartered_image(cos::Document& doc, std::uint8_t shade = 255) {
    cos::Dictionary dict{{"Type", cos::Object::name("XObject")},
                         {"Subtype", cos::Object::name("Image")},
                         {"Width", 2},
                         {"Height", 2},
                         {"ColorSpace", cos::Object::name("DeviceRGB")},
                         {"BitsPerComponent", 8}};
    cos::Bytes pixels{shade, 0, 0, 0, shade, 0, 0, 0, shade, 0, 0, 0};
    return doc.add_object(cos::Stream::make(std::move(dict), std::move(pixels)));
}

// A 300 x 300 page drawing content with the image as /Im1 (and a second image as /Im2).
struct ImagePage {
    Builder b;
    cos::ObjectId page;
    cos::ObjectId other;

    explicit ImagePage(std::string_view content) {
        const cos::ObjectId image = add_quartered_image(b.doc);
        other = add_quartered_image(b.doc, 128);
        page = b.add_page({{"MediaBox", cos::Array{0, 0, 300, 300}},
                           {"Resources", cos::Dictionary{{"XObject", cos::Dictionary{
                                                                         {"Im1", image},
                                                                         {"Im2", other}}}}},
                           {"Contents", b.add(testing::plain_stream(content))}});
    }
};

testing::Picture drawn(const cos::Document& doc) {
    const testing::TempFile pdf(testing::saved(doc));
    EXPECT_TRUE(testing::qpdf_accepts(pdf));
    auto pages = testing::render_pages(pdf, 1, 72);
    return pages.empty() ? testing::Picture{} : pages[0];
}

TEST(ImagePlacements, ListsDrawingsWithTheirPlacement) {
    ImagePage p("0 0 1 rg q 200 0 0 100 50 150 cm /Im1 Do Q /Missing Do");
    auto list = image_placements(p.b.doc, 0);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    const ImagePlacement& image = (*list)[0];
    EXPECT_EQ(image.name, "Im1");
    EXPECT_EQ(image.operation, 3u);
    EXPECT_EQ(image.placement, (geom::Matrix{200, 0, 0, 100, 50, 150}));
    EXPECT_EQ(std::tie(image.bounds.x0, image.bounds.y0, image.bounds.x1, image.bounds.y1),
              std::make_tuple(50.0, 150.0, 250.0, 250.0));

    ImagePage bad("q 2e12 0 0 1 0 0 cm /Im1 Do Q");
    auto refused = image_placements(bad.b.doc, 0);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "the image path contains invalid coordinates");
}

TEST(ImageEdits, DrawLikeTheExpectedPlacement) {
    if (!testing::have_tools())
        GTEST_SKIP() << "reference tools not installed";
    // The drawing sits inside a scaled and shifted context, so the edit must undo it.
    const std::string_view original = "q 2 0 0 2 10 10 cm q 50 0 0 40 20 30 cm /Im1 Do Q Q";
    struct Case {
        const char* what;
        ImageOperation operation;
        std::string_view expected;
    } cases[] = {
        {"move", ImageTransform{geom::Matrix{1, 0, 0, 1, 30, -40}},
         "q 100 0 0 80 80 30 cm /Im1 Do Q"},
        {"flip and turn", ImageTransform{geom::Matrix{0, 1, 1, 0, 0, 0}},
         "q 0 100 80 0 70 50 cm /Im1 Do Q"},
        {"crop", ImageCrop{geom::Rect{100, 150, 60, 90}},
         "q 60 90 40 60 re W n 100 0 0 80 50 70 cm /Im1 Do Q"},
        {"replace", ImageReplace{cos::ObjectId{}}, "q 100 0 0 80 50 70 cm /Im2 Do Q"},
        {"delete", ImageDelete{}, ""},
    };
    const testing::Picture unedited = drawn(ImagePage(original).b.doc);
    ASSERT_GT(unedited.width, 0);
    for (Case& c : cases) {
        ImagePage edited(original);
        if (auto* replace = std::get_if<ImageReplace>(&c.operation))
            replace->image = edited.other;
        ASSERT_TRUE(apply_image_operation(edited.b.doc, 0, 0, c.operation)) << c.what;
        const testing::Picture wanted = drawn(ImagePage(c.expected).b.doc);
        EXPECT_GT(testing::differing_pixels(unedited, wanted, 0), 0u) << c.what;
        EXPECT_EQ(testing::differing_pixels(drawn(edited.b.doc), wanted, 0), 0u) << c.what;
    }
}

// The crop and transform steps work on the page text the placement was listed from: a second
// crop replaces the first one's clip, a second transform merges into the first one's cm.
TEST(ImageEdits, CropAndTransformStepsEditTheirOwnBlock) {
    ImagePage p("q 200 0 0 100 50 150 cm /Im1 Do Q");
    const auto step = [&](auto edit) {
        const auto placements = image_placements(p.b.doc, 0);
        const auto page = read_page_text(p.b.doc, 0);
        ASSERT_TRUE(placements && page && !placements->empty());
        const auto done = edit(*page, placements->front());
        ASSERT_TRUE(done) << done.error().to_string();
    };
    const auto crop = [&](geom::Rect rect) {
        step([&](const PageText& page, const ImagePlacement& image) {
            return crop_image(p.b.doc, page.page.id, page.items, image, rect);
        });
    };
    const auto count = [&](std::string_view name) {
        const auto page = read_page_text(p.b.doc, 0);
        return std::ranges::count_if(page->operations,
                                     [&](const content::Operation& op) { return op.op == name; });
    };
    crop({60, 160, 150, 240});
    crop({70, 170, 140, 230});
    EXPECT_EQ(count("W"), 1);
    step([&](const PageText& page, const ImagePlacement& image) {
        return transform_image(p.b.doc, page.page.id, page.items, image,
                               geom::Matrix{1, 0, 0, 1, 10, 0});
    });
    step([&](const PageText& page, const ImagePlacement& image) {
        return transform_image(p.b.doc, page.page.id, page.items, image,
                               geom::Matrix{1, 0, 0, 1, 5, 5});
    });
    EXPECT_EQ(count("W"), 1);
    EXPECT_EQ(count("cm"), 1);  // both moves merged into the cm that wraps the clipped block
    const auto placements = image_placements(p.b.doc, 0);
    ASSERT_TRUE(placements && !placements->empty());
    EXPECT_EQ(placements->front().placement, (geom::Matrix{200, 0, 0, 100, 65, 155}));
}

// A placement listed before the page changed: the crop and the transform read the page's
// content again and refuse when its operation is no longer the Do, after the checks of their own
// numbers; the page is left as it was.
TEST(ImageEdits, CropAndTransformRefuseAPlacementThePageNoLongerHas) {
    ImagePage p("q 200 0 0 100 50 150 cm /Im1 Do Q");
    const auto placements = image_placements(p.b.doc, 0);
    const auto page = read_page_text(p.b.doc, 0);
    ASSERT_TRUE(placements && page && !placements->empty());
    ImagePlacement moved = placements->front();
    --moved.operation;  // now the cm in front of the Do
    const cos::Bytes before = testing::saved(p.b.doc);
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<geom::Rect> crop;
        geom::Matrix change;
        std::string_view message;
    } cases[] = {
        {geom::Rect{60, 160, 150, 240}, {}, "the image operation could not be located"},
        {geom::Rect{inf, 160, 150, 240}, {}, "the crop box must be finite and no larger than 1e12"},
        {geom::Rect{60, 160, 60, 240}, {}, "the crop box has no area"},
        {std::nullopt, {1, 0, 0, 1, 10, 0}, "the image operation could not be located"},
        {std::nullopt, {0, 0, 0, 0, 0, 0}, "the image has no area"},
    };
    for (const Case& c : cases) {
        const auto done = c.crop ? crop_image(p.b.doc, page->page.id, page->items, moved, *c.crop)
                                 : transform_image(p.b.doc, page->page.id, page->items, moved,
                                                   c.change);
        ASSERT_FALSE(done) << c.message;
        EXPECT_EQ(done.error().to_string(), c.message);
        EXPECT_EQ(testing::saved(p.b.doc), before);
    }
}

TEST(ImageEdits, RefusalsLeaveTheDocument) {
    ImagePage p("q 50 0 0 40 20 30 cm /Im1 Do Q");
    const cos::ObjectId form = p.b.add(
        testing::plain_stream("", cos::Dictionary{{"Subtype", cos::Object::name("Form")}}));
    struct Case {
        std::uint64_t image;
        ImageOperation operation;
        std::string_view message;
    } cases[] = {
        {1, ImageDelete{}, "page 1 has no image 2"},
        {0, ImageReplace{form}, "not an image"},
        {0, ImageTransform{geom::Matrix{0, 0, 0, 0, 0, 0}}, "the image has no area"},
        {0, ImageCrop{geom::Rect{5, 5, 5, 50}}, "the crop box has no area"},
    };
    const cos::Bytes with_form = testing::saved(p.b.doc);
    for (const Case& c : cases) {
        auto result = apply_image_operation(p.b.doc, 0, c.image, c.operation);
        ASSERT_FALSE(result) << c.message;
        EXPECT_EQ(result.error().to_string(), c.message);
        EXPECT_EQ(testing::saved(p.b.doc), with_form);
    }
}

// The replacement's resource name may already draw another picture on the page: that one
// keeps it, and the replacement takes a free name.
TEST(ImageEdits, ReplacementKeepsClearOfANameInUse) {
    Builder b;
    const cos::ObjectId first = add_quartered_image(b.doc);
    const cos::ObjectId replacement = add_quartered_image(b.doc, 128);
    const cos::ObjectId kept = add_quartered_image(b.doc, 60);
    const std::string taken = fmt::format("FXImg{}", replacement.number);
    const cos::ObjectId page = b.add_page(
        {{"MediaBox", cos::Array{0, 0, 300, 300}},
         {"Resources",
          cos::Dictionary{{"XObject", cos::Dictionary{{"Im1", first}, {taken, kept}}}}},
         {"Contents",
          b.add(testing::plain_stream(fmt::format(
              "q 50 0 0 40 20 30 cm /Im1 Do Q q 30 0 0 30 200 200 cm /{} Do Q", taken)))}});
    ASSERT_TRUE(apply_image_operation(b.doc, 0, 0, ImageReplace{replacement}));
    const cos::Dictionary dict = testing::dict_of(b.doc, page);
    const cos::Dictionary xobjects = *dict.get("Resources")->as_dict()->get("XObject")->as_dict();
    EXPECT_EQ(*xobjects.get(taken), cos::Object(kept));
    ASSERT_TRUE(xobjects.get(taken + "-1"));
    EXPECT_EQ(*xobjects.get(taken + "-1"), cos::Object(replacement));
    const std::string content = testing::decoded(b.doc, testing::contents_of(b.doc, page)[0]);
    EXPECT_NE(content.find(fmt::format("/{}-1 Do", taken)), std::string::npos) << content;
    EXPECT_NE(content.find(fmt::format("/{} Do", taken)), std::string::npos) << content;
    if (testing::have_tools()) {
        const testing::TempFile pdf(testing::saved(b.doc));
        EXPECT_TRUE(testing::qpdf_accepts(pdf));
    }
}

// Whether every changed pixel lies inside the rectangle (page points, 72 dpi rendering).
bool changes_stay_inside(const testing::Picture& a, const testing::Picture& b,
                         const geom::Rect& r) {
    if (a.width != b.width || a.height != b.height)
        return false;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (std::memcmp(a.at(x, y), b.at(x, y), 3) == 0)
                continue;
            const double px = x + 0.5, py = a.height - y - 0.5;
            if (px < r.x0 - 2 || px > r.x1 + 2 || py < r.y0 - 2 || py > r.y1 + 2)
                return false;
        }
    }
    return true;
}

TEST(ImageEdits, CorpusImagesChangeOnlyWhereTheyAre) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!testing::have_tools())
        GTEST_SKIP() << "reference tools not installed";
    for (const char* file : {"filters/dct-jpeg.pdf", "filters/image-streams-small.pdf"}) {
        auto doc = testing::open_corpus(file);
        ASSERT_TRUE(doc) << file;
        auto list = image_placements(*doc, 0);
        ASSERT_TRUE(list && !list->empty()) << file;
        const geom::Rect box = (*list)[0].bounds;
        const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
        const testing::Picture before = drawn(*doc);
        const ImageOperation edits[] = {
            ImageCrop{geom::Rect{box.x0, box.y0, cx, cy}},
            // Half a turn about the centre keeps the drawing in its box.
            ImageTransform{geom::Matrix{-1, 0, 0, -1, 2 * cx, 2 * cy}},
            ImageDelete{},
        };
        for (const ImageOperation& edit : edits) {
            cos::Document copy = doc->clone();
            ASSERT_TRUE(apply_image_operation(copy, 0, 0, edit)) << file;
            const testing::Picture after = drawn(copy);
            EXPECT_GT(testing::differing_pixels(before, after), 0u) << file;
            EXPECT_TRUE(changes_stay_inside(before, after, box)) << file;
        }
    }
}

}  // namespace
}  // namespace folionix::edit
