/*
 * Fills a buffer with getrandom, asking again until every byte is written; an empty buffer
 * succeeds without a call.
 */
#include "platform/random.hpp"

#include <sys/random.h>

#include <cerrno>

namespace folionix::platform {

Result<void> fill_random(std::span<std::byte> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::getrandom(out.data() + done, out.size() - done, 0);
        if (n < 0) {
            // A signal interrupted the call before it gave bytes, so done stays put.
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(Error::from_errno(errno));
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace folionix::platform
