/*
 * Turns the record behind the page marks dialog into its title, warnings, preview values and, at
 * the end, one engine edit. The functions share no state beyond the record passed in:
 * prepare_for_command and insert_token change it, the others only read it. The edit takes its kind
 * and page count from the caller, and the same page range lookup decides whether OK is enabled,
 * which pages the edit covers and what the preview note counts. marks_edit checks nothing itself,
 * so marks_valid has to be asked first.
 */
#include "ui/dialogs/marks_form.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/watermark.hpp"
#include "fonts/winansi.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/text/quoted_character.hpp"

namespace folionix::ui::marks {

namespace {

bool marks_blank(std::string_view text) { return base::trim_white_space(text).empty(); }

// Gives no picture while from_file is off, even if a file picked earlier is still in the record,
// so switching back to text or a plain colour leaves that file out of the edit.
std::optional<engine::PictureSource> marks_chosen_source(const MarksDialogState& state) {
    if (!state.from_file || !state.source_file || !state.source_file->bytes)
        return std::nullopt;
    engine::PictureSource source;
    source.name = state.source_file->name;
    source.bytes = state.source_file->bytes;
    // The record counts pages from 1 and the engine source from 0: page 3 becomes 2. Zero stays 0,
    // since subtracting from it would wrap the unsigned value round to a huge page number.
    source.page = state.source_page == 0 ? 0 : state.source_page - 1;
    return source;
}

engine::Colour marks_colour_of(const std::array<double, 3>& c) { return {c[0], c[1], c[2]}; }

}  // namespace

void prepare_for_command(MarksDialogState& state, std::string_view command_id) {
    // Set on every call, because the record outlives the dialog and would otherwise keep the last
    // command's choice.
    state.is_update = command_id.ends_with(".update");
    if (command_id != "edit.bates")
        return;
    // Only the start of the token is looked for, so a Bates token with other digits or settings
    // also counts and no second one is added. With none in any of the six texts, the right
    // footer's text is replaced, not appended to.
    const auto& texts = state.header_footer.texts;
    const bool has_bates = std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find("<<Bates") != std::string::npos;
    });
    if (!has_bates)
        state.header_footer.texts[5] = std::string(bates_token);
    // Focus moves to the right footer even when the token sits in another box, so a token inserted
    // next lands there.
    state.focused_slot = 5;
}

void insert_token(MarksDialogState& state, std::string_view token) {
    // The slot is capped at the last of the six texts, so an index out of range can't reach past
    // the array.
    state.header_footer.texts[std::min<std::size_t>(state.focused_slot, 5)] += token;
}

// The verb and the title pattern are translated separately and joined last, which lets a
// translation place the verb where its grammar needs it.
std::string title_text(MarksKind kind, bool update) {
    std::string_view templ = "{verb} Header and Footer";
    if (kind == MarksKind::Watermark)
        templ = "{verb} Watermark";
    else if (kind == MarksKind::Background)
        templ = "{verb} Background";
    const std::string verb(i18n::tr(update ? "Update" : "Add"));
    return i18n::fill_placeholders(i18n::tr(templ), {{"verb", verb}});
}

// Header and footer texts are checked in slot order and the first hit wins. A watermark's text
// counts only while it is the source: text left in the record behind a chosen file blocks nothing.
// A background has no text to check.
std::optional<char32_t> undrawable_char(const MarksDialogState& state, MarksKind kind) {
    // The writer's own check, so the dialog warns of exactly what adding would refuse.
    if (kind == MarksKind::HeaderFooter) {
        for (const std::string& text : state.header_footer.texts) {
            if (auto c = edit::first_undrawable_in_lines(text))
                return c;
        }
        return std::nullopt;
    }
    if (kind == MarksKind::Watermark && !state.from_file)
        return edit::first_undrawable_in_lines(base::trim_white_space(state.watermark_text));
    return std::nullopt;
}

std::string undrawable_message(char32_t c) {
    const std::string code = text::character_code(c);
    // When the interface can't draw the character either, the message gives its code alone instead
    // of quoting something the user couldn't read.
    if (!text::interface_draws_character(c)) {
        return i18n::fill_placeholders(
            i18n::tr("The PDF text fonts can't draw {code}. Choose supported text."),
            {{"code", code}});
    }
    std::string shown;
    // The character itself, as UTF-8.
    base::append_utf8(shown, c);
    return i18n::fill_placeholders(
        i18n::tr("The PDF text fonts can't draw “{c}” ({code}). Choose supported text."),
        {{"c", shown}, {"code", code}});
}

bool marks_valid(const MarksDialogState& state, MarksKind kind, std::uint64_t page_count) {
    if (undrawable_char(state, kind))
        return false;
    bool content = false;
    switch (kind) {
    case MarksKind::HeaderFooter:
        content = std::any_of(state.header_footer.texts.begin(), state.header_footer.texts.end(),
                              [](const std::string& t) { return !marks_blank(t); });
        break;
    case MarksKind::Watermark:
        content = state.from_file ? state.source_file.has_value() : !marks_blank(state.watermark_text);
        break;
    // A background needs no file: its colour alone is content enough.
    case MarksKind::Background: content = !state.from_file || state.source_file.has_value(); break;
    }
    // Content is not enough by itself; a range that yields no pages keeps OK disabled too.
    return content && !pages::range_pages(state.page_range, page_count).empty();
}

