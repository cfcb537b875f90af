/*
 * Draws the bodies of lists and menus, clicks their rows and checks what the click left behind. A
 * row reports by writing to variables that the caller passed in, such as a queued edit, a pick or
 * a selection, so the tests read their own locals afterwards. Those variables live outside the
 * drawing lambda because they have to last from one frame to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../toolkit_frames.hpp"
#include "ui/widgets/choice_options_list.hpp"
#include "ui/widgets/font_lists.hpp"
#include "ui/widgets/menu_lists.hpp"
#include "ui/widgets/preview_families.hpp"
#include "ui/widgets/signature_graphic_choices.hpp"

namespace folionix::ui::widgets {
namespace {

class WidgetBodies : public testing_frames::ToolkitFrames {
protected:
    // Draws `body` once to find the widget, then clicks it through the registry in the next frame.
    void click(std::string_view label, const std::function<void()>& body) {
        frame(body);
        const std::uint64_t id = only(label).id;
        // This must be the same body with the same labels, or the id found in the first frame has
        // no widget to act on.
        frame(body, {{WidgetAction::Click, id}});
    }
};

TEST_F(WidgetBodies, ChoiceRowClickReplacesTheQueuedEditAndStillDrawsEveryRow) {
    // Two options share the value "m". Selection goes by value, so both rows show as selected.
    const ChoiceField field{"size", "m", {{"s", "Small"}, {"m", "Medium"}, {"m", "Mid"}}};
    // An edit of another kind is queued beforehand, so that finding FillField later proves it was
    // replaced and not left alone.
    std::optional<engine::EditOp> queued = engine::EditOp{engine::EditOp::DeletePages{{0}}};
    bool chosen = false;
    const auto body = [&] { choice_options_list(field, queued, chosen); };
    frame(body);
    EXPECT_EQ(only("Medium").selected, true);
    EXPECT_EQ(only("Mid").selected, true);
    EXPECT_EQ(only("Small").selected, false);
    EXPECT_FALSE(chosen);
    // Choosing the value the field already has still queues it.
    click("Medium", body);
    EXPECT_TRUE(chosen);
    ASSERT_TRUE(queued);
    EXPECT_TRUE(std::holds_alternative<engine::EditOp::FillField>(queued->data));
    EXPECT_EQ(labelled("Small").size(), 1u);
}

TEST_F(WidgetBodies, GreyedSignatureChoicesIgnoreClicks) {
    using Kind = settings::SignGraphic::Kind;
    settings::SignGraphic current;
    std::optional<settings::Picture> image;
    // The first choice is greyed by its false argument, the second for as long as image is empty.
    const auto body = [&] {
        fill_sign_graphic_choice(false, current);
        image_graphic_choice(image, current);
    };
    click("Fill & Sign signature", body);
    click("Image", body);
    EXPECT_EQ(current.kind, Kind::Name);
    // No bytes and a size of 0 by 0 are enough: having a picture enables the choice, whatever is
    // in it.
    image = settings::Picture{std::make_shared<const std::vector<std::uint8_t>>(), nullptr, 0, 0};
    click("Image", body);
    EXPECT_EQ(current.kind, Kind::Image);
}

TEST_F(WidgetBodies, RecentFilesRecordThePickForTheOwner) {
    RecentPick pick;
    const std::vector<settings::RecentFile> none;
    // The clear row is drawn even when there are no files to list.
    frame([&] { menus::recent_files_list(none, pick); });
    EXPECT_EQ(labelled("Clear Recent Files").size(), 1u);

    const std::vector<settings::RecentFile> recent = {{"a.pdf", "/gone/a.pdf", 1, 10},
                                                      {"b.pdf", "/docs/b.pdf", 2, 20}};
    click("a.pdf", [&] { menus::recent_files_list(recent, pick); });
    EXPECT_EQ(pick.open, "/gone/a.pdf");  // whether it still exists is the opener's business
    EXPECT_FALSE(pick.clear);
    // The same pick is used again, which is why clear was checked to be false before this click.
    click("Clear Recent Files", [&] { menus::recent_files_list(recent, pick); });
    EXPECT_TRUE(pick.clear);
}

TEST_F(WidgetBodies, PreviewListSelectsByFileAndFace) {
    // Both faces share a file and a family, so the face index is what tells them apart.
    const std::vector<InstalledFont> fonts = {{"/f/a.ttc", 0, "Sans", "Sans Regular"},
                                              {"/f/a.ttc", 1, "Sans", "Sans Bold"}};
    std::optional<FontSelection> selection;
    const auto body = [&] { preview_font_list(fonts, "sans", selection); };
    click("Sans Bold", body);
    EXPECT_EQ(selection, (FontSelection{"/f/a.ttc", 1}));
    // The click sets the selection; one more frame draws the rows with it, and the marks are read
    // from that frame.
    frame(body);
    EXPECT_EQ(only("Sans Bold").selected, true);
    EXPECT_EQ(only("Sans Regular").selected, false);
}

TEST_F(WidgetBodies, PreviewListSelectsAFontTooLargeToPreview) {
    const auto path = std::filesystem::temp_directory_path() / "folionix-large-preview.ttf";
    // resize_file needs an existing file, so an empty one is made first and then stretched to one
    // byte past the limit, with no font data in it.
    std::ofstream(path).close();
    std::filesystem::resize_file(path, preview_file_limit + 1);
    const std::vector<InstalledFont> fonts = {{path, 0, "Large", "Large Regular"}};
    std::optional<FontSelection> selection;
    const auto body = [&] { preview_font_list(fonts, "", selection); };
    click("Large Regular", body);
    // The row can be chosen although no preview family was made for it: selecting depends on the
    // file and face, not on the preview.
    EXPECT_EQ(selection, (FontSelection{path, 0}));
    EXPECT_FALSE(preview_families().holds("quib-preview-Large Regular"));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace folionix::ui::widgets
