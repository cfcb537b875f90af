/*
 * Turns the document's number tree of page label ranges into label texts on the report's pages.
 * LabelReader first walks the tree into a map from first page to range dictionary, then reads
 * prefix, start and style from each dictionary, and builds a page's text from the nearest range at
 * or before it. Size, depth and reference problems are thrown as Abandon and caught in
 * read_page_labels, which then adds a single warning and no labels. The report's page list must be
 * filled beforehand, since its size decides how many labels are made.
 */
#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "cos/page_labels.hpp"
#include "cos/text_string.hpp"
#include "render/inspect_readers.hpp"
#include "render/inspect_values.hpp"
#include "render/inspect_stages.hpp"

namespace folionix::render::inspect {

namespace {

// Why the labels were given up as a whole.
struct Abandon {
    std::string reason;
};

constexpr std::string_view kMissingReference = "a number tree reference is missing or cyclic";
constexpr std::string_view kTooManyEntries = "the number tree has too many entries";
constexpr std::string_view kTooDeep = "the number tree is too deep";

// One range's settings, with the values used when its dictionary leaves them out: no prefix,
// numbering from 1, and no style, which means no number part at all.
struct LabelRange {
    std::string prefix;
    std::int64_t start = 1;
    std::optional<std::string> style;
};

// Call walk before labels, which reads the ranges walk gathered; warnings is complete only after
// both. The document is held by reference and must outlive the reader.
class LabelReader {
  public:
    explicit LabelReader(const cos::Document& document) : document_(document) {}

    // The value with references followed; a reference that leads nowhere gives up the labels.
    cos::SharedObject resolved(const cos::Object& value) const {
        const cos::SharedObject target = resolve_or_self(document_, value);
        // resolve_or_self hands back the value itself when a target is missing, null or of another
        // generation, or when the chain runs past 127 references, so a result that is still a
        // reference means failure.
        if (target->kind() == cos::Kind::Reference)
            throw Abandon{std::string(kMissingReference)};
        return target;
    }

    // The pointer leads into `value`, so the caller must keep that object alive while using it. A
    // stream counts through its dictionary; any other kind gives null.
    static const cos::Dictionary* dictionary_of(const cos::Object& value) {
        if (const cos::Dictionary* dict = value.as_dict())
            return dict;
        if (const cos::Stream* stream = value.as_stream())
            return &stream->dict;
        return nullptr;
    }

    // The ranges of the number tree by first page; the later of two equal keys wins.
    // A node is known by the object it is stored as; one written inline is met once anyway.
    struct Node {
        cos::SharedObject value;
        std::optional<cos::ObjectId> id;
        int depth = 0;
    };

    void walk(const cos::Object& root_entry) {
        std::vector<Node> stack{{resolved(root_entry), root_entry.as_reference(), 0}};
        std::set<cos::ObjectId> visited;
        std::size_t budget = kLabelTreeBudget;
        while (!stack.empty()) {
            // Moved out before the pop so that `dict` below keeps pointing into a live object
            // while kids are pushed.
            Node node = std::move(stack.back());
            stack.pop_back();
            const int depth = node.depth;
            if (budget == 0)
                throw Abandon{std::string(kTooManyEntries)};
            if (depth > kMaxLabelTreeDepth)
                throw Abandon{std::string(kTooDeep)};
            // Not null here: read_page_labels checks the root before calling walk, and kids are
            // pushed only when dictionary_of finds one.
            const cos::Dictionary* dict = dictionary_of(*node.value);
            // One kid listed under two parents is enough to give up, even without a cycle.
            if (node.id && !visited.insert(*node.id).second)
                throw Abandon{"the number tree repeats a node or contains a cycle"};
            --budget;
            if (const cos::Object* nums_entry = dict->get("Nums")) {
                const cos::SharedObject nums = resolved(*nums_entry);
                if (const cos::Array* array = nums->as_array()) {
                    // Half the array's size rounded up, so an odd last element is charged though
                    // the loop leaves it out: 5 elements cost 3 and yield 2 pairs. Comparing
                    // before subtracting keeps the unsigned budget from wrapping.
                    const std::size_t pairs = array->size() - array->size() / 2;
                    if (budget < pairs)
                        throw Abandon{std::string(kTooManyEntries)};
                    budget -= pairs;
                    // Both elements are resolved before pair looks at the key, so a dead reference
                    // gives up the labels even where pair would have dropped the entry.
                    for (std::size_t i = 0; i + 1 < array->size(); i += 2)
                        pair(*resolved((*array)[i]), resolved((*array)[i + 1]));
                }
            }
            const cos::Object* kids_entry = dict->get("Kids");
            if (kids_entry == nullptr)
                continue;
            const cos::SharedObject kids = resolved(*kids_entry);
            const cos::Array* array = kids->as_array();
            if (array == nullptr)
                continue;
            if (budget < array->size())
                throw Abandon{std::string(kTooManyEntries)};
            if (stack.size() + array->size() > kLabelTreeBudget)
                throw Abandon{"the number tree has too many pending nodes"};
            if (depth == kMaxLabelTreeDepth && !array->empty())
                throw Abandon{std::string(kTooDeep)};
            for (const cos::Object& kid : *array) {
                cos::SharedObject child = resolved(kid);
                if (dictionary_of(*child) != nullptr)
                    stack.push_back({std::move(child), kid.as_reference(), depth + 1});
            }
            // Kids are charged here for being listed, dictionaries or not, and each one visited
            // costs one more at the top of the loop.
            budget -= array->size();
        }
    }

