#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ui/comments/comment_filter.hpp"

namespace folionix::ui {
namespace {

using nlohmann::json;

class CommentFilterTest : public ::testing::Test {
protected:
    using View = comments::CommentView;

    static View comment(std::optional<std::string> id, std::optional<std::string> author,
                        std::optional<std::array<double, 3>> colour = std::nullopt) {
        View v;
        v.id = std::move(id);
        v.author = std::move(author);
        v.colour = colour;
        v.kind_label = "Sticky note";
        return v;
    }
    static View reply(std::string to, std::optional<std::string> state,
                      std::optional<std::string> text = std::nullopt) {
        View v;
        v.in_reply_to = std::move(to);
        v.state = std::move(state);
        v.text = std::move(text);
        v.kind_label = "Sticky note";
        return v;
    }
    static bool text_match(const View& v, const std::string& s) {
        return v.text && v.text->find(s) != std::string::npos;
    }
    std::vector<std::string> shown(const comments::CommentFilter& filter) const {
        std::vector<std::string> names;
        for (std::size_t i :
             comments::passing(list, comments::index_comments(list), filter, text_match)) {
            names.push_back(list[i].id.value_or("(no id)"));
        }
        return names;
    }

    std::vector<View> list = {
        comment("a", "Ann", std::array{1.0, 0.8, 0.0}),
        reply("a", "Accepted"),
        reply("a", "Rejected"),
        reply("a", "Marked", "see the budget"),
        comment(std::nullopt, std::nullopt),
        comment("b", "", std::array{0.999, 0.0, 0.0}),
    };
};

TEST_F(CommentFilterTest, DerivedValuesFollowTheLastReplies) {
    const comments::CommentIndex index = comments::index_comments(list);
    EXPECT_EQ(index.statuses[0], "Rejected");
    EXPECT_EQ(index.check_states[0], "Checked");
    EXPECT_EQ(comments::colour_key(list[0]), "FFCC00");
    EXPECT_EQ(comments::colour_key(list[5]), "FE0000");
    EXPECT_EQ(index.statuses[4], "None");
    EXPECT_EQ(index.check_states[4], "Unchecked");
    EXPECT_EQ(comments::colour_key(list[4]), "");
}

// The walk goes on from where it stopped: one passing comment a step, nothing once at the end.
TEST_F(CommentFilterTest, TheWalkGivesOnePassingCommentAStep) {
    const comments::CommentIndex index = comments::index_comments(list);
    const comments::CommentFilter filter{.hidden_statuses = {"Rejected"}};
    const comments::SearchMatch matches = text_match;
    comments::PassingWalk walk(list, index, filter, matches);
    EXPECT_EQ(walk.next(), std::optional<std::size_t>(4));
    EXPECT_EQ(walk.next(), std::optional<std::size_t>(5));
    EXPECT_EQ(walk.next(), std::nullopt);
    EXPECT_EQ(walk.next(), std::nullopt);
}

TEST_F(CommentFilterTest, HidesByEachListAndSearchesThroughReplies) {
    using F = comments::CommentFilter;
    EXPECT_EQ(shown(F{}), (std::vector<std::string>{"a", "(no id)", "b"}));
    EXPECT_EQ(shown(F{.search = "budget"}), (std::vector<std::string>{"a"}));
    EXPECT_EQ(shown(F{.hidden_authors = {""}}), (std::vector<std::string>{"a"}));
    EXPECT_EQ(shown(F{.hidden_colours = {""}}), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(shown(F{.hidden_statuses = {"Rejected"}}), (std::vector<std::string>{"(no id)", "b"}));
    EXPECT_EQ(shown(F{.hidden_check_states = {"Unchecked"}}), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(shown(F{.hidden_kinds = {"Sticky note"}}).empty());
}

}  // namespace
}  // namespace folionix::ui
