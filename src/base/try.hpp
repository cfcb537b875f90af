#pragma once

#include <expected>
#include <utility>

// FOLIONIX_TRY(expr): evaluates an std::expected; on error returns it from the enclosing function
// (which must return an std::expected with the same error type), otherwise yields the value.
// Uses a GNU statement expression, which g++ and clang both accept.
#define FOLIONIX_TRY(expr)                                        \
    ({                                                            \
        auto&& folionix_try_result_ = (expr);                     \
        if (!folionix_try_result_) {                              \
            return std::unexpected(std::move(folionix_try_result_).error()); \
        }                                                         \
        std::move(folionix_try_result_).value();                  \
    })

// FOLIONIX_TRY_VOID(expr): the same for std::expected<void, E>.
#define FOLIONIX_TRY_VOID(expr)                                   \
    do {                                                          \
        auto&& folionix_try_result_ = (expr);                     \
        if (!folionix_try_result_) {                              \
            return std::unexpected(std::move(folionix_try_result_).error()); \
        }                                                         \
    } while (false)
