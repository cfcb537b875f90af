/*
 * Builds a stateless callable that runs the renderer's verify_readable and translates each kind of
 * its error into the engine's own failure type.
 */
#include "engine_mupdf/readable_check.hpp"

#include "render/mupdf/verify_readable.hpp"

namespace folionix::engine_mupdf {

engine::ReadableCheck readable_check() {
    return [](const cos::SharedBuffer& bytes, std::optional<std::string_view> password,
              std::uint64_t expected_pages) -> std::expected<void, engine::ReadableFailure> {
        // A missing password stays nullopt while an empty one becomes an empty string, so the
        // verifier can tell them apart.
        std::optional<std::string> pass;
        if (password)
            pass.emplace(*password);
        auto verified = render::verify_readable(bytes, pass, expected_pages);
        if (verified)
            return {};
        using In = render::VerifyError::Kind;
        using Out = engine::ReadableFailure::Kind;
        const render::VerifyError& e = verified.error();
        switch (e.kind) {
            case In::Unreadable:
                return std::unexpected(engine::ReadableFailure{Out::Unreadable, e.message});
            case In::PasswordRequired:
                return std::unexpected(engine::ReadableFailure{Out::PasswordRequired, {}});
            case In::WrongPassword:
                return std::unexpected(engine::ReadableFailure{Out::WrongPassword, {}});
            // This kind ends up as Other, so its message is what still tells the cause.
            case In::Unsupported:
                return std::unexpected(engine::ReadableFailure{Out::Other, e.message});
        }
        // Reached only when the kind matches no enumerator above.
        return std::unexpected(engine::ReadableFailure{Out::Other, e.message});
    };
}

}  // namespace folionix::engine_mupdf
