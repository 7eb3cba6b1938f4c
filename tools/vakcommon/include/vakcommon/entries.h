#pragma once
// Keys, users, groups and alarms as both store tools make them.
//
//   \Users\<user>            a user's key, with the key Groups and, with its own store file,
//   \Users\<user>\VAK Path   the string value of that file's path
//   \Groups\<group>          a group's key, with the key Groups
//   \Alarms\<value path>     the alarm letters of a value, a string of "R", "W", "D", "C"
#include <string>
#include <string_view>

#include "vakcommon/store_client.h"

namespace vaktools {

// Makes the key of each growing prefix of the path whose last name is not empty; keys that
// exist pass. Answers "" or the failure's message.
std::string Make_Keys(Store_Client& store, std::string_view path);

// Makes a user, and with a path its store file's value. Answers "" or the failure's message.
std::string Make_User(Store_Client& store, std::string_view name, const std::string* vak_path);
// Makes a group. Answers "" or the failure's message.
std::string Make_Group(Store_Client& store, std::string_view name);

// The alarm entry of a value ("\Alarms\" and the value's path without its leading "\").
std::string Alarm_Path(std::string_view value_path);
// Makes the keys above a value's alarm entry. A value standing in the way is left alone: the
// answer is then a failure (VAK_NOT_A_KEY), as it is when the store fails.
VAK_Status Make_Alarm_Keys(Store_Client& store, std::string_view value_path);

}  // namespace vaktools
