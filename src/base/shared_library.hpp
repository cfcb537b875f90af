#pragma once

#include <dlfcn.h>

#include <string>
#include <type_traits>

// A system library loaded on first use and kept for the process: libraries that bring many
// others with them are bound only by the runs that need them. The module that uses this links
// the dynamic loader (`CMAKE_DL_LIBS`).
namespace folionix::base {

class SharedLibrary {
  public:
    explicit SharedLibrary(const char* name)
        : name_(name), handle_(::dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
        if (handle_ == nullptr) {
            const char* why = ::dlerror();
            failure_ = why ? why : name;
        }
    }

    // Binds `function` to the library's `symbol`; the first symbol missing becomes the failure.
    template <typename Function>
    void bind(Function& function, const char* symbol) {
        static_assert(std::is_pointer_v<Function>);
        function = handle_ ? reinterpret_cast<Function>(::dlsym(handle_, symbol)) : nullptr;
        if (function == nullptr && failure_.empty())
            failure_ = std::string(name_) + " lacks " + symbol;
    }

    bool complete() const { return failure_.empty(); }
    // Why the library or one of its functions could not be found; empty when all were.
    const std::string& failure() const { return failure_; }

  private:
    const char* name_;
    void* handle_;
    std::string failure_;
};

}  // namespace folionix::base
