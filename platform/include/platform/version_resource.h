#pragma once
// Version information of a program file, in place of a Windows version resource.
//
// A program carries it in an ELF section named ".veldaro_version", which VELDARO_VERSION_RESOURCE
// below puts into the program. The section holds entries one after the other, each a value
// name and its text, both ending in a NUL byte:
//
//   "\StringFileInfo\040904E4\FileVersion" NUL "4.1.0.312" NUL
//
// NUL bytes after the last entry are padding. The reader finds the section through the file's
// section header table (ELF64, little-endian): the header's table offset, entry size and count,
// the section-name table and the section's own offset and size are each checked against the
// file before use, and the section may hold at most 64 KiB. A file without the section, or one
// whose tables do not fit, has no version information.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// The name under which the file version stands.
inline constexpr std::string_view kFileVersionValue = "\\StringFileInfo\\040904E4\\FileVersion";
inline constexpr std::string_view kVersionSection = ".veldaro_version";

// The version block of a program file (the section's bytes). False, with a Windows error
// number, when the file cannot be read or has no usable version information.
PLATFORM_API bool read_version_info(std::string_view program_path, std::string& block,
                                    uint32_t* err = nullptr);
// The text of one value of a block; false when the block has no such value.
PLATFORM_API bool query_version_value(std::string_view block, std::string_view name,
                                      std::string& value);

}  // namespace platform

// Gives the program that this appears in (once) its file version, such as "4.1.0.312".
#define VELDARO_VERSION_RESOURCE(file_version)                                             \
  extern "C" __attribute__((section(".veldaro_version"), used, visibility("hidden")))     \
  const char veldaro_version_resource[] = "\\StringFileInfo\\040904E4\\FileVersion\0" file_version
