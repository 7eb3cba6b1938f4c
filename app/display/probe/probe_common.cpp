#include "probe_common.h"

#include <cstdio>

#include "app_core/reference_work_list.h"

int fail(const std::string& message) {
  std::fprintf(stderr, "display_probe: %s\n", message.c_str());
  return 2;
}

int32_t find_work(const std::string& name) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  for (int32_t i = 0; i < list.Count(); ++i) {
    app_core::TReference_Work_Info* entry = list.Get_Item(i);
    if (entry && (entry->Short_Name() == name || entry->Work_Name() == name || entry->Full_Name() == name)) return i;
  }
  return -1;
}
