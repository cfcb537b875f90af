/*
 * Tests a background font search that hands over its result through a shared slot, the list of
 * installed font folders, and the choice of a page font resource to use again. The search tests
 * start a discovery over the folders a callback returns, then poll the slot until a list appears.
 * The folder test writes its own fontconfig configuration into the temporary folder and points the
 * environment at it.
 */
#include "ui_services/font_discovery.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "temp_folder.hpp"
#include "ui_services/page_font_reuse.hpp"

namespace folionix::ui {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct RepaintCounter : jobs::RepaintTarget {
    void request_repaint() override { ++count; }
    std::atomic<int> count = 0;
};

class FontDiscovery : public testing_support::TempFolderTest {
  protected:
    // Makes up to 500 tries with a 5 ms sleep after each miss, so it waits at least 2.5 seconds
    // before giving up. An empty optional means no result in that time; a search that finished
    // without finding a font gives an empty vector.
    std::optional<std::vector<engine::FontFile>> finished(const fonts::SharedDiscovery& slot) {
        for (int i = 0; i < 500; ++i) {
            {
                // The inner block releases the lock before the sleep, since holding it would keep
                // the discovery thread from filling the slot.
                std::lock_guard lock(slot->mutex);
                if (slot->fonts)
                    return slot->fonts;
            }
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }
};

TEST_F(FontDiscovery, TheThreadFillsTheSlotOnceAndAsksForARepaint) {
    fs::copy_file("tests/data/fonts/arabic-alef.ttf", dir_ / "arabic-alef.ttf");
    auto repaint = std::make_shared<RepaintCounter>();
    const auto slot = fonts::start_font_discovery(repaint, [&] { return std::vector{dir_}; });
    const auto list = finished(slot);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].path, dir_ / "arabic-alef.ttf");
    EXPECT_EQ(repaint->count.load(), 1);
}

TEST_F(FontDiscovery, NoFoldersGiveAFinishedEmptyList) {
    const auto slot = fonts::start_font_discovery(nullptr, [] { return std::vector<fs::path>{}; });
    const auto list = finished(slot);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());
}

// The installed folders are fontconfig's, pinned here to a private configuration; the switch that
// turns off the interface's fallback fonts leaves them as they are.
TEST_F(FontDiscovery, TheInstalledFoldersAreFontconfigsWhateverTheFallbackSwitchSays) {
    const fs::path fonts = dir_ / "fonts";
    fs::create_directories(fonts);
    fs::copy_file("tests/data/fonts/arabic-alef.ttf", fonts / "arabic-alef.ttf");
    const fs::path config = dir_ / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << fonts.string()
                          << "</dir><cachedir>" << (dir_ / "cache").string()
                          << "</cachedir></fontconfig>\n";
    struct Pinned {
        explicit Pinned(const fs::path& config) {
            ::setenv("FONTCONFIG_FILE", config.c_str(), 1);
        }
        // Also clears the switch that the loop below sets, so neither variable reaches later tests
        // in this process.
        ~Pinned() {
            ::unsetenv("FONTCONFIG_FILE");
            ::unsetenv("FOLIONIX_SYSTEM_FONTS");
        }
    } pinned(config);
    for (const char* fallbacks : {"1", "0"}) {
        SCOPED_TRACE(fallbacks);
        ::setenv("FOLIONIX_SYSTEM_FONTS", fallbacks, 1);
        EXPECT_EQ(fonts::installed_font_folders(), std::vector<fs::path>{fonts});
    }
}

TEST(PageFontReuse, TakesTheFirstPlacedResourceOfTheLoadedFont) {
    using files::PageFont;
    // For "NotoSans" the search passes F1 (another font), the entry without a resource name and
    // DUDorirudo3, then stops at F7, so F8 is not reached. The match is on the third field, not on
    // "Noto".
    const std::vector<PageFont> page = {
        {"F1", "Arial", "ArialMT"},          {std::nullopt, "Noto", "NotoSans"},
        {"DUDorirudo3", "Noto", "NotoSans"}, {"F7", "Noto", "NotoSans"},
        {"F8", "Noto", "NotoSans"},
    };
    EXPECT_EQ(files::reusable_page_font(page, "NotoSans"), "F7");
    EXPECT_EQ(files::reusable_page_font(page, "notosans"), std::nullopt);  // names compare exactly
    const std::vector<PageFont> unplaced_only = {{"DUDorirudo", "Noto", "NotoSans"}};
    EXPECT_EQ(files::reusable_page_font(unplaced_only, "NotoSans"), std::nullopt);
    EXPECT_EQ(files::reusable_page_font(std::nullopt, "NotoSans"), std::nullopt);
}

}  // namespace
}  // namespace folionix::ui
