// The engine normalizes a text in one step that never looks at the run's interrupt, and puts
// each run of combining marks in canonical order with an insertion sort: a letter carrying tens
// of thousands of marks of alternating classes takes seconds, and a stop cannot end it. The
// host's String.prototype.normalize hands a short text, a text of one-byte characters (none of
// them a mark) and an unknown form to the engine's own function, as it stands. A long text it
// cuts at the boundaries of the form, where the parts normalize apart: the runs between
// boundaries that are short go to the engine in pieces, and a long one is normalized by the
// program's own code (js/normal_forms.hpp) following the engine's Unicode data, with the run's
// stop looked at between pieces and inside the long runs.
#include "js/host/string_normalize.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "js/host/string_slices.hpp"
#include "js/host/support.hpp"
#include "js/normal_forms.hpp"

namespace folionix::js {
namespace {

// Below this many characters the engine's own normalization takes a few milliseconds at most.
constexpr std::size_t kLongText = std::size_t{1} << 12;
// A run between two boundaries longer than this many characters is normalized by the host.
constexpr std::size_t kLongRun = 64;
// How many characters of short runs the engine normalizes in one call.
constexpr std::size_t kPieceChars = std::size_t{1} << 16;
// How many characters the host reads of the text at a time.
constexpr std::size_t kWindowChars = std::size_t{1} << 16;
// How many runs are found between two looks at the stop.
constexpr std::size_t kRunsBetweenLooks = std::size_t{1} << 12;

// The Unicode version of the engine's data, from the headers of the ICU it carries.
constexpr UnicodeVersion engine_unicode_version() {
    constexpr std::string_view text = U_UNICODE_VERSION;
    UnicodeVersion version;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != '.'; ++i)
        version.major = static_cast<std::uint8_t>(version.major * 10 + (text[i] - '0'));
    for (++i; i < text.size() && text[i] != '.'; ++i)
        version.minor = static_cast<std::uint8_t>(version.minor * 10 + (text[i] - '0'));
    return version;
}
constexpr UnicodeVersion kEngineUnicode = engine_unicode_version();

// Bytes charged to the run for as long as the host holds them.
class Held {
  public:
    explicit Held(JSContext* cx) : cx_(cx) {}
    ~Held() {
        if (bytes_ != 0) keep_for_run(cx_, -bytes_);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    bool hold(std::size_t bytes) {
        const auto wanted = static_cast<std::int64_t>(bytes);
        if (!keep_for_run(cx_, wanted - bytes_)) return false;
        bytes_ = wanted;
        return true;
    }

  private:
    JSContext* cx_;
    std::int64_t bytes_ = 0;
};

// The form a name stands for; false for a name the engine refuses.
bool form_named(JSContext* cx, JSString* name, NormalForm& form, bool& named) {
    struct Name {
        const char* text;
        NormalForm form;
    };
    static constexpr Name kNames[] = {{"NFC", NormalForm::C},
                                      {"NFD", NormalForm::D},
                                      {"NFKC", NormalForm::KC},
                                      {"NFKD", NormalForm::KD}};
    named = false;
    for (const Name& candidate : kNames) {
        bool match = false;
        if (!JS_StringEqualsAscii(cx, name, candidate.text, &match)) return false;
        if (match) {
            form = candidate.form;
            named = true;
            return true;
        }
    }
    return true;
}

// The engine's normalize of `text` in `form_value` (a string or undefined).
bool engine_normalize(JSContext* cx, JS::HandleValue function, JS::HandleString text,
                      JS::HandleValue form_value, JS::MutableHandleValue out) {
    JS::RootedValue self(cx, JS::StringValue(text));
    JS::RootedValueArray<1> values(cx);
    values[0].set(form_value);
    return JS::Call(cx, self, function, values, out);
}

// The answer for a long text of two-byte characters, run by run. The host reads the text in
// windows of a few pages, a longer one only while it holds a long run.
class LongNormalization {
  public:
    LongNormalization(JSContext* cx, JS::HandleValue function, JS::HandleString text,
                      JS::HandleValue form_value, NormalForm form)
        : cx_(cx),
          function_(function),
          text_(text),
          form_value_(form_value),
          form_(form),
          length_(JS_GetStringLength(text)),
          window_held_(cx),
          answer_(cx, JS_GetEmptyString(cx)) {}

    bool run(JS::MutableHandleValue out) {
        std::size_t piece_start = 0;
        std::size_t runs = 0;
        // Where the search for the current run's end goes on: the places before it are known
        // to be no boundary.
        std::size_t search_from = 0;
        for (std::size_t start = 0; start < length_;) {
            if (start >= window_end()) {
                window_.clear();
                window_start_ = start;
                if (!read_more()) return false;
            }
            const std::u16string_view view(window_);
            const std::size_t end =
                window_start_ +
                normal_form_segment_end(form_, kEngineUnicode, view, search_from - window_start_);
            if (end == window_end() && end < length_) {
                // The run may go on after the window: the window keeps it and reads on.
                if (!keep_from(start) || !read_more() || run_told_to_stop(cx_)) return false;
                // The last character read before is passed over, its boundary looked at.
                search_from = std::max(start, end - 1);
                continue;
            }
            if (end - start > kLongRun) {
                if (!engine_piece(piece_start, start) ||
                    !own_run(view.substr(start - window_start_, end - start)))
                    return false;
                piece_start = end;
            } else if (end - piece_start >= kPieceChars) {
                if (!engine_piece(piece_start, end)) return false;
                piece_start = end;
            }
            start = end;
            search_from = end;
            if (++runs % kRunsBetweenLooks == 0 && run_told_to_stop(cx_)) return false;
        }
        if (!engine_piece(piece_start, length_)) return false;
        out.setString(answer_);
        return true;
    }

