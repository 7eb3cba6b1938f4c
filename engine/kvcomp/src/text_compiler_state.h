#pragma once
// The state that all text compilers of the process share: the tag states that span lines, keys
// and source files, and the class-wide lists (tag and switch names, BEGIN/END pairing, names
// filed for the end-of-file checks). They live as long as the library.
#include "kvutil/strtable.h"

struct Ttext_compiler_class_state {
  Ttext_compiler_class_state();
  ~Ttext_compiler_class_state();

  bool autotag_state = false;
  bool cell_state = false;
  bool hypertext_state = false;
  bool popup_list_state = false;
  bool table_state = false;

  Iunsorted_string_table* _embedding_names;
  Iunsorted_string_table* _switch_names;
  Iunsorted_string_table* _commentary_match;
  Iunsorted_string_table* _topic_match;
  Iunsorted_string_table* _internal_topics;
  Iunsorted_string_table* _external_topics;
  Iunsorted_string_table* _unqualified_bitmaps;
  Iunsorted_string_table* _unqualified_locations;
  Iunsorted_string_table* _unqualified_photos;
};

Ttext_compiler_class_state& text_compiler_class();
