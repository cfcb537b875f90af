/*
 * Writes what a frame's picture depends on into one byte string and compares it with that of the
 * last recorded frame. A false answer has usually replaced the record already, so the caller must
 * then really draw the frame, or call forget if it could not.
 */
#include "ui/window/native/repeated_frame.hpp"

#include <imgui.h>

#include <cstring>
#include <type_traits>

namespace folionix::ui {

namespace {

template <class T>
void append(std::vector<std::uint8_t>& out, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

template <class T>
void append_all(std::vector<std::uint8_t>& out, const ImVector<T>& values) {
    // The count goes first, so bytes shifted from one buffer to the next cannot yield the same
    // string.
    append(out, values.Size);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(values.Data);
    out.insert(out.end(), bytes, bytes + sizeof(T) * static_cast<std::size_t>(values.Size));
}

}  // namespace

bool RepeatedFrame::same_as_shown(const ImDrawData& draw, int framebuffer_width,
                                  int framebuffer_height, std::uint32_t background,
                                  std::uint64_t textures) {
    current_.clear();
    append(current_, framebuffer_width);
    append(current_, framebuffer_height);
    append(current_, background);
    append(current_, textures);
    append(current_, draw.DisplayPos);
    append(current_, draw.DisplaySize);
    append(current_, draw.FramebufferScale);
    append(current_, draw.CmdListsCount);
    for (int i = 0; i < draw.CmdListsCount; ++i) {
        const ImDrawList& list = *draw.CmdLists[i];
        append_all(current_, list.VtxBuffer);
        append_all(current_, list.IdxBuffer);
        append(current_, list.CmdBuffer.Size);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            // A callback may draw anything: such a frame is never taken for the shown one.
            if (command.UserCallback != nullptr) {
                // What is on screen now is unknown, so the next frame must not match an older
                // record either.
                shown_.clear();
                return false;
            }
            // Field by field, which leaves out padding bytes that could differ between equal
            // commands.
            append(current_, command.ClipRect);
            append(current_, command.TextureId);
            append(current_, command.VtxOffset);
            append(current_, command.IdxOffset);
            append(current_, command.ElemCount);
        }
    }
    // An empty shown_ means no known picture, as at the start and after forget.
    if (!shown_.empty() && current_ == shown_) return true;
    // Swapping keeps the memory of both buffers for the next frames.
    shown_.swap(current_);
    return false;
}

}  // namespace folionix::ui
