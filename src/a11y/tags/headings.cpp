#include "a11y/tags/headings.hpp"

#include <unordered_map>

#include "a11y/marked_content.hpp"
#include "a11y/structure.hpp"
#include "a11y/tags/page_text.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/object_id_set.hpp"
#include "cos/text_string.hpp"
#include "pages/page.hpp"

namespace folionix::a11y::tags {

namespace {

struct KidElement {
    cos::Dictionary dict;
    std::optional<cos::ObjectId> id;
};

struct ContentRef {
    std::optional<cos::ObjectId> page;
    std::int64_t mcid = 0;
};

std::optional<KidElement> kid_structure_element(const cos::Document& document, const cos::Object& item) {
    KidElement kid;
    if (const cos::Dictionary* direct = item.as_dict()) {
        kid.dict = *direct;
    } else if (std::optional<cos::ObjectId> id = item.as_reference()) {
        const cos::SharedObject object = document.get_object(id->number);
        const cos::Dictionary* dict = dict_of(*object);
        if (dict == nullptr) return std::nullopt;
        kid.dict = *dict;
        kid.id = id;
    } else {
        return std::nullopt;
    }
    if (!kid.dict.contains_key("S")) return std::nullopt;
    return kid;
}

bool is_blank(std::string_view text) { return base::trim_white_space(text).empty(); }

std::optional<std::string> text_value(const cos::Document& document, const cos::Dictionary& dict,
                                      std::string_view key) {
    const cos::Object* entry = dict.get(key);
    if (entry == nullptr) return std::nullopt;
    const cos::SharedObject value = document.resolve(*entry);
    const cos::String* string = value->as_string();
    if (string == nullptr) return std::nullopt;
    std::string text = cos::decode_text_string(string->bytes);
    if (is_blank(text)) return std::nullopt;
    return text;
}

// Runs of white space become one space; at most 256 characters are kept.
std::string title_of(std::string_view text) {
    std::string out;
    std::size_t characters = 0;
    bool pending_space = false;
    for (std::size_t pos = 0; pos < text.size() && characters < kMaxTitleCharacters;) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        if (step.valid && base::is_white_space(step.code_point)) {
            pending_space = !out.empty();
        } else {
            if (pending_space) {
                out.push_back(' ');
                ++characters;
                pending_space = false;
                if (characters == kMaxTitleCharacters) break;
            }
            if (step.valid) {
                out.append(text.substr(pos, step.length));
            } else {
                base::append_utf8(out, base::kReplacementCharacter);
            }
            ++characters;
        }
        pos += step.length;
    }
    return out;
}

class HeadingCollector {
public:
    explicit HeadingCollector(const cos::Document& document, const cos::Dictionary& root)
        : document_(document), role_map_(role_map_of(document, root)), pages_(pages::catalog_pages(document)) {
        for (std::size_t i = 0; i < pages_.size(); ++i) page_index_[pages_[i].id] = i;
    }

    std::vector<TaggedHeading> take() { return std::move(headings_); }

    void collect_headings(const cos::Object& node, std::optional<cos::ObjectId> page,
                          std::uint8_t level, std::uint64_t depth) {
        if (!step(depth)) return;
        if (const cos::Array* items = node.as_array()) {
            for (const cos::Object& item : *items) collect_headings(item, page, level, depth + 1);
            return;
        }
        if (std::optional<cos::ObjectId> id = node.as_reference()) {
            if (!visited_.insert(*id).second) return;
        }
        const std::optional<KidElement> kid = kid_structure_element(document_, node);
        if (!kid) return;
        if (std::optional<cos::ObjectId> own = kid->dict.get_reference("Pg")) page = own;
        std::string type;
        if (std::optional<std::string_view> s = kid->dict.get_name("S")) {
            type = standard_type(document_, role_map_, *s);
        }
        std::optional<std::uint8_t> heading_level;
        std::uint8_t kid_level = level;
        if (type == "H") {
            heading_level = level <= 1 ? 1 : level;
        } else if (type.size() == 2 && type[0] == 'H' && type[1] >= '1' && type[1] <= '6') {
            heading_level = static_cast<std::uint8_t>(type[1] - '0');
        } else if (type == "Art" || type == "Part" || type == "Sect") {
            kid_level = level == 255 ? 255 : level + 1;
        }
        if (heading_level) {
            add_heading(*kid, page, *heading_level, depth);
            return;
        }
        if (const cos::Object* k = kid->dict.get("K")) collect_headings(*k, page, kid_level, depth + 1);
    }

private:
    bool step(std::uint64_t depth) {
        ++steps_;
        return depth <= kMaxHeadingWalkDepth && steps_ <= kMaxHeadingWalkSteps &&
               headings_.size() < kMaxHeadings;
    }

