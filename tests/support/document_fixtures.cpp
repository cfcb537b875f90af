/*
 * Builds a PDF in memory from a FixtureSpec and returns its saved bytes. Pages are added first,
 * each pointing to a page tree whose number is fixed in advance; the tree and the catalog are
 * filled in once their contents are known. The optional title and encryption come last, just
 * before the full write. Content, annotations and resources go on the first page alone, so with
 * zero pages those choices have no effect.
 */
#include "support/document_fixtures.hpp"

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "cos/text_string.hpp"

namespace folionix::engine::testing {

cos::SharedBuffer build_fixture(const FixtureSpec& spec) {
    cos::Document doc = cos::Document::new_document();
    // These two numbers are settled before the loop because each page needs its Parent reference,
    // while Kids and Count are complete only after it.
    const cos::ObjectId tree{1, 0};
    const cos::ObjectId catalog_id{2, 0};
    cos::Array kids;
    for (int i = 0; i < spec.pages; ++i) {
        // With page_widths {300} and two pages, the first is 300 wide and the second 612; widths
        // beyond the page count are ignored.
        const int width = static_cast<std::size_t>(i) < spec.page_widths.size()
                              ? spec.page_widths[static_cast<std::size_t>(i)]
                              : 612;
        cos::Dictionary page = dict({{"Type", cos::Object::name("Page")},
                                     {"Parent", tree},
                                     {"MediaBox", cos::Array{0, 0, width, 792}}});
        if (i == 0 && !spec.annotation_subtypes.empty()) {
            cos::Array annots;
            for (const std::string& subtype : spec.annotation_subtypes) {
                annots.push_back(doc.add_object(dict({{"Type", cos::Object::name("Annot")},
                                                      {"Subtype", cos::Object::name(subtype)},
                                                      {"Rect", cos::Array{10, 10, 50, 50}}})));
            }
            page.set("Annots", std::move(annots));
        }
        // The mark goes in the stream's own dictionary, so content_mark has no effect when content
        // is empty.
        if (i == 0 && !spec.content.empty()) {
            cos::Dictionary stream_dict;
            if (spec.content_mark)
                stream_dict.set("FXMark", cos::Object::name(*spec.content_mark));
            page.set("Contents", doc.add_object(cos::Stream::make(
                                     std::move(stream_dict),
                                     cos::Bytes(spec.content.begin(), spec.content.end()))));
        }
        // Resources are gathered here and set on the page only if something was added, so a plain
        // page has no Resources entry.
        cos::Dictionary resources;
        // This only defines MC0; the content stream must name it itself to use it. The same holds
        // for F1 and Fm0 below.
        if (i == 0 && spec.properties_mark) {
            resources.set(
                "Properties",
                dict({{"MC0", dict({{"FXMark", cos::Object::name(*spec.properties_mark)}})}}));
        }
        if (i == 0 && spec.helvetica) {
            cos::Dictionary font = dict({{"Type", cos::Object::name("Font")},
                                         {"Subtype", cos::Object::name("Type1")},
                                         {"BaseFont", cos::Object::name("Helvetica")}});
            if (!spec.helvetica_differences.empty())
                font.set("Encoding", dict({{"Differences", spec.helvetica_differences}}));
            resources.set("Font", dict({{"F1", std::move(font)}}));
        }
        if (i == 0 && spec.form_xobject) {
            // A stream has to be an indirect object in PDF, so the form is added to the document
            // and the resources hold its reference.
            const cos::ObjectId form = doc.add_object(cos::Stream::make(
                dict({{"Type", cos::Object::name("XObject")},
                      {"Subtype", cos::Object::name("Form")},
                      {"BBox", cos::Array{0, 0, 100, 100}}}),
                cos::Bytes(spec.form_xobject->begin(), spec.form_xobject->end())));
            resources.set("XObject", dict({{"Fm0", form}}));
        }
        if (resources.size() > 0)
            page.set("Resources", std::move(resources));
        kids.push_back(doc.add_object(std::move(page)));
    }
    const std::int64_t count = spec.pages;
    doc.replace_object(
        1, 0, dict({{"Type", cos::Object::name("Pages")}, {"Kids", kids}, {"Count", count}}));

    cos::Dictionary catalog = dict({{"Type", cos::Object::name("Catalog")}, {"Pages", tree}});
    cos::Array fields;
    if (spec.form_field) {
        fields.push_back(doc.add_object(
            dict({{"FT", cos::Object::name("Tx")}, {"T", cos::Object::string("name")}})));
    }
    // The value is a signature dictionary with nothing but its Type: enough for the field to have
    // a value, with no signed bytes behind it.
    if (spec.signed_field) {
        const cos::ObjectId value = doc.add_object(dict({{"Type", cos::Object::name("Sig")}}));
        fields.push_back(doc.add_object(dict({{"FT", cos::Object::name("Sig")},
                                              {"T", cos::Object::string("signature")},
                                              {"V", value}})));
    }
    // The catalog gets an AcroForm only when at least one field was asked for.
    if (!fields.empty())
        catalog.set("AcroForm", dict({{"Fields", fields}}));
    if (spec.display_doc_title) {
        catalog.set("ViewerPreferences", dict({{"DisplayDocTitle", true}}));
    }
    doc.replace_object(catalog_id.number, 0, std::move(catalog));
    if (spec.title) {
        doc.trailer.set("Info", doc.add_object(dict({{"Title", cos::text_string(*spec.title)}})));
    }
    // The permissions count only when an algorithm is chosen. The seed is a fixed fill, so no
    // random value is drawn here.
    if (spec.algorithm) {
        crypt::EncryptionSettings settings;
        settings.seed.fill(3);
        settings.user_password = "user";
        settings.owner_password = "owner";
        settings.permissions = spec.permissions;
        settings.algorithm = *spec.algorithm;
        doc.set_encryption(settings);
    }
    // A failed write gives an empty buffer rather than an error, so a caller can detect failure
    // only by its size.
    auto bytes = doc.write_full(cos::SaveOptions{});
    return cos::make_buffer(bytes ? std::move(*bytes) : cos::Bytes{});
}

}  // namespace folionix::engine::testing
