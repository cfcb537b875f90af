// Added text boxes and pictures through the session: each edit lands in a file qpdf accepts,
// undo gives back the same bytes, and a refusal records no step.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>

#include "codec/encode.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/session/page_objects.hpp"
#include "session_fixtures.hpp"
#include "support/corpus.hpp"
#include "support/document_fixtures.hpp"
#include "support/qpdf_check.hpp"

namespace folionix::engine {
namespace {

using folionix::testing::QpdfJson;
using testing::bytes_of;
using testing::qpdf_objects;

SharedBytes red_png() {
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 255;
        pixels[i + 3] = 255;
    }
    return share_bytes(*codec::write_png(4, 4, pixels));
}

TEST(AddedItemEdits, LifecycleThroughTheSession) {
    const bool qpdf = std::system("qpdf --version >/dev/null 2>&1") == 0;
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("one.pdf", std::nullopt, testing::build_fixture({.pages = 1}));
    ASSERT_TRUE(id);
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);

    AddedItemSpec box;
    box.text = "Added words";
    box.rect = Rect{20, 80, 180, 40};
    box.size = 14;
    PictureGeometry turned;
    turned.rect = Rect{10, 10, 60, 60};
    turned.rotation = 90;
    turned.crop = Rect{0.1, 0, 0.1, 0};
    AddedItemSpec recoloured = box;
    recoloured.colour = {1, 0, 0};
    const std::vector<EditOp> ops = {
        EditOp::AddTextBox{box, 0},
        EditOp::AddPicture{Rect{10, 10, 50, 50}, "red.png", red_png(), 0},
        EditOp::EditAddedItem{turned, 0, 1},
        EditOp::EditAddedItem{recoloured, 0, 0},
        EditOp::ReplaceImage{"red.png", red_png(), 0, 1},
        EditOp::DeleteAddedItem{0, 0},
    };
    for (const EditOp& op : ops) {
        const auto applied = engine.apply_change(*id, op);
        ASSERT_TRUE(applied) << applied.error().to_string();
        const auto saved = engine.save_rewritten(*id);
        ASSERT_TRUE(saved);
        if (qpdf) {
            const QpdfJson view = qpdf_objects(*saved);
            EXPECT_TRUE(view.sound);
            EXPECT_NE(view.json.find("/FXAdded"), std::string::npos);
        }
    }
    const auto last = engine.save_rewritten(*id);
    ASSERT_TRUE(last);
    if (qpdf) {
        // The text box is gone; the turned picture keeps its crop and turn.
        const QpdfJson view = qpdf_objects(*last);
        EXPECT_EQ(view.json.find("\"/Kind\": \"/Text\""), std::string::npos);
        EXPECT_NE(view.json.find("\"/Rotate\": 90"), std::string::npos);
    }
    for (std::size_t i = 0; i < ops.size(); ++i)
        ASSERT_TRUE(engine.undo(*id));
    const auto undone = engine.save_rewritten(*id);
    ASSERT_TRUE(undone);
    EXPECT_EQ(bytes_of(*undone), bytes_of(*original));
}

// The face chosen in the format fields is what the page shows and what the item reads back as,
// when added and again when only the face changes.
TEST(AddedItemEdits, StandardFaceIsSavedAndReadBack) {
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("one.pdf", std::nullopt, testing::build_fixture({.pages = 1}));
    ASSERT_TRUE(id);
    AddedItemSpec box;
    box.text = "Styled";
    box.rect = Rect{20, 80, 180, 40};
    box.family = 1;
    box.bold = true;
    box.italic = true;
    ASSERT_TRUE(engine.apply_change(*id, EditOp::AddTextBox{box, 0}));
    const auto read_face = [&] {
        const auto items = added_items_on_page(*engine.find(*id), 0);
        EXPECT_EQ(items.size(), 1u);
        return items.empty() ? edit::AddedText{} : std::get<edit::AddedText>(items[0].item);
    };
    edit::AddedText read = read_face();
    EXPECT_EQ(std::tuple(read.family, read.bold, read.italic), std::tuple(1, 1, 1));
    if (std::system("qpdf --version >/dev/null 2>&1") == 0) {
        const auto saved = engine.save_rewritten(*id);
        ASSERT_TRUE(saved);
        const QpdfJson view = qpdf_objects(*saved);
        EXPECT_TRUE(view.sound);
        EXPECT_NE(view.json.find("/Times-BoldItalic"), std::string::npos);
    }

    box.family = 2;
    box.italic = false;
    ASSERT_TRUE(engine.apply_change(*id, EditOp::EditAddedItem{box, 0, 0}));
    read = read_face();
    EXPECT_EQ(std::tuple(read.family, read.bold, read.italic), std::tuple(2, 1, 0));
}

