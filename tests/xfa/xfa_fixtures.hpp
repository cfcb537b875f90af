#pragma once

// Hand-made XFA documents: packets as streams, the AcroForm a direct dictionary of the catalog.

#include <string_view>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "support/corpus.hpp"

namespace folionix::xfa::testing {

inline cos::ObjectId add_stream(cos::Document& doc, std::string_view bytes) {
    return doc.add_object(
        cos::Stream::make(cos::Dictionary{}, cos::Bytes(bytes.begin(), bytes.end())));
}

// Sets the catalog's AcroForm, and any other catalog entries given.
inline void set_acroform(cos::Document& doc, cos::Dictionary acroform,
                         cos::Dictionary catalog_entries = {}) {
    const auto root = *doc.trailer.get_reference("Root");
    cos::Dictionary catalog = *doc.get_object(root.number)->as_dict();
    catalog.set("AcroForm", std::move(acroform));
    for (const cos::DictEntry& entry : catalog_entries) catalog.set(entry.key, entry.value);
    doc.replace_object(root.number, root.generation, std::move(catalog));
}

inline cos::String packet_name(std::string_view text) { return cos::String{std::string(text)}; }

inline cos::Document open_corpus(const std::string& name) {
    auto doc = cos::Document::open(
        cos::make_buffer(folionix::testing::read_file_bytes(folionix::testing::kCorpus / name)),
        cos::PasswordCredentials{});
    return std::move(*doc);
}

}  // namespace folionix::xfa::testing
