#pragma once
// The engine as a test sees it: a fresh LARKMOOR_ROOT with a settings store of its own (the
// persistent data path at the build's kavrel.dat, the reference-work path at <root>/works,
// kvdb as the default database library), the section tables, a canon in memory, the engine's
// global objects (built for the test and freed after it, or earlier with free_globals) with
// the shared words and the unsigned-integer converter, the store's links to the parts above it
// registered as the engine library registers them, and a logger that records what the engine
// logs.
#include <cstdint>
#include <string>
#include <vector>

#include "dbapi/kavrel_db.h"
#include "engine_api/logger.h"
#include "platform/loader.h"
#include "platform/test_support.h"

// Records every message as "kind|text".
class Trecording_logger : public TLogger {
 public:
  void Log_Message(const char* text, uint32_t severity, bool*) override {
    lines.push_back(std::to_string(severity) + "|" + (text ? text : ""));
  }
  void Log_Nested_Message(const char* text, uint32_t severity, bool* abort) override {
    Log_Message(text, severity, abort);
  }
  void Unnest_Message(uint32_t, bool*) override {}
  bool Check_Terminate() override {
    ++terminate_checks;
    return false;
  }
  std::vector<std::string> lines;
  uint32_t terminate_checks = 0;
};

// Records every call of the build tools as one line.
class Trecording_status : public Tstatus_display {
 public:
  bool abort_requested() override { return false; }
  void error(const char* text) override { lines.push_back(std::string("error|") + text); }
  void increment(uint32_t) override { ++increments; }
  void message(const char* text, uint32_t) override { lines.push_back(std::string("message|") + text); }
  void reset() override {}
  void set_current(uint32_t) override {}
  void set_major_section(const char* text) override { lines.push_back(std::string("major|") + text); }
  void set_minor_section(const char*) override {}
  void set_remaining(uint32_t) override {}
  void set_total(uint32_t) override {}
  void warning(const char* text) override { lines.push_back(std::string("warning|") + text); }
  std::vector<std::string> lines;
  uint32_t increments = 0;
};

class Tengine_test_environment {
 public:
  // The canon in memory (the default), or the real canon of the build's kavrel.dat, for tests
  // and benchmarks over whole Bibles.
  enum Tcanon { FIXTURE_CANON, KAVREL_CANON };
  explicit Tengine_test_environment(Tcanon canon = FIXTURE_CANON);
  ~Tengine_test_environment();
  Tengine_test_environment(const Tengine_test_environment&) = delete;
  Tengine_test_environment& operator=(const Tengine_test_environment&) = delete;

  const platform::TempRoot& root() const { return _root; }
  // A native path inside the root.
  std::string path(const std::string& relative) const { return _root.native(relative); }
  // The first search directory (native), made by the constructor.
  std::string works() const { return _root.native("works"); }
  // Copies a work file into the works folder under its own name and installs the copy with the
  // engine's reference-work manager; the installed work's id, or -1 when the engine refuses it.
  int32_t install_copy(const std::string& source) const;
  // Frees the engine's global objects now, as an unload does (the destructor then does nothing).
  void free_globals();
  // Builds them again, as a new load does.
  void build_globals();
  Trecording_logger logger;

 private:
  platform::TempRoot _root;
};

// The kvdb library, loaded by its name, for tests that reach database files directly.
class Tkvdb_library {
 public:
  Tkvdb_library();
  ~Tkvdb_library();
  // Makes the file when it does not exist, then opens it; null on failure.
  TKavrel_DB* open(const std::string& file_name, bool create = true);

 private:
  platform::LibraryHandle _library = nullptr;
  TOpen_DB _open = nullptr;
  TCreate_DB _create = nullptr;
};

// The build folder (VELDARO_BUILD_DIR, else the parent of the test's folder).
std::string build_folder();
// Sets VELDARO_BUILD_DIR, unless it is set, from the program's own place (build/<folder>/<name>),
// for programs that run without the tests' main (fuzz targets).
void build_folder_from_program();
