#pragma once
// The reason text of one detail record: the codes cut where the member's
// rule says (pairs, one code, the occurrence itself, flag positions), looked
// up in the table the member names, pass by pass, and joined in that
// table's mode.
#include <string>
#include <string_view>

#include "readers/reader_def.hpp"
#include "readers/reasons.hpp"

namespace cobranca::readers {

std::string reasonText(const ReasonRule& rule, std::string_view line, int occurrence,
                       const ReasonLookup& lookup = reasonTexts());

// The characters of the record reasonText() reads (the rule's field and the
// occurrence as the bank wrote it), appended to `key`: records with the same
// key and occurrence have the same reason text.
void appendReasonInputs(const ReasonRule& rule, std::string_view line, std::string& key);

}  // namespace cobranca::readers
