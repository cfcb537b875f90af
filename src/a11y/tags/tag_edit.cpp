#include "a11y/tags/tag_edit.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "a11y/structure.hpp"
#include "a11y/structure_store.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"

namespace folionix::a11y {

TagChangeError TagChangeError::not_reachable(cos::ObjectId id) {
    TagChangeError error(Kind::NotReachable);
    error.id_ = id;
    return error;
}

TagChangeError TagChangeError::cos(cos::Error error) {
    TagChangeError out(Kind::Cos);
    out.cos_ = std::move(error);
    return out;
}

std::string TagChangeError::to_string() const {
    switch (kind_) {
        case Kind::NotReachable:
            return fmt::format("object {} is not a reachable indirect structure tag", id_);
        case Kind::InvalidTagType:
            return "a tag type must be a nonempty PDF name using letters, digits, colon, period, "
                   "underscore or hyphen";
        case Kind::TextTooLong: return "tag property text is too long (maximum 65536 bytes)";
        case Kind::NotSiblings:
            return "both tags must be distinct, reachable, direct children of the same structure "
                   "parent";
        case Kind::ParentMustListOnce: return "the parent must list each tag exactly once in its /K array";
        case Kind::AlreadyInPlace: return "the tag is already at the requested position";
        case Kind::Cos: return cos_ ? cos_->to_string() : std::string();
    }
    return {};
}

AltError AltError::not_a_figure(std::uint32_t number) {
    AltError error(Kind::NotAFigure);
    error.number_ = number;
    return error;
}

AltError AltError::cos(cos::Error error) {
    AltError out(Kind::Cos);
    out.cos_ = std::move(error);
    return out;
}

std::string AltError::to_string() const {
    switch (kind_) {
        case Kind::NoTags: return "the document has no tags";
        case Kind::NotAFigure: return fmt::format("object {} is not a figure", number_);
        case Kind::Cos: return cos_ ? cos_->to_string() : std::string();
    }
    return {};
}

namespace alt {

std::expected<cos::Dictionary, AltError> load_figure(const cos::Document& document,
                                                      std::uint32_t number) {
    const std::optional<cos::Dictionary> root = struct_tree_root(document);
    if (!root) return std::unexpected(AltError::no_tags());
    const cos::Dictionary role_map = role_map_of(document, *root);
    const cos::SharedObject object = document.get_object(number);
    const cos::Dictionary* dict = dict_of(*object);
    if (dict == nullptr) return std::unexpected(AltError::not_a_figure(number));
    const std::optional<std::string_view> type = dict->get_name("S");
    if (!type || standard_type(document, role_map, *type) != "Figure") {
        return std::unexpected(AltError::not_a_figure(number));
    }
    return *dict;
}

}  // namespace alt

}  // namespace folionix::a11y

namespace folionix::a11y::tags {

namespace {

bool reachable(const cos::Document& document, cos::ObjectId id) {
    for (const StructureElement& element : structure_elements(document)) {
        if (element.id == id) return true;
    }
    return false;
}

bool valid_type(std::string_view type) {
    if (type.size() > kMaxTagType) return false;
    return std::all_of(type.begin(), type.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == ':' || c == '.' || c == '_' || c == '-';
    });
}

std::string_view key_of(TagProperty property) {
    switch (property) {
        case TagProperty::Type: return "S";
        case TagProperty::Title: return "T";
        case TagProperty::ActualText: return "ActualText";
        case TagProperty::Alt: return "Alt";
        case TagProperty::Lang: return "Lang";
    }
    return "T";
}

// The dictionary of an object being edited (a stream's own for a stream).
cos::Dictionary* dict_in(cos::Object& object) {
    if (cos::Dictionary* dict = object.as_dict()) return dict;
    if (cos::Stream* stream = object.as_stream()) return &stream->dict;
    return nullptr;
}

}  // namespace

