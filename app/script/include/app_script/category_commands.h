#pragma once
// The global command numbers of the bookshelf categories: each list of a category draws the next
// number from one counter that starts at 277; numbers 277 to 497 can be handed out, a draw past
// them raises "No more category scripts available". A template that a category entry names is
// marked as listed in a category.
namespace app_script {

// Registers the supply with the application core, the counter at 277 again.
void Start_Category_Commands();
// Takes it back.
void Stop_Category_Commands();

}  // namespace app_script
