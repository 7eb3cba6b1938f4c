// Keys, users, groups and alarms.
#include "vakcommon/entries.h"

namespace vaktools {
namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Creates a key; one that exists as a key already counts as made.
VAK_Status make_key(Store_Client& store, const std::string& path) {
  VAK_Status status = store.Create_Entry(path, VAK_TYPE_KEY);
  if (status.Code == VAK_EXISTS)
    status.Code = store.Entry_Type(path) == VAK_TYPE_KEY ? VAK_SUCCESS : VAK_NOT_A_KEY;
  return status;
}

// A user or a group: its key, then the key Groups below it. A new store has no \Users or
// \Groups yet; they come into being with the first user or group.
std::string make_member(Store_Client& store, const char* folder, const char* kind,
                        std::string_view name, const std::string* vak_path) {
  const std::string key = std::string("\\") + folder + "\\" + std::string(name);
  store.Create_Entry(std::string("\\") + folder, VAK_TYPE_KEY);
  VAK_Status status = store.Create_Entry(key, VAK_TYPE_KEY);
  if (status.Code == VAK_EXISTS) return std::string(kind) + " " + quoted(name) + " already exists";
  if (Succeeded(status)) status = store.Create_Entry(key + "\\Groups", VAK_TYPE_KEY);
  if (Succeeded(status) && vak_path)
    status = store.Set_Value(key + "\\VAK Path", VAK_TYPE_STRING, *vak_path);
  if (Succeeded(status)) return "";
  return std::string(kind) + " creation error: " + Status_Text(status);
}

}  // namespace

std::string Make_Keys(Store_Client& store, std::string_view path) {
  size_t name_start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '\\') continue;
    if (i > name_start) {
      VAK_Status status = store.Create_Entry(path.substr(0, i), VAK_TYPE_KEY);
      bool existing_key =
          status.Code == VAK_EXISTS && store.Entry_Type(path.substr(0, i)) == VAK_TYPE_KEY;
      if (!Succeeded(status) && !existing_key)
        return "Could not create key: error " + Status_Text(status);
    }
    name_start = i + 1;
  }
  return "";
}

std::string Make_User(Store_Client& store, std::string_view name, const std::string* vak_path) {
  return make_member(store, "Users", "User", name, vak_path);
}

std::string Make_Group(Store_Client& store, std::string_view name) {
  return make_member(store, "Groups", "Group", name, nullptr);
}

std::string Alarm_Path(std::string_view value_path) {
  if (!value_path.empty() && value_path.front() == '\\') value_path.remove_prefix(1);
  return "\\Alarms\\" + std::string(value_path);
}

VAK_Status Make_Alarm_Keys(Store_Client& store, std::string_view value_path) {
  const std::string alarm = Alarm_Path(value_path);
  // Every prefix of the alarm's parent path, from "\Alarms" down.
  for (size_t cut = alarm.find('\\', 1); cut != std::string::npos; cut = alarm.find('\\', cut + 1)) {
    VAK_Status status = make_key(store, alarm.substr(0, cut));
    if (!Succeeded(status)) return status;
  }
  return VAK_Status{VAK_FACILITY, VAK_SUCCESS};
}

}  // namespace vaktools