std::expected<void, TagChangeError> set_tag_properties(cos::Document& document, cos::ObjectId element,
                                                       TagProperty property,
                                                       std::optional<std::string_view> text) {
    if (!reachable(document, element)) return std::unexpected(TagChangeError::not_reachable(element));
    const bool has_text = text && !text->empty();
    if (has_text) {
        if (text->size() > kMaxTagText) return std::unexpected(TagChangeError::of(TagChangeError::Kind::TextTooLong));
        if (property == TagProperty::Type && !valid_type(*text)) {
            return std::unexpected(TagChangeError::of(TagChangeError::Kind::InvalidTagType));
        }
    } else if (property == TagProperty::Type) {
        return std::unexpected(TagChangeError::of(TagChangeError::Kind::InvalidTagType));
    }
    cos::Object copy = clone_object(*document.get_object(element.number));
    cos::Dictionary* dict = dict_in(copy);
    if (dict == nullptr) return std::unexpected(TagChangeError::cos(cos::Error::not_dictionary(element)));
    const std::string_view key = key_of(property);
    if (has_text) {
        dict->set(key, property == TagProperty::Type ? cos::Object::name(*text)
                                                   : cos::Object(cos::text_string(*text)));
    } else {
        dict->remove(key);
    }
    set_object(document, element.number, element.generation, std::move(copy));
    return {};
}

std::expected<void, AltError> set_alt_text(cos::Document& document, std::uint32_t number,
                                           std::uint16_t generation,
                                           std::optional<std::string_view> text) {
    if (auto figure = alt::load_figure(document, number); !figure) {
        return std::unexpected(std::move(figure.error()));
    }
    const std::string_view trimmed = text ? base::trim_white_space(*text) : std::string_view();
    cos::Object copy = clone_object(*document.get_object(number));
    cos::Dictionary* dict = dict_in(copy);
    if (dict == nullptr) return std::unexpected(AltError::cos(cos::Error::not_dictionary({number, generation})));
    if (!trimmed.empty()) {
        dict->set("Alt", cos::text_string(trimmed));
    } else {
        dict->remove("Alt");
    }
    set_object(document, number, generation, std::move(copy));
    return {};
}

std::pair<bool, std::size_t> find_unique_reference(std::span<const cos::Object> items, cos::ObjectId id) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].as_reference() != id) continue;
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            if (items[j].as_reference() == id) return {false, 0};
        }
        return {true, i};
    }
    return {false, 0};
}

std::expected<void, TagChangeError> set_kids(cos::Document& document, cos::ObjectId element,
                                             cos::Array kids) {
    cos::Object copy = clone_object(*document.get_object(element.number));
    cos::Dictionary* dict = dict_in(copy);
    if (dict == nullptr) return std::unexpected(TagChangeError::cos(cos::Error::not_dictionary(element)));
    dict->set("K", std::move(kids));
    set_object(document, element.number, element.generation, std::move(copy));
    return {};
}

std::expected<void, TagChangeError> move_tag(cos::Document& document, cos::ObjectId tag,
                                             cos::ObjectId target, bool after) {
    using Kind = TagChangeError::Kind;
    const auto refuse = [](Kind kind) { return std::unexpected(TagChangeError::of(kind)); };
    if (tag == target || !reachable(document, tag) || !reachable(document, target)) {
        return refuse(Kind::NotSiblings);
    }
    const cos::SharedObject tag_object = document.get_object(tag.number);
    const cos::Dictionary* tag_dict = dict_of(*tag_object);
    const std::optional<cos::ObjectId> parent = tag_dict ? tag_dict->get_reference("P") : std::nullopt;
    if (!parent) return refuse(Kind::NotSiblings);
    const cos::SharedObject target_object = document.get_object(target.number);
    const cos::Dictionary* target_dict = dict_of(*target_object);
    if (target_dict == nullptr || target_dict->get_reference("P") != parent) return refuse(Kind::NotSiblings);

    const cos::SharedObject parent_object = document.get_object(parent->number);
    const cos::Dictionary* parent_dict = dict_of(*parent_object);
    const cos::Object* k = parent_dict ? parent_dict->get("K") : nullptr;
    const cos::Array* kids = k ? k->as_array() : nullptr;
    if (kids == nullptr) return refuse(Kind::ParentMustListOnce);
    const auto [tag_once, from] = find_unique_reference(*kids, tag);
    const auto [target_once, to] = find_unique_reference(*kids, target);
    if (!tag_once || !target_once) return refuse(Kind::ParentMustListOnce);
    cos::Array moved = clone_objects(*kids);
    cos::Object item = std::move(moved[from]);
    moved.erase(moved.begin() + static_cast<std::ptrdiff_t>(from));
    const std::size_t at = to + (after ? 1 : 0) - (from < to ? 1 : 0);
    if (at == from) return refuse(Kind::AlreadyInPlace);
    moved.insert(moved.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return set_kids(document, *parent, std::move(moved));
}

}  // namespace folionix::a11y::tags