TEST(AddedItemEdits, ImageEditsAndGroupMovesOnACorpusPage) {
    const auto file = testing::kCorpus / "filters/dct-jpeg.pdf";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "corpus not present";
    const bool qpdf = std::system("qpdf --version >/dev/null 2>&1") == 0;
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("photo.pdf", std::nullopt, testing::read_file(file));
    ASSERT_TRUE(id) << id.error().to_string();
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);
    const std::vector<EditOp> ops = {
        EditOp::EditImage{ImageAction{ImageAction::Rotate{90}}, 0, 0},
        EditOp::EditImage{ImageAction{ImageAction::Flip{1}}, 0, 0},
        // Inside the turned picture (198..398 x 363..663): a crop outside it would leave
        // nothing to select.
        EditOp::EditImage{ImageAction{ImageAction::Crop{Rect{200, 400, 350, 600}}}, 0, 0},
        EditOp::EditImage{ImageAction{ImageAction::Move{Rect{10, 10, 60, 80}}}, 0, 0},
        EditOp::EditImage{ImageAction{ImageAction::Replace{red_png(), "red.png"}}, 0, 0},
        EditOp::MoveObjects{{ObjectKey{0, 2}}, 0, 5, 5},
        EditOp::EditImage{ImageAction{ImageAction::Delete{}}, 0, 0},
    };
    for (const EditOp& op : ops) {
        const auto applied = engine.apply_change(*id, op);
        ASSERT_TRUE(applied) << applied.error().to_string();
        if (qpdf) {
            const auto saved = engine.save_rewritten(*id);
            ASSERT_TRUE(saved);
            EXPECT_TRUE(qpdf_objects(*saved).sound);
        }
    }
    for (std::size_t i = 0; i < ops.size(); ++i)
        ASSERT_TRUE(engine.undo(*id));
    const auto undone = engine.save_rewritten(*id);
    ASSERT_TRUE(undone);
    EXPECT_EQ(bytes_of(*undone), bytes_of(*original));
}

// A cropped picture turns and flips about the part its crop shows, so that part stays where
// it was; the whole picture swings with it.
TEST(AddedItemEdits, ACroppedPictureTurnsAboutWhatItShows) {
    const auto file = testing::kCorpus / "filters/dct-jpeg.pdf";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "corpus not present";
    for (const ImageAction& action : {ImageAction{ImageAction::Rotate{90}},
                                      ImageAction{ImageAction::Rotate{30}},
                                      ImageAction{ImageAction::Flip{1}},
                                      ImageAction{ImageAction::Flip{0}}}) {
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("photo.pdf", std::nullopt, testing::read_file(file));
        ASSERT_TRUE(id) << id.error().to_string();
        const auto before = page_images(*engine.find(*id), 0);
        ASSERT_TRUE(before && !before->empty());
        const geom::Rect whole = (*before)[0].bounds;
        // The lower left quarter of the picture.
        const Rect crop{whole.x0, whole.y0, (whole.x0 + whole.x1) / 2, (whole.y0 + whole.y1) / 2};
        ASSERT_TRUE(engine.apply_change(*id, EditOp::EditImage{ImageAction{ImageAction::Crop{crop}}, 0, 0}));
        const auto cropped = page_images(*engine.find(*id), 0);
        ASSERT_TRUE(cropped && !cropped->empty() && (*cropped)[0].visible);
        const edit::ImagePlacement shown = (*cropped)[0];
        ASSERT_FALSE(shown.clip_paths.empty());

        const auto applied = engine.apply_change(*id, EditOp::EditImage{action, 0, 0});
        ASSERT_TRUE(applied) << applied.error().to_string();
        const auto after = page_images(*engine.find(*id), 0);
        ASSERT_TRUE(after && !after->empty());
        const geom::Point was{(shown.visible->x0 + shown.visible->x1) / 2,
                              (shown.visible->y0 + shown.visible->y1) / 2};
        const geom::Rect moved = (*after)[0].bounds;
        // The picture's box turned or mirrored about the shown part's centre keeps its centre
        // at the same distance from it, on the other side for a half turn or mirror.
        const geom::Point old_centre{(shown.bounds.x0 + shown.bounds.x1) / 2,
                                     (shown.bounds.y0 + shown.bounds.y1) / 2};
        const geom::Point new_centre{(moved.x0 + moved.x1) / 2, (moved.y0 + moved.y1) / 2};
        EXPECT_NEAR(std::hypot(new_centre.x - was.x, new_centre.y - was.y),
                    std::hypot(old_centre.x - was.x, old_centre.y - was.y), 0.01);
        EXPECT_GT(std::hypot(new_centre.x - old_centre.x, new_centre.y - old_centre.y), 1)
            << "the picture swings about the shown part, not its own centre";
        if (std::system("qpdf --version >/dev/null 2>&1") == 0) {
            const auto saved = engine.save_rewritten(*id);
            ASSERT_TRUE(saved);
            EXPECT_TRUE(qpdf_objects(*saved).sound);
        }
    }
}

// A 2 x 2 pixel BMP at 72 dots per inch (2835 per metre).
SharedBytes small_bmp() {
    std::vector<std::uint8_t> file = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                                      40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,
                                      0, 0, 0, 0, 16, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0};
    for (int row = 0; row < 2; ++row)
        file.insert(file.end(), {0, 0, 255, 0, 255, 0, 0, 0});
    return share_bytes(std::move(file));
}

