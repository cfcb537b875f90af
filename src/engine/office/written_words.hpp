#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/office/office_model.hpp"

// How a document spells its words where no line end breaks them: whole ("preempt",
// "SpiderMonkey") or with a hyphen of their own ("mixed-mode"). A hyphen at a line's end is
// judged by that spelling before any dictionary's: the document's own names and terms are in
// none, and its spelling may be another country's.
namespace folionix::engine::office {

class WrittenWords {
public:
    WrittenWords() = default;
    explicit WrittenWords(const std::vector<Page>& pages);

    // Whether the hyphen that ends the line `before` stays when the line `next` joins it: yes
    // where the document writes the word with that hyphen at least as often as whole, no where
    // it writes it whole more often; none where it writes it neither way.
    std::optional<bool> keeps_line_end_hyphen(std::string_view before, std::string_view next) const;

private:
    void add(std::string_view word);
    std::uint32_t count(const std::string& folded) const;

    std::unordered_map<std::string, std::uint32_t> counts_;  // by the word in small letters
};

}  // namespace folionix::engine::office