    void pair(const cos::Object& key, cos::SharedObject value) {
        const auto first = key.as_integer();
        if (!first || dictionary_of(*value) == nullptr || *first < 0)
            return;
        // The key counts pages from 0 and the message from 1: key 4 is reported as page 5.
        if (ranges_.contains(*first))
            warnings_.push_back(
                fmt::format("a range starts on page {} twice; the later one is used", *first + 1));
        ranges_[*first] = std::move(value);
    }

    LabelRange range(const cos::Dictionary& dict) {
        LabelRange range;
        if (const cos::Object* start = dict.get("St")) {
            if (const auto value = integer_value(resolver_of(document_), *start))
                range.start = std::max<std::int64_t>(*value, 1);
        }
        if (const cos::Object* prefix = dict.get("P")) {
            // Unlike `resolved`, this does not throw on a dead reference: the value is then
            // neither string nor name, and the prefix stays empty.
            const cos::SharedObject value = resolve_or_self(document_, *prefix);
            const auto raw_limit = [](std::size_t size) {
                if (size > kMaxRawLabelPrefix)
                    throw Abandon{"a raw prefix exceeds 2050 bytes"};
            };
            if (const cos::String* string = value->as_string()) {
                raw_limit(string->bytes.size());
                range.prefix = decode_text(string->bytes);
            } else if (const auto name = value->as_name()) {
                raw_limit(name->size());
                range.prefix = utf8_text(*name);
            }
            // NULs are cut from both ends and kept inside: for NUL, A, hyphen, NUL, `first` is 1
            // and the last kept index is 2, giving substr(1, 2). An empty or all-NUL prefix has no
            // such index and is cleared.
            const std::size_t first = range.prefix.find_first_not_of('\0');
            if (first == std::string::npos)
                range.prefix.clear();
            else
                range.prefix =
                    range.prefix.substr(first, range.prefix.find_last_not_of('\0') - first + 1);
            // number_text subtracts this size from kMaxLabelBytes, so a longer prefix would wrap
            // its unsigned limit.
            if (range.prefix.size() > kMaxLabelBytes)
                throw Abandon{"a decoded prefix exceeds 1024 UTF-8 bytes"};
            prefix_bytes_ += range.prefix.size();
            if (prefix_bytes_ > kMaxLabelTotalBytes)
                throw Abandon{"decoded prefixes exceed 4 MiB in total"};
        }
        if (const cos::Object* style = dict.get("S")) {
            // The name is a view into the resolved object: keep the object while reading it.
            const cos::SharedObject value = resolve_or_self(document_, *style);
            if (const auto name = value->as_name())
                range.style = std::string(*name);
        }
        return range;
    }

