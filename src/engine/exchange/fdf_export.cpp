// A document's form data as an FDF file: the field values as a flat /Fields array of full names,
// and each comment a numbered object listed in /Annots with its page index in /Page, together
// with copies of the objects it refers to, renumbered. A comment can refer to large parts of a
// document, so the whole export runs under fixed budgets and writes nothing at all when one
// runs out.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "annot/dict_values.hpp"
#include "base/try.hpp"
#include "cos/text_string.hpp"
#include "engine/exchange/comment_placement.hpp"
#include "engine/exchange/fdf_file.hpp"
#include "engine/exchange/field_data.hpp"
#include "forms/field_list.hpp"
#include "forms/readers.hpp"

namespace folionix::engine::exchange {
namespace {

constexpr std::size_t kMaxFdfComments = 100'000;
constexpr std::size_t kMaxFdfObjects = 100'000;
constexpr std::size_t kMaxFdfValues = 100'000;
constexpr std::uint64_t kMaxFdfBytes = 64ull << 20;
constexpr std::size_t kMaxFdfNesting = 64;
constexpr std::size_t kMaxTypeChain = 64;
// Estimated output bytes: per value, per object number, and per byte of names and strings.
constexpr std::uint64_t kBytesPerValue = 330;
constexpr std::uint64_t kBytesPerObject = 100;

// Page links, appearance streams, embedded files and sounds stay behind: they belong to the
// document, not to the comment. Pop-ups stay behind too: the note's text is the comment's own
// /Contents, and a reader gives an imported comment a pop-up of its own.
constexpr std::array<std::string_view, 7> kKeysLeftOut{"P",     "AP",    "FS",    "IRT",
                                                       "Sound", "Popup", "Parent"};

// The export stops with nothing written; the session reports it as a failed write with this text.
Error limit_error(std::string_view limit) {
    return Error::wrapped(
        Error::Kind::FormData,
        fmt::format("FDF export exceeds the {} limit; no data was exported", limit));
}

struct FoundComment {
    std::size_t page;
    std::optional<cos::ObjectId> source;
    cos::SharedObject holder;  // keeps the dictionary below alive
    const cos::Dictionary* dict;
};

struct FdfCopier {
    const cos::Document& document;
    std::vector<cos::Object> objects;  // object number = position + 2
    std::map<cos::ObjectId, std::uint32_t> numbers;
    std::vector<std::pair<cos::ObjectId, std::size_t>> queue;
    std::size_t values_left = kMaxFdfValues;
    std::uint64_t bytes_left = kMaxFdfBytes;

    Result<void> charge_values(std::size_t count) {
        if (count > values_left)
            return std::unexpected(limit_error("100,000 values"));
        values_left -= count;
        return {};
    }
    Result<void> charge_bytes(std::uint64_t count) {
        if (count > bytes_left)
            return std::unexpected(limit_error("64 MiB data"));
        bytes_left -= count;
        return {};
    }
    Result<std::uint32_t> reserve(std::optional<cos::ObjectId> source) {
        if (objects.size() >= kMaxFdfObjects)
            return std::unexpected(limit_error("100,000 objects"));
        FOLIONIX_TRY_VOID(charge_bytes(kBytesPerObject));
        objects.emplace_back();
        const auto number = static_cast<std::uint32_t>(objects.size() + 1);
        if (source)
            numbers.insert_or_assign(*source, number);
        return number;
    }

    // Pages stay behind: a page copied into the file would drag the whole document along.
    Result<bool> is_page(const cos::Dictionary& dict) const {
        const cos::Object* type = dict.get("Type");
        cos::SharedObject held;
        std::set<cos::ObjectId> seen;
        for (std::size_t step = 0; type != nullptr && type->as_reference(); ++step) {
            // A stale or repeated reference ends the chain as no page, even past the limit: only
            // a chain that would really go on is refused.
            const cos::ObjectId id = *type->as_reference();
            if (document.generation_of(id.number) != id.generation || !seen.insert(id).second)
                return false;
            if (step >= kMaxTypeChain)
                return std::unexpected(limit_error("64 Type reference levels"));
            held = document.get_object(id.number);
            type = held.get();
        }
        return type != nullptr && (type->is_name("Page") || type->is_name("Pages"));
    }

