// The host methods of an XFA JavaScript run: each records a request in the arena's change
// list, which the engine acts on after the run; nothing reaches the user during it.
#include <string>

#include "base/white_space.hpp"
#include "js/host/support.hpp"
#include "js/host/xfa_host.hpp"

namespace folionix::js::xfa {
namespace {

// Callers convert their arguments before they come here: a conversion may run script code that
// reads nodes, and that would conflict with this write borrow and stop the run.
bool record(JSContext* cx, JS::CallArgs& args, Effect effect) {
    DomBorrow dom(cx, true);
    if (!dom) return false;
    dom->record_effect(std::move(effect));
    args.rval().setUndefined();
    return true;
}

// A call without arguments reads as undefined and so gives the empty text.
bool first_text(JSContext* cx, const JS::CallArgs& args, std::string& out) {
    JS::RootedValue first(cx, args.get(0));
    return to_text(cx, first, out);
}

}  // namespace

// The answer 1 is given at once, as no box has been shown yet. It has to be set after record,
// which sets the result to undefined.
bool xfa_message_box(JSContext* cx, JS::CallArgs& args) {
    std::string message;
    if (!first_text(cx, args, message)) return false;
    if (!record(cx, args, Effect{Effect::Kind::Message, std::move(message), {}, {}})) return false;
    args.rval().setInt32(1);
    return true;
}

bool xfa_reset_data(JSContext* cx, JS::CallArgs& args) {
    std::string list;
    if (!first_text(cx, args, list)) return false;
    // The names arrive as one text separated by commas and travel as a list in the effect's last
    // field.
    return record(cx, args,
                  Effect{Effect::Kind::ResetData, {}, {}, base::trimmed_pieces(list, ',')});
}

bool xfa_print(JSContext* cx, JS::CallArgs& args) { return record(cx, args, Effect{Effect::Kind::Print, {}, {}, {}}); }

bool xfa_beep(JSContext* cx, JS::CallArgs& args) { return record(cx, args, Effect{Effect::Kind::Beep, {}, {}, {}}); }

bool xfa_goto_url(JSContext* cx, JS::CallArgs& args) {
    std::string address;
    if (!first_text(cx, args, address)) return false;
    return record(cx, args, Effect{Effect::Kind::GotoUrl, std::move(address), {}, {}});
}

bool xfa_set_focus(JSContext* cx, JS::CallArgs& args) {
    JS::RootedValue first(cx, args.get(0));
    std::optional<std::size_t> node;
    if (first.isObject()) {
        // An object that is not a node makes node_of_value throw. That exception is cleared, and
        // the argument is then taken as text like any other value.
        std::size_t index = 0;
        if (node_of_value(cx, first, index)) node = index;
        else JS_ClearPendingException(cx);
    }
    std::string text;
    if (!node && !to_text(cx, first, text)) return false;
    DomBorrow dom(cx, true);
    if (!dom) return false;
    if (node) {
        const auto facts = dom->node(*node);
        // A position the arena has no node for gives an empty expression.
        text = facts ? facts->som_expression : std::string();
    } else if (const auto found = dom->resolve_som(dom->current(), text); !found.empty()) {
        // A text is searched from the current node and replaced by the first match's full
        // expression. Without a match it is recorded as the script wrote it.
        text = dom->node(found.front())->som_expression;
    }
    dom->record_effect(Effect{Effect::Kind::SetFocus, std::move(text), {}, {}});
    args.rval().setUndefined();
    return true;
}

bool xfa_exec_menu_item(JSContext* cx, JS::CallArgs& args) {
    std::string command;
    if (!first_text(cx, args, command)) return false;
    DomBorrow dom(cx, true);
    if (!dom) return false;
    // Both save commands record the same effect. Any other command except "Print" records nothing
    // and still succeeds.
    if (command == "Save" || command == "SaveAs") dom->record_effect(Effect{Effect::Kind::Save, {}, {}, {}});
    else if (command == "Print") dom->record_effect(Effect{Effect::Kind::Print, {}, {}, {}});
    args.rval().setUndefined();
    return true;
}

// Node objects offer this native as their recalculate method too. The request does not say which
// node it was called on.
bool xfa_recalculate(JSContext* cx, JS::CallArgs& args) {
    return record(cx, args, Effect{Effect::Kind::Recalculate, {}, {}, {}});
}

// Also what a node's remerge method calls.
bool xfa_relayout(JSContext* cx, JS::CallArgs& args) {
    return record(cx, args, Effect{Effect::Kind::Relayout, {}, {}, {}});
}

namespace {

// The page natives differ just in the number they read from the document's facts, which Read picks
// under a read borrow.
template <typename Read>
bool page_number(JSContext* cx, JS::CallArgs& args, Read read) {
    DomBorrow dom(cx, false);
    if (!dom) return false;
    args.rval().setNumber(static_cast<double>(read(dom->document())));
    return true;
}

}  // namespace

bool xfa_page(JSContext* cx, JS::CallArgs& args) {
    // Counted from one here and from zero in xfa_abs_page: on the first page current_page is 0, so
    // this gives 1 and the other 0.
    return page_number(cx, args, [](const DocumentFacts& facts) { return facts.current_page + 1; });
}

bool xfa_abs_page(JSContext* cx, JS::CallArgs& args) {
    return page_number(cx, args, [](const DocumentFacts& facts) { return facts.current_page; });
}

bool xfa_page_count(JSContext* cx, JS::CallArgs& args) {
    return page_number(cx, args, [](const DocumentFacts& facts) { return facts.page_count; });
}

bool xfa_println(JSContext* cx, JS::CallArgs& args) {
    std::string line;
    if (!first_text(cx, args, line)) return false;
    DomBorrow dom(cx, true);
    if (!dom) return false;
    // The line goes straight to the arena's print_line and not into an effect.
    dom->print_line(line);
    args.rval().setUndefined();
    return true;
}

// Takes no borrow, so unlike its neighbours it also answers outside an XFA run.
bool answers_zero(JSContext*, JS::CallArgs& args) {
    args.rval().setInt32(0);
    return true;
}

}  // namespace folionix::js::xfa
