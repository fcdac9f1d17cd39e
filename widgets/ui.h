// The screen context every drawing and input operation works with: the
// machine (devices), its graphics device, the three saved-region slots and
// the layer a large frame draws on beside the screen.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/graphics.h"
#include "platform/machine.h"

namespace orv {

struct Ui {
  explicit Ui(Machine& m) : machine(m), g(m.gfx()) {}
  Machine& machine;
  GraphicsDevice& g;
  std::array<std::optional<Image>, 4> slots;  // saved regions; slots 1 to 3 are used
  // A large picture draws its connections on this many threads (1 or 2; the
  // same pixels either way), the second onto `layer`, kept between frames.
  int drawing_threads = 2;
  std::unique_ptr<GraphicsDevice> layer;
  // What a frame of a structure builds (its scene), kept between frames so
  // that a turning picture allocates nothing; the viewer alone knows its type.
  std::shared_ptr<void> frame_scene;
  // Set by the shell while a command asks for vector numbers: the number of
  // the vector drawn at a pixel of the drawing area (relative to it), 0 for
  // none. A left click there types it into the answer (AskInLine).
  std::function<int(int x, int y)> pick_vector;
  // Set through WatchPointer (widgets/input.h): told where the pointer went
  // when a look at the buttons finds it moved, and where it was seen last.
  std::function<void(int x, int y)> pointer_moved;
  int pointer_x = -1, pointer_y = -1;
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
