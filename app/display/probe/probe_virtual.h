#pragma once
// display_probe --virtual: a virtual editor of the given size over a text section iterator of the
// program's catalogue at a key, scripted through its scroll bar and selections, and a picture of
// it.
#include <string>

class Tprobe_client;

// SCRIPT is a list of steps parted by ";" (blanks around a step are dropped); a step may end in
// "*N" to be done N times (1 to 100000):
//   line-down, line-up, page-down, page-up, top, bottom   the vertical bar's codes
//   wheel-down, wheel-up                                  one notch of the mouse wheel
//   first, last                                           the first and the last page
//   key RANGE                                             Set_Key to the first key RANGE names
//   select RANGE                                          selection set 0 from the first key's tag
//                                                         to the end of the last key's paragraph
//                                                         (both loaded after a Set_Key to the first)
// Prints, one line each:
//   open KEY                                  the key RANGE names, where the editor opens
//   STEP top KEY PARAGRAPH LINE PIXEL window FIRST LAST paragraphs N bar POSITION MAX pixel-mode B
//                                             after opening ("open") and after each step: the key
//                                             of the top paragraph, the top (paragraph from 0,
//                                             line from 1, hidden pixels), the window's first and
//                                             last keys, its paragraph count, the vertical bar
//                                             and whether it runs over pixels
//   selection START END START_OFFSET END_OFFSET   after each step from a "select" on: selection
//                                             set 0's remembered keys and its display offsets
//                                             (-1 before the window, 2147483647 after it)
//   selection-text TEXT                       and its text as UTF-8, line ends as blanks
//   png FILE                                  with a picture file
// Exit status 0, or 2 after one line on standard error.
int Virtual_Editor_Probe(Tprobe_client& client, const std::string& work, const std::string& key, int width, int height,
                         const std::string& script, const std::string& png);