  private:
    std::size_t window_end() const { return window_start_ + window_.size(); }

    // Drops what the window holds before `from`.
    bool keep_from(std::size_t from) {
        if (from > window_start_) {
            window_.erase(0, from - window_start_);
            window_start_ = from;
        }
        return true;
    }

    // Reads the next characters after the window into it, and the low half of a pair it would
    // cut.
    bool read_more() {
        const std::size_t from = window_end();
        std::size_t to = std::min(length_, from + kWindowChars);
        if (to < length_) {
            char16_t last = 0;
            if (!JS_GetStringCharAt(cx_, text_, to - 1, &last)) return false;
            if (last >= 0xD800 && last <= 0xDBFF) ++to;
        }
        if (!window_held_.hold((window_.size() + to - from) * sizeof(char16_t))) return false;
        JS::RootedString part(cx_, JS_NewDependentString(cx_, text_, from, to - from));
        if (!part) return false;
        const std::size_t kept = window_.size();
        window_.resize(kept + (to - from));
        return JS_CopyStringChars(cx_, mozilla::Range<char16_t>(window_.data() + kept, to - from),
                                  part);
    }

    bool append(JS::HandleString part) {
        JSString* joined = JS_ConcatStrings(cx_, answer_, part);
        if (!joined) return false;
        answer_ = joined;
        return JS_CheckForInterrupt(cx_);
    }

    // The engine's normalization of text[from, to), whose runs are all short.
    bool engine_piece(std::size_t from, std::size_t to) {
        if (from == to) return true;
        JS::RootedString part(cx_, JS_NewDependentString(cx_, text_, from, to - from));
        if (!part) return false;
        JS::RootedValue normalized(cx_);
        if (!engine_normalize(cx_, function_, part, form_value_, &normalized)) return false;
        JS::RootedString done(cx_, normalized.toString());
        return append(done);
    }

    bool own_run(std::u16string_view run) {
        Held held(cx_);
        JSContext* cx = cx_;
        const SegmentWork work{[cx] { return run_told_to_stop(cx); },
                               [&held](std::size_t bytes) { return held.hold(bytes); }};
        std::u16string normalized;
        if (!append_segment_normal_form(form_, kEngineUnicode, run, normalized, work)) return false;
        JS::RootedString done(cx_, JS_NewUCStringCopyN(cx_, normalized.data(), normalized.size()));
        return done && append(done);
    }

    JSContext* cx_;
    JS::HandleValue function_;
    JS::HandleString text_;
    JS::HandleValue form_value_;
    NormalForm form_;
    std::size_t length_;
    std::u16string window_;
    std::size_t window_start_ = 0;
    Held window_held_;
    JS::RootedString answer_;
};

// Whether the engine's own normalization of the text is short: a text of one-byte characters
// has no combining marks.
bool engine_is_quick(JSString* text) {
    return JS_GetStringLength(text) < kLongText || JS::StringHasLatin1Chars(text) ||
           !normal_forms_available();
}

bool bounded_normalize(JSContext* cx, JS::CallArgs& args) {
    if (args.thisv().isNullOrUndefined() ||
        (args.thisv().isString() && engine_is_quick(args.thisv().toString())))
        return call_engine_as_given(cx, args);
    JS::RootedValue function(cx, callee_slot(args, kEngineFunctionSlot));
    JS::RootedString text(cx, JS::ToString(cx, args.thisv()));
    if (!text) return false;
    // The engine converts the form itself.
    if (engine_is_quick(text)) return engine_normalize(cx, function, text, args.get(0), args.rval());
    JS::RootedValue form_value(cx, args.get(0));
    NormalForm form = NormalForm::C;
    bool named = true;
    if (!form_value.isUndefined()) {
        JSString* name = JS::ToString(cx, form_value);
        if (!name) return false;
        form_value.setString(name);
        if (!form_named(cx, name, form, named)) return false;
    }
    if (!named) return engine_normalize(cx, function, text, form_value, args.rval());
    LongNormalization normalization(cx, function, text, form_value, form);
    return normalization.run(args.rval());
}

}  // namespace

bool install_bounded_normalize(JSContext* cx) {
    JS::RootedObject prototype(cx);
    if (!JS_GetClassPrototype(cx, JSProto_String, &prototype)) return false;
    JS::RootedValue engine(cx);
    if (!JS_GetProperty(cx, prototype, "normalize", &engine)) return false;
    JSFunction* function =
        ::js::NewFunctionWithReserved(cx, native<bounded_normalize>, 0, 0, "normalize");
    if (!function) return false;
    JS::RootedObject object(cx, JS_GetFunctionObject(function));
    ::js::SetFunctionNativeReserved(object, kEngineFunctionSlot, engine);
    JS::RootedValue value(cx, JS::ObjectValue(*object));
    return define_value(cx, prototype, "normalize", value, kWritableConfigurable);
}

}  // namespace folionix::js
