#pragma once
// The test hook VELDARO_REFERENCE_MARKS=1: each time the program's background jobs have all run
// (the job queue was busy, or the current pane's place changed, and the queue is empty again), the
// category buttons of the reference tasks are read back from the toolbars and written to the
// message log (Other) as one line
//   Reference marks: pathmark CAPTION=STATE, ...; cross references CAPTION=STATE, ...;
//   pathmark hits CAPTION, ...; cross-reference hits CAPTION, ...
// STATE is that of the speed buttons and menu items bound to the category's Pathmark or
// cross-reference command ("on" when every one is enabled, "off" when none is, "mixed",
// "none" without such a control); the hits are the categories the jobs' own answers name. Each
// new place of the current pane is written before as "Reference place: TEXT" (a Bible verse as
// its reference, e.g. "John 3:18"; another kind as "kind K key N"; "none" without a place). With
// VELDARO_REFERENCE_MARKS_PICTURE=PREFIX the main window is grabbed after each line into
// PREFIX-N.png (N counting from 1).
namespace kavrel {

// Starts the hook when the variable asks for it; nothing otherwise.
void Start_Reference_Marks_Log();

}  // namespace kavrel
