#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "cos/document.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::forms {

// The form's resource fonts as read for text appearances, kept while many appearances of one
// document are made together: each field names one of a few fonts, and reading a font (its
// encoding, glyph names and widths) costs more than drawing a field with it. Only fonts the
// resources reach by reference are kept; the appearances made never change them.
class ResourceFonts {
public:
    // The font of a resource entry, as fonts::load_document_font reads it.
    std::optional<fonts::PdfFont> load(const cos::Document& document, const cos::Object& entry) {
        const auto id = entry.as_reference();
        if (!id) return fonts::load_document_font(document, entry);
        auto found = by_object_.find(id->number);
        if (found == by_object_.end())
            found = by_object_.emplace(id->number, fonts::load_document_font(document, entry)).first;
        return found->second;
    }

private:
    std::map<std::uint32_t, std::optional<fonts::PdfFont>> by_object_;
};

}  // namespace folionix::forms
