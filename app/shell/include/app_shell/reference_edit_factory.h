#pragma once
// The maker of the reference edits that the core and the script layer ask for: each kind is made
// as its class of this layer, owned by the owner given. With it the script layer's builders of a
// template's navigation controls are told how a control moves within its toolbar group.
namespace app_shell {

// Registers the maker with the application core and the mover with the builders (again changes
// nothing); Finish takes both back.
void Start_Reference_Edits();
void Finish_Reference_Edits();

}  // namespace app_shell
