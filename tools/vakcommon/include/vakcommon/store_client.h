#pragma once
// The configuration store as both store tools call it: one store object of libvak32.so,
// reached through its table of operations, with the status of the last call kept beside it.
//
// The tools make one object per run. Texts are the store's bytes (code page 1252).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vak/vak.h"

namespace vaktools {

// True when the status says success.
inline bool Succeeded(const VAK_Status& status) { return status.Code == 0; }

// The text of a store status as the tools show it (the error master's text of the pair).
std::string Status_Text(const VAK_Status& status);

// Registers the store's error texts with the error master, so that a status reads
// "VAK - The entry exists already" rather than "Facility 22 - Error 3". Called once at start.
void Register_Store_Error_Texts();

class Store_Client {
 public:
  // Takes the object made by Create_VAK_Interface; does not free it.
  explicit Store_Client(VAK_Interface* vak) : vak_(vak) {}

  VAK_Interface* Object() const { return vak_; }
  // The status of the last call.
  const VAK_Status& Status() const { return status_; }

  VAK_Status Open_Default_Store();
  void Close_Store();
  VAK_Status Open_Store_File(std::string_view file_name);
  VAK_Status Open_Status();
  int32_t Store_Version();

  VAK_Status Write_Data(std::string_view path, std::string_view data);
  // The whole data of a value (status in Status()).
  std::string Read_Data(std::string_view path, int32_t size);
  int32_t Data_Size(std::string_view path);
  int32_t Entry_Type(std::string_view path);
  bool Entry_Exists(std::string_view path);
  bool Entry_Present(std::string_view path);
  // The first match of a pattern, or (empty pattern) the next one; nothing at the end.
  std::optional<std::string> Enumerate(std::string_view pattern, int32_t selector);
  VAK_Status Delete_Entry(std::string_view path);
  VAK_Status Create_Entry(std::string_view path, int32_t type);
  VAK_Status Set_Value(std::string_view path, int32_t type, std::string_view data);
  VAK_Status Rename_Entry(std::string_view old_path, std::string_view new_path);
  // Type, size and data of an entry of the common part.
  VAK_Status Query_Value(std::string_view path, int32_t& type, std::string& data);
  VAK_Status Delete_Tree(std::string_view path, VAK_Logger* logger);

  // Reads a value whole: Data_Size, then Read_Data of that many bytes. False (status in
  // Status()) when either fails.
  bool Read_Value(std::string_view path, std::string& data);

 private:
  VAK_Interface* vak_;
  VAK_Status status_{0, 0};
};

}  // namespace vaktools
