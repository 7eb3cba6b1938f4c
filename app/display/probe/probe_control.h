#pragma once
// display_probe --control: the program's editor control over a work of the program's catalogue,
// shown in a window, and its pages printed to PDF.
//
//   display_probe --control WORK "KEYS" [--size WxH] [--png FILE] [--print FIRST-LAST FILE.pdf]
//
// The control (default 600x400) shows the section that KEYS names through a text section iterator
// over the whole section, at the first key KEYS names. With --print the iterator's range is the
// keys KEYS names, and pages FIRST to LAST of it (counted from 1) are printed to the PDF file;
// with FIRST above LAST nothing is printed and no file is written.
//
// Output, one line each:
//   control WORK             the work's short name
//   positions N              the source's position count
//   top NAME                 the key of the view's top paragraph
//   caret NAME               the key under the caret
//   png FILE                 with --png
//   pages N                  with --print: the pages printed
//   pdf FILE                 with --print, when a page was printed
// Exit status 0, or 2 after one line on standard error.
#include <cstdint>
#include <string>

class Tprobe_client;

struct TControl_Request {
  std::string work, keys, png, pdf;
  int32_t width = 600, height = 400;
  int32_t first_page = 0, last_page = -1;
  bool print = false;
};

int Show_Control(Tprobe_client& client, const TControl_Request& request);
