/*
 * Deletes Image and Form entries from page XObject dictionaries when their names turn up in no
 * scanned stream. A walk from the trailer counts references, the counts decide which dictionaries
 * may be edited, and the decoded streams are then searched for the candidate names. Names are
 * matched across the whole document, so a name used on one page is kept on the others too. The
 * edits start after the scan has finished, so a stream that cannot be judged ends the work with 0
 * and an untouched document. The entries go, but the objects they point to are not deleted here.
 */
#include "optimize/unused_xobjects.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "optimize/object_store.hpp"
#include "optimize/stream_encoding.hpp"

namespace folionix::optimize::images {

namespace {

// The role in which the walk reached a value, judged by the keys leading to it. Entries of an
// XObject dictionary count as Image even when they are forms, so Image alone does not prove that a
// stream is a picture.
enum class Position : std::uint8_t { Image, XObjectDict, Other };

// counts holds the references met per object number, and an object not reached from the trailer
// has no entry. non_image holds the numbers that at least one reference reached outside an image
// place.
struct Walk {
    std::unordered_map<std::uint32_t, std::uint64_t> counts;
    std::unordered_set<std::uint32_t> non_image;
};

// The parent is tested first because keys inside an XObject dictionary are free names: an entry
// that happens to be called XObject is still an image place. From Resources, the path XObject then
// Im0 goes from Other to XObjectDict to Image.
Position child_position(Position parent, std::string_view key) {
    if (parent == Position::XObjectDict)
        return Position::Image;
    if (key == "Mask" || key == "Image" || key == "Thumb" || key == "SMask")
        return Position::Image;
    if (key == "XObject")
        return Position::XObjectDict;
    return Position::Other;
}

// Counts the references met from the trailer, each object loaded once.
Walk reference_walk(const cos::Document& document) {
    Walk walk;
    std::vector<std::pair<cos::Object, Position>> stack;
    // The stack owns clones and replaces recursion, so deep nesting does not use up the call
    // stack.
    for (const auto& entry : document.trailer)
        stack.emplace_back(entry.value.clone(), Position::Other);
    while (!stack.empty()) {
        // Moved out before the pop, which destroys the element. The pushes below may also
        // reallocate the stack.
        auto [value, position] = std::move(stack.back());
        stack.pop_back();
        if (const cos::Array* array = value.as_array()) {
            // Elements take the position of their array, so a reference inside an array is judged
            // by the key that holds the array.
            for (const cos::Object& element : *array)
                stack.emplace_back(element.clone(), position);
        } else if (const cos::Dictionary* dict = dictionary_of(value)) {
            for (const auto& entry : *dict) {
                stack.emplace_back(entry.value.clone(), child_position(position, entry.key));
            }
        } else if (auto id = value.as_reference()) {
            // Done for each reference, not just the first, so a later use outside an image place
            // still marks the object.
            if (position != Position::Image)
                walk.non_image.insert(id->number);
            // The old count is 0 only at the first meeting, so the object is loaded once and
            // cycles such as page to Parent to Kids come to an end. Later meetings still raise the
            // count.
            if (walk.counts[id->number]++ == 0) {
                stack.emplace_back(document.get_object(id->number)->clone(), position);
            }
        }
    }
    return walk;
}

// Where the XObject dictionary sits, and so how many steps the removal takes from the rewritten
// object down to it.
enum class LocationKind : std::uint8_t { OwnObject, InResourcesObject, InPage };

// One dictionary to edit. id is the object that must be rewritten, which is the dictionary itself,
// the resources object or the page, depending on kind.
struct Record {
    LocationKind kind;
    cos::ObjectId id;
    std::vector<std::string> names;
};

// A count of 1 means that no second reference met by the walk shares the object. An object the
// walk did not reach gives false as well.
bool referenced_once(const Walk& walk, std::uint32_t number) {
    auto it = walk.counts.find(number);
    return it != walk.counts.end() && it->second == 1;
}

// Finds the editable dictionary of each page. With Resources at 5 0 R and XObject at 9 0 R the
// record is OwnObject with id 9; with a direct XObject inside object 5 it is InResourcesObject
// with id 5; with both direct it is InPage with the page's id. Shared objects are passed over, as
// are pages without Resources of their own, so inherited resources are not edited.
std::vector<Record> collect_records(const cos::Document& document,
                                    const std::vector<cos::ObjectId>& pages, const Walk& walk) {
    std::vector<Record> records;
    std::set<std::pair<LocationKind, cos::ObjectId>> seen;
    for (const cos::ObjectId& page : pages) {
        const cos::SharedObject object = document.get_object(page.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (dict == nullptr || !dict->get("Type") || !dict->get("Type")->is_name("Page") ||
            dict->contains_key("Kids")) {
            continue;
        }
        const cos::Object* resources_value = dict->get("Resources");
        if (resources_value == nullptr)
            continue;
        cos::Dictionary resources;
        std::optional<cos::ObjectId> resources_object;
        if (auto id = resources_value->as_reference()) {
            if (!referenced_once(walk, id->number))
                continue;
            const cos::SharedObject loaded = document.get_object(id->number);
            const cos::Dictionary* found = dictionary_of(*loaded);
            if (found == nullptr)
                continue;
            resources = *found;
            resources_object = *id;
        } else if (const cos::Dictionary* direct = resources_value->as_dict()) {
            resources = *direct;
        } else {
            continue;
        }
        const cos::Object* xobject_value = resources.get("XObject");
        if (xobject_value == nullptr)
            continue;
        Record record;
        cos::Dictionary xobjects;
        if (const cos::Dictionary* direct = xobject_value->as_dict()) {
            xobjects = *direct;
            record.kind = resources_object ? LocationKind::InResourcesObject : LocationKind::InPage;
            record.id = resources_object ? *resources_object : page;
        } else if (auto id = xobject_value->as_reference()) {
            if (!referenced_once(walk, id->number))
                continue;
            const cos::SharedObject loaded = document.get_object(id->number);
            const cos::Dictionary* found = dictionary_of(*loaded);
            if (found == nullptr)
                continue;
            xobjects = *found;
            record.kind = LocationKind::OwnObject;
            record.id = *id;
        } else {
            continue;
        }
        // A page listed twice would otherwise yield two records, and its removed entries would be
        // counted twice.
        if (!seen.insert({record.kind, record.id}).second)
            continue;
        for (const auto& entry : xobjects) {
            // Entries that do not resolve to a stream, or whose Subtype is neither Form nor Image,
            // are not candidates and so stay in the dictionary.
            const cos::Object value = resolve_owned(document, entry.value);
            const cos::Stream* stream = value.as_stream();
            if (stream == nullptr)
                continue;
            const cos::Object* subtype = stream->dict.get("Subtype");
            if (subtype != nullptr && (subtype->is_name("Form") || subtype->is_name("Image"))) {
                record.names.push_back(entry.key);
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}

// The bytes that end a name in PDF syntax: white space, including the zero byte, and the
// delimiters. In /Im0[ the name is Im0.
bool is_delimiter(std::uint8_t c) {
    switch (c) {
        case 0:
        case '\t':
        case '\n':
        case '\f':
        case '\r':
        case ' ':
        case '%':
        case '(':
        case ')':
        case '/':
        case '<':
        case '>':
        case '[':
        case ']':
        case '{':
        case '}':
            return true;
        default:
            return false;
    }
}

// Gives -1 for a byte that is not a hex digit. find_names checks both digits for this before it
// combines them.
int hex_value(std::uint8_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Takes each slash as the start of a name, without parsing strings, comments or inline data. A
// false match there can only keep an entry, not remove one.
void find_names(cos::ByteView data, const std::unordered_set<std::string>& candidates,
                std::size_t longest, std::unordered_set<std::string>& used) {
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] != '/')
            continue;
        std::string token;
        bool too_long = false;
        std::size_t j = i + 1;
        while (j < data.size() && !is_delimiter(data[j])) {
            std::uint8_t byte = data[j];
            // Names may escape bytes, so /Im#30 must match Im0: 3 × 16 + 0 = 48, the character 0.
            // A # without two hex digits after it stays as it is.
            if (byte == '#' && j + 2 < data.size() && hex_value(data[j + 1]) >= 0 &&
                hex_value(data[j + 2]) >= 0) {
                byte =
                    static_cast<std::uint8_t>(hex_value(data[j + 1]) * 16 + hex_value(data[j + 2]));
                j += 3;
            } else {
                ++j;
            }
            // Bytes past the longest candidate are read but not stored. With a longest of 3, Im10
            // sets too_long at its fourth byte and is not mistaken for Im1.
            if (token.size() < longest) {
                token.push_back(static_cast<char>(byte));
            } else {
                too_long = true;
            }
        }
        if (!too_long && candidates.contains(token))
            used.insert(token);
        // Leaves i on the last byte of the token, so the loop's increment lands on the delimiter.
        // In /A/B the second slash is therefore seen.
        i = j - 1;
    }
}

// Filters and their parameters are read with confidence only in these shapes.
bool parameters_fit(const cos::Dictionary& dict, std::size_t filters) {
    // Parameters belong to filters by position, so an array needs one element per filter. For two
    // filters, [null, a dictionary with Predictor 12] fits, while a bare dictionary does not,
    // since it would not say which filter it belongs to.
    const cos::Object* params = dict.get("DecodeParms");
    if (params == nullptr)
        return true;
    auto integers_only = [](const cos::Dictionary& d) {
        return std::all_of(d.begin(), d.end(), [](const cos::DictEntry& e) {
            return e.value.as_integer().has_value();
        });
    };
    if (params->is_null())
        return filters == 1;
    if (const cos::Dictionary* d = params->as_dict())
        return filters == 1 && integers_only(*d);
    const cos::Array* array = params->as_array();
    if (array == nullptr || array->size() != filters)
        return false;
    return std::all_of(array->begin(), array->end(), [&](const cos::Object& element) {
        if (element.is_null())
            return true;
        const cos::Dictionary* d = element.as_dict();
        return d != nullptr && integers_only(*d);
    });
}

}  // namespace

Result<std::uint64_t> remove_unused_xobjects(cos::Document& document,
                                             const std::vector<cos::ObjectId>& pages,
                                             const ProgressFn& progress) {
    const Walk walk = reference_walk(document);
    const std::vector<Record> records = collect_records(document, pages, walk);
    std::unordered_set<std::string> candidates;
    std::size_t longest = 0;
    for (const Record& record : records) {
        for (const std::string& name : record.names) {
            candidates.insert(name);
            longest = std::max(longest, name.size());
        }
    }
    if (candidates.empty())
        return 0;

    bool encrypted = document.trailer.contains_key("Encrypt");
    // Stays false when EncryptMetadata is missing, because metadata is encrypted by default.
    bool metadata_plain = false;
    if (encrypted) {
        const cos::Object encrypt = resolve_owned(document, *document.trailer.get("Encrypt"));
        if (const cos::Dictionary* dict = dictionary_of(encrypt)) {
            const cos::Object* flag = dict->get("EncryptMetadata");
            metadata_plain = flag != nullptr && flag->as_bool() == false;
        }
    }

    std::unordered_set<std::string> used;
    std::uint64_t scanned = 0;
    std::uint64_t next_mark = SCAN_PROGRESS_MARK;
    for (const auto& [number, count] : walk.counts) {
        // find_names inserts nothing but candidates, so equal sizes mean that each one is in use
        // and there is nothing left to remove.
        if (used.size() == candidates.size())
            return 0;
        const cos::SharedObject object = document.get_object(number);
        const cos::Stream* stream = object->as_stream();
        if (stream == nullptr)
            continue;
        const cos::Dictionary& dict = stream->dict;
        const cos::Object* type = dict.get("Type");
        // In an encrypted file, cross-reference streams are stored unencrypted, and so is metadata
        // when EncryptMetadata is false. Meeting one of them ends the attempt.
        if (encrypted && type != nullptr &&
            (type->is_name("XRef") || (type->is_name("Metadata") && metadata_plain))) {
            return 0;
        }
        if (dict.contains_key("F") || dict.contains_key("DP"))
            return 0;
        const cos::Object* filter = dict.get("Filter");
        const cos::Object* params = dict.get("DecodeParms");
        // Indirect filters or parameters are not followed; they end the attempt.
        if ((filter != nullptr && filter->as_reference()) ||
            (params != nullptr && params->as_reference())) {
            return 0;
        }
        std::vector<std::string> names;
        if (filter != nullptr) {
            if (auto name = filter->as_name()) {
                names.emplace_back(*name);
            } else if (const cos::Array* array = filter->as_array()) {
                for (const cos::Object& element : *array) {
                    auto element_name = element.as_name();
                    if (!element_name)
                        return 0;
                    names.emplace_back(*element_name);
                }
            } else {
                return 0;
            }
        }
        if (has_crypt_filter(names))
            return 0;
        static constexpr std::string_view PICTURE_FILTERS[] = {
            "DCT", "CCF", "DCTDecode", "JPXDecode", "JBIG2Decode", "CCITTFaxDecode"};
        const bool picture = std::any_of(names.begin(), names.end(), [](const std::string& n) {
            return std::find(std::begin(PICTURE_FILTERS), std::end(PICTURE_FILTERS), n) !=
                   std::end(PICTURE_FILTERS);
        });
        if (picture) {
            // An image's picture data holds no names; anything else that hides behind such a
            // filter cannot be read.
            const cos::Object* subtype = dict.get("Subtype");
            // Subtype is just what the stream says of itself. If some reference reaches it
            // elsewhere, for instance as a page's Contents, its data may be drawing instructions,
            // so it cannot be skipped.
            if (subtype != nullptr && subtype->is_name("Image") &&
                !walk.non_image.contains(number)) {
                continue;
            }
            return 0;
        }
        if (!parameters_fit(dict, names.size()))
            return 0;
        // A failed decode must stop everything: a name in the unread part would look unused, and
        // an entry still needed would be removed.
        auto decoded = stream->decode_strict();
        if (!decoded)
            return 0;
        scanned += decoded->size();
        // Exactly the limit still passes. The stream that crosses it has been decoded, but is not
        // searched.
        if (scanned > MAX_SCANNED_BYTES)
            return 0;
        if (scanned >= next_mark) {
            if (!progress(Progress{Progress::Kind::CleaningUp})) {
                return std::unexpected(Error::cancelled());
            }
            // Counted from the bytes really scanned, so one large stream gives one report:
            // reaching 150 MiB sets the next mark to 214 MiB. Cancelling here leaves the document
            // unchanged.
            next_mark = scanned + SCAN_PROGRESS_MARK;
        }
        find_names(*decoded, candidates, longest, used);
    }

    std::uint64_t removed = 0;
    for (const Record& record : records) {
        std::vector<std::string> unused;
        for (const std::string& name : record.names) {
            if (!used.contains(name))
                unused.push_back(name);
        }
        if (unused.empty())
            continue;
        // The generation comes from the document, not from the reference that led to the record.
        const cos::ObjectId id{record.id.number, document.generation_of(record.id.number)};
        // Loaded afresh for each record, so edits already stored by earlier records are kept. dict
        // and xobjects point into this clone, so it can be stored only after the removals.
        cos::Object object = document.get_object(id.number)->clone();
        cos::Dictionary* dict = dictionary_of(object);
        if (dict == nullptr)
            return std::unexpected(Error(cos::Error::not_dictionary(id)));
        cos::Dictionary* xobjects = nullptr;
        // The kind chooses the path to the dictionary. No references need following, since
        // collect_records gives the last two kinds only to dictionaries held directly.
        if (record.kind == LocationKind::OwnObject) {
            xobjects = dict;
        } else if (record.kind == LocationKind::InResourcesObject) {
            cos::Object* entry = dict->get_mut("XObject");
            xobjects = entry != nullptr ? entry->as_dict() : nullptr;
        } else {
            cos::Object* resources = dict->get_mut("Resources");
            cos::Dictionary* resources_dict = resources != nullptr ? resources->as_dict() : nullptr;
            cos::Object* entry =
                resources_dict != nullptr ? resources_dict->get_mut("XObject") : nullptr;
            xobjects = entry != nullptr ? entry->as_dict() : nullptr;
        }
        if (xobjects != nullptr) {
            for (const std::string& name : unused)
                xobjects->remove(name);
        }
        set_object(document, id, std::move(object));
        removed += unused.size();
    }
    return removed;
}

}  // namespace folionix::optimize::images
