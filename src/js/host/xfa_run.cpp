/*
 * Runs one form event's script in a fresh SpiderMonkey global and hands back its value or its
 * failure. run_javascript makes the global and enters its realm, then evaluate_request prepares
 * the built-ins, compiles the runner, hangs the host objects and form names on the global, and
 * calls the runner with the source. The object builders in between return null on failure, and put
 * turns that into false, so one failed step ends the whole setup. The native functions share state
 * through the RunSlot, which borrows the Dom and the host roots for the length of the run. The
 * runner must be compiled before the form names are bound.
 */
#include "js/host/xfa_run.hpp"

#include <optional>

#include "js/host/big_int_digits.hpp"
#include "js/host/big_int_reading.hpp"
#include "js/host/natives.hpp"
#include "js/host/string_normalize.hpp"
#include "js/host/string_search.hpp"
#include "js/host/support.hpp"
#include "js/host/uncounted_built_ins.hpp"
#include "js/host/xfa_host.hpp"
#include "js/xfa/scope_names.hpp"

namespace folionix::js::xfa {
namespace {

// The default ops include the trace hook SpiderMonkey requires of a global, which keeps the
// realm's own objects alive during collection.
const JSClass kXfaGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps};

// Built before any form name is bound and called with the source as its argument, so that the
// script is a direct eval inside a function whose `this` is the event's node: a node called eval
// or __xfa_src cannot change what runs.
constexpr std::string_view kRunner =
    "(function (eval) { return function (__xfa_src) { return eval(__xfa_src); }; })(eval)";

// Accepts null so that a builder call can be nested directly as the argument. The pointer arrives
// unrooted, so it has to go into a rooted value before anything that can trigger a collection.
bool put(JSContext* cx, JS::HandleObject object, const char* name, JSObject* made,
         unsigned attributes) {
    if (!made) return false;
    JS::RootedValue value(cx, JS::ObjectValue(*made));
    return define_value(cx, object, name, value, attributes);
}

// Page numbers and title are copied from the facts when the object is built. The current page goes
// in exactly as the facts give it, with no shift between zero-based and one-based counting.
JSObject* host_object(JSContext* cx, const DocumentFacts& facts) {
    JS::RootedObject host(cx, object_with(cx, {{"messageBox", native<xfa_message_box>, 4},
                                               {"resetData", native<xfa_reset_data>, 1},
                                               {"print", native<xfa_print>, 8},
                                               {"beep", native<xfa_beep>, 1},
                                               {"gotoURL", native<xfa_goto_url>, 2},
                                               {"setFocus", native<xfa_set_focus>, 1},
                                               {"response", native<answers_null>, 4},
                                               {"openList", native<answers_undefined>, 1},
                                               {"exportData", native<answers_undefined>, 2},
                                               {"importData", native<answers_undefined>, 1},
                                               {"pageDown", native<answers_undefined>, 0},
                                               {"pageUp", native<answers_undefined>, 0},
                                               {"getFocus", native<answers_undefined>, 0}}));
    if (!host) return nullptr;
    JS::RootedValue yes(cx, JS::TrueValue());
    // The chain stops at the first define that fails, so no further engine call is made while an
    // exception is pending.
    const bool ok =
        define_number(cx, host, "currentPage", static_cast<double>(facts.current_page),
                      kConfigurableOnly) &&
        define_number(cx, host, "numPages", static_cast<double>(facts.page_count),
                      kConfigurableOnly) &&
        define_string(cx, host, "name", "Acrobat", kFrozen) &&
        define_string(cx, host, "appType", "Exchange-Pro", kFrozen) &&
        define_string(cx, host, "version", "11", kFrozen) &&
        define_string(cx, host, "variation", "Full", kFrozen) &&
        define_string(cx, host, "language", "en", kFrozen) &&
        define_string(cx, host, "platform", "WIN", kFrozen) &&
        define_value(cx, host, "calculationsEnabled", yes, kConfigurableOnly) &&
        define_value(cx, host, "validationsEnabled", yes, kConfigurableOnly) &&
        define_string(cx, host, "title", facts.title, kConfigurableOnly);
    // The root ends with this function, so the caller receives a bare pointer and must root it
    // before the next allocation. The other builders return in the same way.
    return ok ? host.get() : nullptr;
}

JSObject* layout_object(JSContext* cx) {
    // pageCount and absPageCount share one native, as do relayout and relayoutPageArea. The
    // measuring methods all go to answers_zero, so a script can call them but learns no real
    // positions from them.
    JS::RootedObject layout(cx, object_with(cx, {{"page", native<xfa_page>, 1},
                                                 {"absPage", native<xfa_abs_page>, 1},
                                                 {"pageCount", native<xfa_page_count>, 0},
                                                 {"absPageCount", native<xfa_page_count>, 0},
                                                 {"relayout", native<xfa_relayout>, 0},
                                                 {"relayoutPageArea", native<xfa_relayout>, 0},
                                                 {"h", native<answers_zero>, 2},
                                                 {"w", native<answers_zero>, 2},
                                                 {"x", native<answers_zero>, 2},
                                                 {"y", native<answers_zero>, 2},
                                                 {"pageSpan", native<answers_zero>, 1}}));
    if (!layout) return nullptr;
    JS::RootedValue yes(cx, JS::TrueValue());
    return define_value(cx, layout, "ready", yes, kFrozen) ? layout.get() : nullptr;
}

// The target must not be null, since it is dereferenced below; evaluate_request checks this first.
// If the old text is 12 and the new text is 123, prevText reads 12 while newText and fullText both
// read 123; change stays empty and the selection stays at 0.
JSObject* event_object(JSContext* cx, const Request& request, JS::HandleObject target) {
    JS::RootedObject event(cx, object_with(cx, {{"emit", native<answers_undefined>, 0},
                                                {"reset", native<answers_undefined>, 0}}));
    if (!event) return nullptr;
    JS::RootedValue no(cx, JS::FalseValue());
    JS::RootedValue node(cx, JS::ObjectValue(*target));
    bool ok = define_string(cx, event, "name", request.activity, kOpen) &&
              define_string(cx, event, "newText", request.new_text, kOpen) &&
              define_string(cx, event, "prevText", request.prev_text, kOpen) &&
              define_string(cx, event, "fullText", request.new_text, kOpen) &&
              define_string(cx, event, "change", "", kOpen) &&
              define_value(cx, event, "target", node, kOpen) &&
              define_number(cx, event, "selStart", 0, kOpen) &&
              define_number(cx, event, "selEnd", 0, kOpen) &&
              define_number(cx, event, "commitKey", 0, kOpen);
    // Once ok is false the remaining passes define nothing, which leaves the first failure as the
    // one reported.
    for (const char* flag : {"cancelAction", "reenter", "shift", "modifier", "keyDown"})
        ok = ok && define_value(cx, event, flag, no, kOpen);
    return ok ? event.get() : nullptr;
}

// The form, the record and datasets.data are all made from node 0, so scripts that take any of
// these routes start at the same place in the Dom. Only resolveNode is given the current node.
JSObject* xfa_object(JSContext* cx, const DocumentFacts& facts, std::size_t current,
                     JS::HandleObject event) {
    JS::RootedObject xfa(cx, object_with(cx, {{"recalculate", native<xfa_recalculate>, 1},
                                              {"remerge", native<xfa_relayout>, 0}}));
    if (!xfa) return nullptr;
    JS::RootedObject datasets(cx, JS_NewPlainObject(cx));
    if (!datasets || !put(cx, datasets, "data", node_object(cx, 0), kConfigurableOnly))
        return nullptr;
    // This is the same object that evaluate_request binds as the global event, so a change made
    // through xfa.event is also seen through event.
    JS::RootedValue value(cx, JS::ObjectValue(*event));
    const bool ok =
        put(cx, xfa, "form", node_object(cx, 0), kConfigurableOnly) &&
        put(cx, xfa, "host", host_object(cx, facts), kOpen) &&
        put(cx, xfa, "layout", layout_object(cx), kOpen) &&
        define_value(cx, xfa, "event", value, kOpen) &&
        put(cx, xfa, "datasets", datasets, kOpen) &&
        put(cx, xfa, "record", node_object(cx, 0), kConfigurableOnly) &&
        put(cx, xfa, "template", template_proxy(cx), kConfigurableOnly) &&
        put(cx, xfa, "resolveNode", resolve_function(cx, current, false), kConfigurableOnly) &&
        put(cx, xfa, "resolveNodes", resolve_nodes_function(cx), kConfigurableOnly);
    return ok ? xfa.get() : nullptr;
}

JSObject* app_object(JSContext* cx) {
    JS::RootedObject app(cx, JS_NewPlainObject(cx));
    if (!app) return nullptr;
    // The four timer methods map to answers_undefined, so setTimeOut gives the script no timer id
    // that it could later pass to clearTimeOut.
    const Method methods[] = {{"alert", native<xfa_message_box>, 4},
                              {"beep", native<xfa_beep>, 1},
                              {"response", native<answers_null>, 1},
                              {"launchURL", native<xfa_goto_url>, 2},
                              {"execMenuItem", native<xfa_exec_menu_item>, 1},
                              {"setTimeOut", native<answers_undefined>, 2},
                              {"setInterval", native<answers_undefined>, 2},
                              {"clearTimeOut", native<answers_undefined>, 1},
                              {"clearInterval", native<answers_undefined>, 1}};
    for (const Method& method : methods)
        if (!JS_DefineFunction(cx, app, method.name, method.call, method.length, kFrozen))
            return nullptr;
    // These values differ in form from those on xfa.host: the version is the number 24 here and
    // the string 11 there, and the language is ENU here and en there. Keep the two lists apart.
    const bool ok = define_string(cx, app, "viewerType", "Exchange-Pro", kFrozen) &&
                    define_string(cx, app, "viewerVariation", "Full", kFrozen) &&
                    define_number(cx, app, "viewerVersion", 24, kFrozen) &&
                    define_string(cx, app, "platform", "WIN", kFrozen) &&
                    define_string(cx, app, "language", "ENU", kFrozen);
    return ok ? app.get() : nullptr;
}

JSObject* console_object(JSContext* cx) {
    return object_with(cx, {{"println", native<xfa_println>, 1},
                            {"show", native<answers_undefined>, 0},
                            {"hide", native<answers_undefined>, 0},
                            {"clear", native<answers_undefined>, 0}});
}

// Names are defined in list order, and a failure leaves the earlier ones in place, so the caller
// has to give up the global. This runs after xfa, event, app, console and util are bound, so a
// form name equal to one of those is defined over it.
bool bind_scope(JSContext* cx, JS::HandleObject global, const std::vector<ScopeName>& names) {
    for (const ScopeName& name : names) {
        if (!put(cx, global, name.name.c_str(), node_object(cx, name.node), kOpen)) return false;
        if (name.manager_parent) {
            // A node named Row that has a manager parent gives the global both Row and _Row. The
            // string needs a variable of its own because put is handed a pointer into it.
            const std::string manager = "_" + name.name;
            if (!put(cx, global, manager.c_str(),
                     instance_manager_object(cx, *name.manager_parent, name.name), kOpen))
                return false;
        }
    }
    return true;
}

// Everything up to the script's value; false with the failure pending or the slot stopped.
bool evaluate_request(JSContext* cx, JS::HandleObject global, const Request& request, Dom& dom,
                      const std::function<void()>& started, Answer& answer) {
    // No form code has run yet, so these installs meet untouched built-ins, and the script can
    // never pick up a version from before them.
    if (!JS::InitRealmStandardClasses(cx) || !install_bounded_searches(cx) ||
        !install_bounded_big_int_digits(cx) || !install_bounded_big_int_reading(cx) ||
        !install_bounded_normalize(cx) ||
        !install_uncounted_built_ins(cx))
        return false;
    HostRoots roots(cx);
    if (!make_host_roots(cx, roots)) return false;
    // run_javascript reads the stop reason from the slot it was passed, so that slot must be the
    // one registered for this context.
    RunSlot& slot = *run_slot(cx);
    slot.xfa_roots = &roots;
    // The engine names the places of the form's script by the runner's eval of it.
    slot.texts.add("script", kRunner);
    // The key must match the name SpiderMonkey gives to eval code, built from the file name and
    // line set for the runner below. Changing either there means changing this text too.
    slot.texts.add("script line 1 > eval", request.source);
    // Clears the pointer on every return path. Being declared after roots, it is destroyed first,
    // so the slot never points at roots that are already gone.
    struct Unset {
        RunSlot& slot;
        ~Unset() { slot.xfa_roots = nullptr; }
    } unset{slot};

    JS::RootedValue runner(cx);
    {
        JS::CompileOptions options(cx);
        options.setFileAndLine("script", 1);
        JS::SourceText<mozilla::Utf8Unit> text;
        // The runner text has static storage, so the engine can borrow it without copying or
        // freeing it. Evaluating it leaves the inner function in runner, with the real eval
        // already captured.
        if (!text.init(cx, kRunner.data(), kRunner.size(), JS::SourceOwnership::Borrowed) ||
            !JS::Evaluate(cx, options, text, &runner))
            return false;
    }
    JS::RootedObject target(cx, node_object(cx, dom.current()));
    if (!target) return false;
    JS::RootedObject event(cx, event_object(cx, request, target));
    if (!event) return false;
    JS::RootedValue event_value(cx, JS::ObjectValue(*event));
    if (!put(cx, global, "xfa", xfa_object(cx, dom.document(), dom.current(), event),
             kConfigurableOnly) ||
        !define_value(cx, global, "event", event_value, kConfigurableOnly) ||
        !put(cx, global, "app", app_object(cx), kConfigurableOnly) ||
        !put(cx, global, "console", console_object(cx), kConfigurableOnly) ||
        !put(cx, global, "util", make_util_object(cx), kConfigurableOnly) ||
        !bind_scope(cx, global, scope_names(dom)))
        return false;

    // Marks the end of setup and must hold a callable. It is not called when an earlier step
    // fails, so a caller cannot count on it for every request.
    started();
    // Requested after started(), so the interrupt callback next runs with the script counted as
    // begun.
    JS_RequestInterruptCallbackCanWait(cx);
    JS::RootedValueArray<1> source(cx);
    if (!set_string(cx, source[0], request.source)) return false;
    JS::RootedValue self(cx, JS::ObjectValue(*target));
    JS::RootedValue result(cx);
    // The value is that of the last expression evaluated: a source of "var a = 2; a + 3" gives 5.
    if (!JS::Call(cx, self, runner, source, &result)) return false;
    // An undefined value leaves both result and truth unset, which keeps it distinct from a script
    // that returned an empty string.
    if (result.isUndefined()) return true;
    std::string text;
    // Converting an object can run the script's own toString, which may throw or be stopped. A
    // stop fails the whole run; a plain throw is dropped and the result becomes empty text,
    // because the script itself had already finished.
    if (!to_text(cx, result, text)) {
        if (slot.stopped != StopReason::None) return false;
        JS_ClearPendingException(cx);
        text.clear();
    }
    answer.result = std::move(text);
    // Only a real boolean sets truth. A script ending in 0 or in the string "false" leaves it
    // unset, so callers can tell a refusal from an ordinary value.
    if (result.isBoolean()) answer.truth = result.toBoolean();
    return true;
}

}  // namespace

