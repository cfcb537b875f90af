/*
 * Builds the form XObject that shows the value of a text, combo or list field.
 * build_text_appearance settles the values, the box and the font, then one of three placing
 * functions turns the text into positioned lines and answers the font size. text_form wraps the
 * background and those lines in a content stream, drawing them through draw_lines and
 * write_text_line. Measuring and drawing share one FallbackGlyphs, so the widths used for placing
 * belong to the faces that draw. The first character the field's font can't draw is noted along
 * the way and returned with the stream.
 */
#include "forms/appearance/text_appearance.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "fonts/pdf_literal_string.hpp"
#include "fonts/text_width.hpp"
#include "fonts/winansi.hpp"
#include "forms/af/number_format.hpp"
#include "forms/af/text_classes.hpp"
#include "forms/appearance/check_drawing.hpp"
#include "forms/appearance/default_appearance.hpp"
#include "forms/appearance/fallback_glyphs.hpp"
#include "forms/appearance/helpers.hpp"
#include "forms/appearance/visible_text.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {

namespace {

constexpr double kMinFontSize = kSmallestDrawnSize;
constexpr double kMaxAutoFontSize = 12.0;
constexpr double kLineHeightFactor = 1.15;
// Kept on both sides between the border's inset and the text: with an inset of 1, left-aligned
// text starts at x = 3.
constexpr double kTextPadding = 2.0;
// The multi-line automatic size steps down from 12 to 4.5 in halves.
constexpr double kMultilineSizeStep = 0.5;
constexpr std::string_view kHighlight = "0.6 0.75 0.86 rg";

std::string tn(double value) {
    return format_number(value);
}

std::string with_spaces_for_tabs(std::string_view text) {
    std::string out(text);
    // Replacing single bytes can't damage UTF-8, since no byte of a multi-byte character equals a
    // tab.
    std::replace(out.begin(), out.end(), '\t', ' ');
    return out;
}

// The WinAnsiEncoding named here has to agree with the bytes write_text_line makes through
// winansi_text for a StandardFont; changing one alone would show wrong characters.
FieldFont standard_font() {
    FieldFont font;
    font.resource = cos::Dictionary{{"Type", cos::Object::name("Font")},
                                    {"Subtype", cos::Object::name("Type1")},
                                    {"BaseFont", cos::Object::name("Helvetica")},
                                    {"Encoding", cos::Object::name("WinAnsiEncoding")}};
    return font;
}

std::optional<cos::Dictionary> resolved_entry(const cos::Document& document,
                                              const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* entry = dict.get(key);
    return entry ? document.resolve_dict(*entry) : std::nullopt;
}

// The resource font the DA names, as far as it can draw what must be drawn.
FieldFont choose_drawing_font(const cos::Document& document, std::string_view font_name,
                              const std::vector<std::string>& texts_to_draw,
                              ResourceFonts* kept_fonts) {
    const auto resources = acro_form_dictionary(document, "DR");
    const auto font_dict = resources ? resolved_entry(document, *resources, "Font") : std::nullopt;
    const cos::Object* value = font_dict ? font_dict->get(font_name) : nullptr;
    if (!value) {
        return standard_font();
    }
    const auto dict = document.resolve_dict(*value);
    const auto subtype = dict ? dict->get_name("Subtype") : std::nullopt;
    if (!subtype) {
        return standard_font();
    }
    FieldFont chosen;
    chosen.resource_name = std::string(font_name);
    // The entry itself is copied, not the dictionary it resolves to, so a font given by reference
    // stays a reference in the appearance's resources.
    chosen.resource = value->clone();
    if (*subtype == "Type1" || *subtype == "MMType1" || *subtype == "TrueType") {
        const auto base = dict->get_name("BaseFont");
        // These two fonts have symbol encodings of their own, in which the codes of letters show
        // other signs, so a text value is drawn in Helvetica instead.
        if (base == "Symbol" || base == "ZapfDingbats") {
            return standard_font();
        }
        chosen.font = kept_fonts ? kept_fonts->load(document, *value)
                                 : fonts::load_document_font(document, *value);
        if (!chosen.font) {
            return standard_font();
        }
        chosen.kind = FieldFont::Kind::DocumentFont;
        // One text the font can't encode is enough to move the whole appearance to Helvetica. The
        // stand_in mark sets this case apart from the other returns of the standard font, where
        // the font named is missing or can't be used.
        for (const std::string& text : texts_to_draw) {
            if (!font_encodes_text(chosen, text)) {
                FieldFont stand_in = standard_font();
                stand_in.stand_in = true;
                return stand_in;
            }
        }
        return chosen;
    }
    if (*subtype == "Type0") {
        const auto encoding = dict->get_name("Encoding");
        const auto form_of = encoding ? fonts::unicode_cmap_form(*encoding) : std::nullopt;
        // Only an Encoding name that unicode_cmap_form knows tells how to turn text into codes for
        // a composite font; without it the standard font is used.
        if (!form_of) {
            return standard_font();
        }
        chosen.kind = FieldFont::Kind::UnicodeCmapFont;
        chosen.form = *form_of;
        return chosen;
    }
    return standard_font();
}

// The chosen font, with the DA font's family for characters it lacks even where a standard
// face stands in for that font.
FieldFont choose_font(const cos::Document& document, std::string_view font_name,
                      const std::vector<std::string>& texts_to_draw, ResourceFonts* kept_fonts) {
    FieldFont font = choose_drawing_font(document, font_name, texts_to_draw, kept_fonts);
    const auto resources = acro_form_dictionary(document, "DR");
    const auto font_dict = resources ? resolved_entry(document, *resources, "Font") : std::nullopt;
    // The entry is looked up again because choose_drawing_font may have answered Helvetica, which
    // no longer tells the family and style asked for. When the DA names no font in the resources,
    // the style keeps its default.
    if (const cos::Object* value = font_dict ? font_dict->get(font_name) : nullptr) {
        font.fallback_style = fallback_style(document, value);
    }
    return font;
}

std::vector<std::string> split_hard_lines(std::string_view text) {
    // Starting with one line means an empty text gives one empty line, and a break at the end
    // gives an empty last line.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

// An empty text counts as white space too, which keeps wrap_lines from adding an empty line when
// nothing has been gathered yet.
bool only_white_space(std::string_view text) {
    for (char32_t c : code_points(text)) {
        if (!base::is_white_space(c)) {
            return false;
        }
    }
    return true;
}

// Fills lines greedily: each word joins the current line while the result still fits, and
// otherwise starts a new one. Splitting at every space turns a double space into an empty word, so
// joining restores the spaces inside a line, while those at the start of a hard line are lost.
std::vector<std::string> wrap_lines(const FallbackGlyphs& faces, std::string_view text,
                                    double size, double available) {
    std::vector<std::string> lines;
    for (const std::string& hard : split_hard_lines(text)) {
        std::vector<std::string> words(1);
        for (char c : hard) {
            if (c == ' ') {
                words.emplace_back();
            } else {
                words.back() += c;
            }
        }
        std::string current;
        for (const std::string& word : words) {
            const std::string candidate = current.empty() ? word : current + " " + word;
            if (faces.width(candidate, size) <= available) {
                current = candidate;
                continue;
            }
            if (!only_white_space(current)) {
                lines.push_back(current);
            }
            current.clear();
            // The word that didn't fit is laid down character by character, so one wider than a
            // line is broken up. With room for 30 and characters 10 wide, "abcdefg" gives "abc"
            // and "def", and "g" stays current for the next word to join.
            for (char32_t c : code_points(word)) {
                std::string one;
                base::append_utf8(one, c);
                // An empty line takes a character even if it is wider than the room; otherwise a
                // very narrow field would gain an empty line before it.
                if (current.empty() || faces.width(current + one, size) <= available) {
                    current += one;
                } else {
                    lines.push_back(current);
                    current = one;
                }
            }
        }
        // This also runs for an empty hard line, so blank lines in the value keep their height.
        lines.push_back(current);
    }
    return lines;
}

// With a padding of 3, a layout width of 100 and room for 94, a text 40 wide starts at 30 when
// centred and at 57 when set right. A text wider than the room starts left of the padding in both
// cases, and the clip in text_form cuts what passes the border.
double aligned_x(std::int64_t quadding, double padding, double available, double layout_width,
                 double text_width) {
    if (quadding == 1)
        return padding + (available - text_width) / 2;
    if (quadding == 2)
        return layout_width - padding - text_width;
    return padding;
}

std::optional<std::int64_t> whole_number(const cos::Document& document, const cos::Object* value) {
    return value ? document.resolve(*value)->as_whole_number() : std::nullopt;
}

// A line of the appearance before it is drawn: its start and text.
struct PlacedLine {
    double x = 0;
    // The baseline, measured up from the bottom of the form.
    double y = 0;
    std::string text;
};

// The lines' operators, each line in pieces of the field font and of the fallback faces; the
// fallback subsets are added to the resources first. The operators start in the field font,
// which `field_font_used` says whether they need at all: where installed faces draw every
// piece, the appearance names no font that would be left to the reader.
std::string draw_lines(cos::Document& document, const FieldFont& font, FallbackGlyphs& faces,
                       cos::Dictionary& font_resources, const std::vector<PlacedLine>& placed,
                       double size, std::optional<char32_t>& undrawn, bool& field_font_used) {
    std::vector<std::string> texts;
    texts.reserve(placed.size());
    for (const PlacedLine& line : placed) texts.push_back(line.text);
    std::string out;
    field_font_used = true;
    // When nothing could be embedded, each line is written whole in the field's font.
    // field_font_used stays true, so that text_form adds that font and selects it.
    if (!faces.embed(document, font_resources, texts, size)) {
        for (const PlacedLine& line : placed) {
            write_text_line(undrawn, font, out, line.x, line.y, line.text);
        }
        return out;
    }
    std::vector<std::vector<TextPiece>> pieces;
    // All lines are cut into pieces before any is drawn; a single piece outside the fallback faces
    // is enough to need the field's font.
    field_font_used = false;
    for (const PlacedLine& line : placed) {
        pieces.push_back(faces.pieces(line.text));
        field_font_used = field_font_used || std::ranges::any_of(pieces.back(), [](const auto& p) {
                              return !p.fallback;
                          });
    }
    // Counts fallback pieces across all lines in the order embed received them. Skipping or
    // reordering a piece here would pair the ones after it with the operators of another piece.
    std::size_t shown = 0;
    // text_form selects the field's font ahead of these operators whenever a piece needs it, so
    // the font is only selected again after a fallback piece has replaced it.
    bool in_field_font = true;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        double x = placed[i].x;
        for (const TextPiece& piece : pieces[i]) {
            if (!piece.fallback) {
                if (!in_field_font) out += fmt::format("/{} {} Tf\n", font.resource_name, tn(size));
                in_field_font = true;
                write_text_line(undrawn, font, out, x, placed[i].y, piece.text);
            } else {
                const FallbackGlyphs::Shown& fallback = faces.show(shown++);
                out += fmt::format("1 0 0 1 {} {} Tm /{} {} Tf\n{}", tn(x), tn(placed[i].y),
                                   fallback.resource, tn(size), fallback.operators);
                in_field_font = false;
            }
            // Each piece sets its own absolute position with Tm, so the next start has to be
            // worked out here from the measured width and not left to the text cursor.
            x += faces.width(piece.text, size);
        }
    }
    return out;
}

// The field's default appearance text, the widget's own where it has one.
std::string field_da_text(cos::Document& document, const Field& field,
                          const cos::Dictionary& widget_dict) {
    std::string da_text = field.da;
    if (const cos::Object* own = widget_dict.get("DA")) {
        const cos::SharedObject resolved = document.resolve(*own);
        // A DA that doesn't resolve to a string leaves the field's own text in force.
        if (const cos::String* s = resolved->as_string()) {
            da_text = cos::decode_text_string(s->bytes);
        }
    }
    return da_text;
}

// The text the widget shows: a combo box's display texts, the visible part of the value, and
// stars for a password.
std::string shown_text(const Field& field, const std::vector<std::string>& values, bool multiline,
                       std::int64_t quadding, double width, double height) {
    std::string shown;
    if (field.kind == FieldKind::Combo) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::string text = values[i];
            // The first option with a matching export value gives the text. A value that matches
            // none, such as one typed by the user, is shown as it is.
            for (const ChoiceOption& option : field.options) {
                if (option.export_value == values[i]) {
                    text = option.display;
                    break;
                }
            }
            shown += i ? ", " + text : text;
        }
    } else if (!values.empty()) {
        shown = field.kind == FieldKind::List ? values.front()
                                              : visible_text(values.front(), multiline, quadding,
                                                             width, height);
    }
    if (field.kind != FieldKind::List) shown = visible_text(shown, multiline, quadding, width, height);
    if (field.flags & kFlagPassword) {
        // One star stands for each code point, not each byte: "é" takes two bytes in UTF-8 and
        // gives one star. The text has been cut to its visible part by now, so the stars cover
        // only that part.
        shown = std::string(code_points(shown).size(), '*');
    }
    return shown;
}

