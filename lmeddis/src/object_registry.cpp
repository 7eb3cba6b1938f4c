#include "object_registry.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <set>

#include "app_display/debug_aids.h"
#include "debug_errors.h"
#include "debug_log.h"

namespace lmeddis {

namespace {

using TObjects = std::map<std::string, std::set<const void*>>;
struct TTables {
  TObjects Live;
  TObjects Deleted;
};
TTables& tables() {
  static TTables t;
  return t;
}
int32_t g_display_serial = 0;

}  // namespace

std::string Registry_Line(const char* verb, const char* class_name, const void* object, int serial) {
  char identity[64];
  const uintptr_t value = reinterpret_cast<uintptr_t>(object);
  std::snprintf(identity, sizeof identity, " (%" PRIuPTR ") ($%" PRIXPTR ")", value, value);
  std::string line = std::string(verb) + " " + class_name + identity;
  if (serial > 0) line += ", serial number " + std::to_string(serial);
  return line;
}

std::size_t Live_Object_Count(const std::string& class_name) {
  auto it = tables().Live.find(class_name);
  return it == tables().Live.end() ? 0 : it->second.size();
}

void Clear_Registry() {
  tables().Live.clear();
  tables().Deleted.clear();
  g_display_serial = 0;
}

}  // namespace lmeddis

namespace display::debug_aids {

int32_t Next_Display_Serial() { return ++lmeddis::g_display_serial; }

void Register_Object(const char* class_name, const void* object, int32_t serial) {
  lmeddis::TTables& t = lmeddis::tables();
  std::set<const void*>& live = t.Live[class_name];
  if (!live.insert(object).second) throw lmeddis::EDebug("Object registered twice");
  // The address of a freed object may be taken again by a new one.
  auto deleted = t.Deleted.find(class_name);
  if (deleted != t.Deleted.end()) deleted->second.erase(object);
  lmeddis::Debug_Log(lmeddis::Registry_Line("Created", class_name, object, serial));
}

void Unregister_Object(const char* class_name, const void* object, int32_t serial) {
  lmeddis::TTables& t = lmeddis::tables();
  auto live = t.Live.find(class_name);
  if (live == t.Live.end() || live->second.erase(object) == 0) throw lmeddis::EDebug("Invalid typecast");
  t.Deleted[class_name].insert(object);
  lmeddis::Debug_Log(lmeddis::Registry_Line("Deleted", class_name, object, serial));
}

void Check_Object(const char* class_name, const void* object) {
  lmeddis::TTables& t = lmeddis::tables();
  auto live = t.Live.find(class_name);
  if (live != t.Live.end() && live->second.count(object)) return;
  auto deleted = t.Deleted.find(class_name);
  if (deleted != t.Deleted.end() && deleted->second.count(object))
    throw lmeddis::EDebug("Reference to deleted object");
  throw lmeddis::EDebug("Invalid typecast");
}

}  // namespace display::debug_aids
