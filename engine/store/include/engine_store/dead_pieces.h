#pragma once
// Pieces: files that a writer makes beside a file under a passing name and renames into place, or
// removes, when it is done; a writer that is killed leaves them behind. In a works folder they
// are, letter case ignored (EXT being the extension of a work file: .KSR, .KIX, .KDR, .KXR, .KAR
// or one of a registered database library):
//   NAME.EXT.part        a work file being copied into place (the install script)
//   NAME.install         the install script's record of an install (install_record.h)
//   NAME~new.EXT         a dynamic work being made (the source compiler, a settings work or a
//                        treasury's database half made by the engine's start)
//   NAME.compiling.KTX   the compile tool's link to the source of a work it compiles, and
//   NAME.compiling.EXT   the work it compiles there
//   NAME.KIX.TMP         a presearch index being built
// and, beside any of them, PIECE-journal, the journal of the piece's record array.
//
// A piece is never a work: the start's scan lists none. The start removes the pieces of a folder
// only when they are certainly dead: it holds the folder's lock (the lock under which engines
// start and the install script puts files in place), and no process is a writer in the folder
// (platform::FolderWriter, which every maker of the pieces above is for as long as its pieces
// may exist). A folder with a live writer keeps all its pieces until a later start.
//
// An install record that is complete is no piece but a killed install's promise: every install is
// made under the folder's lock, so whoever holds the lock completes it (install_record.h) before
// anything is removed, writer or not, and the files it names are all new to the scan that follows.
#include <string>
#include <vector>

#include "platform/folder_lock.h"

// Whether the file name (without its folder) is that of a piece; work_extensions are the
// extensions of work files, with their dots, in any letter case.
bool is_piece_name(const std::string& name, const std::vector<std::string>& work_extensions);

// What clearing a folder did, each list in the folder's order.
struct Tpieces_cleared {
  std::vector<std::string> completed;  // files a killed install's record put in place
  std::vector<std::string> removed;    // pieces removed
};

// Clears the folder (a native path) whose lock is held: completes the installs of the complete
// records there, then, when no writer is in it, removes its pieces (but a record that could not
// be completed, and the copies it still names). A folder whose lock is not held is left alone.
Tpieces_cleared clear_dead_pieces(const std::string& folder, const platform::FolderLock& lock,
                                  const std::vector<std::string>& work_extensions);
