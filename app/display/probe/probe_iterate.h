#pragma once
// display_probe --iterate: a text section iterator of the program's catalogue stepped over a
// range forward, then back.
#include <string>

class Tprobe_client;

// Prints, one line each:
//   range FIRST LAST             the key range set
//   positions N                  the iterator's position count over it
//   next INDEX<TAB>NAME<TAB>TEXT   each position from the first on (Move_To_Next after the range
//                                  is set): its index, the key's name ("#" and the key for a key
//                                  the range does not name) and its plain text through the buffer
//                                  render interface
//   prior INDEX<TAB>NAME<TAB>TEXT  each position from the last back (Move_To_Prior after the range
//                                  is set again)
// Exit status 0, or 2 after one line on standard error.
int Iterate_Work(Tprobe_client& client, const std::string& work, const std::string& range);