// Each call gets its own global, so variables left by one event's script are not visible to the
// next. The Dom is only borrowed and must outlive the call.
Answer run_javascript(JSContext* cx, RunSlot& slot, const Request& request, Dom& dom,
                      const std::function<void()>& started) {
    Answer answer;
    slot.dom = &dom;
    {
        JS::RealmOptions options;
        JS::RootedObject global(cx, JS_NewGlobalObject(cx, &kXfaGlobalClass, nullptr,
                                                       JS::FireOnNewGlobalHook, options));
        std::optional<std::string> failure;
        if (global) {
            // The failure text is read while still inside the realm, because a pending exception
            // belongs to it and turning it into text can need the realm's objects.
            JSAutoRealm realm(cx, global);
            if (!evaluate_request(cx, global, request, dom, started, answer))
                failure = failure_text(cx, slot);
        } else {
            failure = failure_text(cx, slot);
        }
        // An answer carries either an error or a value, never both. overran is true only for a
        // stop by the clock; other stops and thrown errors show up in error alone.
        if (failure) {
            answer.overran = slot.stopped == StopReason::Clock;
            answer.error = std::move(failure);
            answer.result.reset();
            answer.truth.reset();
        }
    }
    slot.dom = nullptr;
    return answer;
}

}  // namespace folionix::js::xfa
