#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace folionix::base {

// What a caught exception says: a standard exception's what(), or the text of a thrown string;
// the fallback for anything else, for a null text and for no exception at all.
inline std::string exception_text(std::exception_ptr failure, std::string_view fallback) {
    if (!failure) {
        return std::string(fallback);
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s ? std::string(s) : std::string(fallback);
    } catch (...) {
        return std::string(fallback);
    }
}

}  // namespace folionix::base
