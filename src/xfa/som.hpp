#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::xfa {

// One step of a data path: a name and its occurrence index (at most 100,000).
struct SomSegment {
    std::string name;
    std::uint32_t index = 0;
    bool operator==(const SomSegment&) const = default;
};

// The (name, index) steps of a SOM expression such as "form1[0].sub[3].f"; empty segments and
// those beginning "#" or "$" (page areas, $record) are skipped, an unreadable index is 0.
std::vector<SomSegment> split_som(std::string_view expression);

// One text per step, "name[index]", as SOM expressions and notes spell them.
std::vector<std::string> path_segment_texts(const std::vector<SomSegment>& path);

}  // namespace folionix::xfa
