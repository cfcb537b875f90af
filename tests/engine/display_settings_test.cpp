/*
 * Builds a small document with three optional-content layers and checks how their visibility is
 * read, changed and kept. The rules for state changes are tried on copies of the layer set, apart
 * from the engine. The engine's own setters are then run on the open document, with its change
 * counter telling real changes from refused ones. A last edit shows that the chosen visibility
 * outlives a commit.
 */
#include <gtest/gtest.h>

#include "cos/credentials.hpp"
#include "engine/session/engine.hpp"
#include "session_fixtures.hpp"
#include "support/document_fixtures.hpp"
#include "../support/session_commit.hpp"

namespace folionix::engine {
namespace {

using testing::dict;

// Three layers: Text and Pictures visible and a radio-button pair, Notes hidden.
cos::SharedBuffer layered_fixture() {
    auto doc = cos::Document::open(testing::build_fixture({}), cos::Credentials{});
    EXPECT_TRUE(doc);
    const auto layer = [&](const char* name) {
        return doc->add_object(
            dict({{"Type", cos::Object::name("OCG")}, {"Name", cos::Object::string(name)}}));
    };
    // The declarators run left to right, so the layers are added in the order the tests index
    // them: 0 Text, 1 Pictures, 2 Notes.
    const cos::ObjectId text = layer("Text"), pictures = layer("Pictures"), notes = layer("Notes");
    const auto root = doc->root_id();
    auto catalog = doc->resolve_dict(cos::Object(*root));
    catalog->set("OCProperties",
                 dict({{"OCGs", cos::Array{text, pictures, notes}},
                       {"D", dict({{"OFF", cos::Array{notes}},
                                   {"RBGroups", cos::Array{cos::Array{text, pictures}}}})}}));
    doc->replace_object(root->number, root->generation, cos::Object(std::move(*catalog)));
    auto bytes = doc->write_full(cos::SaveOptions{});
    return cos::make_buffer(bytes ? std::move(*bytes) : cos::Bytes{});
}

std::vector<bool> shown(const LayerSet& set) {
    std::vector<bool> out;
    for (const Layer& layer : set.layers)
        out.push_back(layer.visible);
    return out;
}

// The engine is declared before the id because members are initialised in that order and the id
// comes from opening the file in it. The document is looked up again on each call, so no reference
// is held across an edit.
struct Layered : ::testing::Test {
    Engine engine = testing::fixed_clock_engine();
    std::uint64_t id = engine.open_bytes("layers.pdf", std::nullopt, layered_fixture()).value();
    OpenDocument& doc() { return *engine.find(id); }
};

TEST_F(Layered, LayersAreReadInDocumentOrderWithTheirDefaultVisibility) {
    const LayerSet& set = doc().layer_set;
    ASSERT_EQ(set.layers.size(), 3u);
    EXPECT_EQ(set.layers[0].name, "Text");
    EXPECT_EQ(set.layers[2].name, "Notes");
    EXPECT_EQ(shown(set), (std::vector<bool>{true, true, false}));
    ASSERT_EQ(set.radio_groups.size(), 1u);
    EXPECT_EQ(set.radio_groups[0].size(), 2u);
}

TEST_F(Layered, StateChangesFollowTheRadioButtonRule) {
    // As the cases below show, state 0 turns a layer on, 1 turns it off and 2 toggles it.
    const auto at = [&](std::size_t i, std::uint8_t state) {
        const cos::ObjectId layer = doc().layer_set.layers[i].id;
        return LayerStateChange{state, layer.number, layer.generation};
    };
    const LayerStateChange unknown{0, 999, 0};
    struct Case {
        std::vector<LayerStateChange> changes;
        bool preserve_radio;
        std::vector<bool> expected;
    };
    // Changes apply in order, each to the result of the one before. In the fifth case Pictures
    // goes off, giving true, false, false; the toggle then brings it back and puts Text off,
    // giving false, true, false. In the last, two toggles of Notes cancel out and the unmatched
    // entries do nothing.
    const std::vector<Case> cases = {
        {{at(0, 0)}, true, {true, false, false}},  // on: the radio partner goes off
        {{at(0, 0)}, false, {true, true, false}},  // already on, and no radio rule
        {{at(0, 1), at(2, 0)}, true, {false, true, true}},
        {{at(1, 2)}, true, {true, false, false}},            // toggled off: partner untouched
        {{at(1, 1), at(1, 2)}, true, {false, true, false}},  // toggled on: the rule applies
        {{at(2, 2), at(2, 2), unknown, {7, 0, 0}}, true, {true, true, false}},
    };
    for (const Case& c : cases) {
        LayerSet set = doc().layer_set;
        const bool changed = apply_layer_states(set, c.changes, c.preserve_radio);
        EXPECT_EQ(shown(set), c.expected);
        // The result reports the net effect: toggling a layer twice counts as no change, although
        // each step altered the set.
        EXPECT_EQ(changed, shown(set) != shown(doc().layer_set));
    }
}

TEST_F(Layered, ADisplayChangeRaisesTheCounterOnlyWhenSomethingChanged) {
    std::uint64_t counter = doc().change_counter;
    // Each call also moves the baseline, so the check at the end counts only what followed the
    // reading colors: hiding the comments and showing layer 2.
    const auto raised = [&] {
        const bool was_raised = doc().change_counter != counter;
        counter = doc().change_counter;
        return was_raised;
    };
    const render::ReadingColors dark{{255, 255, 255}, {0, 0, 0}, false, false};

    EXPECT_TRUE(engine.set_reading_colors(id, dark));
    EXPECT_TRUE(raised());
    EXPECT_FALSE(engine.set_reading_colors(id, dark));
    EXPECT_TRUE(engine.set_comments_hidden(id, true));
    EXPECT_FALSE(engine.set_comments_hidden(id, true));
    EXPECT_TRUE(engine.set_layer_visible(id, 2, true));
    EXPECT_FALSE(engine.set_layer_visible(id, 2, true));
    EXPECT_FALSE(engine.set_layer_visible(id, 3, false)) << "no such layer";
    EXPECT_FALSE(engine.set_layer_states(id, std::vector<LayerStateChange>{{0, 999, 0}}, true));
    EXPECT_FALSE(engine.set_comments_hidden(id + 1, false)) << "no such document";
    EXPECT_EQ(doc().change_counter, counter + 2) << "two changes; the refusals left it alone";

    const render::RenderSettings settings = doc().render_settings();
    EXPECT_EQ(settings.reading_colors, dark);
    EXPECT_TRUE(settings.hide_comments);
    ASSERT_TRUE(settings.layers);
    EXPECT_EQ(settings.layers->size(), 3u);
    EXPECT_TRUE(settings.layers->back().visible);

    // The file itself lists Notes as off, so a set read afresh after the edit would hide it again.
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", testing::set_mark(1)));
    EXPECT_EQ(shown(doc().layer_set), (std::vector<bool>{true, true, true}))
        << "an edit keeps the visibility the user chose";
}

}  // namespace
}  // namespace folionix::engine
