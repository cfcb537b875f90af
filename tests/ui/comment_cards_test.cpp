// The comments page's rules: kind names, the search match, which cards show in what order, the
// filter menu's values and the place of a note added from the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/comments/card_order.hpp"
#include "ui/comments/comment_kinds.hpp"

namespace folionix::ui::comments {
namespace {

// Checks the comments page's rules on annotations built in memory, with no page drawn. The helper
// comment makes a plain annotation and reply builds on it. Single annotations go through
// comment_view to test the search match, while the CardOrder fixture turns a list of eight into
// one table. The card tests then vary only the PanelState or sort key and compare the names of the
// cards left, in order. Expected indices are positions in that fixture list, so moving an entry
// there changes the expectations of several tests.
annot::Comment comment(std::string subtype, std::size_t page, std::optional<std::string> author,
                       std::optional<std::string> name = std::nullopt) {
    annot::Comment c;
    c.subtype = std::move(subtype);
    c.page = page;
    c.author = std::move(author);
    c.name = std::move(name);
    return c;
}

// Every reply sits on page 0, is written by "Rev" and has no name, so a test that must recognise
// one as a card has to name it afterwards. A reply with a state sets a status; one with text and
// no state is a written answer.
annot::Comment reply(std::string to, std::optional<std::string> state,
                     std::optional<std::string> text = std::nullopt) {
    annot::Comment c = comment("Text", 0, "Rev");
    c.in_reply_to = std::move(to);
    c.state = std::move(state);
    c.contents = std::move(text);
    return c;
}

TEST(CommentKinds, IntentsDecideBeforeSubtypes) {
    struct Case {
        std::string_view subtype, intent, label;
    };
    // A known intent wins even over a subtype it does not belong to: Polygon with FreeTextCallout
    // is still "Callout". An empty intent leaves the choice to the subtype.
    for (const Case& c : std::vector<Case>{{"FreeText", "FreeTextCallout", "Callout"},
                                           {"FreeText", "FreeTextTypeWriter", "Typewriter"},
                                           {"FreeText", "", "Text box"},
                                           {"Polygon", "PolygonCloud", "Cloud"},
                                           {"Polygon", "", "Polygon"},
                                           {"Polygon", "FreeTextCallout", "Callout"},
                                           {"Square", "", "Rectangle"},
                                           {"Circle", "", "Oval"},
                                           {"Caret", "", "Insert text"},
                                           {"Highlight", "", "Highlight"},
                                           {"Redact", "", "Redact"},
                                           {"Text", "", "Note"}}) {
        EXPECT_EQ(kind_label(c.subtype, c.intent), c.label) << c.subtype << " " << c.intent;
    }
    EXPECT_EQ(line_ending_label(0), "None");
    EXPECT_EQ(line_ending_label(7), "Reverse open arrow");
}

TEST(CommentKinds, SearchLooksAtAuthorTextAndKindIgnoringCase) {
    const CommentView ana = comment_view(comment("Square", 0, "Ana"));
    const CommentView bare = comment_view(comment("Text", 0, std::nullopt));
    // There is no author or text here, so only the kind label "Note" can match; the subtype itself
    // is "Text".
    EXPECT_TRUE(comment_matches(bare, "NOTE"));
    EXPECT_TRUE(comment_matches(ana, "ana"));
    EXPECT_TRUE(comment_matches(ana, "rectangle"));
    EXPECT_FALSE(comment_matches(ana, "note"));
    EXPECT_TRUE(comment_matches(bare, ""));
    // Lower-casing Σ letter by letter gives σ, never the final form ς that the query ends in, so
    // the two match only if both forms fold together.
    CommentView greek = comment_view(comment("Text", 0, "ΟΔΟΣ"));
    EXPECT_TRUE(comment_matches(greek, "οδος")) << "final sigma";
    // The search folds as the find bar does: every sigma alike, dotted and dotless i alike.
    EXPECT_TRUE(comment_matches(greek, "οδοσ"));
    // Default Unicode folding turns İ into i plus a combining dot, and a plain "istanbul" would
    // then not be found.
    const CommentView city = comment_view(comment("Text", 0, "İstanbul"));
    for (const char* query : {"istanbul", "ISTANBUL", "ıstanbul"})
        EXPECT_TRUE(comment_matches(city, query)) << query;
}

// A reply's badge: the first letters of the first two words, whatever white space parts them.
TEST(CommentKinds, ReplyInitialsTakeTheFirstTwoWords) {
    // Runs of white space make no empty words and a third word is ignored. The result can be
    // longer than one letter per word, as ß becomes "SS", and an author without any word gives
    // "?".
    const std::pair<const char*, const char*> cases[] = {
        {"  jane  doe   smith ", "JD"},
        {"Ana Maria Lima", "AM"},
        {"  élise ", "É"},
        {"ßen", "SS"},                          // full upper-case mapping
        {"jane\u00a0doe", "JD"},               // no-break space
        {"jane\u3000doe", "JD"},               // ideographic space
        {"", "?"},
        {" \t\u2003 ", "?"},
    };
    for (const auto& [author, initials] : cases) EXPECT_EQ(author_initials(author), initials) << author;
}

class CardOrder : public ::testing::Test {
protected:
    std::vector<std::string> shown(const PanelState& state) const {
        std::vector<std::string> out;
        // shown_cards yields indices into table.comments. A nameless entry prints as "?", so a
        // folded reply that wrongly became a card would show up in the comparison.
        for (std::size_t i : shown_cards(table, state))
            out.push_back(table.comments[i].name.value_or("?"));
        return out;
    }

