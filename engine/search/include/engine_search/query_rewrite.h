#pragma once
// The user-query rewrite: turns what a user types into the parser's syntax.
//
// Unquoted words become small OR groups, "(w| w-*)", so that a word also finds the hyphenated
// compounds that begin with it; " and " and " or " in any letter case become "&" and "|";
// operators, brackets and quoted phrases pass through unchanged; a word that ends the text on
// '*' or '?' passes through unwrapped; and a passage that begins with byte 2 passes through
// verbatim up to the word end at which its bracket count returns to 0 (how a caller embeds a
// keyword term such as STRONGS(G25) in a user query).
#include <string>
#include <string_view>

// The byte that begins a verbatim passage.
constexpr char VERBATIM_MARK = '\x02';

std::string prepare_string(std::string_view text);