// Every picture file the pickers offer is placed, not only PNG and JPEG.
TEST(AddedItemEdits, APictureOfAnyReadFormatIsPlaced) {
    Engine engine;
    const auto id = engine.open_bytes("one.pdf", std::nullopt, testing::build_fixture({.pages = 1}));
    ASSERT_TRUE(id);
    const auto added = engine.apply_change(*id, EditOp::AddPicture{std::nullopt, "dots.bmp", small_bmp(), 0});
    ASSERT_TRUE(added) << added.error().to_string();
    const auto items = added_items_on_page(*engine.find(*id), 0);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<edit::AddedPicture>(items[0].item));
    const auto& picture = std::get<edit::AddedPicture>(items[0].item);
    // Its natural size, centred on the 612 x 792 page.
    EXPECT_NEAR(picture.x0, 305, 1e-6);
    EXPECT_NEAR(picture.y1, 397, 1e-6);
    if (std::system("qpdf --version >/dev/null 2>&1") == 0) {
        const auto saved = engine.save_rewritten(*id);
        ASSERT_TRUE(saved);
        EXPECT_TRUE(qpdf_objects(*saved).sound);
    }
}

TEST(AddedItemEdits, RefusalsLeaveNoStep) {
    Engine engine;
    const auto id = engine.open_bytes("one.pdf", std::nullopt, testing::build_fixture({.pages = 1}));
    ASSERT_TRUE(id);
    AddedItemSpec blank;
    blank.rect = Rect{0, 0, 100, 100};
    blank.text = " ";
    const std::vector<std::pair<EditOp, std::string>> refusals = {
        {EditOp::AddTextBox{blank, 0}, "type some text first"},
        {EditOp::DeleteAddedItem{0, 0}, "page 1 has no added item 1"},
        {EditOp::AddPicture{std::nullopt, "notes.txt", share_bytes({'h', 'i'}), 0},
         "couldn't use notes.txt: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image"},
        {EditOp::AddPicture{std::nullopt, "red.png", red_png(), 4}, "page 5 does not exist"},
    };
    for (const auto& [op, text] : refusals) {
        const auto result = engine.apply_change(*id, op);
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(result.error().to_string(), text);
    }
    EXPECT_FALSE(engine.undo(*id)) << "no step was recorded";

    // Only a picture takes a new image; a text box, or a page where JavaScript is off, refuses.
    AddedItemSpec words = blank;
    words.text = "Words";
    ASSERT_TRUE(engine.apply_change(*id, EditOp::AddTextBox{words, 0}));
    const auto replaced = engine.apply_change(*id, EditOp::ReplaceImage{"red.png", red_png(), 0, 0});
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.error().to_string(), "that item is not an image");
    engine.javascript_off = true;
    const auto script = engine.apply_change(*id, EditOp{EditOp::RunFormScript{"form1[0].go[0]", "click"}});
    ASSERT_FALSE(script);
    EXPECT_EQ(script.error().to_string(), "this is not a laid-out XFA form, or JavaScript is off");
}

// A group of drawings in a Form XObject is listed with the page's images, so it can be moved or
// turned; a bitmap cannot stand in for it, and the refusal records no step.
TEST(AddedItemEdits, GroupedFormArtworkIsNotReplacedWithABitmap) {
    Engine engine;
    const auto id = engine.open_bytes(
        "art.pdf", std::nullopt,
        testing::build_fixture({.content = "q 1 0 0 1 72 600 cm /Fm0 Do Q",
                                .form_xobject = "0 0 1 rg 0 0 100 100 re f"}));
    ASSERT_TRUE(id);
    const auto placements = page_images(*engine.find(*id), 0);
    ASSERT_TRUE(placements && placements->size() == 1u && (*placements)[0].form);
    const auto replaced = engine.apply_change(
        *id, EditOp::EditImage{ImageAction{ImageAction::Replace{red_png(), "red.png"}}, 0, 0});
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.error().to_string(), "grouped Form artwork cannot be replaced with a bitmap");
    EXPECT_FALSE(engine.undo(*id));
    // The same artwork still moves.
    EXPECT_TRUE(engine.apply_change(
        *id, EditOp::EditImage{ImageAction{ImageAction::Move{Rect{100, 100, 200, 200}}}, 0, 0}));
}

// Text drawn as a clipping path can't be shifted with the rest of a group: the session says so
// in its own error, which the window words for the user.
TEST(AddedItemEdits, AGroupMoveOfClippingTextIsTheSessionsRefusal) {
    Engine engine;
    const auto id = engine.open_bytes(
        "clip.pdf", std::nullopt,
        testing::build_fixture({.content = "BT /F1 12 Tf 7 Tr 72 700 Td (Hello) Tj ET",
                                .helvetica = true}));
    ASSERT_TRUE(id);
    const auto result = engine.apply_change(*id, EditOp::MoveObjects{{ObjectKey{0, 1}}, 0, 5, 5});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), Error::Kind::ClipTextInGroup);
    EXPECT_EQ(result.error().to_string(), "text used as a clipping path cannot be moved in a group");
    EXPECT_FALSE(engine.undo(*id));
}

}  // namespace
}  // namespace folionix::engine
