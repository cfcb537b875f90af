/*
 * Computes loans, savings and cash flows from plain numbers, with the rate given per period as a
 * fraction. Most of the functions read a fixed set of arguments in one go, refuse values their
 * formula can't take, and evaluate a closed formula. Two have no such shortcut: the yearly rate of
 * a loan is found by bisection, and interest and principal shares come from walking the loan month
 * by month. That walk charges the interpreter for its steps and so can fail partway.
 */
#include <algorithm>
#include <cmath>

#include "base/try.hpp"
#include "js/formcalc/builtins.hpp"
#include "js/formcalc/convert.hpp"

namespace folionix::js::formcalc {
namespace {

using Args = std::span<const ExprPtr>;

// The loan schedule of IPmt and PPmt stops here whatever the count asks for, so one call can
// take only a small share of the run's steps.
constexpr double kMaxScheduleMonths = 10'000;
// Each pass halves the interval from 0 to 1. About fifty settle a large rate to the precision of a
// double, and the rest serve rates close to zero.
constexpr int kAprBisections = 200;

// Reads exactly N arguments from left to right and returns the first error at once, leaving later
// ones unevaluated. The order of names in a caller's structured binding is therefore the script's
// argument order.
template <std::size_t N>
Result<std::array<double, N>> numbers(Interp& interp, Args args) {
    std::array<double, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        values[i] = FOLIONIX_TRY(arg_number(interp, args, i));
    }
    return values;
}

// A NaN passes: the checks refuse zero and negative numbers only.
bool any_not_positive(std::initializer_list<double> values) {
    return std::any_of(values.begin(), values.end(), [](double v) { return v <= 0; });
}

// The level payment that clears the principal over the periods. Zero rate needs its own case, as
// the general formula would be 0 / 0; there 1200 over 12 periods is simply 100.
double payment_at(double principal, double rate, double periods) {
    if (rate == 0) {
        return principal / periods;
    }
    return principal * rate / (1 - std::pow(1 + rate, -periods));
}

Result<Value> fn_apr(Interp& interp, std::string_view, Args args) {
    const auto [principal, payment, periods] = FOLIONIX_TRY(numbers<3>(interp, args));
    if (any_not_positive({principal, payment, periods})) {
        return fail("Apr needs positive arguments");
    }
    double lo = 0;
    double hi = 1;
    for (int i = 0; i < kAprBisections; ++i) {
        const double mid = (lo + hi) * 0.5;
        // The payment grows with the rate, so too large a payment means the rate is too high. A
        // payment below principal / periods drives the result towards 0, and one beyond what rate
        // 1 asks for drives it towards 12. The search is for a monthly rate, hence the factor 12
        // on return.
        if (payment_at(principal, mid, periods) > payment) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return Value::of_number((lo + hi) * 0.5 * 12);
}

Result<Value> fn_cterm(Interp& interp, std::string_view, Args args) {
    const auto [rate, future, present] = FOLIONIX_TRY(numbers<3>(interp, args));
    if (any_not_positive({rate, future, present})) {
        return fail("CTerm needs positive arguments");
    }
    // Solves future = present * (1 + rate)^n for n: rate 0.1, future 121 and present 100 give 2.
    return Value::of_number(std::log(future / present) / std::log(1 + rate));
}

Result<Value> fn_fv(Interp& interp, std::string_view, Args args) {
    const auto [payment, rate, periods] = FOLIONIX_TRY(numbers<3>(interp, args));
    if (rate == 0) {
        return Value::of_number(payment * periods);
    }
    // Sum of equal payments with compound growth, the last one earning nothing: 100 at 0.1 over 2
    // periods is 100 * 0.21 / 0.1 = 210.
    return Value::of_number(payment * (std::pow(1 + rate, periods) - 1) / rate);
}

Result<Value> fn_pv(Interp& interp, std::string_view, Args args) {
    const auto [payment, rate, periods] = FOLIONIX_TRY(numbers<3>(interp, args));
    if (rate == 0) {
        return Value::of_number(payment * periods);
    }
    return Value::of_number(payment * (1 - std::pow(1 + rate, -periods)) / rate);
}

Result<Value> fn_pmt(Interp& interp, std::string_view, Args args) {
    const auto [principal, rate, periods] = FOLIONIX_TRY(numbers<3>(interp, args));
    if (any_not_positive({periods})) {
        return fail("Pmt needs a positive number of periods");
    }
    return Value::of_number(payment_at(principal, rate, periods));
}

Result<Value> fn_rate(Interp& interp, std::string_view, Args args) {
    const auto [future, present, periods] = FOLIONIX_TRY(numbers<3>(interp, args));
    if (any_not_positive({future, present, periods})) {
        return fail("Rate needs positive arguments");
    }
    return Value::of_number(std::pow(future / present, 1 / periods) - 1);
}

Result<Value> fn_term(Interp& interp, std::string_view, Args args) {
    const auto [payment, rate, future] = FOLIONIX_TRY(numbers<3>(interp, args));
    if (any_not_positive({payment, rate, future})) {
        return fail("Term needs positive arguments");
    }
    // The inverse of fn_fv for the number of periods: payment 100, rate 0.1 and future 210 give
    // log(1.21) / log(1.1) = 2.
    return Value::of_number(std::log(future * rate / payment + 1) / std::log(1 + rate));
}

Result<Value> fn_npv(Interp& interp, std::string_view, Args args) {
    const double rate = FOLIONIX_TRY(arg_number(interp, args, 0));
    const std::vector<Value> values = FOLIONIX_TRY(collect_args(interp, args, 1, false));
    double sum = -0.0;
    for (std::size_t k = 0; k < values.size(); ++k) {
        // The first value is already discounted by one period: rate 0.1 with 110 and 121 gives 100
        // + 100 = 200. Positions are those of the flattened list, so a dropped Null takes up no
        // period.
        sum += to_number(interp.form, values[k]) / std::pow(1 + rate, double(k + 1));
    }
    return Value::of_number(sum);
}

struct ScheduleSums {
    double interest = 0;
    double principal = 0;
};

// Walks the loan from month 1, because each balance depends on the one before, but adds up just
// the months asked for. With 1000 at 0.01, payment 100, first 2 and count 1, month 1 leaves 910,
// so month 2 adds 9.10 interest and 90.90 principal.
Result<ScheduleSums> schedule(Interp& interp, Args args) {
    const auto [principal, rate, payment, first, count] = FOLIONIX_TRY(numbers<5>(interp, args));
    const double start = std::isnan(first) ? 1 : std::max(first, 1.0);
    const double months = std::isnan(count) ? 1 : std::max(count, 1.0);
    // First 3 and count 2 end at month 4. The cap also makes an infinite count finite before the
    // cast; a first month beyond the cap leaves both sums at 0.
    const double last = std::max(std::min(start + months - 1, kMaxScheduleMonths), 0.0);
    const auto start_month = static_cast<std::uint32_t>(std::min(start, 4294967295.0));
    const auto last_month = static_cast<std::uint32_t>(last);
    double balance = principal;
    ScheduleSums sums;
    for (std::uint32_t month = 1; month <= last_month; ++month) {
        FOLIONIX_TRY_VOID(charge(interp, 1));
        const double interest = rate * balance;
        double repaid = payment - interest;
        // A NaN payment or rate counts as repaying the whole balance. Otherwise the last month
        // repays no more than is still owed, while a payment below the interest makes repaid
        // negative and the balance grows.
        if (std::isnan(repaid)) {
            repaid = balance;
        } else if (!std::isnan(balance)) {
            repaid = std::min(repaid, balance);
        }
        if (month >= start_month) {
            sums.interest += interest;
            sums.principal += repaid;
        }
        balance -= repaid;
        if (balance <= 0) {
            break;
        }
    }
    return sums;
}

Result<Value> fn_ipmt(Interp& interp, std::string_view, Args args) {
    return Value::of_number(FOLIONIX_TRY(schedule(interp, args)).interest);
}

Result<Value> fn_ppmt(Interp& interp, std::string_view, Args args) {
    return Value::of_number(FOLIONIX_TRY(schedule(interp, args)).principal);
}

constexpr Builtin kFinancial[] = {
    {"apr", fn_apr}, {"cterm", fn_cterm}, {"fv", fn_fv},     {"ipmt", fn_ipmt},
    {"npv", fn_npv}, {"pmt", fn_pmt},     {"ppmt", fn_ppmt}, {"pv", fn_pv},
    {"rate", fn_rate}, {"term", fn_term},
};

}  // namespace

std::span<const Builtin> financial_builtins() { return kFinancial; }

}  // namespace folionix::js::formcalc
