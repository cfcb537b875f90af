#include "render/mupdf/reader_source.hpp"

#include <utility>

#include "render/inspect_tree.hpp"
#include "render/mupdf/mupdf_document.hpp"

namespace folionix::render::inspect {

namespace {

// Objects nested deeper than the inspection's own conversion allows are cut to null.
cos::Object converted(fz_context* ctx, pdf_obj* object, std::size_t depth) {
    if (object == nullptr || depth > max_tree_depth)
        return cos::Null{};
    if (pdf_is_indirect(ctx, object))
        return cos::ObjectId{static_cast<std::uint32_t>(pdf_to_num(ctx, object)),
                             static_cast<std::uint16_t>(pdf_to_gen(ctx, object))};
    if (pdf_is_bool(ctx, object))
        return pdf_to_bool(ctx, object) != 0;
    if (pdf_is_int(ctx, object))
        return pdf_to_int64(ctx, object);
    if (pdf_is_real(ctx, object))
        return static_cast<double>(pdf_to_real(ctx, object));
    if (pdf_is_name(ctx, object))
        return cos::Object::name(pdf_to_name(ctx, object));
    if (pdf_is_string(ctx, object))
        return cos::String{std::string(pdf_to_str_buf(ctx, object), pdf_to_str_len(ctx, object)),
                           false};
    if (pdf_is_array(ctx, object)) {
        cos::Array items;
        const int count = pdf_array_len(ctx, object);
        items.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            items.push_back(converted(ctx, pdf_array_get(ctx, object, i), depth + 1));
        return items;
    }
    if (pdf_is_dict(ctx, object)) {
        std::vector<cos::DictEntry> entries;
        const int count = pdf_dict_len(ctx, object);
        entries.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, object, i);
            if (pdf_is_name(ctx, key))
                entries.push_back({pdf_to_name(ctx, key),
                                   converted(ctx, pdf_dict_get_val(ctx, object, i), depth + 1)});
        }
        return cos::Dictionary(std::move(entries));
    }
    return cos::Null{};
}

// Object `number` as the reader holds it, a stream with its still encoded data; none for a
// free entry or one the reader cannot load.
std::optional<std::pair<std::uint16_t, cos::Object>> reader_object(fz_context* ctx,
                                                                   pdf_document* doc, int number) {
    std::optional<std::pair<std::uint16_t, cos::Object>> result;
    fz_buffer* data = nullptr;
    fz_var(data);
    fz_try(ctx) {
        pdf_xref_entry* entry = pdf_get_xref_entry_no_null(ctx, doc, number);
        if (entry->type == 'n' || entry->type == 'o') {
            const std::uint16_t generation = entry->type == 'n' ? entry->gen : 0;
            fz_var(generation);
            pdf_obj* object = pdf_load_object(ctx, doc, number);
            cos::Object value;
            fz_try(ctx) {
                value = converted(ctx, object, 0);
                if (pdf_obj_num_is_stream(ctx, doc, number)) {
                    data = pdf_load_raw_stream_number(ctx, doc, number);
                    unsigned char* bytes = nullptr;
                    const std::size_t size = fz_buffer_storage(ctx, data, &bytes);
                    cos::Dictionary dict = value.as_dict() ? *value.as_dict() : cos::Dictionary{};
                    dict.set("Length", static_cast<std::int64_t>(size));
                    value = cos::Stream::make(std::move(dict), cos::Bytes(bytes, bytes + size));
                }
            }
            fz_always(ctx) {
                pdf_drop_obj(ctx, object);
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
            result.emplace(generation, std::move(value));
        }
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, data);
    }
    fz_catch(ctx) {
        result.reset();
    }
    return result;
}

}  // namespace

std::expected<ReaderSource, std::string> ReaderSource::load(
    const cos::SharedBuffer& bytes, const std::optional<std::string>& password) {
    auto opened = mupdf::open_document(bytes, password.value_or(std::string()));
    if (!opened)
        return std::unexpected(opened.error().message.empty() ? std::string("the file could not be read")
                                                               : opened.error().message);
    mupdf::MupdfDocument::Lease lease = (*opened)->lease();
    fz_context* ctx = lease.ctx();
    pdf_document* doc = lease.doc();
    cos::Document document;
    std::optional<std::string> failure;
    fz_try(ctx) {
        const cos::Object trailer = converted(ctx, pdf_trailer(ctx, doc), 0);
        document.trailer = trailer.as_dict() ? *trailer.as_dict() : cos::Dictionary{};
        const int version = pdf_version(ctx, doc);
        document.version = std::to_string(version / 10) + "." + std::to_string(version % 10);
        const int count = pdf_xref_len(ctx, doc);
        for (int number = 1; number < count; ++number) {
            if (auto object = reader_object(ctx, doc, number))
                document.replace_object(static_cast<std::uint32_t>(number), object->first,
                                        std::move(object->second));
        }
    }
    fz_catch(ctx) {
        failure = fz_caught_message(ctx);
    }
    if (failure)
        return std::unexpected(std::move(*failure));
    return ReaderSource(std::move(document));
}

}  // namespace folionix::render::inspect
