#include "shell/file_chooser.h"

#include <algorithm>
#include <cctype>

#include "model/numbers.h"
#include "platform/paths.h"
#include "widgets/draw.h"
#include "widgets/input.h"
#include "widgets/work_area.h"

namespace orv {
namespace {

constexpr int kBandTop[3] = {0, 161, 321};     // work-area rows where the bands start
constexpr int kBandBottom[3] = {160, 320, 479};

// Puts the caller's viewport back when the work is done.
class KeepViewport {
 public:
  explicit KeepViewport(GraphicsDevice& g) : g_(g), saved_(g.viewport()) {}
  ~KeepViewport() { g_.SetViewport(saved_.x1, saved_.y1, saved_.x2, saved_.y2, saved_.clip); }
  KeepViewport(const KeepViewport&) = delete;
  KeepViewport& operator=(const KeepViewport&) = delete;
 private:
  GraphicsDevice& g_;
  Viewport saved_;
};

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char x, char y) { return lower(x) < lower(y); });
}

// Name number index (from 1) at row and column (from 1) in the given colour.
void WriteName(Ui& ui, const std::vector<std::string>& names, int index, int column, int row,
               int colour) {
  const std::string& full = names[index - 1];
  ui.g.SetColour(colour);
  ui.g.OutTextXY(150 * (column - 1) + 50, 10 * row + 60,
                 std::string_view(full).substr(0, kShownFileNameLength));
}

}  // namespace

void DrawChoices(Ui& ui, const std::vector<std::string>& names, int rows, int total, int first) {
  HiddenCursor hide(ui);
  const int count = static_cast<int>(names.size());
  if (total < 0) total = count;
  Panel(ui, 25, 45, 590, 12 * rows + 25, 14);
  ShadowText(ui, 50, 52, 14, IntToText(total) + "files");
  if (total > kMaxListedFiles)
    ShadowText(ui, 250, 52, 7, IntToText(first) + "to " + IntToText(first + count - 1) + "  PgUp/PgDn: more");
  for (int column = 1; column <= 4; ++column)
    for (int row = 1; row <= rows; ++row) {
      int index = (column - 1) * rows + row;
      if (index <= count) WriteName(ui, names, index, column, row, 7);
    }
}

SavedScreen SaveScreen(Ui& ui) {
  HiddenCursor hide(ui);
  KeepViewport keep(ui.g);
  UseWorkArea(ui);
  SavedScreen saved;
  for (int band = 0; band < 3; ++band)
    saved.bands[band] = ui.g.GetImage(0, kBandTop[band], kMaxX, kBandBottom[band]);
  return saved;
}

void RestoreScreen(Ui& ui, const SavedScreen& saved) {
  HiddenCursor hide(ui);
  KeepViewport keep(ui.g);
  UseWorkArea(ui);
  for (int band = 0; band < 3; ++band) ui.g.PutImage(0, kBandTop[band], saved.bands[band]);
}

void DiscardScreen(SavedScreen& saved) {
  for (Image& band : saved.bands) band = Image{};
}

std::vector<std::string> ListChoices(std::string_view mask) { return ListChoices({mask}); }

std::vector<std::string> ListChoices(std::initializer_list<std::string_view> masks) {
  std::vector<std::string> names;
  for (std::string_view mask : masks) {
    std::vector<std::string> matching = ListFiles(mask);
    names.insert(names.end(), matching.begin(), matching.end());
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::stable_sort(names.begin(), names.end(), LessIgnoringCase);
  return names;
}

int ListRows(int count) { return Nearest(count / 4.0) + 1; }

bool PickFromList(Ui& ui, const std::vector<std::string>& names, int rows, std::string& name,
                  int max_length, int* page_step) {
  const int count = static_cast<int>(names.size());
  int previous_index = 1, previous_column = 1, previous_row = 1;
  int index = 0;
  bool ended = false, cancelled = false;
  Pause(ui);
  do {
    ended = MouseButtonState(ui) != 0;
    // Enter counts as a button, as in the other waits; Escape leaves without a choice.
    while (!ended && KeyWaiting(ui)) {
      int key = ReadKeyByte(ui);
      if (key == kKeyExtended) {
        const int scan = ReadKeyByte(ui);
        const int step = (scan == kScanDown || scan == kScanPageDown) ? 1
                         : (scan == kScanUp || scan == kScanPageUp) ? -1 : 0;
        if (page_step != nullptr && step != 0) {
          *page_step = step;
          return false;
        }
      } else if (key == kKeyEnter) {
        ended = true;
      } else if (key == kKeyEscape) {
        ended = cancelled = true;
      }
    }
    int x, y, ignored;
    ui.machine.MousePosition(x, y, ignored);
    int column = (x - 40) / 150 + 1;
    int row = (y - 65) / 10 - 2;
    index = (column - 1) * rows + row;
    if (index >= 1 && index <= count && index != previous_index) {
      HiddenCursor hide(ui);
      WriteName(ui, names, previous_index, previous_column, previous_row, 7);
      WriteName(ui, names, index, column, row, 10);
      previous_index = index;
      previous_column = column;
      previous_row = row;
    }
  } while (!ended);
  if (cancelled || index < 1 || index > count) return false;
  name = names[index - 1].substr(0, std::max(max_length, 0));
  return true;
}

bool ChooseFile(Ui& ui, std::string_view mask, std::string& name, int max_length) {
  return ChooseFile(ui, {mask}, name, max_length);
}

bool ChooseFile(Ui& ui, std::initializer_list<std::string_view> masks, std::string& name, int max_length) {
  const std::vector<std::string> all = ListChoices(masks);
  const int total = static_cast<int>(all.size());
  const int pages = std::max(1, (total + kMaxListedFiles - 1) / kMaxListedFiles);
  KeepViewport keep(ui.g);
  UseWorkArea(ui);
  SavedScreen saved = SaveScreen(ui);
  ui.machine.Say("choose", IntToText(total) + "files");
  bool picked = false;
  for (int page = 0, step = 0;; page = std::clamp(page + step, 0, pages - 1)) {
    const int first = page * kMaxListedFiles;
    const std::vector<std::string> names(all.begin() + first, all.begin() + std::min(total, first + kMaxListedFiles));
    const int rows = ListRows(static_cast<int>(names.size()));
    ui.machine.MouseHide();
    if (step != 0) RestoreScreen(ui, saved);  // the next page's window may be smaller
    DrawChoices(ui, names, rows, total, first + 1);
    if (pages > 1) ui.machine.Say("choose", "page " + std::to_string(page + 1) + " of " + std::to_string(pages));
    ConfineMouse(ui, 40, 600, 97, 10 * rows + 89);
    ui.machine.MouseShow();
    Pause(ui);
    step = 0;
    picked = PickFromList(ui, names, rows, name, max_length, pages > 1 ? &step : nullptr);
    if (step == 0) break;
  }
  FreeMouse(ui);
  RestoreScreen(ui, saved);
  DiscardScreen(saved);
  return picked;
}

}  // namespace orv