// The texts the font must draw: a list's items, a multiline field's hard lines, else the text.
std::vector<std::string> texts_to_draw(const Field& field, const std::string& shown,
                                       bool multiline) {
    std::vector<std::string> to_check;
    if (field.kind == FieldKind::List) {
        for (const ChoiceOption& option : field.options)
            to_check.push_back(option.display);
    } else if (multiline) {
        // The breaks themselves are never drawn, so they are kept out of the check. Wrapping only
        // cuts these lines further and brings in no character that wasn't checked.
        to_check = split_hard_lines(shown);
    } else {
        to_check = {shown};
    }
    return to_check;
}

// Where the lines go: the appearance's size, the border's inset and the room for text.
struct LineRoom {
    double layout_w = 0;
    double layout_h = 0;
    double b = 0;  // the border's inset
    // From the edge of the form to the text: the border's inset plus kTextPadding.
    double padding = 0;
    // The width between the paddings of both sides, never below 1.
    double available = 0;
    std::int64_t quadding = 0;
};

// A list box's rows from its top index, the selected ones highlighted; answers the font size.
double place_list_rows(cos::Document& document, const Field& field,
                       const cos::Dictionary& widget_dict, const std::vector<std::string>& values,
                       const LineRoom& room, std::string& background,
                       std::vector<PlacedLine>& placed) {
    // A copy, since the object it is read from is released at the end of the block while
    // list_box_metrics still needs the dictionary for TI.
    std::optional<cos::Dictionary> field_dict;
    {
        const cos::SharedObject object = document.get_object(field.id.number);
        if (const cos::Dictionary* dict = dictionary_of(*object))
            field_dict = *dict;
    }
    const ListLayout metrics =
        list_box_metrics(document, field.da, field_dict ? &*field_dict : nullptr, widget_dict);
    const double size = metrics.font_size;
    double y = room.layout_h - metrics.inset;
    // A top index past the last option leaves the list without rows.
    if (metrics.top_index < field.options.size()) {
        for (std::size_t i = metrics.top_index; i < field.options.size(); ++i) {
            y -= metrics.row_height;
            // A row that would reach below the form is left out whole. With a height of 50, an
            // inset of 3 and rows of 13.8, the row bottoms are 33.2, 19.4 and 5.6; the next would
            // be -8.2 and ends the loop.
            if (y < 0) {
                break;
            }
            const ChoiceOption& option = field.options[i];
            // Selection is decided by export value, while the row shows the display text. The
            // highlight goes into the background, which is written before the lines, so the text
            // is painted over it.
            if (std::find(values.begin(), values.end(), option.export_value) != values.end()) {
                background += fmt::format("{}\n{} {} {} {} re f\n", kHighlight, tn(room.b), tn(y),
                                          tn(room.layout_w - 2 * room.b), tn(metrics.row_height));
            }
            // The baseline lies a quarter of the font size above the bottom of the row, 3 for a
            // size of 12.
            placed.push_back({room.padding, y + 0.25 * size, option.display});
        }
    }
    return size;
}