engine::EditOp marks_edit(const MarksDialogState& state, MarksKind kind, std::uint64_t page_count) {
    const std::vector<std::uint64_t> pages = pages::range_pages(state.page_range, page_count);
    switch (kind) {
    case MarksKind::HeaderFooter: {
        const HeaderFooterForm& f = state.header_footer;
        engine::HeaderFooterSettings s;
        s.texts = f.texts;
        s.font_size = f.font_size;
        s.colour = marks_colour_of(f.color);
        // The margins are stored as top, bottom, left, right, so these indexes must follow that
        // order.
        s.margin_top = f.margins[0];
        s.margin_bottom = f.margins[1];
        s.margin_left = f.margins[2];
        s.margin_right = f.margins[3];
        s.start_number = f.start_number;
        s.underline = f.underline;
        return engine::EditOp{engine::EditOp::SetHeaderFooter{pages, std::move(s), state.is_update}};
    }
    case MarksKind::Watermark: {
        engine::EditOp::SetWatermark op;
        op.pages = pages;
        op.text = state.watermark_text;
        op.scale = state.file_scale;
        // Size 0 stands for fitting the page, whatever size the record still holds.
        op.font_size = state.fit_to_page ? 0 : state.font_size;
        op.colour = marks_colour_of(state.color);
        op.opacity = state.opacity;
        op.rotation = state.rotation;
        op.offset_x = state.offset[0];
        op.offset_y = state.offset[1];
        op.behind = state.behind_page;
        op.picture = marks_chosen_source(state);
        op.update = state.is_update;
        return engine::EditOp{std::move(op)};
    }
    // Leaves the switch for the background edit built below it, which also gives the function a
    // return on every path.
    case MarksKind::Background: break;
    }
    engine::EditOp::SetBackground op;
    op.pages = pages;
    op.picture = marks_chosen_source(state);
    op.colour = marks_colour_of(state.background_color);
    op.opacity = state.background_opacity;
    op.scale = state.background_file_scale;
    op.update = state.is_update;
    return engine::EditOp{std::move(op)};
}

bool is_pdf(std::span<const std::uint8_t> bytes) {
    // The length is tested first, so the bytes are not read when fewer than four exist. The
    // signature has to be at the very start.
    return bytes.size() >= 4 && bytes[0] == '%' && bytes[1] == 'P' && bytes[2] == 'D' &&
           bytes[3] == 'F';
}

// The larger side fills the preview's 190 points: a 612 by 792 page gives 190 / 792, about 0.24.
float preview_scale(double width, double height) {
    const double larger = std::max({width, height, 1.0});
    return static_cast<float>(preview_page_side / larger);
}

std::string preview_text(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Brackets go in pairs, so "<<Page 1 of n>>" shows as "Page 1 of n" while a single "<"
        // stays. The extra step skips the pair's second character.
        if (i + 1 < text.size() && ((text[i] == '<' && text[i + 1] == '<') ||
                                    (text[i] == '>' && text[i + 1] == '>'))) {
            ++i;
            continue;
        }
        shown.push_back(text[i]);
    }
    return shown;
}

std::string watermark_sample(const MarksDialogState& state) {
    const std::string_view text = base::trim_white_space(state.watermark_text);
    return text.empty() ? std::string("CONFIDENTIAL") : std::string(text);
}

float watermark_preview_size(const MarksDialogState& state, float page_w, float page_h,
                             float scale) {
    if (state.fit_to_page) {
        // Fitted text is sized to span about half the diagonal, taking a character as 0.55 of the
        // size wide. "CONFIDENTIAL" (12) on a 147 by 190 preview page: the diagonal is about 240,
        // and 120 / 6.6 gives about 18. The length is in bytes, so accented text comes out
        // smaller.
        const double diagonal = std::hypot(page_w, page_h);
        const double length = std::max<double>(watermark_sample(state).size(), 1);
        return static_cast<float>(std::clamp(diagonal / 2 / (length * 0.55), 6.0, 80.0));
    }
    return std::max(static_cast<float>(state.font_size) * scale, 5.0f);
}

std::vector<std::string> preview_note_lines(std::uint64_t current_page, std::uint64_t page_count,
                                            const pages::PageRange& range, bool update) {
    std::vector<std::string> notes;
    // The current page counts from 0, so 1 is added for display.
    notes.push_back(i18n::fill_placeholders(
        i18n::tr("Preview: page {p} of {n}"),
        {{"p", std::to_string(current_page + 1)}, {"n", std::to_string(page_count)}}));
    const std::uint64_t count = pages::range_pages(range, page_count).size();
    // Two texts rather than a plural form: a translation says "one page" its own way.
    if (count == 1)
        notes.emplace_back(i18n::tr("Applies to 1 page"));
    else
        notes.push_back(i18n::fill_placeholders(i18n::tr("Applies to {n} pages"),
                                                {{"n", std::to_string(count)}}));
    if (update)
        notes.emplace_back(i18n::tr("Replaces the existing one on those pages."));
    return notes;
}

ScreenXY rotate_about(ScreenXY p, ScreenXY centre, double degrees) {
    // With y growing downwards the sine terms have the opposite signs to the textbook form: a
    // point 10 to the right of the centre, turned by 90, ends 10 above it.
    const double r = degrees * M_PI / 180;
    const double c = std::cos(r);
    const double s = std::sin(r);
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    // Counter-clockwise as seen with y growing downwards.
    return {static_cast<float>(centre.x + dx * c + dy * s),
            static_cast<float>(centre.y - dx * s + dy * c)};
}

}  // namespace folionix::ui::marks
