#pragma once

#include <cstdio>
#include <cstdlib>

#include "base/shared_library.hpp"

// A C library whose functions the program defines itself, each forwarding to the library's own,
// which is loaded by the first call. The callers keep the library's plain interface, the program
// is linked without the library, and the linker proves the forwarders complete: a function
// without one stays undefined. Each forwarder is declared by the library's own header, so a
// parameter list that differs from it does not compile.
//
// The libraries forwarded this way are dependencies of the package: a library that is missing
// stopped the program at start before it was loaded late, and now stops it at the first call, with
// the loader's reason.
namespace folionix::base {

template <typename Function>
Function forwarded_function(SharedLibrary& library, const char* symbol) {
    Function function = nullptr;
    library.bind(function, symbol);
    if (function == nullptr) {
        std::fprintf(stderr, "folionix: %s\n", library.failure().c_str());
        std::abort();
    }
    return function;
}

}  // namespace folionix::base

// Defines the C function `name` (declared by the library's header) as a call of the library's
// own, bound at its first call; `library` is an expression giving the `base::SharedLibrary&`.
#define FOLIONIX_FORWARD(library, result, name, params, args)                        \
    extern "C" result name params {                                                  \
        static const auto real =                                                     \
            ::folionix::base::forwarded_function<decltype(&::name)>(library, #name); \
        return real args;                                                            \
    }
