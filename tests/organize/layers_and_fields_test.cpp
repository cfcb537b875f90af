/*
 * Checks that layers (optional content groups) and form fields travel with pages taken from one
 * document to another. LayeredPage builds the source, and its constructor argument can put a
 * stream in place of one dictionary on the path from the catalog to the list of layers that are
 * off. The tests then extract page 0 or call merge_optional_content with pairs of source and
 * target ids, and look at the OCProperties that result. The default state of a layer is read from
 * the source, while the target lists that layer under its new id.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "organize/extract.hpp"
#include "organize/optional_content.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;
using testing::dict_of;
using testing::name;

// Where a malformed source holds a stream in place of a dictionary.
enum class StreamAt { Nowhere, Catalog, Properties, Configuration };

// An object of its own holding `dict` as a stream's dictionary.
cos::ObjectId stream_of(Builder& b, cos::Dictionary dict) {
    return b.add(cos::Stream::make(std::move(dict), cos::Bytes{}));
}

// A page whose content is marked with two layers, the second hidden by default, and which
// holds a text field that is its own widget.
struct LayeredPage {
    Builder b;
    cos::ObjectId shown, hidden;

    explicit LayeredPage(StreamAt stream_at = StreamAt::Nowhere) {
        shown = b.add(cos::Dictionary{{"Type", name("OCG")}, {"Name", cos::Object::string("A")}});
        hidden = b.add(cos::Dictionary{{"Type", name("OCG")}, {"Name", cos::Object::string("B")}});
        // One object is both the field, with FT and T, and its widget, with Subtype and Rect, so
        // it is listed in the page's Annots and in the form's Fields.
        const cos::ObjectId field = b.add(cos::Dictionary{{"Type", name("Annot")},
                                                          {"Subtype", name("Widget")},
                                                          {"FT", name("Tx")},
                                                          {"T", cos::Object::string("name")},
                                                          {"Rect", cos::Array{0, 0, 50, 20}}});
        // The page leads to its layers through the Properties resource, where content marked with
        // P0 or P1 finds its group.
        const cos::ObjectId page = b.add(cos::Dictionary{
            {"Type", name("Page")},
            {"Parent", b.tree},
            {"MediaBox", cos::Array{0, 0, 100, 100}},
            {"Annots", cos::Array{field}},
            {"Resources",
             cos::Dictionary{{"Properties", cos::Dictionary{{"P0", shown}, {"P1", hidden}}}}}});
        b.set_root({page});
        const cos::ObjectId catalog = *b.doc.root_id();
        cos::Dictionary dict = dict_of(b.doc, catalog);
        // The configuration lists only what is off; ON and Order are missing, so a merge has to
        // work them out itself.
        cos::Dictionary config{{"OFF", cos::Array{hidden}}};
        cos::Dictionary properties{{"OCGs", cos::Array{shown, hidden}}};
        // The dictionaries are nested from the inside out, D first, then OCProperties, then the
        // catalog, because each is moved into the next. At most one of them becomes a stream.
        if (stream_at == StreamAt::Configuration)
            properties.set("D", stream_of(b, std::move(config)));
        else
            properties.set("D", std::move(config));
        if (stream_at == StreamAt::Properties)
            dict.set("OCProperties", stream_of(b, std::move(properties)));
        else
            dict.set("OCProperties", std::move(properties));
        dict.set("AcroForm", cos::Dictionary{{"Fields", cos::Array{field}}});
        // The catalog keeps its object number, so the trailer's Root still leads to it.
        if (stream_at == StreamAt::Catalog)
            b.doc.replace_object(catalog.number, 0, cos::Stream::make(std::move(dict), cos::Bytes{}));
        else
            b.doc.replace_object(catalog.number, 0, std::move(dict));
    }
};

cos::Dictionary catalog_of(const cos::Document& doc) {
    return dict_of(doc, *doc.root_id());
}

TEST(LayersAndFields, ExtractedPagesBringTheirLayersAndFields) {
    LayeredPage source;
    auto extracted = extract_pages_to_document(source.b.shared(), {0});
    ASSERT_TRUE(extracted) << extracted.error().to_string();
    const cos::Dictionary catalog = catalog_of(*extracted);

    ASSERT_TRUE(catalog.get("OCProperties"));
    const auto properties = catalog.get("OCProperties")->as_dict();
    ASSERT_TRUE(properties);
    const cos::Array& groups = *properties->get("OCGs")->as_array();
    ASSERT_EQ(groups.size(), 2u);
    const cos::Dictionary* config = properties->get("D")->as_dict();
    // The source has no ON list, yet the target names the visible layer there and gives both
    // layers in Order, following the sequence of OCGs.
    EXPECT_EQ(*config->get("ON"), cos::Object(cos::Array{groups[0]}));
    EXPECT_EQ(*config->get("OFF"), cos::Object(cos::Array{groups[1]}));
    EXPECT_EQ(*config->get("Order"), cos::Object(groups));

    // The field is listed once, in an /AcroForm object of its own.
    ASSERT_TRUE(catalog.get("AcroForm") && catalog.get("AcroForm")->as_reference());
    const auto acroform = extracted->resolve_dict(*catalog.get("AcroForm"));
    ASSERT_TRUE(acroform && acroform->get("Fields") && acroform->get("Fields")->as_array());
    ASSERT_EQ(acroform->get("Fields")->as_array()->size(), 1u);
    const auto field =
        dict_of(*extracted, *acroform->get("Fields")->as_array()->front().as_reference());
    EXPECT_EQ(*field.get("T"), cos::Object::string("name"));
}

// Only dictionaries lead to the source's default-off list: a stream anywhere on the way is a
// malformed source whose layers all show.
TEST(LayersAndFields, AStreamOnTheWayToTheSourcesOffListShowsEveryLayer) {
    const std::vector<std::pair<const char*, StreamAt>> cases{
        {"dictionaries all the way", StreamAt::Nowhere},
        {"a catalog stream", StreamAt::Catalog},
        {"an OCProperties stream", StreamAt::Properties},
        {"a D stream", StreamAt::Configuration},
    };
    for (const auto& [what, stream_at] : cases) {
        SCOPED_TRACE(what);
        LayeredPage source(stream_at);
        // A fresh target for each case, since a merge adds to the OCProperties it finds.
        Builder target;
        // No objects are added under these ids: the merge has to succeed on the references alone.
        const cos::ObjectId shown{90, 0};
        const cos::ObjectId hidden{91, 0};
        ASSERT_TRUE(merge_optional_content(target.doc, source.b.doc,
                                           {{source.shown, shown}, {source.hidden, hidden}}));
        const cos::Dictionary catalog = catalog_of(target.doc);
        const cos::Object* properties = catalog.get("OCProperties");
        ASSERT_TRUE(properties && properties->as_dict());
        const cos::Dictionary* config = properties->as_dict()->get("D")->as_dict();
        ASSERT_TRUE(config);
        // The off state is looked up by source id and written under the target id: source.hidden
        // is in OFF, so 91 goes to OFF and 90 to ON.
        if (stream_at == StreamAt::Nowhere) {
            EXPECT_EQ(*config->get("ON"), cos::Object(cos::Array{shown}));
            EXPECT_EQ(*config->get("OFF"), cos::Object(cos::Array{hidden}));
        } else {
            // The off list cannot be reached, so both go to ON, and OFF is still written as an
            // empty array.
            EXPECT_EQ(*config->get("ON"), cos::Object(cos::Array{shown, hidden}));
            EXPECT_EQ(*config->get("OFF"), cos::Object(cos::Array{}));
        }
    }

    // Extracting the page takes the same way.
    auto extracted = extract_pages_to_document(LayeredPage(StreamAt::Configuration).b.shared(), {0});
    ASSERT_TRUE(extracted) << extracted.error().to_string();
    const cos::Dictionary catalog = catalog_of(*extracted);
    const cos::Object* properties = catalog.get("OCProperties");
    ASSERT_TRUE(properties && properties->as_dict());
    const cos::Dictionary* config = properties->as_dict()->get("D")->as_dict();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->get("ON")->as_array()->size(), 2u);
    EXPECT_EQ(*config->get("OFF"), cos::Object(cos::Array{}));
}

TEST(LayersAndFields, MergingIntoExistingProperties) {
    LayeredPage source;
    Builder target;
    const cos::ObjectId own = target.add(cos::Dictionary{{"Type", name("OCG")}});
    // OCProperties is an object of its own here, so the merge has to change that object and leave
    // the catalog alone. Order holds a nested array, the form that groups layers in a viewer's
    // list.
    const cos::ObjectId properties = target.add(cos::Dictionary{
        {"OCGs", cos::Array{own}}, {"D", cos::Dictionary{{"Order", cos::Array{cos::Array{own}}}}}});
    cos::Dictionary catalog = catalog_of(target.doc);
    catalog.set("OCProperties", properties);
    target.doc.replace_object(target.doc.root_id()->number, 0, catalog);
    const cos::Dictionary catalog_before = catalog_of(target.doc);

    // A pair already listed is skipped; the new one follows the nested order entry.
    const cos::ObjectId copy{90, 0};
    ASSERT_TRUE(merge_optional_content(target.doc, source.b.doc,
                                       {{source.shown, own}, {source.hidden, copy}}));
    const auto merged = dict_of(target.doc, properties);
    EXPECT_EQ(*merged.get("OCGs"), cos::Object(cos::Array{own, copy}));
    const cos::Dictionary* config = merged.get("D")->as_dict();
    EXPECT_EQ(*config->get("Order"), cos::Object(cos::Array{cos::Array{own}, copy}));
    // D had no OFF list before; the merge adds one for the layer that was off in the source.
    EXPECT_EQ(*config->get("OFF"), cos::Object(cos::Array{copy}));
    EXPECT_EQ(catalog_of(target.doc), catalog_before);

    // No pairs: nothing is read, even from a target without a catalog.
    Builder damaged;
    damaged.doc.trailer.remove("Root");
    EXPECT_TRUE(merge_optional_content(damaged.doc, source.b.doc, {}));
    // One pair is enough to make the merge need the catalog, and without Root it fails.
    EXPECT_FALSE(merge_optional_content(damaged.doc, source.b.doc, {{source.shown, own}}));
}

}  // namespace
}  // namespace folionix::organize
