// Single built-in steps that take long: a stop ends the run inside them, and the searches the
// host does in slices and the digits it writes answer exactly as the engine's own would.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "js/run_script.hpp"

namespace folionix::js {
namespace {

// The scripts whose values are checked take up to a few seconds on an idle machine (the longest
// readings) and several times that on a loaded one: their clock is the tests' own, well past
// any of them, not the product's limit, which the stop tests below set for themselves.
RunLimits unhurried() {
    RunLimits limits;
    limits.time_limit_ms = 120'000;
    return limits;
}

std::string answer(std::string_view script, const RunLimits& limits = unhurried()) {
    const ScriptOutcome outcome = run_script(script, Event::console(), {}, {}, limits);
    return outcome.error.value_or(outcome.completion.value_or("-"));
}

// Texts of a mebi-character with a pattern of 100 at a chosen place: long enough that each
// search is done in two slices, whose seam lies between places 671,087 and 671,088.
const std::string kTexts =
    "var P = 'b'.repeat(99) + 'c';"
    "function at(k) { return 'a'.repeat(k) + P + 'a'.repeat((1 << 20) - k - 100); }"
    "var none = 'a'.repeat(1 << 20);"
    "function same(t, r) {"
    "  return t.replace(P, r) === t.replace(new RegExp(P), r) &&"
    "         t.replaceAll(P, r) === t.replaceAll(new RegExp(P, 'g'), r); }";

TEST(ScriptLongSteps, SlicedSearchesAnswerAsOneSearchWould) {
    struct Case {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"at(671087).indexOf(P)", "671087"},
        {"at(671088).indexOf(P)", "671088"},
        {"at(5).indexOf(P, 6)", "-1"},
        {"at(900000).indexOf(P, 6.9)", "900000"},
        {"none.indexOf(P)", "-1"},
        {"at(900000).includes(P) + ' ' + none.includes(P, -5)", "true false"},
        {"at(671087).lastIndexOf(P)", "671087"},
        {"at(671088).lastIndexOf(P, 1e9)", "671088"},
        {"at(671088).lastIndexOf(P, 671087)", "-1"},
        {"at(0).lastIndexOf(P, NaN)", "0"},
        // Pieces at both ends are empty; the limit cuts the list.
        {"(at(0) + P + 'x' + P).split(P).map(function (s) { return s.length; }).join()",
         "0,1048476,1,0"},
        {"(at(0) + P + 'x' + P).split(P, 2).map(function (s) { return s.length; }).join()",
         "0,1048476"},
        {"at(7).split(P, 0).length + ' ' + none.split(P).length", "0 1"},
        // A regular expression is refused by includes, and splits in its own way.
        {"try { none.includes(/a/) } catch (e) { e.name }", "TypeError"},
        {"at(3).split(/c/).length", "2"},
        // Replacements of a text, once and everywhere, as the engine makes them for a regular
        // expression that finds the same places: each `$` form, and a replacer function.
        {"same(at(671087), '[$$|$&|$`|$\\'|$1|$<n>|$]')", "true"},
        {"same(at(0) + P + 'x' + P, '$&$&')", "true"},
        {"same(at(671088) + P, function (m, p, s) { return m.length + ':' + p + ':' + s.length; })",
         "true"},
        {"none.replace(P, 'z') === none && none.replaceAll(P, 'z') === none", "true"},
        {"String.prototype.indexOf.call(12345, '34')", "2"},
        {"try { String.prototype.indexOf.call(null, 'a') } catch (e) { e.name }", "TypeError"},
        // An object without a way of its own is searched for as its text, in slices too.
        {"at(671088).indexOf(new String(P)) + ' ' + at(671087).lastIndexOf(new String(P))",
         "671088 671087"},
        {"at(900000).includes({ [Symbol.match]: false, toString: function () { return P; } })",
         "true"},
        {"try { none.includes({ [Symbol.match]: 1 }) } catch (e) { e.name }", "TypeError"},
        {"(at(0) + P + 'x' + P).split(new String(P)).map(function (s) { return s.length; })"
         ".join()",
         "0,1048476,1,0"},
        {"var o = { [Symbol.replace]: null, toString: function () { return P; } };"
         "at(671087).replace(o, '<$&>') === at(671087).replace(P, '<$&>') &&"
         "at(5).replaceAll(o, '$`') === at(5).replaceAll(P, '$`')",
         "true"},
        // Each conversion once, in the engine's order.
        {"var log = []; function o(n, v) { return { toString: function () { log.push(n); "
         "return v; } }; }"
         "String.prototype.indexOf.call(o('this', 'abc'), o('pattern', 'c'),"
         "  { valueOf: function () { log.push('from'); return 1; } }) + ' ' + log.join()",
         "2 this,pattern,from"},
        // An object's own way is called with `this` as it came, and a regular expression's
        // answers as the engine's own method does.
        {"String.prototype.split.call(5, { [Symbol.split]: function (s, n) {"
         "  return typeof s + ' ' + n; } }, 7)",
         "number 7"},
        {"'abc'.replaceAll({ [Symbol.replace]: function (s, r) { return s + r; } }, '!')", "abc!"},
        {"try { 'a'.split({ [Symbol.split]: 1 }) } catch (e) { e.name }", "TypeError"},
        {"try { 'a'.replaceAll(/a/, 'b') } catch (e) { e.name }", "TypeError"},
        {"var s = 'xAb1aB22ab3';"
         "function f(m, d, p, s, g) { return [m, d, p, s.length, g.d].join('|'); }"
         "function sticky() { var r = /a/iy; r.lastIndex = 4; return r; }"
         "s.replace(/a(b)/gi, '[$1$&]') === /a(b)/gi[Symbol.replace](s, '[$1$&]') &&"
         "s.replace(sticky(), '#') === sticky()[Symbol.replace](s, '#') &&"
         "s.replaceAll(/(?<d>\\d)/g, f) === /(?<d>\\d)/g[Symbol.replace](s, f) &&"
         "s.split(/(b)/i, 3).join() === /(b)/i[Symbol.split](s, 3).join() &&"
         "s.search(/b\\d$/) === 9 && s.match(/ab/gi).join() === 'Ab,aB,ab'",
         "true"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(answer(kTexts + c.script), c.expected) << c.script;
    }
}

// The digits of a long number in a radix that is not a power of two are written by the host: as
// the engine writes each piece of the number below 2^775, joined.
const std::string kPieces =
    "function pieces(x, r) {"
    "  if (x < 0n) return '-' + pieces(-x, r);"
    "  var p = BigInt(r) ** 150n, out = [];"
    "  for (; x >= p; x /= p) out.push((x % p).toString(r).padStart(150, '0'));"
    "  out.push(x.toString(r)); return out.reverse().join(''); }"
    "function agrees(x) { return [3, 7, 10, 12, 36, 16].every(function (r) {"
    "  return x.toString(r) === pieces(x, r); }); }"
    "var b = 7n ** 30000n;";

TEST(ScriptLongSteps, TheDigitsOfALongNumberAreTheEngines) {
    struct Case {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        // Both sides of the length the host takes over at, and long runs of zeros and nines.
        {"agrees(2n ** 65535n) && agrees(2n ** 65536n) && agrees(2n ** 65537n - 1n)", "true"},
        {"agrees(-(3n ** 50000n)) && agrees(10n ** 25000n) && agrees(10n ** 25000n - 1n)", "true"},
        {"agrees(36n ** 13000n) && agrees(12n ** 20000n + 1n) && agrees(-b)", "true"},
        {"var x = 2n ** 200000n + 12345n;"
         "x.toString() === String(x) && `${-x}` === (-x).toString()",
         "true"},
        // The radix converted once, as a number; out of range, the engine's own errors.
        {"b.toString(undefined) === String(b) && b.toString('10') === String(b) &&"
         "b.toString(10.9) === String(b)",
         "true"},
        {"var n = 0; (b.toString({ valueOf: function () { n++; return 7; } }) === pieces(b, 7))"
         " + ' ' + n",
         "true 1"},
        {"[1, 37, NaN, Infinity].map(function (r) { try { b.toString(r) } catch (e) {"
         "  return e.name + ': ' + e.message; } }).join() === [1, 37, NaN, Infinity].map("
         "  function (r) { try { 5n.toString(r) } catch (e) { return e.name + ': ' + e.message; }"
         "  }).join()",
         "true"},
        {"try { BigInt.prototype.toString.call(5) } catch (e) { e.name }", "TypeError"},
        {"BigInt.prototype.toString.call(Object(b)) === String(b)", "true"},
        // A BigInt object is written by the number it holds, whatever its own valueOf says; an
        // ordinary object is refused even when its valueOf gives a BigInt.
        {"var o = Object(-b); o.valueOf = function () { return 1n; };"
         "o.toString(7) === pieces(-b, 7) && `${Object(b)}` === String(b)",
         "true"},
        {"try { BigInt.prototype.toString.call({ valueOf: function () { return b; } }) }"
         " catch (e) { e.name }",
         "TypeError"},
        {"BigInt.prototype.toString.length + BigInt.prototype.toString.name", "0toString"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(answer(kPieces + c.script), c.expected) << c.script;
    }
}

// Each step would take minutes to hours alone; stopped by the clock, the run ends with the stop
// rather than being given up on after the grace, and the engine answers the next script.
TEST(ScriptLongSteps, AStopEndsTheRunInsideTheStep) {
    // A pattern of a mebi-character that matches all but its last one at each place.
    const std::string text = "var t = 'a'.repeat(1 << 24), p = 'a'.repeat(1 << 20) + 'b';";
    const std::string steps[] = {
        text + "t.indexOf(p)",
        text + "t.includes(p)",
        text + "t.lastIndexOf(p)",
        text + "t.split(p).length",
        text + "t.replace(p, '').length",
        text + "t.replaceAll(p, '').length",
        // The same searches for an object without a way of its own, searched for as its text.
        text + "t.indexOf(new String(p))",
        text + "t.includes({ toString: function () { return p; } })",
        text + "t.lastIndexOf(new String(p))",
        text + "t.split(new String(p)).length",
        text + "t.replace(new String(p), '').length",
        text + "t.replaceAll({ toString: function () { return p; } }, '').length",
        // A regular expression: the engine looks at the interrupt as it backtracks and between
        // the matches of a global search.
        text + "t.search(/[^b]*b/)",
        text + "t.split(/[^b]*b/).length",
        text + "t.replace(/[^b]*b/g, '').length",
        text + "t.match(/[^b]*b/g)",
        "/(a+)+b/.test('a'.repeat(40))",
        "var a = []; a.length = 2 ** 32 - 1; a.join('').length",
        // Normalizing a letter with a long run of marks of alternating classes, which the
        // engine orders in time that grows with the square of the run; and a long text of
        // short runs.
        "var m = 'a'.concat('\\u0301\\u0316'.repeat(1 << 20)); for (;;) m.normalize('NFD')",
        "var m = 'a'.concat('\\u0301\\u0316'.repeat(1 << 20)); for (;;) m.normalize()",
        "var m = 'e\\u0316\\u0301\\uac00'.repeat(1 << 22); for (;;) m.normalize('NFKD')",
    };
    RunLimits limits;
    limits.loop_limit = UINT64_MAX;  // the join looks at the interrupt at every element
    limits.time_limit_ms = 200;
    limits.stop_grace_ms = 10'000;
    for (const std::string& step : steps) {
        EXPECT_EQ(answer(step, limits), "the script ran too long") << step;
        EXPECT_EQ(answer("6 * 7"), "42") << step;
    }
}

// The engine's own writing of these digits takes a second or two alone; the host's ends within
// a short grace of the stop, and so do the conversions the engine makes without a call the host
// could take. Each statement makes three, with no loop head between them where the engine would
// look at the interrupt.
TEST(ScriptLongSteps, AStopEndsTheDigitsOfALongNumber) {
    RunLimits limits;
    limits.loop_limit = UINT64_MAX;
    limits.time_limit_ms = 50;
    limits.stop_grace_ms = 500;
    const char* conversions[] = {
        "b.toString()", "b.toString(3)", "b.toString(36)", "Object(b).toString()",
        // The engine's own, without a call: String(), a template, a concatenation, a join's
        // elements, a property key, a number read back from the text.
        "String(b)", "`${b}`", "('' + b)", "[b].join()", "({})[b]", "parseInt(b)",
    };
    for (const char* conversion : conversions) {
        const std::string step = std::string("var b = 2n ** 1048575n - 1n; for (;;) ") +
                                 conversion + " + " + conversion + " + " + conversion + ";";
        EXPECT_EQ(answer(step, limits), "the script ran too long") << step;
    }
    EXPECT_EQ(answer("6 * 7"), "42");
}

// The engine's own normalization of one such run takes hours; the host's ends within a short
// grace of the stop, in any form, three to a statement.
TEST(ScriptLongSteps, AStopEndsTheNormalizationOfALongRunOfMarks) {
    RunLimits limits;
    limits.loop_limit = UINT64_MAX;
    limits.time_limit_ms = 50;
    limits.stop_grace_ms = 500;
    for (const char* form : {"NFC", "NFD", "NFKC", "NFKD"}) {
        const std::string normalize = std::string("m.normalize('") + form + "')";
        const std::string step = "var m = 'a'.concat('\\u0301\\u0316'.repeat(1 << 21)); for (;;) " +
                                 normalize + " + " + normalize + " + " + normalize + ";";
        EXPECT_EQ(answer(step, limits), "the script ran too long") << step;
    }
    EXPECT_EQ(answer("6 * 7"), "42");
}

// A long text of digits is read by the host in pieces: as the engine reads it, whatever its
// radix, sign, white space and leading zeros, and refused with the engine's own errors.
const std::string kReading =
    "var x = 3n ** 200000n + 7n, d = String(x), h = x.toString(16);"
    "function errors(f, values) { return values.map(function (v) {"
    "  try { return f(v); } catch (e) { return e.name + ': ' + e.message; }"
    "}).join(); }";

TEST(ScriptLongSteps, ALongTextIsReadAsTheEngineReadsIt) {
    struct Case {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"BigInt(d) === x && BigInt('-' + d) === -x && BigInt('+' + d) === x", "true"},
        // Both sides of the length the host takes over at and of its pieces' seams.
        {"[8192, 8193, 10240, 10241, 16385, 40961, 95000].every(function (n) {"
         "  return BigInt(d.slice(0, n)) === x / 10n ** BigInt(d.length - n); })",
         "true"},
        {"BigInt('1' + '0'.repeat(50000) + '1') === 10n ** 50001n + 1n &&"
         "BigInt('-' + '9'.repeat(30000)) === 1n - 10n ** 30000n",
         "true"},
        {"BigInt('0x' + h) === x && BigInt('0X' + h.toUpperCase()) === x &&"
         "BigInt('0o' + x.toString(8)) === x && BigInt('0B' + x.toString(2)) === x",
         "true"},
        {"BigInt(' \\n\\u2028\\ufeff' + '0'.repeat(20000) + d + '\\u3000\\t') === x &&"
         "BigInt('0x' + '0'.repeat(20000) + 'ff') === 255n && BigInt('-' + '0'.repeat(20000))"
         " === 0n && BigInt(' '.repeat(20000)) === 0n",
         "true"},
        // The longest texts the engine reads; one digit more it refuses before reading.
        {"BigInt('9'.repeat(313592)) === 10n ** 313592n - 1n &&"
         "BigInt('0x' + 'f'.repeat(262144)).toString(16) === 'f'.repeat(262144)",
         "true"},
        {"BigInt('9'.repeat(313593))", "the script ran out of memory"},
        // A literal of the script's own source, read as it is compiled: at the seams, in every
        // radix, with separators, in a function's body and in the longest the engine takes.
        {"[8192, 8193, 10240, 10241, 16385, 95000].every(function (n) {"
         "  var t = d.slice(0, n); return eval(t + 'n') === BigInt(t); }) &&"
         "eval(d + 'n') === x && eval('0x' + h + 'n') === x &&"
         "eval('0X' + h.toUpperCase() + 'n') === x && eval('0o' + x.toString(8) + 'n') === x &&"
         "eval('0b' + x.toString(2) + 'n') === x &&"
         "eval(d.replace(/(\\d{7})(?=\\d)/g, '$1_') + 'n') === x &&"
         "Function('return -' + d + 'n')() === -x &&"
         "eval('(function () { return 0x' + h + 'n; })')() === x &&"
         "eval('9'.repeat(313592) + 'n') === 10n ** 313592n - 1n",
         "true"},
        {"eval('9'.repeat(313593) + 'n')", "the script ran out of memory"},
        {"errors(BigInt, [d + 'x', d + ' 1', '-0x' + h, '0x' + h + 'g', d + 'n', d + '.0',"
         "  '0b' + '2'.repeat(9000), '+-' + d, d.replace('5', '\\u0665'), ' '.repeat(9000) + '0x',"
         "  ' '.repeat(9000) + '-', '1_' + d]) === Array(12).fill("
         "  'SyntaxError: invalid BigInt syntax').join()",
         "true"},
        // An object is made a primitive once; anything but a text is the engine's.
        {"var n = 0, o = { valueOf: function () { n++; return d; } };"
         "(BigInt(o) === x) + ' ' + n + ' ' +"
         "(BigInt({ valueOf: undefined, toString: function () { return '-' + d; } }) === -x)",
         "true 1 true"},
        {"[true, 5, -0, 2 ** 60, '12', Object(7n)].map(BigInt).join()",
         "1,5,0,1152921504606846976,12,7"},
        {"errors(BigInt, [1.5, undefined, Symbol(), NaN, null, {}])",
         "RangeError: 1.5 can't be converted to BigInt because it isn't an integer,"
         "TypeError: can't convert undefined to BigInt,TypeError: can't convert Symbol() to "
         "BigInt,RangeError: NaN can't be converted to BigInt because it isn't an integer,"
         "TypeError: can't convert null to BigInt,SyntaxError: invalid BigInt syntax"},
        {"try { new BigInt(d) } catch (e) { e.name + ': ' + e.message }",
         "TypeError: BigInt is not a constructor"},
        {"BigInt.name + BigInt.length + (BigInt.prototype.constructor === BigInt) +"
         "(Object(1n) instanceof BigInt) + typeof BigInt(d) +"
         "Object.getOwnPropertyNames(BigInt).sort().join()",
         "BigInt1truetruebigintasIntN,asUintN,length,name,prototype"},
        {"JSON.stringify(Object.getOwnPropertyDescriptor(BigInt, 'prototype')) +"
         "JSON.stringify(Object.getOwnPropertyDescriptor(globalThis, 'BigInt')) +"
         "JSON.stringify(Object.getOwnPropertyDescriptor(BigInt, 'asIntN'))",
         "{\"value\":{},\"writable\":false,\"enumerable\":false,\"configurable\":false}"
         "{\"writable\":true,\"enumerable\":false,\"configurable\":true}"
         "{\"writable\":true,\"enumerable\":false,\"configurable\":true}"},
        // BigInt.asIntN and asUintN read their number the same way, after the count of bits.
        {"BigInt.asIntN(64, d) === BigInt.asIntN(64, x) &&"
         "BigInt.asUintN(100, '-' + d) === BigInt.asUintN(100, -x) && BigInt.asIntN(0, d) === 0n"
         "&& BigInt.asUintN(9000, { toString: function () { return d; } }) ==="
         "BigInt.asUintN(9000, x)",
         "true"},
        {"var n = 0;"
         "try { BigInt.asIntN(-1, { valueOf: function () { n++; return d; } }) }"
         "catch (e) { e.name + ' ' + n }",
         "RangeError 0"},
        {"errors(function (a) { return BigInt.asIntN(a[0], a[1]); },"
         "  [[8, d + 'x'], [8, 5], [2 ** 53, d], [Symbol(), d]])",
         "SyntaxError: invalid BigInt syntax,TypeError: can't convert 5 to BigInt,"
         "RangeError: invalid or out-of-range index,TypeError: can't convert symbol to number"},
        {"BigInt.asIntN.length + BigInt.asIntN.name + BigInt.asUintN.length + BigInt.asUintN.name",
         "2asIntN2asUintN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(answer(kReading + c.script), c.expected) << c.script;
    }
}

// The readings the engine makes of a text without a call the host could take: comparisons of a
// BigInt with it, BigInt typed arrays' elements and DataView's BigInt writes. A long text is
// read in pieces as well; each row is a text and the number it stands for.
const std::string kTextReadings =
    "var x = 3n ** 60000n + 7n, d = String(x), h = x.toString(16);"
    "function same(t, v) {"
    "  var a = new BigInt64Array(1), u = new DataView(new ArrayBuffer(8));"
    "  a[0] = t; u.setBigUint64(0, t);"
    "  return t == v && v == t && !(t != v) && !(t < v) && !(v < t) && t <= v && v >= t &&"
    "    t < v + 1n && v - 1n < t && Object(v) == t &&"
    "    a[0] === BigInt.asIntN(64, v) && u.getBigUint64(0) === BigInt.asUintN(64, v) &&"
    "    BigUint64Array.of(t)[0] === BigInt.asUintN(64, v); }"
    "function wrong(rows) { return rows.filter(function (r) { return !same(r[0], r[1]); })"
    "  .map(function (r) { return r[0].length; }).join() || 'none'; }";

TEST(ScriptLongSteps, TheEnginesOtherReadingsOfALongTextAreAsBefore) {
    struct Case {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"wrong([[d, x], ['-' + d, -x], ['+' + d, x], ['0x' + h, x], ['0X' + h.toUpperCase(), x],"
         "  ['0o' + x.toString(8), x], ['0B' + x.toString(2), x],"
         "  ['1' + '0'.repeat(50000) + '1', 10n ** 50001n + 1n]])",
         "none"},
        // Both sides of the length the host takes over at and of its pieces' seams.
        {"wrong([8192, 8193, 10240, 10241, 16385, 20481].map(function (n) {"
         "  return [d.slice(0, n), x / 10n ** BigInt(d.length - n)]; }))",
         "none"},
        // White space (some of it two-byte characters, the engine's other reading), leading
        // zeros, nothing but zeros or white space.
        {"wrong([[' \\n\\u2028\\ufeff' + '0'.repeat(20000) + d + '\\u3000\\t', x],"
         "  ['\\u3000-' + d, -x], ['\\u00a00x' + h, x], ['0x' + '0'.repeat(20000) + 'ff', 255n],"
         "  ['-' + '0'.repeat(20000), 0n], [' '.repeat(20000), 0n], ['0'.repeat(20000), 0n]])",
         "none"},
        // Texts long enough that the products of their parts are made in steps, then the
        // longest texts the engine reads; one digit more it refuses before reading.
        {"var L = BigInt(d.length), f = x * (10n ** (4n * L) + 10n ** (3n * L) + 10n ** (2n * L) +"
         "  10n ** L + 1n);"
         "d.repeat(5) == f && '\\u3000-' + d.repeat(5) == -f && f == d.repeat(5) &&"
         "'9'.repeat(313592) == 10n ** 313592n - 1n &&"
         "'\\u3000' + 'f'.repeat(262144).replace(/^/, '0x') == ((2n ** 1048575n - 1n) << 1n | 1n)"
         " && new BigInt64Array(['9'.repeat(313592)])[0] === BigInt.asIntN(64, 10n ** 313592n - 1n)",
         "true"},
        {"'9'.repeat(313593) == 0n", "the script ran out of memory"},
        {"new BigInt64Array(1)[0] = '\\u3000' + '9'.repeat(313593)", "the script ran out of memory"},
        // A text without a number is no number to compare with, and a SyntaxError to write.
        {"var bad = [d + 'x', d + ' 1', '-0x' + h, '0x' + h + 'g', d + 'n', d + '.0',"
         "  '0b' + '2'.repeat(9000), '+-' + d, d.replace('5', '\\u0665'), '1_' + d];"
         "bad.filter(function (t) { return t == x || t < x || t >= x || x <= t; }).length + ' ' +"
         "bad.map(function (t) {"
         "  try { new DataView(new ArrayBuffer(8)).setBigInt64(0, t); return 'written'; }"
         "  catch (e) { return e.name; } }).join()",
         "0 SyntaxError,SyntaxError,SyntaxError,SyntaxError,SyntaxError,SyntaxError,SyntaxError,"
         "SyntaxError,SyntaxError,SyntaxError"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(answer(kTextReadings + c.script), c.expected) << c.script;
    }
}

// The engine's own reading of these texts takes seconds; the host's ends within a short grace of
// the stop, three readings to a statement.
TEST(ScriptLongSteps, AStopEndsTheReadingOfALongText) {
    RunLimits limits;
    limits.loop_limit = UINT64_MAX;
    limits.time_limit_ms = 50;
    limits.stop_grace_ms = 500;
    const char* readings[] = {
        "BigInt(d)",
        "BigInt('-' + d)",
        "BigInt('0x' + h)",
        "BigInt('0b' + '1'.repeat(1 << 20))",
        "BigInt.asIntN(64, d)",
        "BigInt.asUintN(64, { valueOf: function () { return d; } })",
        // The engine's readings, without a call: comparisons, typed arrays, DataView.
        "(d == 0n)",
        "(0n < d)",
        "(Object(1n) != '\\u3000' + d)",
        "(new BigInt64Array(1)[0] = d)",
        "BigInt64Array.of(d)",
        "new DataView(new ArrayBuffer(8)).setBigUint64(0, d)",
        // A literal of the script's own source, read as it is compiled.
        "eval(d + 'n')",
        "eval('0b' + '1'.repeat(1 << 20) + 'n')",
    };
    for (const char* reading : readings) {
        const std::string step =
            std::string("var d = '9'.repeat(300000), h = 'f'.repeat(262144); for (;;) ") + reading +
            " + " + reading + " + " + reading + ";";
        EXPECT_EQ(answer(step, limits), "the script ran too long") << step;
    }
    EXPECT_EQ(answer("6 * 7"), "42");
}

}  // namespace
}  // namespace folionix::js