    Result<void> copy_entry(cos::Dictionary& into, const cos::DictEntry& entry, std::size_t depth) {
        FOLIONIX_TRY_VOID(charge_bytes(3 * entry.key.size() + 2));
        into.set(entry.key, FOLIONIX_TRY(copy_value(entry.value, depth)));
        return {};
    }

    Result<cos::Dictionary> copy_dictionary(const cos::Dictionary& dict, std::size_t depth) {
        if (dict.size() > values_left)
            return std::unexpected(limit_error("100,000 values"));
        cos::Dictionary out;
        for (const cos::DictEntry& entry : dict)
            FOLIONIX_TRY_VOID(copy_entry(out, entry, depth + 1));
        return out;
    }

    Result<cos::Object> copy_value(const cos::Object& value, std::size_t depth) {
        if (depth > kMaxFdfNesting)
            return std::unexpected(limit_error("64 direct nesting levels"));
        FOLIONIX_TRY_VOID(charge_values(1));
        FOLIONIX_TRY_VOID(charge_bytes(kBytesPerValue));
        if (const cos::String* text = value.as_string()) {
            FOLIONIX_TRY_VOID(charge_bytes(4 * text->bytes.size()));
            return value;
        }
        if (const auto name = value.as_name()) {
            FOLIONIX_TRY_VOID(charge_bytes(3 * name->size()));
            return value;
        }
        if (const cos::Array* array = value.as_array()) {
            if (array->size() > values_left)
                return std::unexpected(limit_error("100,000 values"));
            cos::Array out;
            out.reserve(array->size());
            for (const cos::Object& item : *array)
                out.push_back(FOLIONIX_TRY(copy_value(item, depth + 1)));
            return out;
        }
        if (const cos::Dictionary* dict = value.as_dict()) {
            if (FOLIONIX_TRY(is_page(*dict)))
                return cos::Object();
            return FOLIONIX_TRY(copy_dictionary(*dict, depth));
        }
        if (value.as_stream())
            return std::unexpected(unreadable_data("FDF export encountered a direct stream"));
        if (const auto id = value.as_reference()) {
            if (const auto found = numbers.find(*id); found != numbers.end())
                return cos::ObjectId{found->second, 0};
            const std::uint32_t number = FOLIONIX_TRY(reserve(*id));
            queue.emplace_back(*id, number - 2);
            return cos::ObjectId{number, 0};
        }
        return value;  // null, booleans and numbers
    }

