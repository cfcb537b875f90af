/*
 * Writes a snapshot's description as JSON text with a fixed layout and reads it back strictly.
 * Reading first parses the text under a callback that stops at a repeated top-level key or at too
 * deep nesting. The resulting object or array is then copied member by member through field, which
 * knows members by their position in kKeys. Parser exceptions are caught and returned as errors,
 * like the failures of the later checks.
 */
#include "settings/recovery_meta.hpp"

#include "settings/json.hpp"
#include "settings/value_read.hpp"

#include <fmt/format.h>

#include <array>
#include <set>

namespace folionix::settings::recovery {

namespace {

// Thrown out of the parser callback to end parsing at once. It isn't derived from the JSON
// library's exceptions, so it has its own handler, which can name the key.
struct DuplicateKey {
    std::string key;
};

Json optional_text(const std::optional<std::string>& s) {
    return s ? Json(*s) : Json(nullptr);
}

read::Result<std::optional<std::string>> optional_string(const Json& v) {
    if (v.is_null()) return std::optional<std::string>{};
    auto s = read::string(v);
    if (!s) return std::unexpected(s.error());
    return std::optional<std::string>{*s};
}

// These positions are also used by the switch in field, by the array form and by the list of
// required members in meta_from_text; a change of order must be made in all of them.
constexpr std::array<std::string_view, 6> kKeys = {"key", "name", "path",
                                                   "saved_at", "encrypted", "instance"};

read::Result<void> field(RecoveryMeta& m, std::size_t i, const Json& v) {
    switch (i) {
        case 0:
        case 1: {
            auto s = read::string(v);
            if (!s) return std::unexpected(s.error());
            (i == 0 ? m.key : m.name) = *s;
            return {};
        }
        case 3: {
            auto n = read::usize(v);
            if (!n) return std::unexpected(n.error());
            m.saved_at = *n;
            return {};
        }
        case 4: {
            auto b = read::boolean(v);
            if (!b) return std::unexpected(b.error());
            m.encrypted = *b;
            return {};
        }
        // Positions 2 and 5, path and instance, are the two members that may be null.
        default: {
            auto s = optional_string(v);
            if (!s) return std::unexpected(s.error());
            (i == 2 ? m.path : m.instance) = *s;
            return {};
        }
    }
}

}  // namespace

std::string meta_to_text(const RecoveryMeta& m) {
    // Doubled braces come out as single ones. Text members are passed through JSON quoting, so a
    // quote or line break in a name doesn't break the file.
    return fmt::format(
        "{{\n  \"key\": {},\n  \"name\": {},\n  \"path\": {},\n  \"saved_at\": {},\n"
        "  \"encrypted\": {},\n  \"instance\": {}\n}}",
        json_quoted(m.key), json_quoted(m.name), to_compact_text(optional_text(m.path)), m.saved_at,
        m.encrypted ? "true" : "false", to_compact_text(optional_text(m.instance)));
}

std::expected<RecoveryMeta, Error> meta_from_text(std::string_view text) {
    // The generic parser keeps the last of repeated keys; here a repeat makes the file unusable,
    // so keys of the top object are watched while parsing.
    std::set<std::string> seen_keys;
    auto watch = [&](int depth, Json::parse_event_t ev, Json& parsed) {
        // Keys of the outermost object arrive at depth 1. A nested object may repeat a name, since
        // its keys come at a greater depth.
        if (ev == Json::parse_event_t::key && depth == 1) {
            auto key = parsed.get<std::string>();
            if (!seen_keys.insert(key).second) throw DuplicateKey{key};
        }
        // The outermost container starts at depth 0, so exactly kMaxJsonNesting levels are
        // accepted. The exception is of the library's own type and reaches the second handler
        // below.
        if ((ev == Json::parse_event_t::object_start || ev == Json::parse_event_t::array_start) &&
            depth >= kMaxJsonNesting) {
            throw Json::other_error::create(0, "nesting too deep", nullptr);
        }
        // Returning false would make the parser drop the value.
        return true;
    };
    Json v;
    try {
        // The last two arguments make syntax errors throw and comments in the text count as
        // errors.
        v = Json::parse(text.begin(), text.end(), watch, true, false);
    } catch (const DuplicateKey& d) {
        return std::unexpected(Error(fmt::format("duplicate field `{}`", d.key)));
    } catch (const Json::exception& e) {
        return std::unexpected(Error(e.what()));
    }
    RecoveryMeta m;
    if (v.is_array()) {
        if (auto ok = read::positional(v, 6, 6, "struct RecoveryMeta with 6 elements"); !ok) {
            return std::unexpected(ok.error());
        }
        for (std::size_t i = 0; i < 6; ++i) {
            if (auto ok = field(m, i, v[i]); !ok) return std::unexpected(ok.error());
        }
        return m;
    }
    if (!v.is_object()) return std::unexpected(read::invalid_type(v, "struct RecoveryMeta"));
    auto seen = read::visit_fields(v, kKeys, [&](std::size_t i, const Json& x) { return field(m, i, x); });
    if (!seen) return std::unexpected(seen.error());
    // Leaves out 2 and 5: without path or instance in the object, those members stay empty.
    if (auto ok = read::require(*seen, kKeys, {0, 1, 3, 4}); !ok) return std::unexpected(ok.error());
    return m;
}

}  // namespace folionix::settings::recovery
