// preferences_dump: loads the preferences as the program does and prints every option with its
// value, one "NAME = VALUE" line each, so that a person can see what an installation starts with.
//
//   preferences_dump [--store FILE] [--save] [--set NAME=0|1]... [--set-integer NAME=N]... [--bookmarks]
//                    [--text NAME]... [--set-text NAME=TEXT]...
//
// The options are read through the persistent data manager from the configuration store FILE
// (VAK.DAT), or from the store the manager chooses for a program in this folder. The program's
// locale (LC_NUMERIC) decides the decimal separator that stored reals may use besides ".".
// With --save the loaded options are saved again, as the program saves them when it ends.
// Each --set stores a two-way option of that persistence name ("Confirm exit=0") before the load,
// as the program stores it: the tests' installations store their choices this way. Each
// --set-integer stores an integer option ("Bible Abbreviation Style=3") the same way, and each
// --set-text a text option ("Exchange Address=http://127.0.0.1:8000").
// With --bookmarks only the stored bookmark list is printed, as one line of its bytes in hex
// (lower case, no spaces; "ff" for an empty list), in place of the options.
// Each --text prints, after the options, the stored text value NAME (one that is no option of the
// table, such as "Ordering\BIBLES" or "Tool Font") as "NAME = "TEXT"", its bytes as stored, or
// "NAME absent".
// Exit status 0; 2 when the options cannot be read (a message on standard error).
#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_core/bookmarks.h"
#include "app_core/option_store.h"
#include "app_core/preferences.h"
#include "app_core/preferences_dump.h"
#include "kvpdm/pdm.h"

int main(int argc, char** argv) {
  // The application sets the program's locale from the environment, as the main program's does.
  QCoreApplication application(argc, argv);
  std::string store_path;
  bool save = false;
  bool bookmarks = false;
  std::vector<std::pair<std::string, bool>> stored;
  std::vector<std::pair<std::string, int32_t>> integers;
  std::vector<std::string> texts;
  std::vector<std::pair<std::string, std::string>> set_texts;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--store") == 0 && i + 1 < argc) {
      store_path = argv[++i];
    } else if (std::strcmp(argv[i], "--save") == 0) {
      save = true;
    } else if (std::strcmp(argv[i], "--bookmarks") == 0) {
      bookmarks = true;
    } else if (std::strcmp(argv[i], "--set") == 0 && i + 1 < argc) {
      const std::string item = argv[++i];
      const size_t equals = item.rfind('=');
      if (equals == std::string::npos || equals == 0 || equals + 2 != item.size() ||
          (item[equals + 1] != '0' && item[equals + 1] != '1')) {
        std::fprintf(stderr, "preferences_dump: --set takes NAME=0 or NAME=1\n");
        return 2;
      }
      stored.emplace_back(item.substr(0, equals), item[equals + 1] == '1');
    } else if (std::strcmp(argv[i], "--set-text") == 0 && i + 1 < argc) {
      const std::string item = argv[++i];
      const size_t equals = item.find('=');
      if (equals == std::string::npos || equals == 0) {
        std::fprintf(stderr, "preferences_dump: --set-text takes NAME=TEXT\n");
        return 2;
      }
      set_texts.emplace_back(item.substr(0, equals), item.substr(equals + 1));
    } else if (std::strcmp(argv[i], "--text") == 0 && i + 1 < argc) {
      texts.emplace_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--set-integer") == 0 && i + 1 < argc) {
      const std::string item = argv[++i];
      const size_t equals = item.rfind('=');
      char* end = nullptr;
      const long value = equals == std::string::npos ? 0 : std::strtol(item.c_str() + equals + 1, &end, 10);
      if (equals == std::string::npos || equals == 0 || equals + 1 == item.size() || *end != '\0' ||
          value < INT32_MIN || value > INT32_MAX) {
        std::fprintf(stderr, "preferences_dump: --set-integer takes NAME=N\n");
        return 2;
      }
      integers.emplace_back(item.substr(0, equals), int32_t(value));
    } else {
      std::fprintf(stderr,
                   "usage: preferences_dump [--store FILE] [--save] [--set NAME=0|1]... [--set-integer NAME=N]... "
                   "[--bookmarks] [--text NAME]... [--set-text NAME=TEXT]...\n");
      return 2;
    }
  }
  Tpersistent_data_manager_base* manager = create_pdm(nullptr, "");
  if (!manager) {
    std::fprintf(stderr, "preferences_dump: no persistent data manager\n");
    return 2;
  }
  // The manager settles on the store beside the program at its first use; a store named on the
  // command line is chosen after that.
  if (!store_path.empty()) {
    manager->chapter_count();
    manager->set_path(store_path.c_str());
  }
  int status = 0;
  {
    std::unique_ptr<app_core::TOption_Store> store = app_core::Option_Store_Over(*manager);
    app_core::Use_Option_Store(store.get());
    try {
      for (const auto& [name, value] : stored)
        store->Write_Boolean(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, name, value);
      for (const auto& [name, value] : integers)
        store->Write_Integer(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, name, value);
      for (const auto& [name, value] : set_texts)
        store->Write_String(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, name, value);
      if (bookmarks) {
        app_core::Load_Bookmarks(*store);
        for (unsigned char byte : app_core::Bookmark_List()) std::printf("%02x", byte);
        std::printf("\n");
      } else {
        app_core::TPreferences& preferences = app_core::Preferences();
        preferences.Load();
        if (save) preferences.Save();
        for (const std::string& line : app_core::Preference_Dump_Lines(preferences)) std::printf("%s\n", line.c_str());
        for (const std::string& name : texts) {
          int32_t type = 0;
          std::string bytes;
          if (store->Read_Value(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, name, type, bytes) &&
              type == app_core::STORED_TEXT)
            std::printf("%s = \"%s\"\n", name.c_str(), bytes.c_str());
          else
            std::printf("%s absent\n", name.c_str());
        }
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "preferences_dump: %s\n", e.what());
      status = 2;
    }
    app_core::Use_Option_Store(nullptr);
  }
  manager->DestroySelf();
  return status;
}
