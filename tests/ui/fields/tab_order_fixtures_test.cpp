// Tab order on small generated forms whose one page holds three fields and a link: the Fields
// panel lists them as the page's /Tabs asks, and moving one writes the widgets back into their
// own /Annots slots (the link stays put), drops /Tabs and leaves a file qpdf accepts; undone,
// the saved objects are the original ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/commands/edit_op.hpp"
#include "engine/session/engine.hpp"
#include "forms/field_list.hpp"
#include "support/command_output.hpp"
#include "support/pdf_text.hpp"
#include "support/temp_path.hpp"
#include "ui/forms/fields_panel_rows.hpp"

namespace folionix::ui::forms {
namespace {

// A at the top right, B at the bottom left, C at the top left; /Annots lists A, the link, B, C.
std::string form_pdf(std::string_view tabs, bool indirect_annots) {
    const std::string annots = "[4 0 R 7 0 R 5 0 R 6 0 R]";
    const auto field = [](char name, std::string_view rect) {
        return fmt::format(
            "<< /FT /Tx /T ({}) /Type /Annot /Subtype /Widget /Rect [{}] /P 3 0 R >>", name, rect);
    };
    return folionix::testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 6 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots {} {} >>",
                    indirect_annots ? "8 0 R" : annots, tabs),
        field('A', "300 700 380 720"),
        field('B', "50 500 130 520"),
        field('C', "50 700 130 720"),
        "<< /Type /Annot /Subtype /Link /Rect [200 600 260 620] /Border [0 0 0] >>",
        annots,
    });
}

std::vector<std::string> panel_order(const engine::Engine& engine, std::uint64_t id) {
    const auto fields = folionix::forms::fields(*engine.find(id)->document).fields;
    const auto entries = field_entries(fields);
    std::vector<std::string> names;
    for (const FieldsPanelGroup& group : fields_panel_groups(entries, fields))
        for (const FieldsPanelRow& row : group.rows)
            names.push_back(row.entry->name);
    return names;
}

// qpdf's view of one object, white space squeezed.
std::string shown_object(const std::filesystem::path& file, int number) {
    std::string text = folionix::testing::command_output(
        fmt::format("qpdf --show-object={} '{}' 2>&1", number, file.string()));
    std::erase(text, '\n');
    return text;
}

TEST(TabOrderFixtures, ThePanelFollowsTabsAndAMoveKeepsEveryOtherAnnotationInPlace) {
    struct Case {
        std::string_view tabs;
        bool indirect;
        std::vector<std::string> listed;
        std::vector<std::string> moved;  // after moving the second one earlier
        std::string annots_after;
    };
    const Case cases[] = {
        {"/Tabs /R", false, {"C", "A", "B"}, {"A", "C", "B"}, "[ 4 0 R 7 0 R 6 0 R 5 0 R ]"},
        {"/Tabs /C", false, {"C", "B", "A"}, {"B", "C", "A"}, "[ 5 0 R 7 0 R 6 0 R 4 0 R ]"},
        {"", true, {"A", "B", "C"}, {"B", "A", "C"}, "[ 5 0 R 7 0 R 4 0 R 6 0 R ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indirect ? "indirect /Annots" : std::string(c.tabs));
        const std::string original = form_pdf(c.tabs, c.indirect);
        engine::Engine engine;
        const auto bytes = [](std::string_view text) {
            return cos::make_buffer(std::vector<std::uint8_t>(text.begin(), text.end()));
        };
        const auto id = engine.open_bytes("form.pdf", std::nullopt, bytes(original));
        ASSERT_TRUE(id);
        EXPECT_EQ(panel_order(engine, *id), c.listed);

        ASSERT_TRUE(engine.apply_change(
            *id, engine::EditOp{engine::EditOp::MoveFieldInTabOrder{c.listed[1], true}}));
        EXPECT_EQ(panel_order(engine, *id), c.moved);
        const auto saved = engine.write_document(*id);
        ASSERT_TRUE(saved);
        const auto file = folionix::testing::unique_temp_path("folionix-tab-order.pdf");
        folionix::testing::write_bytes(file, (*saved)->bytes());
        EXPECT_EQ(std::system(("qpdf --check '" + file.string() + "' >/dev/null 2>&1").c_str()), 0);
        const std::string page = shown_object(file, 3);
        EXPECT_EQ(page.find("/Tabs"), std::string::npos) << page;
        const std::string annots = c.indirect ? shown_object(file, 8) : page;
        EXPECT_NE(annots.find(c.annots_after), std::string::npos) << annots;
        if (c.indirect) {
            EXPECT_NE(page.find("/Annots 8 0 R"), std::string::npos) << page;
        }

        // Opened again, the saved file lists the moved order.
        const auto reopened = engine.open_bytes("saved.pdf", std::nullopt, *saved);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(panel_order(engine, *reopened), c.moved);

        // Undone, the saved page and annotation list are the original ones again.
        ASSERT_TRUE(engine.undo(*id));
        const auto restored = engine.write_document(*id);
        ASSERT_TRUE(restored);
        const auto original_file = folionix::testing::unique_temp_path("folionix-tab-order.pdf");
        std::ofstream(original_file, std::ios::binary) << original;
        folionix::testing::write_bytes(file, (*restored)->bytes());
        for (const int object : {3, 8})
            EXPECT_EQ(shown_object(file, object), shown_object(original_file, object)) << object;
        std::filesystem::remove(original_file);
        std::filesystem::remove(file);
    }
}

}  // namespace
}  // namespace folionix::ui::forms
