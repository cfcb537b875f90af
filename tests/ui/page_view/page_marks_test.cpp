/*
 * These tests cover what is drawn over a page besides its content: signature badges, the wash on
 * differences, the fading flash and the preview of a signature being dragged. Badges go through
 * two stages, first matching fields with signature records to get placed rectangles, then drawing
 * them and finding the hover text for the pointer. The flash and the drag preview keep state
 * between frames, so the order of calls within their tests matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "actual_size_page.hpp"
#include "ui/canvas/page_tools.hpp"
#include "ui/canvas/tools/page_marks.hpp"
#include "ui/canvas/tools/signature_drag_preview.hpp"
#include "ui/canvas/tools/signature_badges.hpp"

namespace folionix::ui::canvas {
namespace {

// PDF y counts up from the bottom of the page and screen y counts down, so PDF y 700 is screen y
// 100 on this page.
struct MarksPageFixture : folionix::ui::testing::ActualSizePage {};

// Keeps badge drawing calls in order and ignores the colours, so a test can count frames and icons
// without a real painter. The icon name is copied because a string_view does not own its
// characters.
struct RecordingBadges final : BadgePainter {
    std::vector<ScreenRect> frames;
    std::vector<std::pair<ScreenRect, std::string>> icons;
    void frame(const ScreenRect& r, Rgba) override { frames.push_back(r); }
    void icon(const ScreenRect& square, std::string_view name, Rgba) override {
        icons.emplace_back(square, std::string(name));
    }
};

// Builds a field with a single widget. Passing std::nullopt as the page gives a widget that
// belongs to no page.
folionix::forms::Field signature_field(std::string name, std::array<double, 4> rect,
                                       std::optional<std::uint64_t> page = 0) {
    folionix::forms::Field field;
    field.name = std::move(name);
    field.kind = folionix::forms::FieldKind::Signature;
    folionix::forms::Widget widget;
    widget.page = page;
    widget.rect = rect;
    field.widgets.push_back(widget);
    return field;
}

// Each rejected field fails for one reason: its record is not signed, it has no page, it is only
// 0.4 points wide, or its width of 1e300 fits a double but not a float.
TEST(SignatureBadges, OnlySignedPlacedWidgetsWithAUsableRectangleAreBadged) {
    folionix::forms::FieldList fields;
    fields.fields.push_back(signature_field("signed", {100, 100, 300, 160}));
    fields.fields.push_back(signature_field("unsigned", {100, 300, 300, 360}));
    fields.fields.push_back(signature_field("unplaced", {100, 100, 300, 160}, std::nullopt));
    fields.fields.push_back(signature_field("sliver", {100, 100, 100.4, 160}));
    fields.fields.push_back(signature_field("huge", {0, 0, 1e300, 10}));
    std::vector<engine::SignatureRecord> records;
    for (const auto& [name, is_signed] : std::vector<std::pair<std::string, bool>>{
             {"signed", true}, {"unsigned", false}, {"unplaced", true}, {"sliver", true},
             {"huge", true}}) {
        // The record is tied to its field by name alone, so these names have to equal those given
        // to signature_field.
        records.push_back({.full_name = name, .is_signed = is_signed});
    }
    const auto placed = placed_signatures(fields, records);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].rect, (std::array<double, 4>{100, 100, 300, 160}));
    // No validation service yet: a signed field's validity is unknown.
    EXPECT_EQ(placed[0].status, SignatureStatus::Unknown);
    EXPECT_EQ(badge_look(SignatureStatus::Unknown).icon, "triangle-alert");
    EXPECT_EQ(badge_look(SignatureStatus::Valid).hover, "Signature is valid");
    EXPECT_EQ(badge_look(SignatureStatus::Invalid).colour, (Rgba{215, 55, 63, 255}));
}

// The badges follow the fields' order, one per widget, whatever order the signature records
// come in, however often a name repeats, and whether a record's field is still there.
TEST(SignatureBadges, BadgesComeInFieldOrderOncePerWidget) {
    folionix::forms::FieldList fields;
    fields.fields.push_back(signature_field("first", {10, 10, 50, 50}));
    fields.fields.push_back(signature_field("second", {60, 10, 90, 50}));
    std::vector<engine::SignatureRecord> records;
    for (const char* name : {"second", "gone", "first", "second"})
        records.push_back({.full_name = name, .is_signed = true});
    const auto placed = placed_signatures(fields, records);
    ASSERT_EQ(placed.size(), 2u);
    // The record for "first" comes third, after one that has no field, yet its badge leads because
    // the field list sets the order.
    EXPECT_EQ(placed[0].rect, (std::array<double, 4>{10, 10, 50, 50}));
    EXPECT_EQ(placed[1].rect, (std::array<double, 4>{60, 10, 90, 50}));
}

TEST(SignatureBadges, IconSquareIsClampedAndSmallWidgetsGetOnlyTheFrame) {
    struct Case {
        ScreenRect frame;
        std::optional<float> side;
    };
    // The side is 0.8 of the frame's shorter side, held between 24 and 192: 0.8 × 20 = 16 becomes
    // 24, and 0.8 × 400 = 320 becomes 192. A frame 3 wide gets no icon at all.
    const Case cases[] = {
        {{{0, 0}, {200, 60}}, 48},     // 0.8 × 60
        {{{0, 0}, {20, 20}}, 24},      // raised to 24
        {{{0, 0}, {1000, 400}}, 192},  // capped
        {{{0, 0}, {3, 40}}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto square = badge_icon_square(c.frame);
        // This has to stop the test on a mismatch, since both optionals are dereferenced below.
        ASSERT_EQ(square.has_value(), c.side.has_value());
        if (!square) continue;
        EXPECT_FLOAT_EQ(square->width(), *c.side);
        // The square keeps the frame's centre even when it is the larger of the two, as with side
        // 24 on a 20 x 20 frame, where it stands out by 2 on each side.
        EXPECT_FLOAT_EQ(square->centre().x, c.frame.centre().x);
        EXPECT_FLOAT_EQ(square->centre().y, c.frame.centre().y);
    }
}

TEST(SignatureBadges, HoverTextComesFromTheIconSquareAndYieldsToLinks) {
    MarksPageFixture f;
    const std::vector<PlacedSignature> placed{{0, {100, 600, 300, 700}, SignatureStatus::Valid},
                                              {0, {400, 600, 403, 700}, SignatureStatus::Invalid},
                                              {1, {100, 600, 300, 700}, SignatureStatus::Invalid}};
    RecordingBadges paint;
    // Screen rect of the first: (100, 100)-(300, 200), icon square side 80 around (200, 150).
    EXPECT_EQ(signature_badges(placed, f.drawn, ScreenPoint{200, 150}, &paint), "Signature is valid");
    EXPECT_EQ(paint.frames.size(), 2u);  // the other page's badge is not drawn here
    ASSERT_EQ(paint.icons.size(), 1u);   // the 3-point-wide widget gets no icon
    EXPECT_EQ(paint.icons[0].second, "circle-check");
    // The point is inside the frame but outside the icon square, which spans (160, 110) to (240,
    // 190), so there is no text. Hover works without a painter.
    EXPECT_EQ(signature_badges(placed, f.drawn, ScreenPoint{105, 105}, nullptr), std::nullopt);

    // Through the tools: a link over the badge gives its own text.
    DocumentTab tab;
    PageAnnotations annotations;
    annot::LinkInfo link;
    link.page = 0;
    link.rect = {150, 600, 250, 700};
    link.target = annot::UriTarget{"https://example.org/"};
    annotations.links = PageLinks({link});
    PageToolContext context;
    // The context holds a pointer, so links assigned to annotations later are seen without setting
    // it again.
    context.annotations = &annotations;
    context.signatures = placed;
    CanvasInput in;
    in.hovered = true;
    in.pointer = ScreenPoint{200, 150};
    PageToolsOutput out;
    run_page_tools(tab, context, f.drawn, f.placement.screen, in, nullptr, out);
    EXPECT_EQ(out.hover_text, "https://example.org/");
    in.pointer = ScreenPoint{165, 150};  // in the icon square, beside the link
    link.rect = {180, 600, 250, 700};
    // PageLinks was built from a copy of the link, so the changed rectangle has no effect until a
    // new store is assigned.
    annotations.links = PageLinks({link});
    // Cleared so that the text of the first run cannot be mistaken for a result of the second.
    out = {};
    run_page_tools(tab, context, f.drawn, f.placement.screen, in, nullptr, out);
    EXPECT_EQ(out.hover_text, "Signature is valid");
}

TEST(PageMarks, DifferenceFillIsAWashOfTheMarkColour) {
    // All four channels shrink by the same factor of about 0.28 (240 to 67, 140 to 39, 26 to 7,
    // 255 to 71), so the colour comes out already multiplied by its alpha.
    EXPECT_EQ(difference_fill({240, 140, 26, 255}), (Rgba{67, 39, 7, 71}));
}

TEST(PageMarks, AFlashFadesFromItsFirstShownFrameAndThenEnds) {
    // The flash belongs to page 2, and its start of 0 means that it has not been shown yet.
    PageFlash flash{true, {0, 0, 10, 10}, 2, 0};
    EXPECT_EQ(flash_alpha(flash, 1, 5.0), std::nullopt);  // another page: the clock waits
    EXPECT_EQ(flash.start, 0);
    EXPECT_EQ(flash_alpha(flash, 2, 10.0), 255);
    EXPECT_EQ(flash.start, 10.0);
    // The fade lasts 1.6 seconds from the first shown frame: 0.8 seconds in leaves half of 255,
    // and 1.61 seconds in is past the end, which also switches the flash off.
    EXPECT_EQ(flash_alpha(flash, 2, 10.8), 127);  // half way, truncated
    EXPECT_EQ(flash_alpha(flash, 2, 11.61), std::nullopt);
    EXPECT_FALSE(flash.active);
}

}  // namespace
}  // namespace folionix::ui::canvas

namespace folionix::ui::canvas {
namespace {

// take_preview_key returns true only when a new preview has to be started. False covers two cases,
// the same stamp as before and no stamp at all; only the latter leaves the key empty.
TEST(SignatureDragPreview, AnotherStampOrRevisionStartsAFreshPreview) {
    SignatureDragPreview preview;
    const auto first = preview_key(true, std::pair<std::uint64_t, std::uint64_t>{0, 3}, 7);
    EXPECT_TRUE(take_preview_key(preview, first));
    // Set by hand in place of a finished load, so that the later calls have something to keep or
    // drop.
    preview.image = std::make_shared<Texture>();
    preview.aspect = 2;
    EXPECT_FALSE(take_preview_key(preview, first));  // same stamp: kept
    EXPECT_TRUE(preview.image);
    // Its picture's shape is known for that stamp only.
    EXPECT_EQ(loaded_picture_ratio(preview, 0, 3), 2.0f);
    EXPECT_FALSE(loaded_picture_ratio(preview, 0, 4));
    EXPECT_FALSE(loaded_picture_ratio(preview, 1, 3));
    // Another stamp on the same page drops the old image.
    EXPECT_TRUE(take_preview_key(preview, preview_key(true, std::pair<std::uint64_t, std::uint64_t>{0, 4}, 7)));
    EXPECT_FALSE(preview.image);
    EXPECT_FALSE(preview.aspect);
    // Another tool, or nothing selected, clears it.
    EXPECT_FALSE(take_preview_key(preview, preview_key(false, std::pair<std::uint64_t, std::uint64_t>{0, 4}, 7)));
    EXPECT_FALSE(preview.key);
}

TEST(SignatureDragPreview, BackgroundScaleAspectAndTint) {
    // At scale 2 the longer side would be 2800 pixels. The key is a scale in thousandths, cut to a
    // whole number, and 1462 corresponds to 2048 / 1400. A page of 612 x 792 at 1.5 needs only
    // 1188 pixels and keeps its scale.
    EXPECT_EQ(preview_background_scale(2.0f, 1000, 1400).key, 1462u);
    EXPECT_EQ(preview_background_scale(1.5f, 612, 792), (PreviewScale{1.5f, 1500}));
    // The two angles count together: one quarter turn swaps width and height, while 90 and 270
    // make a full turn and leave the ratio at 3.
    EXPECT_FLOAT_EQ(preview_aspect(300, 100, 0, 0), 3);
    EXPECT_FLOAT_EQ(preview_aspect(300, 100, 0, 90), 1.0f / 3);
    EXPECT_FLOAT_EQ(preview_aspect(300, 100, 90, 270), 3);
    // Opacity is rounded, so 127.5 gives 128, and values outside 0 to 1 are held at the ends.
    EXPECT_EQ(preview_tint(0.5f), 128);
    EXPECT_EQ(preview_tint(1.5f), 255);
    EXPECT_EQ(preview_tint(-1), 0);

    // A rendering that answers an old request is dropped.
    SignatureDragPreview preview;
    take_preview_key(preview, PreviewKey{1, 0, 0});
    // A rendering is accepted only if its key equals this request; its key is then stored along
    // with the image.
    preview.background_request = 1462;
    EXPECT_FALSE(take_preview_background(preview, 1000, std::make_shared<Texture>()));
    EXPECT_FALSE(preview.background);
    EXPECT_TRUE(take_preview_background(preview, 1462, std::make_shared<Texture>()));
    EXPECT_EQ(preview.background_key, 1462u);
}

}  // namespace
}  // namespace folionix::ui::canvas
