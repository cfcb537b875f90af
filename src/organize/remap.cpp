#include "base/try.hpp"
#include "organize/import_context.hpp"

namespace folionix::organize::import {

namespace {

bool is_field_node(const cos::Dictionary& dict) {
    return dict.contains_key("FT") || (dict.contains_key("T") && dict.contains_key("Kids"));
}

// Raises the nesting depth for one step and lowers it again however the step ends.
class DepthGuard {
  public:
    explicit DepthGuard(ImportContext& context) : context_(context) { ++context_.depth; }
    ~DepthGuard() {
        if (context_.depth > 0)
            --context_.depth;
    }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    ImportContext& context_;
};

}  // namespace

bool is_annotation(const cos::Dictionary& dict) {
    if (const cos::Object* type = dict.get("Type"))
        return type->is_name("Annot");
    return dict.contains_key("Subtype") && dict.contains_key("Rect");
}

Result<cos::Dictionary> copy_dictionary(ImportContext& context, cos::Document& target,
                                       const cos::Dictionary& source,
                                       std::optional<cos::ObjectId> self) {
    const bool annotation = is_annotation(source);
    cos::Dictionary copy;
    for (const cos::DictEntry& entry : source) {
        // Readers take the first of repeated keys, so the copy keeps that one and means the same.
        if (copy.contains_key(entry.key))
            continue;
        if (annotation && (entry.key == "P" || entry.key == "StructParent"))
            continue;
        if (annotation && (entry.key == "A" || entry.key == "Dest")) {
            // Still naming source objects: the annotation fix-up maps them once every page is in.
            copy.set(entry.key, entry.value.clone());
            continue;
        }
        copy.set(entry.key, FOLIONIX_TRY(remap_object(context, target, entry.value)));
    }
    if (self) {
        // A widget merged with its field is both, and is recorded as both.
        if (annotation)
            context.annotations.push_back(*self);
        if (is_field_node(source) && !source.contains_key("Parent")) {
            context.root_fields.push_back(*self);
        }
    }
    return copy;
}

Result<cos::Object> remap_object(ImportContext& context, cos::Document& target,
                                 const cos::Object& value, std::optional<cos::ObjectId> self) {
    switch (value.kind()) {
        case cos::Kind::Array:
        case cos::Kind::Dictionary:
        case cos::Kind::Stream:
        case cos::Kind::Reference:
            break;
        default:
            return value.clone();
    }
    if (context.depth >= MAX_COPY_DEPTH) {
        return std::unexpected(Error::invalid(fmt::format(
            "the pages refer to objects nested more than {} levels deep", MAX_COPY_DEPTH)));
    }
    DepthGuard guard(context);
    if (const cos::Array* array = value.as_array()) {
        cos::Array copy;
        copy.reserve(array->size());
        for (const cos::Object& element : *array) {
            copy.push_back(FOLIONIX_TRY(remap_object(context, target, element)));
        }
        return cos::Object(std::move(copy));
    }
    if (const cos::Dictionary* dict = value.as_dict()) {
        return cos::Object(FOLIONIX_TRY(copy_dictionary(context, target, *dict, self)));
    }
    if (const cos::Stream* stream = value.as_stream()) {
        // The data buffer is shared as it is: never decoded, re-encoded or copied.
        cos::Stream copy = *stream;
        copy.dict = FOLIONIX_TRY(copy_dictionary(context, target, stream->dict, std::nullopt));
        return cos::Object(std::move(copy));
    }
    const cos::ObjectId id = *value.as_reference();
    return cos::Object(FOLIONIX_TRY(map_reference(context, target, id.number, id.generation)));
}

Result<cos::ObjectId> map_reference(ImportContext& context, cos::Document& target,
                                    std::uint32_t number, std::uint16_t generation) {
    const cos::ObjectId source_id{number, generation};
    if (auto it = context.object_map.find(source_id); it != context.object_map.end()) {
        return it->second;
    }
    // Reserved and recorded before copying, so a cycle back to this object ends here.
    const cos::ObjectId target_id{add_object(target, cos::Null{}), 0};
    context.object_map[source_id] = target_id;
    const cos::SharedObject object = context.source->get_object(number);
    if (const cos::Dictionary* dict = dictionary_of(*object)) {
        if (const cos::Object* type = dict->get("Type"); type && type->is_name("OCG")) {
            context.optional_content_groups.emplace_back(source_id, target_id);
        }
    }
    cos::Object copy = FOLIONIX_TRY(remap_object(context, target, *object, target_id));
    set_object(target, target_id.number, 0, std::move(copy));
    return target_id;
}

}  // namespace folionix::organize::import
