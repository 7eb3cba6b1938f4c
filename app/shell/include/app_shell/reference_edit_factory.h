#pragma once
// The maker of the reference edits that the core and the script layer ask for: each kind is made
// as its class of this layer, owned by the owner given.
namespace app_shell {

// Registers the maker with the application core (again changes nothing); Finish takes it back.
void Start_Reference_Edits();
void Finish_Reference_Edits();

}  // namespace app_shell
