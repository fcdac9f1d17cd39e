// The screen context every drawing and input operation works with: the
// machine (devices), its graphics device and the three saved-region slots.
#pragma once
#include <array>
#include <optional>

#include "platform/graphics.h"
#include "platform/machine.h"

namespace orv {

struct Ui {
  explicit Ui(Machine& m) : machine(m), g(m.gfx()) {}
  Machine& machine;
  GraphicsDevice& g;
  std::array<std::optional<Image>, 4> slots;  // saved regions; slots 1 to 3 are used
};

// Brackets drawing with the cursor hidden; nests.
class HiddenCursor {
 public:
  explicit HiddenCursor(Ui& ui) : m_(ui.machine) { m_.MouseHide(); }
  ~HiddenCursor() { m_.MouseShow(); }
  HiddenCursor(const HiddenCursor&) = delete;
  HiddenCursor& operator=(const HiddenCursor&) = delete;
 private:
  Machine& m_;
};

}  // namespace orv
