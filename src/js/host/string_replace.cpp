// A replacement of a text found by a dear search: the places come from the sliced search, and
// what replaces each is made here as the engine would make it.
#include "js/host/string_replace.hpp"

#include <algorithm>
#include <cstddef>

#include "js/host/object_patterns.hpp"
#include "js/host/string_slices.hpp"

namespace folionix::js {
namespace {

// How many replacements are made between two looks at the interrupt.
constexpr std::size_t kMatchesBetweenLooks = 4096;

// A replacement's parts in order: the text, what it looks for, the template (none for a
// replacer function, which `replacer` then holds) and whether the template has a `$` at all.
struct Replacing {
    JS::HandleString text;
    JS::HandleString pattern;
    JS::HandleValue replacer;
    JS::HandleString template_text;
    bool template_has_forms;
};

bool append(JSContext* cx, JS::MutableHandleString result, JSString* part) {
    if (!part) return false;
    JS::RootedString rooted(cx, part);
    result.set(JS_ConcatStrings(cx, result, rooted));
    return result != nullptr;
}

bool append_slice(JSContext* cx, JS::MutableHandleString result, JS::HandleString of,
                  std::size_t start, std::size_t length) {
    if (length == 0) return true;
    return append(cx, result, JS_NewDependentString(cx, of, start, length));
}

// The template with its `$` forms filled in for the match at `position`. A text search has no
// captures, so `$1` and `$<name>` stay as written.
bool append_substitution(JSContext* cx, const Replacing& r, std::size_t position,
                         JS::MutableHandleString result) {
    const std::size_t length = JS_GetStringLength(r.template_text);
    if (!r.template_has_forms) return append_slice(cx, result, r.template_text, 0, length);
    const std::size_t text_length = JS_GetStringLength(r.text);
    const std::size_t match_end = std::min(text_length, position + JS_GetStringLength(r.pattern));
    std::size_t literal = 0;  // where the template's current literal run starts
    for (std::size_t i = 0; i + 1 < length; ++i) {
        char16_t sign = 0;
        char16_t form = 0;
        if (!JS_GetStringCharAt(cx, r.template_text, i, &sign)) return false;
        if (sign != u'$') continue;
        if (!JS_GetStringCharAt(cx, r.template_text, i + 1, &form)) return false;
        if (form != u'$' && form != u'&' && form != u'`' && form != u'\'') continue;
        if (!append_slice(cx, result, r.template_text, literal, i - literal)) return false;
        // $$ is one sign, $& the match, $` what comes before it and $' what follows it.
        const bool added =
            form == u'$'   ? append_slice(cx, result, r.template_text, i, 1)
            : form == u'&' ? append_slice(cx, result, r.text, position, match_end - position)
            : form == u'`' ? append_slice(cx, result, r.text, 0, position)
                           : append_slice(cx, result, r.text, match_end, text_length - match_end);
        if (!added) return false;
        literal = i + 2;
        ++i;
    }
    return append_slice(cx, result, r.template_text, literal, length - literal);
}

bool append_replacement(JSContext* cx, const Replacing& r, std::size_t position,
                        JS::MutableHandleString result) {
    if (r.template_text) return append_substitution(cx, r, position, result);
    JS::RootedValueArray<3> values(cx);
    values[0].setString(r.pattern);
    values[1].setNumber(static_cast<double>(position));
    values[2].setString(r.text);
    JS::RootedValue answer(cx);
    if (!JS::Call(cx, JS::UndefinedHandleValue, r.replacer, values, &answer)) return false;
    return append(cx, result, JS::ToString(cx, answer));
}

// Replaces the first match, or every one, of a text or of an object without a way of its own.
bool replace_matches(JSContext* cx, JS::CallArgs& args, bool every) {
    if (args.thisv().isNullOrUndefined()) return call_engine_as_given(cx, args);
    if (args.get(0).isObject()) {
        // replaceAll checks a regular expression's flags first: the engine does it all.
        bool reg_exp = false;
        if (every && !is_reg_exp(cx, args.get(0), reg_exp)) return false;
        if (reg_exp) return call_engine_as_given(cx, args);
        bool done = false;
        if (!call_pattern_method(cx, args, JS::SymbolCode::replace, done)) return false;
        if (done) return true;
    }
    JS::RootedString text(cx, JS::ToString(cx, args.thisv()));
    if (!text) return false;
    JS::RootedString pattern(cx, JS::ToString(cx, args.get(0)));
    if (!pattern) return false;
    JS::RootedValue replacer(cx, args.get(1));
    JS::RootedString template_text(cx);
    if (!replacer.isObject() || !JS::IsCallable(&replacer.toObject())) {
        template_text = JS::ToString(cx, replacer);
        if (!template_text) return false;
        replacer.setString(template_text);
    }
    const std::size_t length = JS_GetStringLength(text);
    const std::size_t pattern_length = JS_GetStringLength(pattern);
    if (!dear_search(length, pattern_length))
        return call_engine_on(cx, args, text, pattern, replacer);

    // Read before the answer is set: the answer takes the callee's place.
    JS::RootedValue index_of(cx, callee_slot(args, kSlicedSearchSlot));
    bool has_forms = false;
    if (template_text) {
        JS::RootedString sign(cx, JS_NewStringCopyZ(cx, "$"));
        double found = -1;
        if (!sign || !sliced_index_of(cx, index_of, template_text, sign, 0, found)) return false;
        has_forms = found >= 0;
    }
    const Replacing r{text, pattern, replacer, template_text, has_forms};
    JS::RootedString result(cx, JS_GetEmptyString(cx));
    std::size_t kept_from = 0;  // the end of the last match
    for (std::size_t matches = 1;; ++matches) {
        double found = -1;
        if (!sliced_index_of(cx, index_of, text, pattern, kept_from, found)) return false;
        if (found < 0) break;
        const auto at = static_cast<std::size_t>(found);
        if (!append_slice(cx, &result, text, kept_from, at - kept_from) ||
            !append_replacement(cx, r, at, &result))
            return false;
        kept_from = at + pattern_length;
        if (!every) break;
        if (matches % kMatchesBetweenLooks == 0 && !JS_CheckForInterrupt(cx)) return false;
    }
    if (kept_from == 0) {
        args.rval().setString(text);
        return true;
    }
    if (!append_slice(cx, &result, text, kept_from, length - kept_from)) return false;
    args.rval().setString(result);
    return true;
}

}  // namespace

bool bounded_replace(JSContext* cx, JS::CallArgs& args) { return replace_matches(cx, args, false); }

bool bounded_replace_all(JSContext* cx, JS::CallArgs& args) {
    return replace_matches(cx, args, true);
}

}  // namespace folionix::js
