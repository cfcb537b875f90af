/*
 * Copies objects out of MuPDF's reader into the program's object model, one object number at a
 * time. convert_value and convert_entry call each other down through arrays and dictionaries and
 * pass a conversion failure up as a return value, while errors MuPDF raises leave them as fz_throw
 * jumps. load_object_callback is where both kinds end: it catches the jumps, drops what MuPDF
 * handed it and turns either failure into an empty result.
 */
#include "render/mupdf/reader_conversion.hpp"

#include <fmt/format.h>

#include "render/inspect_tree.hpp"

namespace folionix::render::inspect {

std::expected<cos::Object, std::string> convert_value(fz_context* ctx, pdf_obj* object,
                                                      std::size_t depth) {
    // A value exactly at the limit still converts; one level further fails. The failure passes up
    // through each enclosing array and dictionary, so a partly copied tree is never returned.
    if (depth > max_tree_depth)
        return std::unexpected(
            fmt::format("objects are nested more than {} levels deep", max_tree_depth));
    if (object == nullptr)
        return cos::Object(cos::Null{});
    // This test has to come before the type tests, because MuPDF's pdf_is_ calls follow a
    // reference to its target. Kept as an id, a reference ends the recursion here, so objects that
    // point at each other, as a page and its parent do, cannot make it loop.
    if (pdf_is_indirect(ctx, object))
        return cos::Object(cos::ObjectId{static_cast<std::uint32_t>(pdf_to_num(ctx, object)),
                                         static_cast<std::uint16_t>(pdf_to_gen(ctx, object))});
    if (pdf_is_bool(ctx, object))
        return cos::Object(pdf_to_bool(ctx, object) != 0);
    if (pdf_is_int(ctx, object))
        return cos::Object(pdf_to_int64(ctx, object));
    if (pdf_is_real(ctx, object))
        return cos::Object(static_cast<double>(pdf_to_real(ctx, object)));
    if (pdf_is_name(ctx, object))
        return cos::Object::name(pdf_to_name(ctx, object));
    // The length is passed explicitly because a PDF string may contain zero bytes.
    if (pdf_is_string(ctx, object))
        return cos::Object(cos::String{
            std::string(pdf_to_str_buf(ctx, object), pdf_to_str_len(ctx, object)), false});
    if (pdf_is_array(ctx, object)) {
        cos::Array items;
        const int count = pdf_array_len(ctx, object);
        items.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            auto item = convert_value(ctx, pdf_array_get(ctx, object, i), depth + 1);
            if (!item) return std::unexpected(std::move(item.error()));
            items.push_back(std::move(*item));
        }
        return cos::Object(std::move(items));
    }
    if (pdf_is_dict(ctx, object)) {
        std::vector<cos::DictEntry> entries;
        const int count = pdf_dict_len(ctx, object);
        entries.reserve(static_cast<std::size_t>(count));
        std::optional<std::string> failure;
        for (int i = 0; i < count; ++i) {
            auto entry = convert_entry(failure, depth, ctx, pdf_dict_get_key(ctx, object, i),
                                       pdf_dict_get_val(ctx, object, i));
            // An empty entry alone is no error, since it can also mean a key that was skipped;
            // only `failure` tells the two apart.
            if (failure) return std::unexpected(std::move(*failure));
            if (entry) entries.push_back(std::move(*entry));
        }
        return cos::Object(cos::Dictionary(std::move(entries)));
    }
    return cos::Object(cos::Null{});
}

std::optional<cos::DictEntry> convert_entry(std::optional<std::string>& failure, std::size_t depth,
                                            fz_context* ctx, pdf_obj* key, pdf_obj* value) {
    if (!pdf_is_name(ctx, key)) return std::nullopt;
    std::string copied = pdf_to_name(ctx, key);
    auto converted = convert_value(ctx, value, depth + 1);
    if (!converted) {
        failure = std::move(converted.error());
        return std::nullopt;
    }
    return cos::DictEntry{std::move(copied), std::move(*converted)};
}

std::optional<std::pair<std::uint16_t, cos::Object>> load_object_callback(fz_context* ctx,
                                                                          pdf_document* doc,
                                                                          int number) {
    std::optional<std::pair<std::uint16_t, cos::Object>> result;
    fz_buffer* data = nullptr;
    fz_var(data);
    fz_try(ctx) {
        pdf_xref_entry* entry = pdf_get_xref_entry_no_null(ctx, doc, number);
        if (entry->type == 'n' || entry->type == 'o') {
            // An object kept inside an object stream ('o') has generation 0 by definition, so the
            // entry's own field is used for 'n' entries alone.
            const std::uint16_t generation = entry->type == 'n' ? entry->gen : 0;
            fz_var(generation);
            pdf_obj* object = pdf_load_object(ctx, doc, number);
            std::optional<cos::Object> value;
            fz_try(ctx) {
                if (auto converted = convert_value(ctx, object, 0)) value = std::move(*converted);
                if (value && pdf_obj_num_is_stream(ctx, doc, number)) {
                    data = pdf_load_raw_stream_number(ctx, doc, number);
                    unsigned char* bytes = nullptr;
                    const std::size_t size = fz_buffer_storage(ctx, data, &bytes);
                    cos::Dictionary dict = value->as_dict() ? *value->as_dict() : cos::Dictionary{};
                    // The file's Length may be a reference or count the bytes before decryption,
                    // so it is replaced by the size of the data copied here.
                    dict.set("Length", static_cast<std::int64_t>(size));
                    value = cos::Stream::make(std::move(dict), cos::Bytes(bytes, bytes + size));
                }
            }
            fz_always(ctx) {
                pdf_drop_obj(ctx, object);
            }
            // The inner block is there to drop the object; the error then goes on to the outer
            // block, which drops the buffer.
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
            if (value) result.emplace(generation, std::move(*value));
        }
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, data);
    }
    fz_catch(ctx) {
        // An object that cannot be read becomes an empty result, so a caller looping over the
        // numbers can carry on with the next.
        result.reset();
    }
    return result;
}

std::string error_text(fz_context* ctx) {
    return std::string(fz_caught_message(ctx));
}

}  // namespace folionix::render::inspect