// One line, or a comb's cells, centred on the height; an automatic size fits the height and
// then the width. Answers the font size.
double place_single_line(const Field& field, FallbackGlyphs& faces, const std::string& shown,
                         const LineRoom& room, double size, std::vector<PlacedLine>& placed) {
    // A comb needs a nonzero maximum length, since the cell width is divided by it. The multiline
    // and password flags each turn the comb off.
    const bool comb = (field.flags & kFlagComb) && !(field.flags & kFlagMultiline) &&
                      !(field.flags & kFlagPassword) && field.max_len && *field.max_len != 0;
    if (size == 0) {
        const double height_room = (room.layout_h - 2 * room.padding) / kLineHeightFactor;
        // A NaN would pass through the clamp unchanged, so a height that isn't finite takes the
        // smallest size. With a height of 20 and a padding of 3, 14 / 1.15 is about 12.17 and is
        // held to 12.
        const double fitted = std::isfinite(height_room)
                                  ? std::clamp(height_room, kMinFontSize, kMaxAutoFontSize)
                                  : kMinFontSize;
        size = fitted;
        if (!comb) {
            const double width = faces.width(shown, fitted);
            if (width > room.available) {
                // Width grows in proportion to the size, so one scaling is enough: a text 188 wide
                // at 12 in room for 94 gets 6. At the smallest size it may still be too wide, and
                // is then clipped.
                size = std::max(fitted * room.available / width, kMinFontSize);
            }
        }
    }
    // Centres a text 0.925 of the size high, 0.207 of which lies below the baseline. For a height
    // of 20 and a size of 12 the baseline is at about 6.93.
    const double baseline = (room.layout_h - 0.925 * size) / 2 + 0.207 * size;
    if (comb) {
        const double cell = room.layout_w / static_cast<double>(*field.max_len);
        const std::u32string chars = code_points(shown);
        for (std::size_t i = 0; i < chars.size() && i < *field.max_len; ++i) {
            std::string one;
            base::append_utf8(one, chars[i]);
            // Each character is centred in its own cell, and quadding plays no part. In a layout
            // 100 wide with 5 cells, the third character, 8 wide, starts at 40 + 6 = 46.
            // Characters beyond the maximum length are left out.
            const double x = static_cast<double>(i) * cell + (cell - faces.width(one, size)) / 2;
            placed.push_back({x, baseline, one});
        }
    } else {
        const double x = aligned_x(room.quadding, room.padding, room.available, room.layout_w,
                                   faces.width(shown, size));
        placed.push_back({x, baseline, shown});
    }
    return size;
}

