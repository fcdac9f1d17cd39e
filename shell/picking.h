// The mouse on the picture: a click on a vector while a command asks for
// vector numbers types its number, and on the main screen the message line
// names the atom the pointer comes to rest on. The choice of vector is
// view/pick.h's; this part asks, watches and shows.
#pragma once
#include <string>
#include <string_view>

#include "model/workspace.h"
#include "view/structure_scene.h"
#include "widgets/ui.h"

namespace orv {

// The scene the picture on the screen was drawn from: the last mono frame's,
// when it drew the structure as a scene; nullptr when the picture is drawn as
// points and lines (no structure, the wire style, stereo) or none is drawn yet.
const StructureScene* ShownStructureScene(const Workspace& ws, const Ui& ui);

// AskInLine for an answer of vector numbers: a left click on a vector of the
// picture types its number.
std::string AskVectorNumbers(const Workspace& ws, Ui& ui, std::string_view prompt);

// While one lives, the message line names the atom the pointer comes to rest
// on ("O1 O 0.5000 0.0000 0.2500"). `under_pointer` is what it found there
// last ("" for no atom), kept by the caller from one watch to the next: a
// text is shown only when the pointer comes to another atom, so a command's
// message stays while the pointer stays on its atom.
class AtomHover {
 public:
  AtomHover(const Workspace& ws, Ui& ui, std::string& under_pointer);
  ~AtomHover();
  AtomHover(const AtomHover&) = delete;
  AtomHover& operator=(const AtomHover&) = delete;

 private:
  Ui& ui_;
};

// RunViewLoop (shell/viewer.h) with an AtomHover: the picture kept up to
// date until input comes, while the message line names atoms.
void RunViewLoopNamingAtoms(Workspace& ws, Ui& ui, std::string& under_pointer);

}  // namespace orv
