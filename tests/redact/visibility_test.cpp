// Whether optional content is hidden, and which off groups visible content still needs.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "cos/parser.hpp"
#include "redact/interp/interpret.hpp"
#include "redact/interp/visibility.hpp"

namespace folionix::redact::interp {
namespace {

cos::Object parsed(const std::string& text) {
    const cos::ByteView bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    cos::parser::Lexer lexer(bytes);
    auto object = cos::parser::parse_object(lexer, 0);
    EXPECT_TRUE(object) << text;
    return object ? std::move(*object) : cos::Object();
}

TEST(RedactVisibility, MembershipPoliciesExpressionsAndKeptGroups) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId off = doc.add_object(parsed("<< /Type /OCG /Name (off) >>"));
    const cos::ObjectId on = doc.add_object(parsed("<< /Type /OCG /Name (on) >>"));
    const std::set<cos::ObjectId> offs{off};
    const std::string groups = fmt::format("[{} 0 R {} 0 R]", off.number, on.number);
    struct Case {
        std::string ocmd;
        bool hidden;
        bool keeps_off;
    };
    const std::vector<Case> cases{
        {"<< /Type /OCMD /OCGs " + groups + " >>", false, true},
        {"<< /Type /OCMD /OCGs " + groups + " /P /AllOn >>", true, false},
        {"<< /Type /OCMD /OCGs " + groups + " /P /AnyOff >>", false, true},
        {"<< /Type /OCMD /OCGs " + groups + " /P /AllOff >>", true, false},
        {fmt::format("<< /Type /OCMD /VE [/Not {} 0 R] >>", off.number), false, true},
        {fmt::format("<< /Type /OCMD /VE [/And {} 0 R {} 0 R] >>", off.number, on.number), true, false},
        {"<< /Type /OCMD /VE [/Nand 1] >>", false, true},  // unreadable: every off group stays
        // Undecided but visible: an operator the evaluation does not know, or Not with two
        // operands, keeps every off group although the expression names none of them.
        {fmt::format("<< /Type /OCMD /VE [/Not {0} 0 R {0} 0 R] >>", on.number), false, true},
        {fmt::format("<< /Type /OCMD /VE [/Xor {} 0 R] >>", on.number), false, true},
        {"<< /Type /OCMD >>", false, false},
    };
    const auto removing = [&] {
        PassContext context;
        context.remove_hidden_content = true;
        context.off_groups = offs;
        return context;
    };
    for (const Case& c : cases) {
        PassContext context = removing();
        EXPECT_EQ(optional_content_hidden(context, doc, parsed(c.ocmd)), c.hidden) << c.ocmd;
        EXPECT_EQ(context.kept_off_groups.contains(off), c.keeps_off) << c.ocmd;
        EXPECT_TRUE(context.oc_decisions.empty()) << "a direct dictionary is not cached";
    }
    PassContext context = removing();
    EXPECT_TRUE(optional_content_hidden(context, doc, cos::Object(off))) << "a group that is off";
    EXPECT_FALSE(optional_content_hidden(context, doc, cos::Object(on)));
    // Only a decided membership or an off group is remembered; a group that is on is not.
    EXPECT_EQ(context.oc_decisions, (std::map<cos::ObjectId, bool>{{off, true}}));

    PassContext keeping = removing();
    keeping.remove_hidden_content = false;
    EXPECT_FALSE(optional_content_hidden(keeping, doc, cos::Object(off)))
        << "nothing is hidden unless hidden content is removed";
}

// The decision cached for a reference answers later asks without looking at the object again.
TEST(RedactVisibility, AReferencedDecisionIsTakenFromTheContext) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId off = doc.add_object(parsed("<< /Type /OCG /Name (off) >>"));
    const cos::ObjectId ocmd =
        doc.add_object(parsed(fmt::format("<< /Type /OCMD /OCGs [{} 0 R] >>", off.number)));
    PassContext context;
    context.remove_hidden_content = true;
    context.off_groups = {off};
    context.oc_decisions = {{ocmd, false}};
    EXPECT_FALSE(optional_content_hidden(context, doc, cos::Object(ocmd)));
    EXPECT_TRUE(context.kept_off_groups.empty()) << "kept groups grow on the first decision only";
    context.oc_decisions.clear();
    EXPECT_TRUE(optional_content_hidden(context, doc, cos::Object(ocmd)));
    EXPECT_EQ(context.oc_decisions.at(ocmd), true);
}

// Sections of the same referenced property are decided once per page, each with the same
// outcome, and the off groups a visible one keeps stay kept on every use.
TEST(RedactVisibility, ReferencedPropertiesAreDecidedOncePerPage) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId off = doc.add_object(parsed("<< /Type /OCG /Name (off) >>"));
    const cos::ObjectId on = doc.add_object(parsed("<< /Type /OCG /Name (on) >>"));
    const std::string groups = fmt::format("[{} 0 R {} 0 R]", off.number, on.number);
    const cos::ObjectId visible = doc.add_object(parsed("<< /Type /OCMD /OCGs " + groups + " >>"));
    const cos::ObjectId hidden = doc.add_object(parsed("<< /Type /OCMD /OCGs " + groups + " /P /AllOn >>"));
    const cos::Dictionary resources{{"Properties", cos::Dictionary{{"V", visible}, {"H", hidden}}}};
    const std::string text = "/OC /V BDC (a) Tj EMC /OC /H BDC (c) Tj EMC /OC /V BDC (b) Tj EMC "
                             "/OC /H BDC (d) Tj EMC";
    const std::vector<cos::Bytes> streams{cos::Bytes(text.begin(), text.end())};
    ContentCounters counters;
    PassContext context;
    context.remove_hidden_content = true;
    context.off_groups = {off};
    context.report = &counters;
    const ContentOutcome outcome = redact_content(doc, context, streams, resources, geom::Matrix{});
    EXPECT_EQ(context.hidden_content_count, 2u);
    EXPECT_EQ(context.oc_decisions.size(), 2u);
    EXPECT_TRUE(context.kept_off_groups.contains(off));
    ASSERT_TRUE(outcome.streams.front());
    const std::string written(outcome.streams.front()->begin(), outcome.streams.front()->end());
    EXPECT_NE(written.find("(b) Tj"), std::string::npos) << written;
    EXPECT_EQ(written.find("(d) Tj"), std::string::npos) << written;
}

