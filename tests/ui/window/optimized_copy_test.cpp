// Where an optimised copy is saved: written whole to the chosen place, with the sizes before and
// after on the status line, or the writer's refusal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/window/app.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"

namespace folionix::ui {
namespace {

namespace fs = std::filesystem;

TEST(OptimizedCopySave, TheStatusLineComparesTheSizesOrNamesTheRefusal) {
    const fs::path dir =
        fs::temp_directory_path() / ("folionix-optimized-copy-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const struct {
        std::uint64_t before;
        std::size_t after;
        const char* detail;
        const char* status;  // {place} stands for the path
    } cases[] = {
        {2'000'000, 1'500'000, "; 3 images optimized",
         "Saved {place}: 1.9 MB → 1.4 MB (25% smaller); 3 images optimized"},
        {1000, 999, "", "Saved {place}: 1000 bytes → 999 bytes (0% smaller)"},
        {1, 1, "", "Saved {place}: 1 byte → 1 byte (not smaller)"},
    };
    App app;
    int n = 0;
    for (const auto& c : cases) {
        const fs::path target = dir / ("copy-" + std::to_string(n++) + ".pdf");
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(c.after, std::uint8_t{'%'});
        tool_jobs::save_optimized_copy(app, {c.detail, c.before, bytes}, target);
        std::string expected = c.status;
        expected.replace(expected.find("{place}"), 7, target.string());
        EXPECT_EQ(app.status_text, expected);
        std::ifstream in(target, std::ios::binary);
        EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), *bytes);
    }

    // A folder that isn't there: nothing is written and the writer says why.
    const fs::path refused = dir / "gone" / "copy.pdf";
    tool_jobs::save_optimized_copy(
        app, {"", 10, std::make_shared<const std::vector<std::uint8_t>>(5, std::uint8_t{1})},
        refused);
    ASSERT_TRUE(app.status_text);
    EXPECT_TRUE(app.status_text->starts_with("Couldn't write " + refused.string() + ": "))
        << *app.status_text;
    EXPECT_FALSE(fs::exists(refused));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace folionix::ui
