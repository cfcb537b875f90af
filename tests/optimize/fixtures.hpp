// Small documents built in memory for the optimiser tests, and the outside readers that judge
// what it writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cos/bulk_reading.hpp"
#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "optimize/options.hpp"
#include "support/command_output.hpp"
#include "support/temp_files.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::optimize::testing {

using namespace folionix::testing;

inline cos::Object name(std::string_view n) {
    return cos::Object::name(n);
}

inline cos::Stream stream_of(cos::Dictionary dict, std::string_view bytes) {
    return cos::Stream::make(std::move(dict), cos::Bytes(bytes.begin(), bytes.end()));
}

// Gives a one-shade image of width × height bytes, one byte a pixel. With flate false the samples
// go in as they are and the dictionary gets no Filter entry from here.
inline cos::Stream grey_image(std::uint32_t width, std::uint32_t height, std::uint8_t value,
                              bool flate = true) {
    cos::Dictionary dict{{"Type", name("XObject")},          {"Subtype", name("Image")},
                         {"Width", std::int64_t{width}},     {"Height", std::int64_t{height}},
                         {"ColorSpace", name("DeviceGray")}, {"BitsPerComponent", std::int64_t{8}}};
    // One factor is widened first, so the product is worked out in size_t and cannot wrap at 32
    // bits. Round brackets matter: they ask for that many copies of the value.
    const cos::Bytes samples(std::size_t{width} * height, value);
    if (flate)
        return cos::Stream::new_flate(std::move(dict), samples);
    return cos::Stream::make(std::move(dict), samples);
}

// A page tree (1 0 R) under a catalog (2 0 R), to which pages are added.
struct Builder {
    cos::Document doc = cos::Document::new_document();
    std::vector<cos::Object> kids;

    cos::ObjectId add(cos::Object object) { return doc.add_object(std::move(object)); }

    // A page with this content and these XObjects; extra entries go into the page.
    cos::ObjectId page(std::string_view content, cos::Dictionary xobjects = {},
                       cos::Dictionary extra = {}) {
        const cos::ObjectId contents = add(stream_of({}, content));
        cos::Dictionary page{{"Type", name("Page")},
                             {"Parent", cos::ObjectId{1, 0}},
                             {"MediaBox", cos::Array{0, 0, 612, 792}},
                             {"Contents", contents},
                             {"Resources", cos::Dictionary{{"XObject", std::move(xobjects)}}}};
        // Extras are set after the defaults, so an extra with a key already present, such as
        // MediaBox, takes the default's place.
        for (const auto& entry : extra)
            page.set(entry.key, entry.value);
        const cos::ObjectId id = add(std::move(page));
        kids.push_back(id);
        // Object 1 is rebuilt whole from kids on every call, which keeps Kids and Count in step.
        // Anything else put into that dictionary is lost when the next page is added.
        doc.replace_object(1, 0,
                           cos::Dictionary{{"Type", name("Pages")},
                                           {"Kids", cos::Array(kids)},
                                           {"Count", static_cast<std::int64_t>(kids.size())}});
        return id;
    }

    void set_catalog(std::string_view key, cos::Object value) {
        // Works on a copy of the catalog and puts it back, so entries from earlier calls survive
        // and a repeated key takes the new value.
        cos::Dictionary catalog = *doc.resolve_dict(cos::Object(cos::ObjectId{2, 0}));
        catalog.set(key, std::move(value));
        doc.replace_object(2, 0, std::move(catalog));
    }
};

// Returns a copy, which later edits of the document do not change. An id that leads to no
// dictionary gives an empty one, so a lookup in it finds nothing.
inline cos::Dictionary dict_of(const cos::Document& doc, cos::ObjectId id) {
    auto d = doc.resolve_dict(cos::Object(id));
    return d ? *d : cos::Dictionary{};
}

inline cos::Document open_bytes(const cos::Bytes& bytes) {
    return *cos::Document::open(cos::make_buffer(cos::Bytes(bytes)), cos::Credentials{});
}

inline cos::Document open_corpus(const std::string& relative) {
    return open_bytes(read_file_bytes(kCorpus / relative));
}

// Saves the whole document with default options, to be handed as a file to programs outside the
// library.
inline cos::Bytes written(const cos::Document& doc) {
    return *doc.write_full(cos::SaveOptions{});
}


// Progress callbacks return true to carry on. Returning false is how the tests cancel a step.
inline bool always_go_on(const Progress&) {
    return true;
}

}  // namespace folionix::optimize::testing
