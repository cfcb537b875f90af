// Small session helpers: information entries, fields an edit fills, the notes
// about form scripts and XFA removal, and the replies of the comments summary.
#include <gtest/gtest.h>

#include "engine/commands/comment_replies.hpp"
#include "engine/commands/filled_field_names.hpp"
#include "engine/commands/script_report_append.hpp"
#include "engine/document/form_notes.hpp"
#include "engine/document/info_text_entries.hpp"

namespace folionix::engine {
namespace {

using cos::Dictionary;
using cos::Object;

// The comparison is between vectors, so the order of the entries is checked along with their text.
TEST(InfoTextEntries, OnlyStringsInStoredOrderWithReferencesFollowed) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId author = doc.add_object(Object::string("Ann"));
    // The explicit length 6 is needed because the title holds zero bytes: without it the view
    // would end after FE FF. Pages is a number and Trapped a name, so both drop out, while Author
    // is a reference that leads to a string and stays. The byte FF in the last key is not valid
    // UTF-8 and comes back as U+FFFD.
    const cos::ObjectId info = doc.add_object(Object(Dictionary{
        {"Title", Object::string(std::string_view("\xFE\xFF\x00H\x00i", 6))},  // UTF-16
        {"Pages", Object(3)},
        {"Trapped", Object::name("False")},
        {"Author", Object(author)},
        {"K\xFFy", Object::string("v")},
    }));
    doc.trailer.set("Info", Object(info));
    using Entries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(document_info_entries(doc),
              (Entries{{"Title", "Hi"}, {"Author", "Ann"}, {"K\uFFFDy", "v"}}));
    // An Info entry that is a number instead of a dictionary gives an empty list, not a failure.
    doc.trailer.set("Info", Object(7));
    EXPECT_TRUE(document_info_entries(doc).empty());
}

TEST(FilledFieldNames, BatchesAreWalkedInOrder) {
    EditOp inner{EditOp::Batch{"inner", {EditOp{EditOp::FillField{"c", {}}}}}};
    // The inner batch stands after ClearForm, so "c" is found only if the walk goes down into
    // nested batches and carries on past operations that fill nothing. ClearForm adds no name
    // here; it shows up in the flag alone.
    EditOp op{EditOp::Batch{"outer",
                            {EditOp{EditOp::FillField{"a.b", {}}}, EditOp{EditOp::ClearForm{}},
                             inner, EditOp{EditOp::RemoveSecurity{}}}}};
    std::vector<std::string> names;
    bool cleared = false;
    filled_field_names(op, names, cleared);
    EXPECT_EQ(names, (std::vector<std::string>{"a.b", "c"}));
    EXPECT_TRUE(cleared);

    // Both outputs are reset by hand, so what is checked below comes from the second call alone.
    names.clear();
    cleared = false;
    filled_field_names(EditOp{EditOp::RemoveSecurity{}}, names, cleared);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(cleared);
}

TEST(FormNotes, ScriptChangeSummaryAndXfaRemoval) {
    struct Case {
        ScriptChanges counts;
        const char* text;
    };
    // The counts stand for field values, rows and objects, in that order. A zero count drops its
    // phrase, a count of one takes the singular, and three zeros give an empty text.
    const Case cases[] = {
        {{1, 0, 2}, "1 field value, 2 shown, hidden or locked objects"},
        {{2, 1, 0}, "2 field values, 1 added or removed row"},
        {{0, 3, 1}, "3 added or removed rows, 1 shown, hidden or locked object"},
        {{0, 0, 0}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(script_change_summary(c.counts), c.text);
    // The notice's sentence and each phrase go through the translator, the counts filled in.
    const i18n::Translate german = [](std::string_view english) -> std::string_view {
        // The translator is asked for the phrase with {n} still in it, so one entry serves every
        // number. A phrase it doesn't know comes back as it is, which is why the row count below
        // stays English inside the German sentence.
        if (english == "{n} field values") return "{n} Feldwerte";
        if (english == "This form's scripts changed it on opening ({}); saving keeps those changes")
            return "Die Skripte des Formulars haben es beim \u00d6ffnen ge\u00e4ndert ({})";
        return english;
    };
    EXPECT_EQ(opening_script_notice({2, 1, 0}, german),
              "Die Skripte des Formulars haben es beim \u00d6ffnen ge\u00e4ndert (2 Feldwerte, "
              "1 added or removed row)");
    EXPECT_EQ(opening_script_notice({1, 0, 0}),
              "This form's scripts changed it on opening (1 field value); saving keeps those "
              "changes");

    const std::string notes[] = {"3 fields kept", "scripts dropped"};
    EXPECT_EQ(xfa_removed_notes(notes), (std::vector<std::string>{"XFA removed: 3 fields kept",
                                                                  "XFA removed: scripts dropped"}));
}

TEST(ScriptReportAppend, EachListKeepsItsOrderWithoutCaps) {
    js::ScriptReport target;
    target.alerts = {"a1"};
    target.errors = {"e1"};
    js::ScriptReport source;
    source.alerts = {"a2", "a3"};
    // Five messages more than kMaxMessages: appending must not trim the list to that limit.
    source.messages.assign(js::kMaxMessages + 5, "m");
    source.effects.push_back(js::ScriptEffect{js::ScriptEffect::Beep{}});
    source.errors = {"e2"};
    js::append(target, std::move(source));
    EXPECT_EQ(target.alerts, (std::vector<std::string>{"a1", "a2", "a3"}));
    EXPECT_EQ(target.messages.size(), js::kMaxMessages + 5);
    ASSERT_EQ(target.effects.size(), 1u);
    EXPECT_EQ(target.errors, (std::vector<std::string>{"e1", "e2"}));
}

ReplySource reply(std::string id, std::string to, std::string contents = {}) {
    ReplySource r;
    r.author = "Bo";
    r.date = "D:2024";
    r.id = std::move(id);
    r.in_reply_to = std::move(to);
    // Without text the contents stay unset, and the reply is then written as its heading line
    // alone.
    if (!contents.empty())
        r.contents = std::move(contents);
    return r;
}

TEST(CommentReplies, NestedRepliesWithTheirLinesAndNoStatusReplies) {
    ReplySource status = reply("s", "top", "Accepted");
    status.review_state = "Accepted";
    // This one has no id, so nothing can answer it, and its missing author and date are written as
    // empty text. It comes after the status reply in the list but is written right under "r1", the
    // comment it answers.
    ReplySource anonymous = reply("", "r1");
    anonymous.id.reset();
    anonymous.author.reset();
    anonymous.date.reset();
    const ReplySource comments[] = {reply("r1", "top", "two\r\nwords"), status, anonymous,
                                    reply("r2", "top", "end\n")};
    std::string out;
    write_comment_replies(out, comments, "top", 0);
    EXPECT_EQ(out,
              "    Author: Bo  Subject: Reply  Date: D:2024\n"
              "    two\n"
              "    words\n"
              "        Author:   Subject: Reply  Date: \n"
              "    Author: Bo  Subject: Reply  Date: D:2024\n"
              "    end\n");
}

TEST(CommentReplies, DeepChainsAreCutAndRepeatedIdsCannotMultiplyTheOutput) {
    auto count_lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
    std::vector<ReplySource> chain;
    // Comment 1 answers "0", comment 2 answers 1, and so on to 70. With no contents each takes one
    // line, so lines count comments: 1 to 65 fill levels 0 to 64, and 66 to 70 are cut.
    for (int i = 0; i < 70; ++i)
        chain.push_back(reply(std::to_string(i + 1), std::to_string(i)));
    std::string out;
    write_comment_replies(out, chain, "0", 0);
    EXPECT_EQ(count_lines(out), 65) << "levels 0 to 64";

    // Twenty comments that all carry the same id and answer it: each is written once.
    const std::vector<ReplySource> loop(20, reply("x", "x"));
    out.clear();
    // Followed naively, each of the twenty would bring all twenty again one level down,
    // multiplying the output by twenty per level until the depth limit.
    write_comment_replies(out, loop, "x", 0);
    EXPECT_EQ(count_lines(out), 20);
}

}  // namespace
}  // namespace folionix::engine