// Wrapped lines from the top; an automatic size is the largest step whose lines fit the
// height. Answers the font size.
double place_wrapped_lines(FallbackGlyphs& faces, const std::string& shown, const LineRoom& room,
                           double size, std::vector<PlacedLine>& placed) {
    const double height_room = room.layout_h - 2 * room.padding;
    // With a limit of 0 no trial size fits, so an automatic size ends at the smallest.
    const double limit = std::isfinite(height_room) ? height_room : 0.0;
    if (size == 0) {
        size = kMinFontSize;
        for (double trial = kMaxAutoFontSize; trial >= kMinFontSize + kMultilineSizeStep;
             trial -= kMultilineSizeStep) {
            const auto candidate = wrap_lines(faces, shown, trial, room.available);
            // Trials run downwards, so the first that fits is the largest. With a limit of 40,
            // three lines need 41.4 at 12 but 39.675 at 11.5. If none fits, the smallest size
            // stays and the lines may run past the bottom.
            if (static_cast<double>(candidate.size()) * kLineHeightFactor * trial <= limit) {
                size = trial;
                break;
            }
        }
    }
    // The breaks depend on the size, so the text is wrapped anew at the size settled on, whether
    // given or found.
    const std::vector<std::string> wrapped = wrap_lines(faces, shown, size, room.available);
    double y = room.layout_h - room.padding - 0.85 * size;
    for (const std::string& line : wrapped) {
        // A line is dropped only once its baseline is more than a full size below the form. One
        // that still shows in part is kept and left to the clip.
        if (y < -size) {
            break;
        }
        const double x = aligned_x(room.quadding, room.padding, room.available, room.layout_w,
                                   faces.width(line, size));
        placed.push_back({x, y, line});
        y -= kLineHeightFactor * size;
    }
    return size;
}

