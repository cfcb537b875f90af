/*
 * Words the notices about a form's scripts and about XFA removal. English phrases are translated
 * first and the counts put in afterwards, so a translation has to keep the {n} or {} mark for its
 * number or summary to appear.
 */
#include "engine/document/form_notes.hpp"

#include <fmt/format.h>

namespace folionix::engine {
namespace {

// A zero count adds neither phrase nor comma, so 1 value, 0 rows and 2 objects give two phrases
// with one ", " between them.
void add_phrase(std::string& out, std::uint64_t count, std::string_view phrase) {
    if (count == 0)
        return;
    if (!out.empty())
        out += ", ";
    const std::size_t at = phrase.find("{n}");
    out += at == std::string_view::npos
               ? std::string(phrase)
               : fmt::format("{}{}{}", phrase.substr(0, at), count, phrase.substr(at + 3));
}

// The translation of an English text, or the text itself without a translator.
auto translator(const i18n::Translate& translate) {
    // The lambda refers to the caller's translate, so it must not outlive that argument.
    return [&translate](std::string_view english) -> std::string_view {
        return translate ? translate(english) : english;
    };
}

}  // namespace

std::string script_change_summary(const ScriptChanges& changes, const i18n::Translate& translate) {
    const auto tr = translator(translate);
    std::string out;
    // The singular is chosen for exactly 1, before translation, so a translator sees just these
    // two forms.
    add_phrase(out, changes.values,
               changes.values == 1 ? tr("{n} field value") : tr("{n} field values"));
    add_phrase(out, changes.rows,
               changes.rows == 1 ? tr("{n} added or removed row") : tr("{n} added or removed rows"));
    add_phrase(out, changes.objects,
               changes.objects == 1 ? tr("{n} shown, hidden or locked object")
                                    : tr("{n} shown, hidden or locked objects"));
    return out;
}

std::string opening_script_notice(const ScriptChanges& changes, const i18n::Translate& translate) {
    const auto tr = translator(translate);
    std::string text(tr("This form's scripts changed it on opening ({}); saving keeps those changes"));
    // The mark is searched for, so a translation without {} is returned unchanged.
    if (const std::size_t at = text.find("{}"); at != std::string::npos)
        text.replace(at, 2, script_change_summary(changes, translate));
    return text;
}

std::vector<std::string> xfa_removed_notes(std::span<const std::string> notes) {
    std::vector<std::string> out;
    out.reserve(notes.size());
    for (const std::string& note : notes)
        out.push_back("XFA removed: " + note);
    return out;
}

}  // namespace folionix::engine
