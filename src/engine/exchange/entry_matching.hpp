#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/exchange/field_data.hpp"
#include "forms/field.hpp"

// Which field of a form each entry of a data file gives its value to. The formats cannot carry
// every name exactly: tab-separated text writes a tab or a line break as a space, and XML drops
// the characters it can't hold (NUL and the other controls). A form's own export must still
// come back whole, so a name is also matched in the form those formats leave of it.
namespace folionix::engine::exchange {

// A name as every format gives it back: invalid UTF-8 as U+FFFD, tab, line feed and carriage
// return as a space, the other characters XML can't carry (C0 controls, U+FFFE, U+FFFF) gone.
std::string carried_name(std::string_view name);

// The field each entry sets, in entry order; null where the form has no field of that name.
// An entry names its field exactly wherever it can. Entries whose names are in their carried
// form over a group of fields whose names collapse to that form (the form's own export of them)
// take those fields one by one in the form's order, as the export wrote them; a single field
// whose name collapses to the entry's is its field too. The fields found may be push buttons
// or signatures, which take no value: the caller passes over them.
std::vector<const forms::Field*> match_entries(const std::vector<forms::Field>& listed,
                                               const std::vector<FieldData>& data);

}  // namespace folionix::engine::exchange
