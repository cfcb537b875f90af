// String.prototype.normalize of long texts, which the host takes over so that a stop can end it
// inside a long run of combining marks, answers exactly as the engine's own would.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "js/run_script.hpp"

namespace folionix::js {
namespace {

std::string answer(std::string_view script) {
    const ScriptOutcome outcome = run_script(script, Event::console(), {}, {}, RunLimits{});
    return outcome.error.value_or(outcome.completion.value_or("-"));
}

// Each sample is short, so the engine normalizes it alone, as it always did; the samples joined
// by line ends (which neither compose nor move) and padded past the length the host takes over
// at make a long text the host normalizes. `wrong` names the forms whose answers differ.
const std::string kSamples =
    "var forms = [undefined, 'NFC', 'NFD', 'NFKC', 'NFKD'];"
    "var pad = '\\n' + '\\u3042'.repeat(4094);"
    "function wrong(samples) {"
    "  var text = samples.join('\\n') + pad;"
    "  return forms.filter(function (f) {"
    "    return text.normalize(f) !== samples.map(function (s) { return s.normalize(f); })"
    "      .join('\\n') + pad.normalize(f); }).map(String).join() || 'none'; }"
    "function many(n, sample) { return Array(n).fill(sample); }";

TEST(ScriptNormalize, ALongTextIsNormalizedAsTheEngineWould) {
    const char* samples[] = {
        // One letter with marks of two alternating classes, and marks with no letter before.
        "['a' + '\\u0301\\u0316'.repeat(1500), '\\u0316\\u0301'.repeat(1000)]",
        // A mark that composes with the letter past marks of lower classes, then is blocked by
        // one of its own class; marks of many classes.
        "['a' + '\\u0316\\u0301'.repeat(300), 'o' + '\\u0301'.repeat(300) + '\\u0308',"
        " 'e' + '\\u0345\\u0334\\u05b0\\u0e38\\u302a\\u0323\\u0302\\u0315\\u031b'.repeat(100)]",
        // Precomposed letters followed by marks; singletons; marks that decompose into marks
        // of other classes; Tibetan vowels that are starters decomposing into two marks.
        "['\\u1ec7' + '\\u0301\\u0316'.repeat(500), '\\u00c5' + '\\u0327\\u0301'.repeat(300),"
        " '\\u212b\\u0316' + '\\u0340\\u0316\\u0341\\u0343\\u0344'.repeat(200),"
        " '\\u2126' + '\\u0313\\u0301\\u0345'.repeat(200), '\\uf900' + "
        "'\\u0301\\u0316'.repeat(200),"
        " '\\u0f40' + '\\u0f73\\u0f71\\u0f75\\u0f72\\u0f81\\u0f74'.repeat(200)]",
        // Marks outside the first plane, a letter that decomposes into two of them and has no
        // composition back, lone halves of pairs among the marks.
        "['a' + '\\ud834\\udd65\\ud834\\udd67\\u0301\\ud834\\udd6d'.repeat(300),"
        " '\\ud834\\udd5e' + '\\ud834\\udd6e\\u0316'.repeat(300),"
        " '\\ud800' + '\\u0301\\u0316'.repeat(300) + '\\udc00' + '\\u0316\\u0301'.repeat(300) +"
        "   '\\ud800\\ud834\\udd65\\u0301\\udbff'.repeat(100)]",
        // Hangul: syllables with marks, leading, vowel and trailing jamo in long runs (the
        // vowels and trailing ones compose backwards), a syllable taking a trailing jamo.
        "['\\uac00' + '\\u0301\\u0316'.repeat(300), '\\u1100' + '\\u1161'.repeat(300) +"
        " '\\u11a8'.repeat(300), '\\uac00\\u11a8' + '\\u0316\\u0301'.repeat(300),"
        " '\\u1100\\u1161\\u11a8' + '\\u0316\\u0301'.repeat(300), '\\u1100'.repeat(300) + "
        "'\\u1161',"
        " '\\u1100' + '\\u1161\\u0301\\u0316\\u11a8\\u0316\\u0301'.repeat(100)]",
        // Starters that compose backwards (Kannada, Oriya), the kana voicing mark.
        "['\\u0cc6' + '\\u0cc2'.repeat(300) + '\\u0cd5', '\\u0b47' + '\\u0b3e\\u0b57'.repeat(300),"
        " '\\u304b' + '\\u3099\\u0316'.repeat(300), '\\u0cbf\\u0cd5' + '\\u0301'.repeat(300)]",
        // Compatibility mappings: ligatures, a spacing accent, circled and wide forms, a
        // decomposition into eighteen letters, Tibetan compatibility vowels.
        "['\\ufb01' + '\\u0301\\u0316'.repeat(300), '\\u00b4\\u0316'.repeat(400),"
        " 'a' + '\\u0301\\u0316'.repeat(300) + '\\u1fee\\u0385\\u2460\\uff21\\u0301',"
        " '\\ufdfa' + '\\u0316\\u0301'.repeat(300), '\\u0f40' + "
        "'\\u0f77\\u0f79\\u0f71'.repeat(300)]",
        // Marks the engine's Unicode data does not know yet, and unassigned characters, in a
        // run: the engine takes them for starters.
        "['a' + '\\u0301\\ud839\\udcee\\u0316\\ud838\\udc8f'.repeat(300),"
        " 'a' + '\\u0301\\u0378\\u0316\\udb40\\udfff'.repeat(300)]",
        // Many runs long and short, more than one piece and one window of the host's.
        "many(300, 'a' + '\\u0301\\u0316'.repeat(100) + 'e\\u0323\\u0302b\\u1100\\u1161\\u11a8')",
        "many(40, 'e\\u0301\\u0323\\uac00\\u11a8\\u212b\\ufb01'.repeat(500))",
    };
    for (const char* list : samples) {
        EXPECT_EQ(answer(kSamples + "wrong(" + list + ")"), "none") << list;
    }
}

// Texts whose answers are known without the engine: runs longer than what the host reads of a
// text at a time, and a pair of halves that the first of its reads would cut.
TEST(ScriptNormalize, RunsLongerThanTheHostsReadsAreNormalizedWhole) {
    const char* cases[] = {
        "var t = 'a' + '\\u0316\\u0301'.repeat(40000);"
        "t.normalize('NFD') === 'a' + '\\u0316'.repeat(40000) + '\\u0301'.repeat(40000) &&"
        "t.normalize() === '\\u00e1' + '\\u0316'.repeat(40000) + '\\u0301'.repeat(39999) &&"
        "t.normalize('NFKC') === t.normalize('NFC') && t.normalize('NFKD') === t.normalize('NFD')",
        "var a = '\\u3042'.repeat(65533), s = '\\u3042\\u0301' + '\\ud834\\udd65'.repeat(100),"
        "  t = a + s + 'b';"
        "['NFC', 'NFD', 'NFKC', 'NFKD'].every(function (f) {"
        "  return t.normalize(f) === a + s.normalize(f) + 'b'; }) &&"
        "t.normalize('NFD') !== t",
    };
    for (const char* script : cases) {
        EXPECT_EQ(answer(script), "true") << script;
    }
}

// Arguments are converted once each, in the engine's order, with the engine's own errors.
TEST(ScriptNormalize, ArgumentsAndErrorsAreTheEngines) {
    const std::string texts =
        "var short = 'a\\u0301\\u0316', long = 'a' + '\\u0301\\u0316'.repeat(3000);"
        "function error(f) { try { f(); return 'none'; } catch (e) { return e.name + ': ' +"
        "  e.message; } }";
    struct Case {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"error(function () { long.normalize('nfc'); }) ==="
         "  error(function () { short.normalize('nfc'); }) &&"
         "error(function () { long.normalize(Symbol()); }) ==="
         "  error(function () { short.normalize(Symbol()); }) &&"
         "error(function () { long.normalize('NFC\\u0000'); }).startsWith('RangeError')",
         "true"},
        {"var n = 0, log = [];"
         "var r = String.prototype.normalize.call("
         "  { toString: function () { log.push('this'); return long; } },"
         "  { toString: function () { log.push('form'); return 'NFD'; } });"
         "(r === long.normalize('NFD')) + ' ' + log.join()",
         "true this,form"},
        {"long.normalize() === long.normalize('NFC') &&"
         " long.normalize(undefined) === long.normalize('NFC') &&"
         " new String(long).normalize('NFKD') === long.normalize('NFKD')",
         "true"},
        {"error(function () { String.prototype.normalize.call(null, 'NFD'); }).split(':')[0]",
         "TypeError"},
        {"String.prototype.normalize.length + String.prototype.normalize.name", "0normalize"},
        // What the host holds of a run is charged to the run's memory bound.
        {"'a'.concat('\\u0301\\u0316'.repeat(1 << 23)).normalize('NFD').length",
         "the script ran out of memory"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(answer(texts + c.script), c.expected) << c.script;
    }
}

}  // namespace
}  // namespace folionix::js
