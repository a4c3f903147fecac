#pragma once
// Computed columns come back from the embedded engine as text (it knows no
// declared type for an expression): a screen states which of its columns
// are numbers and dates, so that they read, print and compare alike on
// every engine.
#include <initializer_list>
#include <string_view>

#include "session/dataset.hpp"

namespace cobranca::forms {

void asNumbers(Dataset& ds, std::initializer_list<std::string_view> fields);
void asDates(Dataset& ds, std::initializer_list<std::string_view> fields);

}  // namespace cobranca::forms
