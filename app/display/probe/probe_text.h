#pragma once
// The probes' reading of what the buffer render interface gives.
#include <string>

// What the buffer render interface gives, as UTF-8: the runs between "<START GREEK>" and
// "<END GREEK>" (and HEBREW) read in those fonts' layouts, the language and direction tags taken
// out, line ends as blanks.
std::string plain_utf8(const std::string& bytes);
