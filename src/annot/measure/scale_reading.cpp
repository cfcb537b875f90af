/*
 * Turns a PDF measure dictionary into a Scale, or into an error that names the first thing it
 * cannot handle. read_measure_dict resolves the dictionary, then sends X, the optional Y, D and A
 * in turn through read_number_format, which reads the unit and factor and gets the digits from
 * read_precision. The first failure ends the reading and is handed up as it is, so no partly
 * filled Scale gets out. The finished Scale must still pass its own validate before it is
 * returned.
 */
#include "annot/measure/scale_reading.hpp"

#include <array>

#include "annot/dict_values.hpp"
#include "cos/text_string.hpp"

namespace folionix::annot::measure {
namespace {

// The index of an entry is the number of decimal places it gives, so the order and the leading 1
// matter: 100 is found at index 2 and means two places.
constexpr std::array<std::int64_t, 7> kDenominators{1, 10, 100, 1000, 10000, 100000, 1000000};

// An absent F is treated like "D", decimal. "R" returns zero places before D is looked at, and any
// other style fails.
MeasureResultOf<std::uint8_t> read_precision(const cos::Dictionary& format) {
    if (const auto f = format.get_name("F")) {
        if (*f == "R") {
            return std::uint8_t{0};
        }
        if (*f != "D") {
            return measure_failure("fractional measurement formats are not supported yet");
        }
    }
    const cos::Object* d = format.get("D");
    const auto whole = d ? d->as_whole_number() : std::nullopt;
    // Without a whole number under D the result is two places, the same default as in
    // NumberFormat. A whole number outside the table, such as 16, is an error instead.
    if (!whole) {
        return std::uint8_t{2};
    }
    for (std::size_t i = 0; i < kDenominators.size(); ++i) {
        if (*whole == kDenominators[i]) {
            return static_cast<std::uint8_t>(i);
        }
    }
    return measure_failure("unsupported measurement precision");
}

}  // namespace

std::string dict_text(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    const cos::String* string = value ? value->as_string() : nullptr;
    return string ? cos::decode_text_string(string->bytes) : std::string();
}

MeasureResultOf<NumberFormat> read_number_format(const cos::Document& document,
                                                 const cos::Dictionary& measure,
                                                 std::string_view key) {
    const cos::Object* entry = measure.get(key);
    if (!entry) {
        return measure_failure("measurement scale lacks a number format");
    }
    // The holder has to stay in scope while the array pointer taken from it is used; the same goes
    // for the element below.
    const cos::SharedObject list = document.resolve(*entry);
    const cos::Array* array = list->as_array();
    if (!array) {
        return measure_failure("invalid measurement number format");
    }
    // An empty array fails here too, which is what makes front() valid further down.
    if (array->size() != 1) {
        return measure_failure("compound measurement units are not supported yet");
    }
    const cos::SharedObject element = document.resolve(array->front());
    const cos::Dictionary* format = dictionary_of(*element);
    if (!format) {
        return measure_failure("invalid number format dictionary");
    }
    auto precision = read_precision(*format);
    if (!precision) {
        return std::unexpected(precision.error());
    }
    const cos::Object* c = format->get("C");
    const auto factor = c ? c->as_number() : std::nullopt;
    if (!factor) {
        return measure_failure("missing conversion factor");
    }
    return NumberFormat{dict_text(*format, "U"), *factor, *precision};
}

MeasureResultOf<Scale> read_measure_dict(const cos::Document& document, const cos::Object& value) {
    const cos::SharedObject loaded = document.resolve(value);
    const cos::Dictionary* measure = dictionary_of(*loaded);
    if (!measure) {
        return measure_failure("invalid measure dictionary");
    }
    if (const auto subtype = measure->get_name("Subtype"); subtype && *subtype != "RL") {
        return measure_failure("only rectilinear measurement scales are supported");
    }
    auto x = read_number_format(document, *measure, "X");
    if (!x) {
        return std::unexpected(x.error());
    }
    // Without a Y entry both axes share the X factor.
    double y_factor = x->factor;
    if (measure->contains_key("Y")) {
        auto y = read_number_format(document, *measure, "Y");
        if (!y) {
            return std::unexpected(y.error());
        }
        const cos::Object* cyx = measure->get("CYX");
        const auto ratio = cyx ? cyx->as_number() : std::nullopt;
        if (!ratio) {
            return measure_failure("Y scale requires CYX for lengths and areas");
        }
        // CYX brings the Y result into X units, so that both axes can be combined in one length.
        // With a Y factor of 2 and a CYX of 0.25, y_factor becomes 0.5.
        y_factor = y->factor * *ratio;
    }
    auto d = read_number_format(document, *measure, "D");
    if (!d) {
        return std::unexpected(d.error());
    }
    // The Scale carries one length unit, taken from X, so D has to name exactly the same text.
    if (d->unit != x->unit) {
        return measure_failure("different coordinate and distance units are not supported yet");
    }
    auto a = read_number_format(document, *measure, "A");
    if (!a) {
        return std::unexpected(a.error());
    }
    // The values are positional and must follow the field order of Scale. Only the precision of D
    // is kept; those of X, Y and A are checked while reading but not carried over.
    Scale scale{x->unit,   a->unit,     dict_text(*measure, "R"), x->factor, y_factor, d->factor,
                a->factor, d->precision};
    if (auto valid = scale.validate(); !valid) {
        return std::unexpected(valid.error());
    }
    return scale;
}

}  // namespace folionix::annot::measure
