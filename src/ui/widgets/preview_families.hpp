#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui_services/interface_font_set.hpp"

// The faces that show installed fonts' names in their own typeface. The preview list loads
// them one file a frame; the window bakes them into its next atlas off the frame, and until that
// atlas is swapped in a name is drawn in the interface font.
namespace folionix::ui::widgets {

inline constexpr std::size_t max_preview_families = 24;
inline constexpr std::uint64_t preview_file_limit = 2ull << 20;  // 2 MiB

std::string preview_family(std::string_view display);

class PreviewFamilies {
public:
    enum class Offer : std::uint8_t {
        Known,         // the family is held already
        NotThisFrame,  // a file was loaded this frame
        Full,          // the families are at their limit
        Refused,       // unreadable, too large or not drawing its own name: never tried again
        Added,
    };

    // Loads the entry's file into a new family unless this frame has loaded one, the limit is
    // reached, or the file was refused before; an added family asks the window for a frame.
    Offer offer(const std::filesystem::path& path, std::uint64_t face, std::string_view display,
                std::uint64_t frame);

    std::size_t size() const { return added_.size(); }
    bool holds(std::string_view family) const;
    // Families added since the last call.
    bool take_added() { return std::exchange(changed_, false); }
    // Each family in the order it was added, its face asked for the characters of its name.
    void add_to(fonts::FontSet& set) const;
    // Called when a family is added: the window draws the next frame, which may load the next.
    void set_wake(std::function<void()> wake) { wake_ = std::move(wake); }

private:
    struct Family {
        std::string name;
        fonts::FontData data;
    };
    std::vector<Family> added_;
    std::set<std::string, std::less<>> refused_;
    std::uint64_t last_load_ = 0;
    bool loaded_once_ = false;
    bool changed_ = false;
    std::function<void()> wake_;
};

// The window's families, used on its thread only.
PreviewFamilies& preview_families();

}  // namespace folionix::ui::widgets