// The form XObject: background, then the lines clipped to the inside of the border.
TextAppearance text_form(cos::Document& document, const FieldFont& font, FallbackGlyphs& faces,
                         const FormBox& box, const LineRoom& room, const std::string& background,
                         const std::string& colour, const std::vector<PlacedLine>& placed,
                         double size) {
    cos::Dictionary font_resources;
    std::optional<char32_t> undrawn;
    bool field_font_used = true;
    // This has to come before the content is put together: it adds the fallback subsets to the
    // resources and decides whether the field's font must be listed and selected at all.
    const std::string lines = draw_lines(document, font, faces, font_resources, placed, size,
                                         undrawn, field_font_used);
    if (field_font_used) font_resources.set(font.resource_name, font.resource);

    const double b = room.b;
    std::string content = background;
    // The Tx mark encloses the part of the content that viewers replace when the value changes,
    // and the background stays outside it. The q and Q pair confines the clip and the text colour
    // to the lines.
    content += fmt::format("/Tx BMC\nq\n{} {} {} {} re W n\nBT\n", tn(b), tn(b),
                           tn(room.layout_w - 2 * b), tn(room.layout_h - 2 * b));
    if (field_font_used) content += fmt::format("/{} {} Tf\n", font.resource_name, tn(size));
    content += fmt::format("{}\n", colour);
    content += lines;
    content += "ET\nQ\nEMC\n";

    cos::Dictionary dict{{"Type", cos::Object::name("XObject")},
                         {"Subtype", cos::Object::name("Form")}};
    set_form_bbox(dict, box);
    dict.set("Resources", cos::Dictionary{{"Font", std::move(font_resources)}});
    const cos::ByteView bytes(reinterpret_cast<const std::uint8_t*>(content.data()),
                              content.size());
    return TextAppearance{cos::Stream::new_flate(std::move(dict), bytes), undrawn};
}

}  // namespace

