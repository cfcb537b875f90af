// Rebuilding a comment's normal appearance after an edit, and refusing it when the standard
// fonts would draw part of its label as "?".
#include "annot/edit/appearance_refresh.hpp"

#include <unicode/uchar.h>

#include <fmt/format.h>

#include "annot/annot_store.hpp"
#include "annot/annotation_kinds.hpp"
#include "annot/appearance/build_appearance.hpp"
#include "annot/dict_values.hpp"
#include "cos/utf8.hpp"
#include "fonts/undrawn.hpp"

namespace folionix::annot {
namespace {

// Returns a copy rather than a pointer, because the loaded object is held only by the local
// handle. No value and a value that is neither a dictionary nor a stream both give none.
std::optional<cos::Dictionary> resolved_dict(const cos::Document& document,
                                             const cos::Object* value) {
    if (!value)
        return std::nullopt;
    const cos::SharedObject loaded = document.resolve(*value);
    const cos::Dictionary* dict = dictionary_of(*loaded);
    return dict ? std::optional<cos::Dictionary>(*dict) : std::nullopt;
}

// The character as a message shows it: itself when printable, escapes otherwise.
std::string escaped_char(char32_t c) {
    // These cases come before the printable test because the quotes and the backslash are
    // printable and would otherwise reach the message unescaped.
    switch (c) {
        case 0:
            return "\\0";
        case U'\t':
            return "\\t";
        case U'\n':
            return "\\n";
        case U'\r':
            return "\\r";
        case U'\'':
            return "\\'";
        case U'"':
            return "\\\"";
        case U'\\':
            return "\\\\";
        default:
            break;
    }
    const auto code = static_cast<UChar32>(c);
    const bool valid = c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (!valid || !u_isprint(code) || u_getCombiningClass(code) != 0 ||
        u_charType(code) == U_NON_SPACING_MARK || u_charType(code) == U_ENCLOSING_MARK) {
        return fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
    }
    std::string out;
    cos::utf8::append(out, c);
    return out;
}

// Shows the character twice, once readable and once as a code of at least four hex digits, so that
// an escaped or unfamiliar character can still be identified.
std::string redraw_refusal(std::string_view place, char32_t c) {
    return fmt::format(
        "Quib Pro can't redraw this comment: the standard fonts can't draw \"{}\" (U+{:04X}) in "
        "{}, which would then show as ? (the comment was left as it is)",
        escaped_char(c), static_cast<std::uint32_t>(c), place);
}

std::string subtype_text(const cos::Dictionary& entries) {
    const auto subtype = entries.get_name("Subtype");
    return subtype ? cos::utf8::decode_lossy(*subtype) : std::string();
}

}  // namespace

cos::Dictionary comment_entries(const cos::Document& document, std::uint32_t number) {
    const cos::SharedObject object = document.get_object(number);
    const cos::Dictionary* dict = dictionary_of(*object);
    return dict ? *dict : cos::Dictionary();
}

bool has_normal_appearance(const cos::Document& document, const cos::Dictionary& entries) {
    const auto ap = resolved_dict(document, entries.get("AP"));
    return ap && ap->get("N");
}

// The order of the tests makes the exemptions: with no normal appearance, or with a marker from an
// earlier install, label_key is not consulted at all. After that, a result from label_key is
// itself the refusal; its first part is the place named in the message and its second the
// character.
Result<void> check_redrawable(const cos::Document& document, const cos::Dictionary& entries) {
    if (!has_normal_appearance(document, entries))
        return {};
    if (fonts::undrawn_marker(entries))
        return {};
    if (const auto label = label_key(entries))
        return std::unexpected(
            AnnotError::undrawable_text(redraw_refusal(label->first, label->second)));
    return {};
}

std::optional<cos::Stream> build_comment_appearance(const cos::Document& document,
                                                    const cos::Dictionary& entries) {
    auto stream = build_appearance(entries);
    if (!stream)
        return std::nullopt;
    // When a link in the chain is absent (AP, N, a stream behind N, its Matrix), the new stream
    // keeps the dictionary that build_appearance gave it. The matrix is cloned because the old one
    // still belongs to the old stream.
    if (entries.contains_key("FXPicture")) {
        // A turned picture keeps its turn: the orientation lives only in the old Matrix.
        if (const auto ap = resolved_dict(document, entries.get("AP"))) {
            const cos::Object* normal = ap->get("N");
            const cos::SharedObject loaded = normal ? document.resolve(*normal) : nullptr;
            const cos::Stream* old = loaded ? loaded->as_stream() : nullptr;
            if (old) {
                if (const cos::Object* matrix = old->dict.get("Matrix"))
                    dict_set(stream->dict, "Matrix", matrix->clone());
            }
        }
    }
    return stream;
}

// AP and the label are taken from `entries`, but the object written back is a fresh clone of the
// stored one. The two must therefore describe the same state of the comment, or an outdated AP
// would replace the stored one. Each call adds a new stream object and points N at it.
Result<void> install_appearance(cos::Document& document, cos::ObjectId id,
                                const cos::Dictionary& entries, cos::Stream stream) {
    const auto label = label_key(entries);
    const std::uint32_t stream_number = add_object(document, cos::Object(std::move(stream)));
    cos::Dictionary ap = resolved_dict(document, entries.get("AP")).value_or(cos::Dictionary());
    // D and R would go on showing the old look while the mouse is pressed or over the comment. AS
    // goes further down for a related reason: it selects among named states of N, and N is now a
    // single stream.
    ap.remove("D");
    ap.remove("R");
    dict_set(ap, "N", cos::ObjectId{stream_number, 0});

    // The edits are made on a clone and take effect only through set_object, so a failure before
    // it leaves the stored comment unchanged.
    cos::Object changed = document.get_object(id.number)->clone();
    cos::Dictionary* dict = dictionary_of(changed);
    if (!dict)
        return std::unexpected(AnnotError(cos::Error::not_dictionary(id)));
    dict_set(*dict, "AP", cos::Object(std::move(ap)));
    dict->remove("AS");
    // Called without a character too, so that the marker is brought in line with this label at
    // each install; check_redrawable reads it before the next redraw.
    fonts::set_undrawn_marker(*dict, label ? std::optional<char32_t>(label->second) : std::nullopt);
    set_object(document, id, std::move(changed));
    return {};
}

// Reads the comment from the document, so a caller's change must already be stored there to show
// in the new appearance.
Result<void> rebuild_appearance(cos::Document& document, cos::ObjectId id) {
    const cos::Dictionary entries = comment_entries(document, id.number);
    auto stream = build_comment_appearance(document, entries);
    if (!stream)
        return std::unexpected(AnnotError::not_restylable(subtype_text(entries)));
    return install_appearance(document, id, entries, std::move(*stream));
}

Result<void> refresh_appearance(cos::Document& document, cos::ObjectId id) {
    const cos::Dictionary entries = comment_entries(document, id.number);
    // The check runs before anything is added or stored, so a refusal here writes nothing to the
    // document.
    if (auto checked = check_redrawable(document, entries); !checked)
        return checked;
    return rebuild_appearance(document, id);
}

// `old_entries` must have been copied before the caller's change, since the comment in the
// document already holds that change when this runs.
Result<void> refresh_or_restore(cos::Document& document, cos::ObjectId id,
                                const cos::Dictionary& old_entries) {
    auto refreshed = refresh_appearance(document, id);
    if (!refreshed)
        set_object(document, id, cos::Object(old_entries));
    return refreshed;
}

}  // namespace folionix::annot
