#include "optimize/page_content.hpp"

#include "optimize/object_store.hpp"

namespace folionix::optimize {

namespace {

std::optional<cos::Bytes> decoded(const cos::Object& value) {
    const cos::Stream* stream = value.as_stream();
    if (stream == nullptr)
        return std::nullopt;
    auto bytes = stream->decode(CONTENT_DECODE_LIMIT);
    if (!bytes)
        return cos::Bytes{};
    return std::move(*bytes);
}

}  // namespace

cos::Bytes page_content_bytes(const cos::Document& document, const cos::Object& contents) {
    const cos::Object resolved = resolve_owned(document, contents);
    if (resolved.as_stream() != nullptr)
        return decoded(resolved).value_or(cos::Bytes{});
    cos::Bytes out;
    const cos::Array* array = resolved.as_array();
    if (array == nullptr)
        return out;
    for (const cos::Object& element : *array) {
        auto bytes = decoded(resolve_owned(document, element));
        if (!bytes)
            continue;
        out.insert(out.end(), bytes->begin(), bytes->end());
        out.push_back('\n');
    }
    return out;
}

std::optional<cos::Dictionary> page_resources(const cos::Document& document, cos::ObjectId page) {
    std::uint32_t current = page.number;
    for (int examined = 0; examined < MAX_RESOURCE_LOOKUPS; ++examined) {
        const cos::SharedObject object = document.get_object(current);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (dict == nullptr)
            return std::nullopt;
        if (const cos::Object* resources = dict->get("Resources")) {
            const cos::Object value = resolve_owned(document, *resources);
            if (const cos::Dictionary* found = dictionary_of(value))
                return *found;
            return std::nullopt;
        }
        auto parent = dict->get_reference("Parent");
        if (!parent)
            return std::nullopt;
        current = parent->number;
    }
    return std::nullopt;
}

}  // namespace folionix::optimize
