#pragma once
// The record of an install in a works folder (NAME.install, doc/formats/install_record.md): the
// install script copies each file of one install beside its place as FILE.part and syncs it, then
// writes and syncs the record, which lists the files, renames each copy into place, syncs the
// folder and removes the record, all under the folder's lock. A complete record stands for the
// whole install: a start that finds one under the lock, its writer killed, renames the copies that
// are still there, so that the files of the install are all old or all new to every reader.
//
// The bytes: the line "Veldaro install 1", one line per file name in the order of the renames,
// then "end N" with N the number of names, each line ending in a line feed and nothing after the
// last; at most 65,536 bytes. A name is 1 to 255 bytes without '/', '\', control bytes or 0x7F,
// does not start with '.', and ends in a work file's extension with a byte before it.
#include <cstddef>
#include <string>
#include <vector>

constexpr size_t INSTALL_RECORD_MAX_SIZE = 65536;

// Whether the name (without its folder) is that of an install record: NAME.install, letter case
// ignored, with a byte before the extension.
bool is_install_record_name(const std::string& name);

// Whether the name ends in one of the work extensions (with their dots, in any letter case) with
// at least one byte before it.
bool has_work_extension(const std::string& name, const std::vector<std::string>& work_extensions);

// The file names of a complete record, in order; false (files emptied) when the text is not a
// complete record: torn by a killed writer, damaged, or naming what is no work file.
bool read_install_record(const std::string& text, const std::vector<std::string>& work_extensions,
                         std::vector<std::string>& files);

// What completing a record did.
struct Tinstall_completion {
  std::vector<std::string> put_in_place;  // the names whose copies were renamed into place
  bool done = false;                      // every copy in place and the record removed
  std::vector<std::string> kept;          // when not done: the record and the copies left
};

// Completes the install of the record (a file name in the folder, a native path) whose writer
// is gone: each listed FILE.part that is a file is renamed over FILE, the folder synced, the
// record removed and the folder synced. A rename that fails stops it, leaving the record and the
// copies not yet renamed for a later completion. The caller holds the folder's lock, under which
// every install is made.
Tinstall_completion complete_install(const std::string& folder, const std::string& record_name,
                                     const std::vector<std::string>& files);