// An XObject whose OC entry is a dictionary of its own is decided once and counted at each
// invocation; the count, like the decisions, lives in the context the caller lent.
TEST(RedactVisibility, AnXObjectsOwnOptionalContentIsDecidedOnce) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId off = doc.add_object(parsed("<< /Type /OCG /Name (off) >>"));
    cos::Dictionary form_dict = *parsed(fmt::format(
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /OC << /Type /OCMD /OCGs [{} 0 R] >> >>",
        off.number)).as_dict();
    const std::string drawn = "(x) Tj";
    const cos::ObjectId form =
        doc.add_object(cos::Stream::make(std::move(form_dict), cos::Bytes(drawn.begin(), drawn.end())));
    const cos::Dictionary resources{{"XObject", cos::Dictionary{{"Fx", form}}}};
    const std::string text = "/Fx Do 1 0 0 1 5 5 cm /Fx Do";
    const std::vector<cos::Bytes> streams{cos::Bytes(text.begin(), text.end())};
    ContentCounters counters;
    PassContext context;
    context.remove_hidden_content = true;
    context.off_groups = {off};
    context.report = &counters;
    const ContentOutcome outcome = redact_content(doc, context, streams, resources, geom::Matrix{});
    EXPECT_EQ(context.hidden_content_count, 2u);
    ASSERT_EQ(context.xobject_visibility.size(), 1u);
    EXPECT_TRUE(context.xobject_visibility.at(form));
    EXPECT_TRUE(context.oc_decisions.empty());  // a direct dictionary is not a referenced property
    EXPECT_EQ(outcome.dropped_xobject_names, (std::vector<std::string>{"Fx", "Fx"}));
    ASSERT_TRUE(outcome.streams.front());
    const std::string written(outcome.streams.front()->begin(), outcome.streams.front()->end());
    EXPECT_EQ(written.find("Do"), std::string::npos) << written;
}

// One expression read three ways: its value, whether it may depend on an off group, and the off
// groups it names. A group written inline, an operator it does not know, Not over two operands
// and an expression that contains itself cannot be read.
TEST(RedactVisibility, ExpressionsAreValuedScannedAndCollected) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId off = doc.add_object(parsed("<< /Type /OCG >>"));
    const cos::ObjectId on = doc.add_object(parsed("<< /Type /OCG >>"));
    const cos::ObjectId looped = doc.add_object(cos::Object());
    doc.replace_object(looped.number, looped.generation,
                       parsed(fmt::format("[/Or {} 0 R]", looped.number)));
    const std::set<cos::ObjectId> offs{off};
    const std::string g_off = fmt::format("{} 0 R", off.number);
    const std::string g_on = fmt::format("{} 0 R", on.number);
    using V = ExprVisibility;
    struct Case {
        std::string expression;
        V value;
        bool may_involve_off;
        bool collected;
        std::set<cos::ObjectId> named_off;
    };
    const Case cases[] = {
        {g_off, V::Off, true, true, {off}},
        {g_on, V::On, false, true, {}},
        {"[/Not " + g_off + "]", V::On, true, true, {off}},
        {"[/Or " + g_on + " " + g_off + "]", V::On, true, true, {off}},
        {"[/And " + g_on + " " + g_on + "]", V::On, false, true, {}},
        {"[/Not " + g_on + " " + g_off + "]", V::Undecided, true, false, {}},
        {"[/And " + g_on + " << /Type /OCG >>]", V::Undecided, true, false, {}},
        {"[/Xor " + g_on + "]", V::Undecided, false, false, {}},
        {"[/Or]", V::Undecided, false, false, {}},
        {fmt::format("{} 0 R", looped.number), V::Undecided, true, false, {}},
    };
    for (const Case& c : cases) {
        const cos::Object expression = parsed(c.expression);
        ExpressionWalk value{doc, offs, {}};
        EXPECT_EQ(evaluate_visibility_expression(expression, 0, value), c.value) << c.expression;
        ExpressionWalk scan{doc, offs, {}};
        EXPECT_EQ(expression_may_involve_off_group(expression, 0, scan), c.may_involve_off)
            << c.expression;
        ExpressionWalk collect{doc, offs, {}};
        std::set<cos::ObjectId> named;
        EXPECT_EQ(collect_expression_off_groups(expression, 0, collect, named), c.collected)
            << c.expression;
        if (c.collected) {
            EXPECT_EQ(named, c.named_off) << c.expression;
        }
    }
    EXPECT_EQ(name_bytes(cos::Object::name("AllOn")), "AllOn");
    EXPECT_FALSE(name_bytes(parsed("(AllOn)")));
}

}  // namespace
}  // namespace folionix::redact::interp