    // Copies every object a comment led to; the queue grows while it is worked through.
    Result<void> copy_referenced() {
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const auto [id, position] = queue[next];
            cos::Object copy;
            if (document.generation_of(id.number) == id.generation) {
                auto loaded = document.load_object(id.number);
                if (!loaded && loaded.error().kind() != cos::Error::Kind::Missing)
                    return std::unexpected(
                        Error::wrapped(Error::Kind::FormData, loaded.error().to_string()));
                if (loaded) {
                    if (const cos::Stream* stream = (*loaded)->as_stream()) {
                        FOLIONIX_TRY_VOID(charge_bytes(stream->raw_data().size()));
                        cos::Dictionary dict = FOLIONIX_TRY(copy_dictionary(stream->dict, 0));
                        // The data stays encoded, so its /Filter entries still hold.
                        copy = cos::Stream{std::move(dict), stream->buffer, stream->start,
                                           stream->end};
                    } else {
                        copy = FOLIONIX_TRY(copy_value(**loaded, 0));
                    }
                }
            }
            objects[position] = std::move(copy);
        }
        return {};
    }
};

Result<std::vector<FoundComment>> find_comments(const cos::Document& document) {
    std::vector<FoundComment> found;
    bool too_many = false;
    visit_page_annotations(document, [&](std::size_t page, std::optional<cos::ObjectId> id,
                                         cos::SharedObject holder) {
        const cos::Dictionary* dict = annot::dictionary_of(*holder);
        if (dict == nullptr || !is_exchanged_kind(*dict))
            return true;
        if (found.size() >= kMaxFdfComments) {
            too_many = true;
            return false;
        }
        found.push_back({page, id, std::move(holder), dict});
        return true;
    });
    if (too_many)
        return std::unexpected(limit_error("100,000 comments"));
    return found;
}

void append(std::string& out, const cos::Object& object) {
    cos::Bytes bytes;
    object.write_to(bytes);
    out.append(bytes.begin(), bytes.end());
}

// The value a field's entry carries: a state as a name (its stored escapes turned back into
// bytes), several list selections as an array, anything else its first value as text.
cos::Object fdf_value(const FieldData& field, bool list) {
    if (field.is_state)
        return cos::Object::name(
            forms::decode_name_escapes(field.values.empty() ? "Off" : field.values.front()));
    if (list && field.values.size() >= 2) {
        cos::Array values;
        for (const std::string& value : field.values) values.emplace_back(cos::text_string(value));
        return values;
    }
    return cos::Object(cos::text_string(field.values.empty() ? "" : field.values.front()));
}

Result<void> write_fields(const cos::Document& document, FdfCopier& copier, std::string& catalog) {
    catalog += "/Fields [";
    for (const forms::Field& field : forms::fields(document).fields) {
        if (field.kind == forms::FieldKind::PushButton || field.kind == forms::FieldKind::Signature)
            continue;
        const bool list = field.kind == forms::FieldKind::List;
        const FieldData data = exported_field_data(field);
        FOLIONIX_TRY_VOID(copier.charge_values(list && data.values.size() >= 2
                                                   ? data.values.size() + 3
                                                   : 3));
        FOLIONIX_TRY_VOID(copier.charge_bytes(8 * data.name.size() + 100));
        for (const std::string& value : data.values)
            FOLIONIX_TRY_VOID(copier.charge_bytes(8 * value.size() + 100));
        catalog += "<< /T ";
        append(catalog, cos::Object(cos::text_string(data.name)));
        catalog += " /V ";
        append(catalog, fdf_value(data, list));
        catalog += " >> ";
    }
    catalog += "] ";
    return {};
}

Result<void> write_comments(const cos::Document& document, FdfCopier& copier,
                            std::string& catalog) {
    const std::vector<FoundComment> comments = FOLIONIX_TRY(find_comments(document));
    // Every comment has its number before any is copied, so a reply may point to a later one.
    std::vector<std::uint32_t> numbers;
    for (const FoundComment& comment : comments)
        numbers.push_back(FOLIONIX_TRY(copier.reserve(comment.source)));
    for (std::size_t k = 0; k < comments.size(); ++k) {
        const cos::Dictionary& source = *comments[k].dict;
        std::optional<std::uint32_t> reply_to;
        if (const cos::Object* irt = source.get("IRT"))
            if (const auto id = irt->as_reference())
                if (const auto found = copier.numbers.find(*id); found != copier.numbers.end())
                    reply_to = found->second;
        FOLIONIX_TRY_VOID(copier.charge_values(1));
        FOLIONIX_TRY_VOID(copier.charge_bytes(kBytesPerValue));
        cos::Dictionary copy;
        for (const cos::DictEntry& entry : source) {
            if (std::find(kKeysLeftOut.begin(), kKeysLeftOut.end(), entry.key) !=
                kKeysLeftOut.end())
                continue;
            FOLIONIX_TRY_VOID(copier.copy_entry(copy, entry, 1));
        }
        if (reply_to) copy.set("IRT", cos::ObjectId{*reply_to, 0});
        copy.set("Page", cos::Object(static_cast<std::int64_t>(comments[k].page)));
        copier.objects[k] = std::move(copy);
    }
    FOLIONIX_TRY_VOID(copier.copy_referenced());
    catalog += "/Annots [";
    for (const std::uint32_t number : numbers) catalog += fmt::format("{} 0 R ", number);
    catalog += "] ";
    return {};
}

}  // namespace

Result<cos::Bytes> export_fdf(const cos::Document& document, bool comments, bool fields,
                              std::string_view href) {
    if (href.size() > kMaxFdfBytes / 8) return std::unexpected(limit_error("64 MiB data"));
    FdfCopier copier{document, {}, {}, {}};
    copier.bytes_left -= 8 * href.size();
    std::string catalog = "<< /FDF << ";
    if (fields) FOLIONIX_TRY_VOID(write_fields(document, copier, catalog));
    if (comments) FOLIONIX_TRY_VOID(write_comments(document, copier, catalog));
    catalog += "/F ";
    append(catalog, cos::Object(cos::text_string(href)));
    catalog += " >> >>";
    return assemble_fdf(catalog, copier.objects);
}

}  // namespace folionix::engine::exchange
