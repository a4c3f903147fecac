#pragma once
// Reading a lookup's SQL text the way the search dialog and the lookup
// button do: the column captions written as double-quoted names, and the
// named parameters. Routine calls are double-quoted names too here
// ("orvex.pkg_orvex.get_empresa"()): a quoted name followed by "(" is a
// call, never a caption. String literals and comments are skipped.
#include <string>
#include <string_view>
#include <vector>

namespace cobranca::forms {

// Every caption in order of appearance, each once.
std::vector<std::string> captionsOf(std::string_view sql);
// The SQL with the captions removed (the columns keep their own names).
std::string withoutCaptions(std::string_view sql);
// The ":name" parameters in order of appearance, each once (letter case
// ignored); a name ends at any character that cannot be part of it.
std::vector<std::string> collectParams(std::string_view sql);
// A name written as a quoted SQL identifier.
std::string quoted(std::string_view name);

// Upper and lower case of UTF-8 text, for ASCII and the Latin-1 letters
// of Portuguese (Ç, Ã, É ...).
std::string upperText(std::string_view s);
std::string lowerText(std::string_view s);

}  // namespace cobranca::forms