bool font_encodes_text(const FieldFont& font, std::string_view text) {
    // Only a loaded document font can refuse a text; the other kinds always answer true, so this
    // is no proof that they have every glyph. Tabs are tested as spaces because that is how
    // write_text_line encodes them.
    if (font.kind != FieldFont::Kind::DocumentFont || !font.font) {
        return true;
    }
    return font.font->encode_text(with_spaces_for_tabs(text)).has_value();
}

void write_text_line(std::optional<char32_t>& undrawn, const FieldFont& font, std::string& content,
                     double x, double y, std::string_view text) {
    std::string line(text);
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\n', ' ');
    // Once set, the character is kept through later calls, so the caller ends up with the first
    // one of the whole appearance.
    if (!undrawn) {
        for (char32_t c : code_points(line)) {
            if (!font_draws(font, c)) {
                undrawn = c;
                break;
            }
        }
    }
    // Tm places the line absolutely, whatever was shown before. No font is selected here, so the
    // caller must have the right one in force.
    content += fmt::format("1 0 0 1 {} {} Tm ", tn(x), tn(y));
    std::string bytes;
    switch (font.kind) {
        case FieldFont::Kind::StandardFont:
            bytes = fonts::winansi_text(line);
            break;
        case FieldFont::Kind::DocumentFont: {
            auto encoded = font.font ? font.font->encode_text(with_spaces_for_tabs(line))
                                     : fonts::Result<std::string>(std::string());
            // A line that can't be encoded shows an empty string, so all of it stays blank.
            // choose_drawing_font tries the texts beforehand and changes to the standard font if
            // one fails.
            bytes = encoded ? *encoded : std::string();
            break;
        }
        case FieldFont::Kind::UnicodeCmapFont:
            bytes = fonts::encode_unicode_cmap(line, font.form);
            break;
    }
    content += fonts::pdf_literal_string(bytes);
    content += " Tj\n";
}

