/*
 * Finds objects with equal content and keeps one of each. Candidates are picked by their type or
 * by their use as a resource, grouped by a structural hash and confirmed by a full comparison.
 * Hash and comparison both read references through the map of ids merged so far, so merging two
 * equal objects can make the objects that refer to them equal in the next pass. The document
 * itself changes only after the last pass: references in the surviving listed objects are
 * rewritten first, then the merged objects are freed.
 */
#include "organize/dedupe.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "base/siphash.hpp"
#include "cos/bulk_reading.hpp"

namespace folionix::organize::dedupe {

namespace {

// Nesting of direct values deeper than this hashes and compares as unequal leaves; files do not
// nest that deep, and the bound keeps the recursion's stack small on crafted ones.
constexpr std::size_t kMaxValueDepth = 128;

// A dictionary with one of these /Type names is a candidate wherever it is used; with another
// type, or none, it has to qualify in a different way.
constexpr std::array<std::string_view, 7> kMergeableTypes = {
    "Font", "CMap", "Pattern", "Encoding", "Halftone", "ExtGState", "FontDescriptor"};
// An array qualifies by its first element: [/ICCBased 12 0 R] does, while [/DeviceRGB] does not
// through this list.
constexpr std::array<std::string_view, 8> kColourSpaceFamilies = {
    "Lab", "CalRGB", "Indexed", "DeviceN", "CalGray", "Pattern", "ICCBased", "Separation"};
// Ids found under other resource categories, such as Properties, are not collected.
constexpr std::array<std::string_view, 6> kResourceCategories = {
    "ExtGState", "ColorSpace", "Pattern", "Shading", "XObject", "Font"};

// With 7 merged into 5 in one pass and 5 into 2 in a later one, following 7 gives 2. An id that
// was not merged comes back unchanged.
cos::ObjectId follow(cos::ObjectId id, const ObjectIdMap& replaced) {
    // Chains come from several passes; each hop leads to an id merged in an earlier pass, so the
    // number of hops is bounded by the number of passes times the objects, never a cycle.
    for (auto it = replaced.find(id); it != replaced.end(); it = replaced.find(id))
        id = it->second;
    return id;
}

// Null is not a scalar here, so a reference to a null object is compared as a reference and not as
// the value null.
bool is_scalar(const cos::Object& value) {
    switch (value.kind()) {
        case cos::Kind::Boolean:
        case cos::Kind::Integer:
        case cos::Kind::Real:
        case cos::Kind::String:
        case cos::Kind::Name:
            return true;
        default:
            return false;
    }
}

// A reference to a scalar stands for the scalar; any other reference for its followed id.
cos::Object standing_value(const cos::Object& value, const cos::Document& document,
                           const ObjectIdMap& replaced) {
    auto id = value.as_reference();
    if (!id)
        return value;
    const cos::ObjectId target = follow(*id, replaced);
    const cos::SharedObject object = document.get_object(target.number);
    // This makes /Length 12 0 R equal to /Length 345 when object 12 holds the integer 345.
    // References to arrays, dictionaries and streams are not opened, so hashing and comparing stay
    // within one object and cannot run in circles through the document.
    if (is_scalar(*object))
        return *object;
    return cos::Object(target);
}

// Gathers the bytes for one hash. A text is preceded by its length, so "ab" then "c" and "a" then
// "bc" give different bytes.
class HashBytes {
  public:
    void byte(std::uint8_t b) { bytes_.push_back(b); }
    void u64(std::uint64_t v) {
        // The lowest byte goes first whatever the machine's byte order: 258 becomes 2, 1 and six
        // zeros.
        for (int i = 0; i < 8; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void text(std::string_view s) {
        u64(s.size());
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    std::uint64_t finish() const { return base::siphash13(0, 0, bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

void feed(HashBytes& out, const cos::Object& raw, const cos::Document& document,
          const ObjectIdMap& replaced, std::size_t depth);

// Hashes each entry on its own and adds the results, wrapping on overflow, so the order of the
// keys has no effect: /A 1 /B 2 and /B 2 /A 1 give the same sum. dictionaries_equal ignores the
// order too, and the two must agree.
std::uint64_t dictionary_sum(const cos::Dictionary& dict, const cos::Document& document,
                             const ObjectIdMap& replaced, std::size_t depth) {
    std::uint64_t sum = 0;
    for (const cos::DictEntry& entry : dict) {
        HashBytes one;
        one.text(entry.key);
        feed(one, entry.value, document, replaced, depth + 1);
        sum += one.finish();
    }
    return sum;
}

// Writes a tag byte for the kind before the value, so the integer 1 and the boolean true differ.
// Whatever equal_at accepts as equal must produce equal bytes here; otherwise equal objects land
// in different buckets and are never compared.
void feed(HashBytes& out, const cos::Object& raw, const cos::Document& document,
          const ObjectIdMap& replaced, std::size_t depth) {
    if (depth > kMaxValueDepth) {
        // Values below the limit all hash alike, which costs no more than a comparison, since
        // equal_at rejects them at the same depth.
        out.byte(0xff);
        return;
    }
    const cos::Object value = standing_value(raw, document, replaced);
    switch (value.kind()) {
        case cos::Kind::Null:
            out.byte(0);
            return;
        case cos::Kind::Boolean:
            out.byte(1);
            out.byte(*value.as_bool() ? 1 : 0);
            return;
        case cos::Kind::Integer:
            out.byte(2);
            out.u64(static_cast<std::uint64_t>(*value.as_integer()));
            return;
        case cos::Kind::Real:
            out.byte(3);
            // The bit pattern is hashed, as equal_at compares it: 0.0 and -0.0 are different, and
            // a NaN equals another with the same bits.
            out.u64(std::bit_cast<std::uint64_t>(*value.as_real()));
            return;
        case cos::Kind::String:
            out.byte(4);
            out.text(value.as_string()->bytes);
            return;
        case cos::Kind::Name:
            out.byte(5);
            out.text(*value.as_name());
            return;
        case cos::Kind::Array:
            out.byte(6);
            out.u64(value.as_array()->size());
            for (const cos::Object& element : *value.as_array())
                feed(out, element, document, replaced, depth + 1);
            return;
        case cos::Kind::Dictionary:
            out.byte(7);
            out.u64(value.as_dict()->size());
            out.u64(dictionary_sum(*value.as_dict(), document, replaced, depth));
            return;
        case cos::Kind::Stream: {
            const cos::Stream& stream = *value.as_stream();
            out.byte(8);
            out.u64(stream.dict.size());
            out.u64(dictionary_sum(stream.dict, document, replaced, depth));
            const cos::ByteView data = stream.raw_data();
            // The length and a hash stand for the data, so a large stream is not copied into the
            // buffer.
            out.u64(data.size());
            out.u64(base::siphash13(0, 0, data));
            return;
        }
        case cos::Kind::Reference: {
            const cos::ObjectId id = *value.as_reference();
            out.byte(9);
            // Number and generation share one value: object 12 with generation 0 gives 786432,
            // with generation 3 it gives 786435.
            out.u64((std::uint64_t{id.number} << 16) | id.generation);
            return;
        }
    }
}

bool equal_at(const cos::Object& a_raw, const cos::Object& b_raw, const cos::Document& document,
              const ObjectIdMap& replaced, std::size_t depth);

bool dictionaries_equal(const cos::Dictionary& a, const cos::Dictionary& b,
                        const cos::Document& document, const ObjectIdMap& replaced,
                        std::size_t depth) {
    // The loop below looks only for a's keys in b; without this check /A 1 would equal /A 1 /B 2.
    if (a.size() != b.size())
        return false;
    for (const cos::DictEntry& entry : a) {
        const cos::Object* other = b.get(entry.key);
        if (!other || !equal_at(entry.value, *other, document, replaced, depth + 1))
            return false;
    }
    return true;
}

bool equal_at(const cos::Object& a_raw, const cos::Object& b_raw, const cos::Document& document,
              const ObjectIdMap& replaced, std::size_t depth) {
    if (depth > kMaxValueDepth)
        return false;
    const cos::Object a = standing_value(a_raw, document, replaced);
    const cos::Object b = standing_value(b_raw, document, replaced);
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
        case cos::Kind::Real:
            return std::bit_cast<std::uint64_t>(*a.as_real()) ==
                   std::bit_cast<std::uint64_t>(*b.as_real());
        case cos::Kind::String:
            return a.as_string()->bytes == b.as_string()->bytes;
        case cos::Kind::Array: {
            const cos::Array& x = *a.as_array();
            const cos::Array& y = *b.as_array();
            return x.size() == y.size() &&
                   !elements_differ(x, y, 0, x.size(), document, replaced, depth);
        }
        case cos::Kind::Dictionary:
            return dictionaries_equal(*a.as_dict(), *b.as_dict(), document, replaced, depth);
        case cos::Kind::Stream:
            return a.as_stream()->data_eq(*b.as_stream()) &&
                   dictionaries_equal(a.as_stream()->dict, b.as_stream()->dict, document, replaced,
                                      depth);
        default:
            // References arrive here already followed, so two different ids that were merged into
            // one object compare as equal.
            return a == b;
    }
}

// Decides which objects may be merged at all. Streams may, except object streams and
// cross-reference streams, which belong to the structure of the file. Page and annotation
// dictionaries do not qualify by their type, so two blank pages with equal content normally stay
// two pages.
bool eligible(const cos::Object& object, cos::ObjectId id, const cos::ObjectIdSet& resources) {
    if (const cos::Stream* stream = object.as_stream()) {
        const auto type = stream->dict.get_name("Type");
        if (type == std::optional<std::string_view>("ObjStm") ||
            type == std::optional<std::string_view>("XRef"))
            return false;
        return true;
    }
    if (const cos::Dictionary* dict = object.as_dict()) {
        const auto type = dict->get_name("Type");
        if (type && std::find(kMergeableTypes.begin(), kMergeableTypes.end(), *type) !=
                        kMergeableTypes.end())
            return true;
        if (dict->contains_key("ShadingType") || dict->contains_key("FunctionType"))
            return true;
    } else if (const cos::Array* array = object.as_array()) {
        const auto family = array->empty() ? std::nullopt : array->front().as_name();
        if (family && std::find(kColourSpaceFamilies.begin(), kColourSpaceFamilies.end(),
                                *family) != kColourSpaceFamilies.end())
            return true;
    }
    // Use as a resource admits what the checks above did not recognise, such as a graphics state
    // dictionary without a /Type.
    return resources.contains(id) && !object.is_null();
}

// Keeps the object beside its id so that the passes need not fetch it again; they change the map,
// not the document.
struct Candidate {
    cos::ObjectId id;
    cos::SharedObject object;
};

void collect_resources_at(const cos::Document& document, const cos::Object& value, cos::ObjectIdSet& ids,
                          std::size_t depth);

// Collects the id of the resource dictionary itself and the ids of the resources it names.
// /Resources 4 0 R holding /Font << /F1 9 0 R >> adds 4 and 9. A category dictionary that is a
// reference is read, but its own id is not added.
void add_resource_dictionary(const cos::Document& document, const cos::Object& resources,
                             cos::ObjectIdSet& ids) {
    if (auto id = resources.as_reference())
        ids.insert(*id);
    const cos::SharedObject resolved = document.resolve(resources);
    const cos::Dictionary* dict = dictionary_of(*resolved);
    if (!dict)
        return;
    for (const std::string_view category : kResourceCategories) {
        const cos::Object* entry = dict->get(category);
        if (!entry)
            continue;
        const cos::SharedObject names = document.resolve(*entry);
        if (const cos::Dictionary* named = dictionary_of(*names)) {
            for (const cos::DictEntry& item : *named)
                if (auto id = item.value.as_reference())
                    ids.insert(*id);
        }
    }
}

// Searches direct values only. An object behind a reference is not entered from here; the merge
// scans it separately when it is a candidate.
void collect_resources_at(const cos::Document& document, const cos::Object& value, cos::ObjectIdSet& ids,
                          std::size_t depth) {
    if (depth > kMaxValueDepth)
        return;
    if (const cos::Array* array = value.as_array()) {
        for (const cos::Object& element : *array)
            collect_resources_at(document, element, ids, depth + 1);
        return;
    }
    const cos::Dictionary* dict = dictionary_of(value);
    if (!dict)
        return;
    for (const cos::DictEntry& entry : *dict) {
        if (entry.key == "Resources") {
            add_resource_dictionary(document, entry.value, ids);
        } else if (entry.value.as_array() || entry.value.as_dict()) {
            collect_resources_at(document, entry.value, ids, depth + 1);
        }
    }
}

}  // namespace

void collect_resource_ids(const cos::Document& document, const cos::Object& value,
                          cos::ObjectIdSet& ids) {
    collect_resources_at(document, value, ids, 0);
}

// Equal hashes are a hint that objects_equal has to confirm. The result depends on `replaced`, so
// a hash from one pass must not be reused in the next.
std::uint64_t structural_hash(const cos::Object& value, const cos::Document& document,
                              const ObjectIdMap& replaced) {
    HashBytes bytes;
    feed(bytes, value, document, replaced, 0);
    return bytes.finish();
}

bool objects_equal(const cos::Object& a, const cos::Object& b, const cos::Document& document,
                   const ObjectIdMap& replaced) {
    return equal_at(a, b, document, replaced, 0);
}

// Compares the indexes from first up to, but not including, last, cut to the shorter array. With
// sizes 3 and 5 and a range of 0 to 5, indexes 0 to 2 are compared. A difference in length is not
// reported, so a caller comparing whole arrays checks the sizes itself, as equal_at does.
bool elements_differ(const cos::Array& a, const cos::Array& b, std::size_t first,
                     std::size_t last, const cos::Document& document, const ObjectIdMap& replaced,
                     std::size_t depth) {
    last = std::min({last, a.size(), b.size()});
    for (std::size_t i = first; i < last; ++i)
        if (!equal_at(a[i], b[i], document, replaced, depth + 1))
            return true;
    return false;
}

// Lets the merge leave an object as it is when none of its references changes; the search stops at
// the first hit.
bool refers_to_replaced(const cos::Object& value, const ObjectIdMap& replaced) {
    if (auto id = value.as_reference())
        return replaced.contains(*id);
    if (const cos::Array* array = value.as_array())
        return std::any_of(array->begin(), array->end(),
                           [&](const cos::Object& e) { return refers_to_replaced(e, replaced); });
    if (const cos::Dictionary* dict = dictionary_of(value))
        return std::any_of(dict->begin(), dict->end(), [&](const cos::DictEntry& e) {
            return refers_to_replaced(e.value, replaced);
        });
    return false;
}

// Copies the value with every reference led to the end of its chain, because an id in the middle
// of a chain is freed as well. For a stream the dictionary is replaced and the data kept.
cos::Object rewrite_references(const cos::Object& value, const ObjectIdMap& replaced) {
    if (auto id = value.as_reference())
        return cos::Object(follow(*id, replaced));
    if (const cos::Array* array = value.as_array()) {
        cos::Array copy;
        copy.reserve(array->size());
        for (const cos::Object& element : *array)
            copy.push_back(rewrite_references(element, replaced));
        return copy;
    }
    if (const cos::Dictionary* dict = value.as_dict()) {
        std::vector<cos::DictEntry> entries;
        for (const cos::DictEntry& entry : *dict)
            entries.push_back({entry.key, rewrite_references(entry.value, replaced)});
        return cos::Dictionary(std::move(entries));
    }
    if (const cos::Stream* stream = value.as_stream()) {
        cos::Stream copy = *stream;
        copy.dict = *rewrite_references(cos::Object(stream->dict), replaced).as_dict();
        return copy;
    }
    return value;
}

std::size_t merge_duplicate_objects(cos::Document& document, const std::vector<cos::ObjectId>& ids,
                                    bool compare_with_rest) {
    // The set drops ids listed twice. Sorting then fixes the order, so among equal listed objects
    // the lowest number is the one kept, whatever the order of the set.
    cos::ObjectIdSet listed(ids.begin(), ids.end());
    std::vector<cos::ObjectId> sorted(listed.begin(), listed.end());
    std::sort(sorted.begin(), sorted.end(), [](cos::ObjectId a, cos::ObjectId b) {
        return a.number != b.number ? a.number < b.number : a.generation < b.generation;
    });

    std::vector<Candidate> candidates;
    // Unlisted objects go first so that they are already in the buckets when the listed ones are
    // looked up; a listed duplicate then gives way to the object that was there before.
    if (compare_with_rest) {
        for (const std::uint32_t number : cos::object_numbers(document)) {
            const cos::ObjectId id{number, document.generation_of(number)};
            if (!listed.contains(id))
                candidates.push_back({id, document.get_object(number)});
        }
    }
    for (const cos::ObjectId id : sorted)
        candidates.push_back({id, document.get_object(id.number)});

    cos::ObjectIdSet resources;
    // Resource ids are gathered from all candidates before any is dropped, because the objects
    // that name them, such as pages, are mostly not eligible themselves.
    for (const Candidate& candidate : candidates)
        collect_resource_ids(document, *candidate.object, resources);
    std::erase_if(candidates,
                  [&](const Candidate& c) { return !eligible(*c.object, c.id, resources); });

    ObjectIdMap replaced;
    // Buckets are rebuilt in each pass because the hashes change with the map. Say fonts 10 and 11
    // refer to equal descriptors 20 and 21. The first pass sees the fonts as different and then
    // merges 21 into 20; the second finds 11 equal to 10. A pass without a merge ends the loop.
    for (std::size_t pass = 0; pass < MAX_MERGE_PASSES; ++pass) {
        std::unordered_map<std::uint64_t, std::vector<std::size_t>> buckets;
        std::size_t merged = 0;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const Candidate& candidate = candidates[i];
            if (replaced.contains(candidate.id))
                continue;
            std::vector<std::size_t>& bucket =
                buckets[structural_hash(*candidate.object, document, replaced)];
            bool merged_here = false;
            for (const std::size_t kept : bucket) {
                if (!objects_equal(*candidate.object, *candidates[kept].object, document, replaced))
                    continue;
                // An unlisted object is never replaced, even when it equals another. It joins the
                // bucket instead, as does any object without a match.
                if (listed.contains(candidate.id)) {
                    replaced[candidate.id] = candidates[kept].id;
                    ++merged;
                    merged_here = true;
                }
                break;
            }
            if (!merged_here)
                bucket.push_back(i);
        }
        if (merged == 0)
            break;
    }
    if (replaced.empty())
        return 0;

    // Merged objects are skipped, since they are about to be freed. Unlisted objects and the
    // trailer are not rewritten, so they must not refer to a listed object that may be merged
    // away.
    for (const cos::ObjectId id : sorted) {
        if (replaced.contains(id))
            continue;
        const cos::SharedObject object = document.get_object(id.number);
        if (refers_to_replaced(*object, replaced))
            set_object(document, id.number, id.generation, rewrite_references(*object, replaced));
    }
    // Freed after the rewriting, when no surviving listed object refers to these ids any more.
    for (const auto& [id, kept] : replaced)
        document.free_object(id);
    return replaced.size();
}

}  // namespace folionix::organize::dedupe
