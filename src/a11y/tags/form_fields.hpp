#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "cos/document.hpp"

namespace folionix::a11y {

// Why a document's form fields could not be tagged.
class FieldTagError {
public:
    enum class Kind : std::uint8_t { NoCatalog, NoFields, DamagedTree };

    static FieldTagError of(Kind kind) { return FieldTagError(kind); }
    Kind kind() const { return kind_; }
    std::string to_string() const;

private:
    explicit FieldTagError(Kind kind) : kind_(kind) {}
    Kind kind_;
};

}  // namespace folionix::a11y

namespace folionix::a11y::tags {

// Number-tree nodes read at most while looking for the parent tree's largest key.
inline constexpr std::size_t kMaxParentTreeNodes = 100'000;
inline constexpr int kMaxParentTreeDepth = 32;

// Gives every form-field widget of the pages that has no structure parent yet a Form element
// whose object reference points at the widget, entered in the parent tree under the widget's
// new StructParent key. An untagged document gains a structure tree with one Document element;
// a tagged one gains the Form elements under its top element. Widgets tagged before are left as
// they are, so a second run changes nothing. Returns how many widgets were tagged; a document
// without widgets is refused and left unchanged.
std::expected<std::uint64_t, FieldTagError> tag_form_fields(cos::Document& document);

}  // namespace folionix::a11y::tags