    void collect_marked_content(const cos::Object& node, std::optional<cos::ObjectId> page,
                                std::uint64_t depth, std::vector<ContentRef>& refs) {
        if (!step(depth)) return;
        if (std::optional<cos::ObjectId> id = node.as_reference()) {
            if (!visited_.insert(*id).second) return;
        } else if (std::optional<std::int64_t> mcid = node.as_integer()) {
            refs.push_back({page, *mcid});
            return;
        } else if (const cos::Array* items = node.as_array()) {
            for (const cos::Object& item : *items) collect_marked_content(item, page, depth + 1, refs);
            return;
        } else if (const cos::Dictionary* dict = node.as_dict(); dict != nullptr && dict->get_name("Type") == "MCR") {
            const cos::Object* mcid = dict->get("MCID");
            const std::optional<std::int64_t> value = mcid != nullptr ? number_value(*mcid) : std::nullopt;
            if (!value) return;
            const std::optional<cos::ObjectId> own = dict->get_reference("Pg");
            refs.push_back({own ? own : page, *value});
            return;
        }
        const std::optional<KidElement> kid = kid_structure_element(document_, node);
        if (!kid) return;
        if (std::optional<cos::ObjectId> own = kid->dict.get_reference("Pg")) page = own;
        if (const cos::Object* k = kid->dict.get("K")) collect_marked_content(*k, page, depth + 1, refs);
    }

    void add_heading(const KidElement& kid, std::optional<cos::ObjectId> page, std::uint8_t level,
                     std::uint64_t depth) {
        std::vector<ContentRef> refs;
        if (const cos::Object* k = kid.dict.get("K")) collect_marked_content(*k, page, depth + 1, refs);
        if (!page) {
            for (const ContentRef& ref : refs) {
                if (ref.page) {
                    page = ref.page;
                    break;
                }
            }
        }
        if (!page) return;
        auto found = page_index_.find(*page);
        if (found == page_index_.end()) return;
        const std::uint64_t index = found->second;

        std::optional<std::string> text = text_value(document_, kid.dict, "ActualText");
        if (!text) text = marked_text(refs, index);
        if (!text) text = text_value(document_, kid.dict, "Alt");
        if (!text) text = text_value(document_, kid.dict, "T");
        if (!text) return;
        headings_.push_back({title_of(*text), index, kid.id, level});
    }

    std::optional<std::string> marked_text(const std::vector<ContentRef>& refs, std::uint64_t heading_page) {
        std::string joined;
        std::uint64_t total = 0;
        for (const ContentRef& ref : refs) {
            if (total > kMaxMcidText) break;
            std::uint64_t index = heading_page;
            if (ref.page) {
                if (auto found = page_index_.find(*ref.page); found != page_index_.end()) index = found->second;
            }
            const McidTexts& texts = page_texts(index);
            auto text = texts.find(ref.mcid);
            if (text == texts.end()) continue;
            if (!joined.empty() || total > 0) joined.push_back(' ');
            joined += text->second;
            total += text->second.size() + 1;
        }
        if (is_blank(joined)) return std::nullopt;
        return joined;
    }

    const McidTexts& page_texts(std::uint64_t index) {
        auto [entry, fresh] = scans_.try_emplace(index);
        if (fresh && index < pages_.size()) entry->second = scan_page_content(document_, pages_[index].dict);
        return entry->second;
    }

    const cos::Document& document_;
    cos::Dictionary role_map_;
    std::vector<pages::Page> pages_;
    std::unordered_map<cos::ObjectId, std::uint64_t> page_index_;
    cos::ObjectIdSet visited_;
    std::unordered_map<std::uint64_t, McidTexts> scans_;
    std::vector<TaggedHeading> headings_;
    std::uint64_t steps_ = 0;
};

}  // namespace

std::vector<TaggedHeading> tagged_headings(const cos::Document& document) {
    const std::optional<cos::Dictionary> root = struct_tree_root(document);
    if (!root) return {};
    HeadingCollector collector(document, *root);
    if (const cos::Object* k = root->get("K")) collector.collect_headings(*k, std::nullopt, 0, 0);
    return collector.take();
}

}  // namespace folionix::a11y::tags
