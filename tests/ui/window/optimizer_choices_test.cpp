/*
 * Drives the optimizer's preset, compression and quality lists through headless frames and checks
 * both what they show and what a click writes. Each test wraps one list in a lambda over local
 * settings, draws it, and reads labels and marks back from the widget tree that the frame left
 * behind. A click changes those same settings through the captured reference, so a later frame
 * shows the new state.
 */
#include "ui/window/dialogs/tools/optimizer_choices.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../toolkit_frames.hpp"

namespace folionix::ui::optimizer {
namespace {

using optimize::ImageCompression;
using optimize::Preset;

class OptimizerChoices : public testing_frames::ToolkitFrames {
  protected:
    struct Entry {
        std::string label;
        bool selected;
    };

    // The list's entries from top to bottom, as the automation tree shows them.
    std::vector<Entry> entries() const {
        // Only nodes that carry both a selected state and bounds count as entries; a node with
        // selected set to false still counts, since the test is for presence.
        std::vector<const WidgetNode*> found;
        for (const auto& [id, node] : tree.nodes)
            if (node.selected && node.bounds) found.push_back(&node);
        // The tree's own order need not match the screen, so the top edge decides; the expected
        // label and mark lists rely on this.
        std::sort(found.begin(), found.end(),
                  [](const WidgetNode* a, const WidgetNode* b) { return a->bounds->y0 < b->bounds->y0; });
        std::vector<Entry> out;
        for (const WidgetNode* node : found) out.push_back({node->label.value_or(""), *node->selected});
        return out;
    }
    static std::vector<std::string> labels(const std::vector<Entry>& list) {
        std::vector<std::string> out;
        for (const Entry& e : list) out.push_back(e.label);
        return out;
    }
    static std::vector<bool> marks(const std::vector<Entry>& list) {
        std::vector<bool> out;
        for (const Entry& e : list) out.push_back(e.selected);
        return out;
    }
    // Draws the list, then clicks the entry so labelled in the next frame.
    void click(const std::function<void()>& draw, std::string_view label) {
        // The node's id comes from a frame drawn just before, so the click lands on a widget that
        // exists.
        frame(draw);
        const WidgetNode& node = only(label);
        frame(draw, {{WidgetAction::Click, node.id}});
    }
};

TEST_F(OptimizerChoices, ThePresetListOffersStandardThenMobileAndAClickWritesThePreset) {
    optimize::OptimizerForm form;
    optimize::apply_preset(form, Preset::Standard);
    // The preset is worked out again at every draw, so the marks follow edits made to the form
    // between frames.
    const auto draw = [&] { preset_choices(optimize::preset_of(form), form); };
    frame(draw);
    EXPECT_EQ(labels(entries()), (std::vector<std::string>{"Standard", "Mobile"}));
    EXPECT_EQ(marks(entries()), (std::vector<bool>{true, false}));

    // One flag away from Standard is Custom: neither entry marked; a click restores it.
    form.flags.discard_tags = true;
    frame(draw);
    EXPECT_EQ(marks(entries()), (std::vector<bool>{false, false}));
    click(draw, "Standard");
    EXPECT_EQ(optimize::preset_of(form), Preset::Standard);

    // Zip moves the form off Standard, so the click must overwrite the compression as well as the
    // quality.
    form.color_images.compression = ImageCompression::Zip;
    click(draw, "Mobile");
    EXPECT_EQ(optimize::preset_of(form), Preset::Mobile);
    EXPECT_EQ(form.color_images.compression, ImageCompression::Jpeg);
    EXPECT_EQ(form.gray_images.quality, 80);
}

TEST_F(OptimizerChoices, TheCompressionListGivesJpegMediumQualityFromAnotherCompression) {
    optimize::ImageSettings images;
    images.compression = ImageCompression::Zip;
    // 95 must not survive the switch: choosing JPEG while on ZIP sets 60.
    images.quality = 95;
    const auto draw = [&] { compression_choices(images, "colour"); };
    frame(draw);
    EXPECT_EQ(labels(entries()), (std::vector<std::string>{"JPEG", "ZIP", "Retain existing"}));
    EXPECT_EQ(marks(entries()), (std::vector<bool>{false, true, false}));
    click(draw, "JPEG");
    EXPECT_EQ(images.compression, ImageCompression::Jpeg);
    EXPECT_EQ(images.quality, 60);
}

TEST_F(OptimizerChoices, TheQualityListMarksOnlyAnEqualQuality) {
    // 70 equals none of the five entries' values, so no entry is marked, not even the nearest.
    std::uint8_t quality = 70;
    const auto draw = [&] { quality_choices(quality, "grey"); };
    frame(draw);
    EXPECT_EQ(labels(entries()),
              (std::vector<std::string>{"Minimum", "Low", "Medium", "High", "Maximum"}));
    EXPECT_EQ(marks(entries()), (std::vector<bool>(5, false)));
    click(draw, "High");
    EXPECT_EQ(quality, 80);
    // Draws once more so the marks are read from a list built with quality 80.
    frame(draw);
    EXPECT_EQ(marks(entries()), (std::vector<bool>{false, false, false, true, false}));
}

}  // namespace
}  // namespace folionix::ui::optimizer
