#include "ui/window/native/late_fallbacks.hpp"

#include "ui/theme/interface_fonts.hpp"

#include <system_error>
#include <utility>
#include <vector>

namespace folionix::ui::native {

LateFallbacks::~LateFallbacks() {
    if (thread_.joinable()) thread_.join();
}

void LateFallbacks::start(std::uint8_t variant, std::function<void()> wake) {
    Stage expected = Stage::NotNeeded;
    if (!stage_.compare_exchange_strong(expected, Stage::Reading)) return;
    variant_ = variant;
    const auto read = [this, variant, wake = std::move(wake)] {
        try {
            read_ = fonts::installed_fallbacks(static_cast<system_fonts::FallbackChoice>(variant));
        } catch (...) {
            read_ = fonts::Fallbacks{};  // out of memory: the built-in faces stay alone
        }
        stage_.store(Stage::Read, std::memory_order_release);
        if (wake) wake();
    };
    try {
        thread_ = std::thread(read);
    } catch (const std::system_error&) {
        read();  // no thread to be had: read them here, once
    }
}

std::optional<fonts::Fallbacks> LateFallbacks::take() {
    if (stage_.load(std::memory_order_acquire) != Stage::Read) return std::nullopt;
    if (thread_.joinable()) thread_.join();
    stage_.store(Stage::Installed);
    return std::exchange(read_, fonts::Fallbacks{});
}

LateFallbacks::Stage LateFallbacks::stage() const {
    return stage_.load(std::memory_order_acquire);
}

bool draws_missing_glyph(const ImDrawData& data, const ImFontAtlas& atlas) {
    // A glyph's quad starts at its top-left corner and its third corner is the bottom-right one;
    // a glyph cut by a clip rectangle has other texture coordinates and is not seen, which only
    // delays the reading to a frame that shows it whole.
    std::vector<ImVec4> signs;
    for (const ImFont* font : atlas.Fonts) {
        if (const ImFontGlyph* sign = theme::missing_glyph_sign(*font)) {
            signs.push_back({sign->U0, sign->V0, sign->U1, sign->V1});
        }
    }
    if (signs.empty()) return false;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback != nullptr || cmd.TextureId != atlas.TexID) continue;
            for (unsigned i = 0; i < cmd.ElemCount; i += 3) {
                const unsigned index = cmd.IdxOffset + i;
                if (index >= static_cast<unsigned>(list.IdxBuffer.Size)) break;
                const unsigned v = cmd.VtxOffset + list.IdxBuffer[static_cast<int>(index)];
                if (v + 2 >= static_cast<unsigned>(list.VtxBuffer.Size)) continue;
                const ImVec2 first = list.VtxBuffer[static_cast<int>(v)].uv;
                const ImVec2 third = list.VtxBuffer[static_cast<int>(v + 2)].uv;
                for (const ImVec4& s : signs) {
                    if (first.x == s.x && first.y == s.y && third.x == s.z && third.y == s.w) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

}  // namespace folionix::ui::native
