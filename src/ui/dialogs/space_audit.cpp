#include "ui/dialogs/space_audit.hpp"

#include <fmt/format.h>

#include <optional>
#include <unordered_set>
#include <utility>

#include "cos/writer.hpp"

namespace folionix::ui::optimize {

namespace {

constexpr std::array<std::string_view, kSpaceCategoryCount> kCategoryLabels = {
    "Images", "Content Streams", "Fonts", "X Object Forms", "Structure Info", "Bookmarks",
    "Thumbnails", "Comments", "Forms", "Named Destinations", "Color Spaces", "Shadings",
    "Patterns (graphics objects)", "Extended Graphics States", "Embedded Files",
    "Document Overhead"};

// A hostile file may reference millions of objects; the audit stops counting there.
constexpr std::size_t kMaxAuditedObjects = 2'000'000;

std::optional<SpaceCategory> category_by_key(std::string_view key) {
    using C = SpaceCategory;
    if (key == "Contents") return C::ContentStreams;
    if (key == "FontFile" || key == "FontFile2" || key == "FontFile3" || key == "DescendantFonts" ||
        key == "FontDescriptor" || key == "ToUnicode" || key == "CIDSet" || key == "CIDToGIDMap" ||
        key == "Widths" || key == "W")
        return C::Fonts;
    if (key == "Thumb") return C::Thumbnails;
    if (key == "Outlines") return C::Bookmarks;
    if (key == "StructTreeRoot" || key == "ParentTree" || key == "IDTree") return C::StructureInfo;
    if (key == "Dests") return C::NamedDestinations;
    if (key == "EmbeddedFiles" || key == "EF") return C::EmbeddedFiles;
    if (key == "AcroForm") return C::Forms;
    if (key == "ColorSpace" || key == "DestOutputProfile") return C::ColorSpaces;
    if (key == "Shading") return C::Shadings;
    if (key == "Pattern") return C::Patterns;
    if (key == "ExtGState") return C::ExtGStates;
    if (key == "Annots") return C::Comments;
    return std::nullopt;
}

std::optional<SpaceCategory> category_by_content(const cos::Dictionary& dict, bool is_stream) {
    using C = SpaceCategory;
    const auto type = dict.get_name("Type").value_or("");
    const auto subtype = dict.get_name("Subtype").value_or("");
    if (is_stream && subtype == "Image") return C::Images;
    if (is_stream && subtype == "Form") return C::XObjectForms;
    if (type == "Font" || type == "FontDescriptor") return C::Fonts;
    if (type == "StructElem" || type == "StructTreeRoot" || type == "MCR" || type == "OBJR")
        return C::StructureInfo;
    if (type == "Outlines") return C::Bookmarks;
    if (type == "EmbeddedFile" || type == "Filespec") return C::EmbeddedFiles;
    if (type == "ExtGState") return C::ExtGStates;
    if (dict.contains_key("PatternType")) return C::Patterns;
    if (dict.contains_key("ShadingType")) return C::Shadings;
    if (type == "Annot" || (!subtype.empty() && dict.contains_key("Rect"))) {
        return subtype == "Widget" ? C::Forms : C::Comments;
    }
    if (dict.contains_key("FT") || (dict.contains_key("Kids") && dict.contains_key("T")))
        return C::Forms;
    if (dict.contains_key("Title") && dict.contains_key("Parent")) return C::Bookmarks;
    return std::nullopt;
}

struct SpaceWalk {
    const cos::Document& document;
    std::array<std::uint64_t, kSpaceCategoryCount> bytes{};
    std::unordered_set<std::uint32_t> seen;
    std::vector<std::pair<cos::ObjectId, std::optional<SpaceCategory>>> waiting;

    // Queues the references inside a direct value, each with the category its key suggests
    // (or the one of the object holding it).
    void queue_inside(const cos::Object& value, std::optional<SpaceCategory> inherited) {
        if (const auto ref = value.as_reference()) {
            waiting.emplace_back(*ref, inherited);
        } else if (const auto* array = value.as_array()) {
            for (const cos::Object& item : *array) queue_inside(item, inherited);
        } else if (const auto* dict = value.as_dict()) {
            queue_dict(*dict, inherited);
        }
    }

    void queue_dict(const cos::Dictionary& dict, std::optional<SpaceCategory> inherited) {
        for (const cos::DictEntry& entry : dict) {
            // The page tree and parents lead back up; they are reached from the top anyway.
            if (entry.key == "Parent" || entry.key == "P") continue;
            queue_inside(entry.value, category_by_key(entry.key).or_else([&] { return inherited; }));
        }
    }

    void run() {
        queue_dict(document.trailer, std::nullopt);
        while (!waiting.empty() && seen.size() < kMaxAuditedObjects) {
            auto [id, inherited] = waiting.back();
            waiting.pop_back();
            if (!seen.insert(id.number).second) continue;
            const cos::SharedObject object = document.get_object(id.number);
            if (!object || object->is_null()) continue;
            const cos::Stream* stream = object->as_stream();
            const cos::Dictionary* dict = stream ? &stream->dict : object->as_dict();
            std::optional<SpaceCategory> category = inherited;
            if (dict != nullptr) {
                if (const auto own = category_by_content(*dict, stream != nullptr)) category = own;
            }
            cos::Bytes written;
            if (stream != nullptr) {
                cos::write_indirect_object(id.number, id.generation, cos::Object(stream->dict),
                                           written);
                written.resize(written.size() + stream->raw_data().size());
            } else {
                cos::write_indirect_object(id.number, id.generation, *object, written);
            }
            const auto slot = static_cast<std::size_t>(category.value_or(SpaceCategory::DocumentOverhead));
            bytes[slot] += written.size();
            if (dict != nullptr) {
                // Pages and the catalog are overhead, but what they lead to is not.
                queue_dict(*dict, category);
            } else {
                queue_inside(*object, category);
            }
        }
    }
};

}  // namespace

std::string_view category_label(SpaceCategory category) {
    return kCategoryLabels[static_cast<std::size_t>(category)];
}

std::vector<SpaceUsage> space_shares(const std::array<std::uint64_t, kSpaceCategoryCount>& measured,
                                     std::uint64_t file_size) {
    constexpr std::size_t overhead = static_cast<std::size_t>(SpaceCategory::DocumentOverhead);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < overhead; ++i) sum += measured[i];
    const std::uint64_t total = std::max<std::uint64_t>({file_size, sum, 1});
    std::vector<SpaceUsage> usage;
    usage.reserve(kSpaceCategoryCount);
    for (std::size_t i = 0; i < kSpaceCategoryCount; ++i) {
        SpaceUsage entry;
        entry.category = static_cast<SpaceCategory>(i);
        entry.bytes = i == overhead ? total - sum : measured[i];
        entry.percent = static_cast<double>(entry.bytes) * 100.0 / static_cast<double>(total);
        usage.push_back(entry);
    }
    return usage;
}

std::vector<SpaceUsage> space_audit(const cos::Document& document, std::uint64_t file_size) {
    SpaceWalk walk{document};
    walk.run();
    // Overhead is what the other kinds leave of the file, not what the walk counted as such.
    walk.bytes[static_cast<std::size_t>(SpaceCategory::DocumentOverhead)] = 0;
    return space_shares(walk.bytes, file_size);
}

std::string bytes_cell(std::uint64_t bytes) { return fmt::format("{}", bytes); }

std::string percent_cell(double percent) { return fmt::format("{:.2f}%", percent); }

}  // namespace folionix::ui::optimize
