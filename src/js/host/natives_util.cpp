// util.printf, util.printd and util.printx: thin natives over the formatting functions;
// util.scand, their reading back of a date.
#include <cmath>
#include <ctime>
#include <limits>

#include "js/host/date_scan.hpp"
#include "js/host/natives.hpp"
#include "js/host/support.hpp"
#include "js/util_format.hpp"

namespace folionix::js {
namespace {

bool thrown(JSContext* cx, const Thrown& stop) {
    return stop.message ? native_error(cx, *stop.message) : false;
}

class ScriptValues final : public PrintfValues {
  public:
    ScriptValues(JSContext* cx, const JS::CallArgs& args) : cx_(cx), args_(args) {}

    std::expected<double, Thrown> number(std::size_t index) override {
        JS::RootedValue value(cx_, args_.get(static_cast<unsigned>(index + 1)));
        double out = 0;
        if (!to_number(cx_, value, out)) return std::unexpected(Thrown{});
        return out;
    }
    std::expected<std::string, Thrown> text(std::size_t index) override {
        JS::RootedValue value(cx_, args_.get(static_cast<unsigned>(index + 1)));
        std::string out;
        if (!to_text(cx_, value, out)) return std::unexpected(Thrown{});
        return out;
    }

  private:
    JSContext* cx_;
    const JS::CallArgs& args_;
};

bool util_printf_native(JSContext* cx, JS::CallArgs& args) {
    std::string format;
    JS::RootedValue first(cx, args.get(0));
    if (!to_text(cx, first, format)) return false;
    ScriptValues values(cx, args);
    const auto text = util_printf(format, values);
    if (!text) return thrown(cx, text.error());
    return set_string(cx, args.rval(), *text);
}

std::int64_t saturating_int64(double number) {
    if (std::isnan(number)) return 0;
    if (number >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (number <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(number));
}

bool util_printd_native(JSContext* cx, JS::CallArgs& args) {
    std::string format;
    JS::RootedValue first(cx, args.get(0));
    if (first.isNumber()) {
        const double n = first.toNumber();
        const double clamped = std::isnan(n) ? 0 : std::clamp(std::trunc(n), -2147483648.0, 2147483647.0);
        format = printd_fixed_format(static_cast<std::int32_t>(clamped));
    } else if (!to_text(cx, first, format)) {
        return false;
    }
    if (!args.get(1).isObject()) return native_error(cx, "util.printd needs a Date");
    JS::RootedObject date(cx, &args.get(1).toObject());
    static constexpr const char* kGetters[] = {"getFullYear", "getMonth",   "getDate",
                                               "getDay",      "getHours",   "getMinutes",
                                               "getSeconds"};
    std::int64_t parts[7] = {};
    for (std::size_t i = 0; i < 7; ++i) {
        JS::RootedValue getter(cx);
        if (!JS_GetProperty(cx, date, kGetters[i], &getter)) return false;
        if (!getter.isObject() || !JS::IsCallable(&getter.toObject())) {
            return native_error(cx, "util.printd needs a Date");
        }
        JS::RootedValue result(cx);
        if (!JS::Call(cx, date, getter, JS::HandleValueArray::empty(), &result)) return false;
        double number = 0;
        if (!to_number(cx, result, number)) return false;
        if (std::isnan(number)) return native_error(cx, "invalid date");
        parts[i] = saturating_int64(number);
    }
    const DateParts when{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]};
    return set_string(cx, args.rval(), util_printd(format, when));
}

bool util_printx_native(JSContext* cx, JS::CallArgs& args) {
    std::string picture;
    std::string source;
    JS::RootedValue first(cx, args.get(0));
    JS::RootedValue second(cx, args.get(1));
    if (!to_text(cx, first, picture) || !to_text(cx, second, source)) return false;
    return set_string(cx, args.rval(), util_printx(picture, source));
}

// A Date in local time from a date text read by a printd format; null when the text does not
// follow the format, as forms test the result before they use it.
bool util_scand_native(JSContext* cx, JS::CallArgs& args) {
    std::string format;
    std::string text;
    JS::RootedValue first(cx, args.get(0));
    JS::RootedValue second(cx, args.get(1));
    if (first.isNumber()) {
        const double n = first.toNumber();
        const double clamped = std::isnan(n) ? 0 : std::clamp(std::trunc(n), -2147483648.0, 2147483647.0);
        format = printd_fixed_format(static_cast<std::int32_t>(clamped));
    } else if (!to_text(cx, first, format)) {
        return false;
    }
    if (!to_text(cx, second, text)) return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const ScannedDate today{local.tm_year + 1900, local.tm_mon, local.tm_mday, 0, 0, 0};
    const auto date = scan_date(format, text, today);
    if (!date) {
        args.rval().setNull();
        return true;
    }
    JSObject* made = JS::NewDateObject(cx, date->year, date->month, date->day, date->hours,
                                       date->minutes, date->seconds);
    if (made == nullptr) return false;
    args.rval().setObject(*made);
    return true;
}

}  // namespace

JSObject* make_util_object(JSContext* cx) {
    JS::RootedObject util(cx, JS_NewPlainObject(cx));
    if (!util) return nullptr;
    if (!JS_DefineFunction(cx, util, "printf", native<util_printf_native>, 1, 0) ||
        !JS_DefineFunction(cx, util, "printd", native<util_printd_native>, 2, 0) ||
        !JS_DefineFunction(cx, util, "printx", native<util_printx_native>, 2, 0) ||
        !JS_DefineFunction(cx, util, "scand", native<util_scand_native>, 2, 0)) {
        return nullptr;
    }
    return util;
}

}  // namespace folionix::js
