#pragma once
// The files of the user's own that the program cannot start without: the configuration store
// (VAK.DAT), the settings work and the study-notes work. When one of them is empty or damaged the
// user is told which file it is and what is wrong with it, and is asked whether it may be set
// aside: a file set aside keeps its bytes under a name of its own (FILE.damaged, never over
// another file) and a new, empty one takes its place. Nothing is moved without that answer.
#include <string>

namespace kavrel {

// Before anything reads the store: a store the program could not open. True when the start may
// go on (the store is sound); otherwise the user has been told and asked, and the run ends.
bool Store_Usable();

// After the engine refused to start with its message: when the settings work or the study-notes
// work was what it could not use, the user is told and asked (see above) and true is answered;
// false leaves the failure to the general report.
bool Offer_Fixed_Work_Set_Aside(const std::string& message);

}  // namespace kavrel
