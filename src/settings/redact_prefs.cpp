/*
 * Turns the redaction preferences into JSON and back, and builds the edit that adds a redaction
 * mark from them. Reading starts from the defaults and takes over each stored member that passes
 * its own check, so one bad member doesn't cost the others. Chosen codes are views into the texts
 * of a code set, which is why the set is settled before the codes are read. The overlay text is
 * worked out when a mark is made, from the typed text or the chosen codes.
 */
#include "settings/redact_prefs.hpp"

#include <algorithm>
#include <cmath>

#include "redact/reason_codes.hpp"
#include "settings/value_read.hpp"

namespace folionix::settings {

namespace {

bool unit_number(const Json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return d >= 0 && d <= 1;  // NaN fails both
}

// One bad component refuses the whole colour: [1, 0.5, 0] is taken, while [1, 2, 0] and a list of
// four are not.
std::optional<RealColor> unit_color(const Json& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    RealColor c{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!unit_number(v[i])) return std::nullopt;
        c[i] = v[i].get<double>();
    }
    return c;
}

// Cuts a UTF-8 text after n scalar values (continuation bytes don't start one).
std::string first_chars(const std::string& s, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) {
            // Cuts just before the byte that starts character n + 1, so no character is split.
            // With "aéb" and n = 2, the count reaches 2 at "é", its second byte is passed over,
            // and the cut falls at "b", after three bytes.
            if (count == n) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

}  // namespace

namespace {

RedactCodeSet code_set_of(const redact::CodeSet& set) {
    return {set.id, set.label, {set.codes.begin(), set.codes.end()}};
}

}  // namespace

const RedactCodeSet& foia_codes() {
    // Built on the first call and kept until exit: RedactPrefs holds a pointer to the set, so its
    // address must not change. The index relies on the order of redact::code_sets().
    static const RedactCodeSet set = code_set_of(redact::code_sets()[0]);
    return set;
}

const RedactCodeSet& privacy_act_codes() {
    static const RedactCodeSet set = code_set_of(redact::code_sets()[1]);
    return set;
}

// A component stored as null makes unit_color refuse the colour when it is read back, and that
// field then keeps its default.
Json real_color_to_value(const RealColor& c) {
    return Json::array({number_or_null(c[0]), number_or_null(c[1]), number_or_null(c[2])});
}

Json RedactPrefs::to_value() const {
    // Indexed by the value of RedactFont, so the order must follow the enum: Helvetica 0, Times 1,
    // Courier 2. from_value has to know the same names.
    static constexpr std::array<std::string_view, 3> fonts = {"Helv", "TiRo", "Cour"};
    Json out = Json::object();
    out["align"] = align;
    out["code_set"] = std::string(code_set->id);
    Json list = Json::array();
    for (auto c : codes) list.push_back(std::string(c));
    out["codes"] = std::move(list);
    out["color"] = real_color_to_value(color);
    // Null is a stored choice of no fill. It differs from a missing member, which reads back as
    // the default black.
    out["fill"] = fill ? real_color_to_value(*fill) : Json(nullptr);
    out["font"] = std::string(fonts[static_cast<std::size_t>(font)]);
    out["hover_fill"] = real_color_to_value(hover_fill);
    out["opacity"] = number_or_null(opacity);
    out["outline"] = real_color_to_value(outline);
    out["overlay"] = overlay;
    out["repeat"] = repeat;
    out["size"] = number_or_null(size);
    out["use_code"] = use_code;
    out["use_overlay"] = use_overlay;
    return out;
}

std::optional<RedactPrefs> RedactPrefs::from_value(const Json& v) {
    if (!v.is_object()) return std::nullopt;
    RedactPrefs p;
    auto get = [&](std::string_view key) -> const Json* {
        auto it = v.find(key);
        return it == v.end() ? nullptr : &*it;
    };
    if (const Json* m = get("fill")) {
        if (m->is_null()) {
            p.fill.reset();
        } else if (auto c = unit_color(*m)) {
            p.fill = c;
        }
    }
    for (auto [key, field] : {std::pair{"use_overlay", &p.use_overlay},
                              std::pair{"use_code", &p.use_code}, std::pair{"repeat", &p.repeat}}) {
        if (const Json* m = get(key); m && m->is_boolean()) *field = m->get<bool>();
    }
    if (const Json* m = get("overlay"); m && m->is_string()) {
        p.overlay = first_chars(m->get<std::string>(), kMaxOverlayChars);
    }
    if (const Json* m = get("code_set"); m && m->is_string()) {
        // Any other id leaves the default set, the FOIA codes, in place.
        if (*m == "privacy-act") p.code_set = &privacy_act_codes();
    }
    if (const Json* m = get("codes"); m && m->is_array()) {
        // Walks the set's codes, not the stored list. That gives the set's order, drops unknown
        // and repeated entries, and stores views of the set's texts instead of the JSON's strings,
        // which may be gone before the preferences are. With a set of A, B, C, a stored [C, A, A,
        // X] gives A, C.
        for (auto code : p.code_set->codes) {
            const bool named = std::any_of(m->begin(), m->end(), [&](const Json& e) {
                return e.is_string() && e.get_ref<const std::string&>() == code;
            });
            if (named) p.codes.push_back(code);
        }
    }
    if (const Json* m = get("font"); m && m->is_string()) {
        const auto& name = m->get_ref<const std::string&>();
        // Longer font names are accepted beside the short ones that to_value writes. "Helv" needs
        // no branch, since it is the default, as it is for unknown names.
        if (name == "TiRo" || name == "TimesRoman" || name == "Times-Roman") {
            p.font = RedactFont::Times;
        } else if (name == "Cour" || name == "Courier") {
            p.font = RedactFont::Courier;
        }
    }
    if (const Json* m = get("size"); m && m->is_number()) {
        const double d = m->get<double>();
        if (d >= 0 && d <= kMaxOverlaySize) p.size = d;
    }
    for (auto [key, field] : {std::pair{"color", &p.color}, std::pair{"outline", &p.outline},
                              std::pair{"hover_fill", &p.hover_fill}}) {
        if (const Json* m = get(key)) {
            if (auto c = unit_color(*m)) *field = *c;
        }
    }
    // The range is tested on the full 64-bit number, before narrowing: 257 cast to eight bits
    // first would pass as 1. Negative and fractional numbers are not unsigned and leave the
    // default.
    if (const Json* m = get("align"); m && m->is_number_unsigned() && m->get<std::uint64_t>() <= 2) {
        p.align = static_cast<std::uint8_t>(m->get<std::uint64_t>());
    }
    if (const Json* m = get("opacity"); m && unit_number(*m)) p.opacity = m->get<double>();
    return p;
}

std::optional<std::string> codes_overlay_text(const RedactCodeSet& set,
                                              const std::vector<std::string_view>& chosen) {
    return redact::reason_codes_text({set.id, set.display_name, set.codes}, chosen);
}

// With use_code set, the typed overlay is not a fallback: codes that can't be joined give an empty
// text.
std::string RedactPrefs::overlay_text() const {
    if (!use_overlay) return {};
    if (use_code) return codes_overlay_text(*code_set, codes).value_or(std::string());
    return overlay;
}

RedactMarkOp RedactPrefs::mark_command(std::uint64_t page, std::vector<Quad> areas,
                                       std::string_view author) const {
    RedactMarkOp op;
    op.fill = fill;
    // The names cross over here: the mark's own colour is the preference's outline, while the
    // preference's color is that of the overlay text. The hover fill is not passed on, and line
    // width, comment and redaction kind keep the defaults of RedactMarkOp.
    op.color = outline;
    // NaN needs its own case because clamp hands it back unchanged; other values are limited, so
    // 1.7 becomes 1.
    op.opacity = std::isnan(opacity) ? 0 : std::clamp(opacity, 0.0, 1.0);
    op.author = std::string(author);
    op.overlay_size = size;
    op.overlay_color = color;
    op.align = align;
    op.font = font;
    op.repeat = repeat;
    op.quads = std::move(areas);
    op.overlay_text = overlay_text();
    op.page = page;
    return op;
}

}  // namespace folionix::settings
