// The command index of menu items.
#include "app_core/menu_command_index.h"

#include <algorithm>
#include <memory>

namespace app_core {

namespace {

struct Tindex {
  std::vector<TProgram_Menu_Item*> Indexed_Items;
  std::vector<int32_t> Indexed_Numbers;
};

// Made on the first filing.
std::unique_ptr<Tindex>& index_() {
  static std::unique_ptr<Tindex> index;
  return index;
}

constexpr size_t kScanLimit = 601;

// The first position whose number is not below n.
size_t first_not_below(const Tindex& index, int32_t n) {
  const std::vector<int32_t>& numbers = index.Indexed_Numbers;
  if (numbers.size() <= kScanLimit) {
    size_t i = 0;
    while (i < numbers.size() && numbers[i] < n) ++i;
    return i;
  }
  return static_cast<size_t>(std::lower_bound(numbers.begin(), numbers.end(), n) - numbers.begin());
}

}  // namespace

void File_Menu_Item(TProgram_Menu_Item& item, int32_t number) {
  if (number == -1) return;
  if (!index_()) index_() = std::make_unique<Tindex>();
  Tindex& index = *index_();
  size_t at = first_not_below(index, number);
  while (at < index.Indexed_Numbers.size() && index.Indexed_Numbers[at] <= number) ++at;
  index.Indexed_Numbers.insert(index.Indexed_Numbers.begin() + static_cast<std::ptrdiff_t>(at), number);
  index.Indexed_Items.insert(index.Indexed_Items.begin() + static_cast<std::ptrdiff_t>(at), &item);
}

void Unfile_Menu_Item(TProgram_Menu_Item& item) {
  if (!index_() || (item.Command.Number == -1 && item.Toggle_Command.Number == -1)) return;
  Tindex& index = *index_();
  for (size_t i = index.Indexed_Items.size(); i-- > 0;)
    if (index.Indexed_Items[i] == &item) {
      index.Indexed_Items.erase(index.Indexed_Items.begin() + static_cast<std::ptrdiff_t>(i));
      index.Indexed_Numbers.erase(index.Indexed_Numbers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Set_Menu_Item_Command(TProgram_Menu_Item& item, TCommand_Id command) {
  if (item.Toggle_Command.Number == -1) Unfile_Menu_Item(item);
  item.Command = command;
  File_Menu_Item(item, command.Number);
}

void Set_Menu_Item_Toggle_Command(TProgram_Menu_Item& item, TCommand_Id command) {
  if (item.Command.Number == -1) Unfile_Menu_Item(item);
  item.Toggle_Command = command;
  File_Menu_Item(item, command.Number);
}

std::vector<TProgram_Menu_Item*> Menu_Items_Filed_Under(int32_t number) {
  std::vector<TProgram_Menu_Item*> out;
  if (!index_() || number == -1) return out;
  const Tindex& index = *index_();
  for (size_t i = first_not_below(index, number); i < index.Indexed_Numbers.size() && index.Indexed_Numbers[i] == number;
       ++i)
    out.push_back(index.Indexed_Items[i]);
  return out;
}

size_t Menu_Index_Size() { return index_() ? index_()->Indexed_Numbers.size() : 0; }

}  // namespace app_core