    // The list is finished before comment_table sees it, because table.index holds values drawn
    // from the comments. Positions: 0 is n1, 1 is h1, 2 is n2, 3 to 5 are the state replies to n1,
    // 6 is the text reply to n2 and 7 is the orphan.
    CommentTable table = comment_table([] {
        std::vector<annot::Comment> list{
            comment("Text", 2, "bo", "n1"),
            comment("Highlight", 0, std::nullopt, "h1"),
            comment("Text", 2, "Ana", "n2"),
            reply("n1", "Accepted"),
            reply("n1", "Rejected"),
            reply("n1", "Marked"),
            reply("n2", std::nullopt, "see the totals"),
            reply("gone", std::nullopt, "orphan"),
        };
        list[0].colour = std::array<float, 3>{1.0f, 0.94f, 0.0f};
        list[0].modified = "D:20240101";
        list[2].modified = "D:20250101";
        list[7].name = "o1";
        return list;
    }());
};

TEST_F(CardOrder, RepliesFoldIntoTheirCardsAndAnOrphanStandsAlone) {
    EXPECT_EQ(shown({}), (std::vector<std::string>{"n1", "h1", "n2", "o1"}))
        << "a reply whose comment is not listed is a card of its own";
    // Of "Accepted" and "Rejected" the later one counts. "Marked" comes last but feeds the check
    // state, so it does not displace the status.
    EXPECT_EQ(table.index.statuses[0], "Rejected");
    EXPECT_EQ(table.index.check_states[0], "Checked");
    // Channels are cut, not rounded: 0.94 × 255 is 239.7, which gives EF (239) where rounding
    // would give F0.
    EXPECT_EQ(table.index.colour_keys[0], "FFEF00");
    EXPECT_EQ(text_replies(table, 2), (std::vector<std::size_t>{6}));
    EXPECT_TRUE(text_replies(table, 0).empty()) << "state replies are no reply rows";
    EXPECT_EQ(header_count(table.comments), 5u) << "every comment but the three state replies";
    // These are n1 and n2; the replies were all made on page 0, even those that answer a comment
    // on page 2.
    EXPECT_EQ(top_level_on_page(table.comments, 2), 2u);
    EXPECT_EQ(commented_pages(table.comments), (std::vector<std::uint64_t>{0, 2}));
}

TEST_F(CardOrder, FiltersAndSearchNarrowTheCards) {
    struct Case {
        std::string what;
        PanelState state;
        std::vector<std::string> cards;
    };
    PanelState unknown;
    // The empty string stands for a missing author, so only h1 goes.
    unknown.filter.hidden_authors = {""};
    PanelState notes_accepted;
    // Both filters apply at once: the kind removes h1 and the status removes n1.
    notes_accepted.filter.hidden_kinds = {"Highlight"};
    notes_accepted.filter.hidden_statuses = {"Rejected"};
    PanelState spaces;
    spaces.filter.search = "   ";
    PanelState by_reply;
    // The word occurs only in reply 6, and a match there keeps the card it folds into, n2.
    by_reply.filter.search = "TOTALS";
    PanelState unchecked;
    // A comment with no "Marked" reply counts as unchecked, which leaves n1 alone.
    unchecked.filter.hidden_check_states = {"Unchecked"};
    PanelState colourless;
    colourless.filter.hidden_colours = {""};
    for (const Case& c : std::vector<Case>{{"no author hidden", unknown, {"n1", "n2", "o1"}},
                                           {"kind and status", notes_accepted, {"n2", "o1"}},
                                           {"blank search", spaces, {"n1", "h1", "n2", "o1"}},
                                           {"a reply matches", by_reply, {"n2"}},
                                           {"unchecked hidden", unchecked, {"n1"}},
                                           {"no colour hidden", colourless, {"n1"}}}) {
        EXPECT_EQ(shown(c.state), c.cards) << c.what;
    }
    EXPECT_TRUE(filter_active(unknown.filter));
    EXPECT_FALSE(filter_active(spaces.filter)) << "the search is no filter";
    show_all(by_reply.filter);
    EXPECT_EQ(by_reply.filter.search, "TOTALS") << "Show all keeps the search";
    std::vector<std::string> hidden;
    // The second toggle of "Note" takes it out again and leaves "Oval" in place.
    toggle_hidden(hidden, "Note");
    toggle_hidden(hidden, "Oval");
    toggle_hidden(hidden, "Note");
    EXPECT_EQ(hidden, (std::vector<std::string>{"Oval"}));
}

TEST_F(CardOrder, SortKeysOrderAndGroupTheCards) {
    struct Case {
        SortKey key;
        std::vector<std::string> cards;
    };
    // Page keeps the table's order, though n1 on page 2 precedes h1 on page 0. Author ignores case
    // (Ana, bo, Rev) and puts the missing author first. Date runs from newest to oldest with
    // undated cards last. Equal keys keep the table's order, as n1, n2, o1 do under Type.
    for (const Case& c : std::vector<Case>{{SortKey::Page, {"n1", "h1", "n2", "o1"}},
                                           {SortKey::Author, {"h1", "n2", "n1", "o1"}},
                                           {SortKey::Date, {"n2", "n1", "h1", "o1"}},
                                           {SortKey::Type, {"h1", "n1", "n2", "o1"}},
                                           {SortKey::Colour, {"h1", "n2", "o1", "n1"}}}) {
        PanelState state;
        state.sort_key = c.key;
        EXPECT_EQ(shown(state), c.cards) << static_cast<int>(c.key);
    }
    EXPECT_EQ(group_text(table, 1, SortKey::Author), "Unknown author");
    EXPECT_EQ(group_text(table, 0, SortKey::Colour), "#FFEF00");
    EXPECT_EQ(group_text(table, 1, SortKey::Colour), "No colour");
    EXPECT_EQ(group_text(table, 1, SortKey::Type), "Highlight");
    // Sorting by date gives no group heading, even for n1, which has a date.
    EXPECT_EQ(group_text(table, 0, SortKey::Date), std::nullopt);
}

TEST_F(CardOrder, TheFilterMenuOffersTheTopLevelValues) {
    const FilterChoices choices = filter_choices(table);
    EXPECT_EQ(choices.kinds, (std::vector<std::string>{"Highlight", "Note"}));
    // This order differs from the card sort by author, which ignores case and puts bo before Rev.
    EXPECT_EQ(choices.authors, (std::vector<std::string>{"", "Ana", "Rev", "bo"}))
        << "bytewise: capitals first; the orphan counts, the other replies' authors do not";
    ASSERT_EQ(choices.colours.size(), 2u);
    EXPECT_EQ(choices.colours[0].first, "");
    // Each choice pairs the key with the colour itself. FFEF00 is named although it is not pure
    // yellow; a colour without a name falls back to "#" and its key.
    EXPECT_EQ(colour_name(choices.colours[1].second, choices.colours[1].first), "Yellow");
    EXPECT_EQ(colour_name(std::array{0.3, 0.3, 0.3}, "4C4C4C"), "#4C4C4C");
    EXPECT_EQ(colour_name(std::nullopt, ""), "No colour");
}

TEST(NewNote, SitsNearTheTopRightCornerAsShown) {
    struct Case {
        int rotation;
        double x, y;
    };
    // A 200 × 100 box shown upright, and a 100 × 200 box turned a quarter (shown 200 × 100).
    for (const Case& c : std::vector<Case>{{0, 156, 76}, {180, 44, 24}}) {
        // The box is in page units, while the two sizes are those of the page as shown, so the
        // quarter turn below also passes 200 and 100. Upright, the point lies 44 in from the right
        // edge and 24 below the top: 200 − 44 = 156 and 100 − 24 = 76. At 180 degrees the same
        // offsets count from the opposite corner, giving 44 and 24.
        const auto at = new_note_point({0, 0, 200, 100}, 200, 100, c.rotation);
        EXPECT_NEAR(at[0], c.x, 1e-3) << c.rotation;
        EXPECT_NEAR(at[1], c.y, 1e-3) << c.rotation;
    }
    const auto turned = new_note_point({0, 0, 100, 200}, 200, 100, 90);
    EXPECT_NEAR(turned[0], 24, 1e-3);
    EXPECT_NEAR(turned[1], 156, 1e-3) << "near the top-left corner of the unturned box";
}

}  // namespace
}  // namespace folionix::ui::comments
