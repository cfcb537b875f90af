#include "ui/canvas/overlays/wide_characters.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/utf8.hpp"

namespace folionix::ui::canvas {
namespace {

constexpr char32_t kFirstStandIn = 0xFDD0;
constexpr std::size_t kStandIns = 32;

struct StandIns {
    std::array<char32_t, kStandIns> held{};  // the wide character each stand-in stands for
    std::array<std::uint64_t, kStandIns> used{};
    std::uint64_t clock = 0;
};

StandIns& stand_ins() {
    static StandIns table;
    return table;
}

int welcomed_frame = -2;

bool is_stand_in(char32_t c) {
    return c >= kFirstStandIn && c < kFirstStandIn + kStandIns;
}

// A lone high surrogate waits for its low half; UTF-16 input may split a pair over two calls.
char32_t pending_high = 0;

// The platform's clipboard functions, which ours call in turn.
const char* (*platform_get)(void*) = nullptr;
void (*platform_set)(void*, const char*) = nullptr;
void* platform_data = nullptr;
int wide_fields = 0;

const char* get_clipboard(void*) {
    static std::string held;
    const char* text = platform_get != nullptr ? platform_get(platform_data) : nullptr;
    if (text == nullptr || wide_fields == 0)
        return text;
    held = to_field_text(text);
    return held.c_str();
}

void set_clipboard(void*, const char* text) {
    if (platform_set == nullptr)
        return;
    const std::string out = from_field_text(text != nullptr ? text : "");
    platform_set(platform_data, out.c_str());
}

}  // namespace

char32_t field_character(char32_t c) {
    if (c <= 0xFFFF)
        return c;
    StandIns& table = stand_ins();
    std::size_t slot = std::find(table.held.begin(), table.held.end(), c) - table.held.begin();
    if (slot == kStandIns)
        slot = std::min_element(table.used.begin(), table.used.end()) - table.used.begin();
    table.held[slot] = c;
    table.used[slot] = ++table.clock;
    return kFirstStandIn + static_cast<char32_t>(slot);
}

std::string to_field_text(std::string_view text) {
    // Most text has no character above U+FFFF (no four-byte sequence): a long paragraph's field
    // is handed its text every frame, so that case is a plain copy.
    // The room a few typed characters take is kept: the field grows its text in place, not into
    // a new allocation twice its size, whose pages the system hands over one by one.
    // (`out` itself is returned, not what `assign` returns: a copy of that has no room.)
    std::string out;
    out.reserve(text.size() + 64);
    if (std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xF0; })) {
        out.assign(text);
        return out;
    }
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        if (step.code_point > 0xFFFF)
            base::append_utf8(out, field_character(step.code_point));
        else
            out.append(text.substr(at, step.length));
        at += step.length;
    }
    return out;
}

std::string from_field_text(std::string_view text) {
    // The stand-ins U+FDD0..U+FDEF all begin EF B7 in UTF-8: without them the text is the field's.
    if (text.find("\xEF\xB7") == std::string_view::npos)
        return std::string(text);
    const StandIns& table = stand_ins();
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        const char32_t held =
            is_stand_in(step.code_point) ? table.held[step.code_point - kFirstStandIn] : 0;
        if (held != 0)
            base::append_utf8(out, held);
        else
            out.append(text.substr(at, step.length));
        at += step.length;
    }
    return out;
}

void welcome_wide_characters() {
    welcomed_frame = ImGui::GetFrameCount();
}

void queue_typed_character(ImGuiIO& io, char32_t c) {
    if (c >= 0xD800 && c <= 0xDBFF) {
        pending_high = c;
        return;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) {
        if (pending_high == 0)
            return;
        c = 0x10000 + ((pending_high - 0xD800) << 10) + (c - 0xDC00);
    }
    pending_high = 0;
    if (c > 0xFFFF && ImGui::GetFrameCount() <= welcomed_frame + 1)
        c = field_character(c);
    io.AddInputCharacter(static_cast<unsigned int>(c));
}

void queue_typed_text(ImGuiIO& io, std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        const base::Utf8Step step = base::next_utf8(utf8, at);
        queue_typed_character(io, step.code_point);
        at += step.length;
    }
}

void install_wide_clipboard(ImGuiIO& io) {
    if (io.GetClipboardTextFn == get_clipboard)
        return;
    platform_get = io.GetClipboardTextFn;
    platform_set = io.SetClipboardTextFn;
    platform_data = io.ClipboardUserData;
    io.GetClipboardTextFn = get_clipboard;
    io.SetClipboardTextFn = set_clipboard;
}

WideField::WideField() {
    ++wide_fields;
}

WideField::~WideField() {
    --wide_fields;
}

}  // namespace folionix::ui::canvas
