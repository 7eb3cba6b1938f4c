#pragma once
// tidyswap: removes installations of versions 3 and 4 after a typed yes: their desktop and
// Start-menu shortcuts, their program folders and files, the maker's folder and the maker's
// registry keys.
#include <cstdio>

namespace tidyswap {

enum Exit_Code : int {
  EXIT_REMOVED = 0,      // the removal ran
  EXIT_DECLINED = 1,     // the answer was no; nothing was removed
  EXIT_NO_ANSWER = 2,    // the input ended before an answer; nothing was removed
  EXIT_PARTLY_LEFT = 3,  // the removal ran but refused the program path or a path that led outside
                         // the drive folders, or left the registry key
};

// The whole program; the answer is read from input.
int run_tidyswap(std::FILE* input);

}  // namespace tidyswap