TextAppearance build_text_appearance(cos::Document& document, const Field& field,
                                     const Widget& widget,
                                     const std::vector<std::string>& values_in, bool apply_format,
                                     ResourceFonts* kept_fonts) {
    // The values and the widget's dictionary are read in place: a value may be megabytes long,
    // and a widget merged with its field holds it too.
    std::vector<std::string> formatted;
    const bool text_or_combo = field.kind == FieldKind::Text || field.kind == FieldKind::Combo;
    // The format applies to a single value only. In all other cases the list stays empty, which is
    // what makes the values passed in the ones used below.
    if (apply_format && text_or_combo && values_in.size() == 1 &&
        !std::holds_alternative<NoFormat>(field.format)) {
        formatted.push_back(format_value(field.format, values_in[0]));
    }
    const std::vector<std::string>& values = formatted.empty() ? values_in : formatted;

    // Static because widget_dict is a reference and needs a dictionary to refer to when the
    // widget's object has none.
    static const cos::Dictionary no_dict;
    // Held to the end of the function, since widget_dict refers into this object.
    const cos::SharedObject widget_object = document.get_object(widget.id.number);
    const cos::Dictionary* found_dict = dictionary_of(*widget_object);
    const cos::Dictionary& widget_dict = found_dict != nullptr ? *found_dict : no_dict;

    // The box comes already turned, so everything below lays out upright text in its width and
    // height, and the form's Matrix does the turning.
    const FormBox box = appearance_box(widget.rect, widget_rotation(document, widget_dict));
    const DefaultAppearance da = parse_da(field_da_text(document, field, widget_dict));

    const bool multiline = field.kind == FieldKind::Text && (field.flags & kFlagMultiline);
    LineRoom room;
    room.layout_w = box.width;
    room.layout_h = box.height;
    room.quadding = whole_number(document, widget_dict.get("Q")).value_or(field.quadding);
    const std::string shown =
        shown_text(field, values, multiline, room.quadding, room.layout_w, room.layout_h);
    // The order matters from here: the font is chosen by the texts it must draw, and the fallback
    // faces by what that font lacks. FallbackGlyphs keeps a reference to the font, which must
    // therefore outlive it.
    const std::vector<std::string> to_check = texts_to_draw(field, shown, multiline);
    const FieldFont font = choose_font(document, da.font, to_check, kept_fonts);
    FallbackGlyphs faces(font, to_check);

    BackgroundBorder background =
        background_and_border(document, widget_dict, room.layout_w, room.layout_h);
    room.b = background.inset;
    room.padding = room.b + kTextPadding;
    room.available = std::max(room.layout_w - 2 * room.padding, 1.0);

    std::vector<PlacedLine> placed;
    double size = da.size;
    if (field.kind == FieldKind::List) {
        // Rows come from the options and the values, not from the shown text, and their highlights
        // are appended to the background operators.
        size = place_list_rows(document, field, widget_dict, values, room, background.operators,
                               placed);
    } else if (!multiline) {
        size = place_single_line(field, faces, shown, room, size, placed);
    } else {
        size = place_wrapped_lines(faces, shown, room, size, placed);
    }
    return text_form(document, font, faces, box, room, background.operators, da.colour, placed,
                     size);
}

}  // namespace folionix::forms
