/*
 * Pins the texts shown for signing errors and messages. The error cases compare whole display
 * strings, some with a prefix such as "malformed data: " and some passed through as given. The
 * message cases fill {} slots from a List, a Text or a Pair, and use shout as the translator, so
 * that upper case marks each part it handled. The last test runs fill_slot by itself on edge
 * cases.
 */
#include <gtest/gtest.h>

#include "sign/error.hpp"
#include "sign/message.hpp"

namespace folionix::sign {
namespace {

TEST(SignErrors, DisplayTexts) {
    EXPECT_EQ(Error::malformed("truncated DER").to_string(), "malformed data: truncated DER");
    EXPECT_EQ(Error::unsupported("digest 1.2.3.4").to_string(), "not supported: digest 1.2.3.4");
    EXPECT_EQ(Error::password_incorrect().to_string(), "the password is incorrect");
    EXPECT_EQ(Error::crypto("RSA signing failed").to_string(), "RSA signing failed");
    EXPECT_EQ(Error::document("the field has no widget").to_string(), "the field has no widget");
    EXPECT_EQ(Error::pdf(cos::Error::not_pdf()).to_string(), cos::Error::not_pdf().to_string());
    EXPECT_EQ(fmt::format("{}", Error::malformed("x")), "malformed data: x");
}

// Upper-cases what it translates, so that a test sees which parts went through it.
std::string shout(std::string_view english) {
    std::string out(english);
    for (char& c : out) {
        // toupper takes values in the range of unsigned char; a negative char passed straight in
        // would be undefined behaviour.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

TEST(SignMessages, Rendering) {
    const Message list(
        "The document has been modified since this timestamp was applied, but the changes are "
        "permitted ({}).",
        MessageArg{MessageArg::List{{"form filling", "comments"}}});
    EXPECT_EQ(list.text(),
              "The document has been modified since this timestamp was applied, but the changes "
              "are permitted (form filling, comments).");
    // Unlike a Text, the members of a List go through the translator. The whole list takes one
    // slot, so the second {} stays.
    EXPECT_EQ(Message("a ({}) {}", MessageArg{MessageArg::List{{"x", "y"}}}).render(shout),
              "A (X, Y) {}");
    EXPECT_EQ(Message("empty ({})", MessageArg{MessageArg::List{}}).text(), "empty ()");

    // A Text argument is never translated.
    const Message text("The signature could not be read ({}).",
                       MessageArg{MessageArg::Text{"malformed data: truncated DER"}});
    EXPECT_EQ(text.render(shout), "THE SIGNATURE COULD NOT BE READ (malformed data: truncated DER).");

    // A Pair fills two slots in order, which leaves the third as it is.
    const Message pair("{} until {} {}", MessageArg{MessageArg::Pair{"a", "b"}});
    EXPECT_EQ(pair.text(), "a until b {}");
    // A translation that lost a slot shows without the arguments.
    EXPECT_EQ(pair.render([](std::string_view) { return std::string("only {} here"); }),
              "only {} here");
    EXPECT_EQ(Message("No slot").render(shout), "NO SLOT");
}

TEST(SignMessages, FillSlotReplacesOnlyTheFirstSlot) {
    // The last row puts a slot inside the argument: the inserted "{}" stays in the result and is
    // not filled again.
    const struct {
        std::string_view text, argument, filled;
    } cases[] = {
        {"page {} of {}", "2", "page 2 of {}"},
        {"no slot", "x", "no slot"},
        {"{}", "", ""},
        {"brace { } apart", "x", "brace { } apart"},
        {"ends {}", "a {} b", "ends a {} b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Message::fill_slot(std::string(c.text), c.argument), c.filled) << c.text;
    }
}

}  // namespace
}  // namespace folionix::sign
