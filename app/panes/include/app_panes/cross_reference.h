#pragma once
// The program's face of the engine's cross-reference service: which works and sections have cross
// references for a list of Bible references, and the places they hold for them.
#include <cstdint>
#include <vector>

class Tbible_reference_list_api;
class Tcross_reference_api;
class Tsection_hits_api;

namespace app_panes {

class TCross_Reference {
 public:
  // Makes the engine's cross-reference object (EApi when the engine gives none).
  TCross_Reference();
  // Releases it through the engine.
  ~TCross_Reference();
  TCross_Reference(const TCross_Reference&) = delete;
  TCross_Reference& operator=(const TCross_Reference&) = delete;

  // A new hit list the caller owns: empty for a null list. For the Bible, interlinear and treasury
  // kinds of an interlinear view (a work of the program's own) one hit per reference of the list
  // (the reference's first verse as key, offsets 0, in the kind's section); otherwise the
  // engine's hits of the list in the work (catalogue index) and the kind's section.
  Tsection_hits_api* Get_Hits(Tbible_reference_list_api* list, int32_t work, uint8_t kind);
  // Whether any (work, kind) pair of the two parallel lists has something for the references.
  // False for a null or empty list. True when a kind is the Bible, Englishman's, interlinear or
  // treasury kind and a work is an interlinear view. Otherwise the engine answers for the pairs
  // whose work is an engine work: the commentary kind stands for its verse, chapter and book
  // sections, every other kind for its own section.
  bool Is_Available(Tbible_reference_list_api* list, const std::vector<int32_t>& works,
                    const std::vector<uint8_t>& kinds);

 private:
  Tcross_reference_api* engine_ = nullptr;
};

}  // namespace app_panes
