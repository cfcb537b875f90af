/*
 * Flattens whole PDF files and checks that their pages still look and read the same. Each document
 * is saved, flattened in memory and saved again; the two copies are then rendered and compared
 * page by page, and the second is also passed to qpdf and searched for the form values. Those
 * values have to be collected before flattening, because they are read from the widgets that
 * flattening removes. The other two helpers inspect the document afterwards, for items left behind
 * and for fields that outlived their widgets.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "corpus_tools.hpp"
#include "edit/flatten/flatten.hpp"
#include "pages/page.hpp"

namespace folionix::edit::flatten {
namespace {

// Comments and widgets that are still on the pages although flattening should have drawn them:
// visible comments (those without appearance get one drawn) and visible widgets with one.
std::size_t items_left_undrawn(const cos::Document& doc) {
    std::size_t count = 0;
    for (const pages::Page& page : pages::catalog_pages(doc)) {
        const auto dict = doc.resolve_dict(cos::Object(page.id));
        const cos::Object* annots = dict ? dict->get("Annots") : nullptr;
        if (!annots)
            continue;
        // Annots may be an array in place or a reference to one; resolving covers both, and
        // anything that is not an array counts as no annotations.
        const cos::SharedObject list = doc.resolve(*annots);
        if (!list->as_array())
            continue;
        for (const cos::Object& element : *list->as_array()) {
            const auto annotation = doc.resolve_dict(element);
            // The scope and the flag are the same as in the test's call to flatten. If they
            // differed, items that flatten was never asked to draw would be counted as left over.
            if (!annotation || !is_selected(doc, *annotation, CommentScope::Comments, true) ||
                is_hidden(doc, *annotation)) {
                continue;
            }
            const bool widget =
                annotation->get_name("Subtype") == std::optional<std::string_view>("Widget");
            // A widget without a normal appearance may stay on the page, while a comment without
            // one still counts as undrawn.
            if (widget && !normal_appearance_id(doc, *annotation))
                continue;
            ++count;
        }
    }
    return count;
}

// Widgets still on the pages, and fields still listed by the form.
std::pair<std::size_t, std::size_t> widgets_and_fields(const cos::Document& doc) {
    std::size_t widgets = 0;
    for (const pages::Page& page : pages::catalog_pages(doc)) {
        const auto dict = doc.resolve_dict(cos::Object(page.id));
        const cos::Object* annots = dict ? dict->get("Annots") : nullptr;
        // A null object stands in for a missing Annots entry, so the array check below handles
        // both cases.
        const cos::SharedObject list = annots ? doc.resolve(*annots) : cos::share(cos::Object());
        if (!list->as_array())
            continue;
        for (const cos::Object& element : *list->as_array()) {
            const auto annotation = doc.resolve_dict(element);
            // Adds one for a widget and zero otherwise; an element that does not resolve to a
            // dictionary stops at the first operand.
            widgets += annotation &&
                       annotation->get_name("Subtype") == std::optional<std::string_view>("Widget");
        }
    }
    // Follows trailer, Root, AcroForm and Fields. A missing step passes an empty value to the
    // next, so a document without a form ends with a count of 0.
    const auto root = doc.trailer.get_reference("Root");
    const auto catalog = root ? doc.resolve_dict(cos::Object(*root)) : std::nullopt;
    const cos::Object* form_entry = catalog ? catalog->get("AcroForm") : nullptr;
    const auto form = form_entry ? doc.resolve_dict(*form_entry) : std::nullopt;
    const cos::Object* fields = form ? form->get("Fields") : nullptr;
    const cos::SharedObject list = fields ? doc.resolve(*fields) : cos::share(cos::Object());
    // Counts the direct entries of Fields only; a field with several child widgets is one entry.
    return {widgets, list->as_array() ? list->as_array()->size() : 0};
}

// The text values of fields whose widgets show them, as pdftotext should find them once they
// are page content.
std::vector<std::string> shown_text_values(const cos::Document& doc) {
    std::vector<std::string> values;
    for (const pages::Page& page : pages::catalog_pages(doc)) {
        const cos::Object* annots = page.dict.get("Annots");
        if (!annots)
            continue;
        const cos::SharedObject list = doc.resolve(*annots);
        if (!list->as_array())
            continue;
        for (const cos::Object& element : *list->as_array()) {
            auto node = doc.resolve_dict(element);
            if (!node || node->get_name("Subtype") != std::optional<std::string_view>("Widget") ||
                is_hidden(doc, *node) || !normal_appearance_id(doc, *node)) {
                continue;
            }
            // Single-line values only: the layout of wrapped text is the reader's business.
            for (int depth = 0; node && depth < 8; ++depth) {
                // The value may sit on the widget or on a field above it, so the search climbs
                // through Parent. It looks at eight nodes at most, which also ends a chain that
                // loops back on itself.
                const cos::Object* value = node->get("V");
                if (value && value->as_string()) {
                    const std::string& bytes = value->as_string()->bytes;
                    // Keeps values of 1 to 39 bytes, all from 0x21 to 0x7E. "Smith" passes, while
                    // "John Smith" fails on its space and UTF-16 text fails on its leading FE
                    // byte.
                    const bool plain = !bytes.empty() && bytes.size() < 40 &&
                                       std::all_of(bytes.begin(), bytes.end(),
                                                   [](char c) { return c >= 0x21 && c < 0x7F; });
                    if (plain)
                        values.push_back(bytes);
                    // The nearest string decides: if it is not plain, the parents are not tried in
                    // its place.
                    break;
                }
                const cos::Object* parent = node->get("Parent");
                node = parent ? doc.resolve_dict(*parent) : std::nullopt;
            }
        }
    }
    return values;
}

TEST(CorpusFlattening, PagesLookTheSameWithoutTheirAnnotations) {
    if (!testing::have_tools())
        GTEST_SKIP() << "mutool, qpdf or pdftotext missing";
    const std::vector<std::string> files = {
        "forms/button-set.pdf",
        "forms/manual-appearances-rotated.pdf",
        "forms/field-types.pdf",
        "forms/sample-form-objstm.pdf",
        "forms/libreoffice-form.pdf",
        "annots/highlight-square-popup.pdf",
        "annots/annotations-rotated-90.pdf",
        "annots/annots-mixed.pdf",
        "annots/stamp-with-ap.pdf",
        "annots/markup-no-ap.pdf",
    };
    for (const std::string& file : files) {
        auto doc = testing::open_corpus(file);
        if (!doc)
            continue;
        // Has to be saved before flatten runs, since flatten changes this same document.
        const testing::TempFile before(testing::saved(*doc));
        const std::size_t page_count = pages::catalog_pages(*doc).size();
        // Page indexes start at 0, so a three-page file gives 0, 1, 2 and the whole document is
        // flattened.
        std::vector<std::uint64_t> all(page_count);
        for (std::size_t i = 0; i < page_count; ++i)
            all[i] = i;
        const std::vector<std::string> values = shown_text_values(*doc);
        auto drawn = flatten(*doc, all, CommentScope::Comments, true);
        // A failure here ends the test, leaving the remaining files unchecked; the EXPECT checks
        // below let the loop go on.
        ASSERT_TRUE(drawn) << file << ": " << drawn.error().to_string();
        const testing::TempFile after(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(after)) << file;
        EXPECT_EQ(items_left_undrawn(*doc), 0u) << file;
        // Fields go with their last widget.
        const auto [widgets, fields] = widgets_and_fields(*doc);
        // Checked only when no widget remains, because a hidden widget or one without an
        // appearance can stay and still need its field.
        if (widgets == 0) {
            EXPECT_EQ(fields, 0u) << file;
        }
        const auto unflattened = testing::render_pages(before, page_count);
        const auto flattened = testing::render_pages(after, page_count);
        for (std::size_t p = 1; p <= page_count; ++p) {
            // The buffer holds three bytes per pixel, so size / 3 / 50 is 2 percent of the pixels.
            // A 600 by 800 page has 480000 pixels and must differ in fewer than 9600. The page
            // number starts at 1 for the message, hence p - 1 here.
            const auto& a = unflattened[p - 1];
            const auto& b = flattened[p - 1];
            // Readers draw some appearances slightly differently from page content (rounding of
            // rotated boxes): a few percent of the pixels at most.
            EXPECT_LT(testing::differing_pixels(a, b), a.rgb.size() / 3 / 50) << file << " " << p;
        }
        const std::string text = testing::document_text(after);
        for (const std::string& value : values) {
            // Looks for the value anywhere in the document's text, so this shows that it survived
            // as page content, not that it kept its place.
            EXPECT_NE(text.find(value), std::string::npos) << file << ": " << value;
        }
    }
}

}  // namespace
}  // namespace folionix::edit::flatten