    // The labels of pages 0 to count - 1 that have one.
    std::vector<std::pair<std::size_t, std::string>> labels(std::size_t count) {
        std::map<std::int64_t, LabelRange> ranges;
        for (const auto& [first, dict] : ranges_)
            ranges.emplace(first, range(*dictionary_of(*dict)));
        std::vector<std::pair<std::size_t, std::string>> out;
        std::uint64_t label_bytes = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // upper_bound finds the first range starting after page i, and the one before it
            // covers the page. With ranges at 0 and 4, page 5 steps back from the end to 4, at
            // offset 1; a page ahead of the first range gets no label.
            auto found = ranges.upper_bound(static_cast<std::int64_t>(i));
            if (found == ranges.begin())
                continue;
            --found;
            const auto& [first, range] = *found;
            std::optional<std::string> number = number_text(range, i - first);
            if (!number) {
                std::string warning = fmt::format(
                    "labels from page {} exceed {} UTF-8 bytes; those pages show their physical "
                    "page numbers",
                    first + 1, kMaxLabelBytes);
                // The text varies only with the range's first page, so comparing it keeps one
                // warning per range.
                if (std::find(warnings_.begin(), warnings_.end(), warning) == warnings_.end())
                    warnings_.push_back(std::move(warning));
                continue;
            }
            std::string label = range.prefix + *number;
            if (label.empty())
                continue;
            label_bytes += label.size();
            if (label_bytes > kMaxLabelTotalBytes)
                throw Abandon{"custom labels exceed 4 MiB in total"};
            out.emplace_back(i, std::move(label));
        }
        return out;
    }

    const std::vector<std::string>& warnings() const { return warnings_; }

  private:
    // The number part of a page's label: empty for a style that numbers nothing, none when it
    // would not fit beside the prefix.
    static std::optional<std::string> number_text(const LabelRange& range, std::uint64_t offset) {
        if (!range.style || range.style->size() != 1)
            return std::string();
        const char style = (*range.style)[0];
        const std::uint64_t number = static_cast<std::uint64_t>(range.start) + offset;
        const std::uint64_t limit = kMaxLabelBytes - range.prefix.size();
        const auto upper = [](std::optional<std::string> text) {
            if (text)
                std::transform(text->begin(), text->end(), text->begin(), [](char c) {
                    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
                });
            return text;
        };
        switch (style) {
            case 'D': {
                std::string digits = std::to_string(number);
                if (digits.size() > limit)
                    return std::nullopt;
                return digits;
            }
            case 'r':
                return cos::page_labels::roman_numeral(number, limit);
            case 'R':
                return upper(cos::page_labels::roman_numeral(number, limit));
            case 'a':
                return cos::page_labels::letters(number, limit);
            case 'A':
                return upper(cos::page_labels::letters(number, limit));
            default:
                return std::string();
        }
    }

    const cos::Document& document_;
    std::map<std::int64_t, cos::SharedObject> ranges_;
    std::vector<std::string> warnings_;
    std::uint64_t prefix_bytes_ = 0;
};

}  // namespace

void read_page_labels(const InspectContext& context, StructureReport& report) {
    const auto& catalog = context.catalog();
    const cos::Object* entry = catalog ? catalog->get("PageLabels") : nullptr;
    if (entry == nullptr)
        return;
    LabelReader reader(context.document());
    std::vector<std::pair<std::size_t, std::string>> labels;
    try {
        const cos::SharedObject root = reader.resolved(*entry);
        if (LabelReader::dictionary_of(*root) == nullptr)
            return;
        // walk gets the entry as written, not the resolved root, because it needs the reference's
        // id to spot a kid leading back to the root.
        reader.walk(*entry);
        labels = reader.labels(report.pages.size());
    } catch (const Abandon& abandon) {
        // Labels reach the pages only after the try block, so nothing is half applied; the
        // reader's own warnings are dropped too.
        report.warnings.push_back(fmt::format(
            "Page labels were skipped: {}; using physical page numbers.", abandon.reason));
        return;
    }
    for (auto& [page, label] : labels)
        report.pages[page].label = std::move(label);
    for (const std::string& warning : reader.warnings())
        report.warnings.push_back(fmt::format("Page labels: {}.", warning));
}

}  // namespace folionix::render::inspect
