#include <variant>

#include "cos/object.hpp"

namespace folionix::cos {

namespace {

Dictionary renumber_dict(const Dictionary& dict, const RenumberMap& map) {
    // Rebuilt through set, so a repeated key collapses into one entry at its first place with
    // the later value; the rewritten file then has unique keys.
    Dictionary result;
    for (const DictEntry& entry : dict) {
        result.set(entry.key, entry.value.renumber(map));
    }
    return result;
}

}  // namespace

Object Object::renumber(const RenumberMap& map) const {
    if (auto id = std::get_if<ObjectId>(&value_)) {
        // A link to an object the rewrite drops would dangle; it becomes Null instead.
        auto it = map.find(*id);
        return it == map.end() ? Object(Null{}) : Object(ObjectId{it->second, 0});
    }
    if (auto array = std::get_if<Array>(&value_)) {
        Array result;
        result.reserve(array->size());
        for (const Object& element : *array) {
            result.push_back(element.renumber(map));
        }
        return result;
    }
    if (auto dict = std::get_if<Dictionary>(&value_)) {
        return renumber_dict(*dict, map);
    }
    if (auto box = std::get_if<StreamBox>(&value_)) {
        const Stream& s = box->get();
        // The data buffer is shared, never copied.
        return Stream{renumber_dict(s.dict, map), s.buffer, s.start, s.end};
    }
    return *this;
}

}  // namespace folionix::cos
