#pragma once

#include <cstdint>
#include <unordered_map>

#include "cos/document.hpp"

namespace folionix::organize {

// Objects read once for the length of one edit. The document's object cache keeps far fewer
// objects than a long outline has items, so without this every pass of the edit over the outline
// parses each item again. Whoever writes an object through the document forgets it here.
class HeldObjects {
  public:
    explicit HeldObjects(const cos::Document& document) : document_(document) {}

    cos::SharedObject get(std::uint32_t number) {
        auto [slot, inserted] = held_.try_emplace(number);
        if (inserted)
            slot->second = document_.get_object(number);
        return slot->second;
    }
    void forget(std::uint32_t number) { held_.erase(number); }

  private:
    const cos::Document& document_;
    std::unordered_map<std::uint32_t, cos::SharedObject> held_;
};

}  // namespace folionix::organize
