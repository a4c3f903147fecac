#pragma once
// Stand-in for the session's text routine RemoveAcentos until it lands in
// src/session/text.hpp; the writers only reach it through plain_text.cpp.
#include <string>
#include <string_view>

namespace cobranca::writers {

std::string removeAcentos(std::string_view utf8);

}  // namespace cobranca::writers
