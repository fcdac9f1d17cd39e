// The editing and measuring commands of the main menu: the questions in the
// prompt box, the cores of vectors/, and what the screen shows afterwards.
#include "shell/edit_commands.h"

#include "model/numbers.h"
#include "shell/main_screen.h"
#include "shell/picking.h"
#include "vectors/editing.h"
#include "vectors/measure.h"
#include "widgets/input.h"
#include "widgets/popup.h"
#include "widgets/progress_note.h"
#include "widgets/work_area.h"

namespace orv {

namespace {

std::string Ask(Ui& ui, std::string_view prompt) { return AskInLine(ui, prompt, "", 255); }

// Vector numbers, typed or picked with the mouse.
NumberPair AskPair(Workspace& ws, Ui& ui, std::string_view prompt) {
  // The highest number in the store is handed to the parser along with the text. The pair's empty
  // flag lets DisconnectCommand tell a bare RETURN from typed numbers.
  return ParseNumberPair(AskVectorNumbers(ws, ui, prompt), ws.store.HighestNumber());
}

void Show(Ui& ui, const Measurement& m) {
  // Asked first because a stopped run also arrives as a refusal; tested later, it would end up in
  // a message box.
  if (ShowIfStopped(ui, m.refusal)) return;
  if (m.refusal) {
    MessageBox(ui, m.refusal.message());
    return;
  }
  if (!m.prompt.empty()) ShowPrompt(ui, m.prompt);
  ShowMessage(ui, m.message);
}

// After a change of the lists: "stopped" in the note line, a refusal in a
// box, else the beep and the counts.
void Finish(Workspace& ws, Ui& ui, const Refusal& refusal, bool beep) {
  if (ShowIfStopped(ui, refusal)) return;
  if (refusal) {
    MessageBox(ui, refusal.message());
    return;
  }
  if (beep) Beep(ui);
  // Reached only without a refusal, so a refused change leaves the mode box as it was.
  DrawModeBox(ui, ws);
}

void AddVectorCommand(Workspace& ws, Ui& ui) {
  Components s = ParseVector(Ask(ui, "add: "), ws.settings.dimension);
  // Redrawn once the question is answered and before Finish, so that whatever Finish shows comes
  // last.
  DrawTopBar(ui);
  Finish(ws, ui, AddVector(ws, s), true);
}

void ConnectCommand(Workspace& ws, Ui& ui) {
  NumberPair p = AskPair(ws, ui, "#1 #2:  ");
  std::string colour = Ask(ui, "color:  ");
  DrawTopBar(ui);
  // The colour goes on as typed; if ConnectVectors turns it down, Finish shows the refusal.
  Finish(ws, ui, ConnectVectors(ws, p.first, p.second, colour), false);
}

void DisconnectCommand(Workspace& ws, Ui& ui) {
  NumberPair p = AskPair(ws, ui, "<RETURN> or #1 #2:  ");
  DrawTopBar(ui);
  // A bare RETURN is passed on as 0 0, without relying on what the parser left in first and
  // second.
  if (p.empty) DisconnectVectors(ws, 0, 0);
  else DisconnectVectors(ws, p.first, p.second);
  DrawModeBox(ui, ws);
}

void ShiftCommand(Workspace& ws, Ui& ui) {
  Components s = ParseVector(Ask(ui, "shift: "), ws.settings.dimension);
  DrawTopBar(ui);
  Refusal refusal = ShiftVectors(ws, s);
  // Does not go through Finish: there is no stopped case here, and the mode box is not redrawn.
  if (refusal.ok()) Beep(ui);
  else MessageBox(ui, refusal.message());
}

void VertexTilingCommand(Workspace& ws, Ui& ui) {
  NumberPair p = AskPair(ws, ui, "#1 #2:  ");
  Real tolerance = RealOfText(Ask(ui, "l: "));
  std::string colour = Ask(ui, "color:  ");
  // Opened only after the last answer is in, so no question is asked while the note is up.
  ProgressNote progress(ui, "Vertex Tiling", ws.progress_after_ms);
  Refusal refusal = VertexTiling(ws, p.first, p.second, tolerance, colour, progress);
  // Closed by hand because the object lives until the function returns, which is after Finish has
  // put its own message on the screen.
  progress.Close();
  DrawTopBar(ui);
  Finish(ws, ui, refusal, true);
}

void LinearCombinationCommand(Workspace& ws, Ui& ui) {
  // Each answer is read in a statement of its own. Inside one call the order in which arguments
  // are evaluated is not fixed, and the questions could come in the wrong order.
  int hmax = IntOfText(Ask(ui, "hmax: "));
  Components u = ParseVector(Ask(ui, "#1: "), ws.settings.dimension);
  Components v = ParseVector(Ask(ui, "#2: "), ws.settings.dimension);
  DrawTopBar(ui);
  ProgressNote progress(ui, "Linear Combination", ws.progress_after_ms);
  Refusal refusal = LinearCombination(ws, hmax, u, v, progress);
  progress.Close();
  Finish(ws, ui, refusal, true);
}

void ShortestCommand(Workspace& ws, Ui& ui) {
  ProgressNote progress(ui, "Shortest Connection", ws.progress_after_ms);
  // The result is kept in m so that the note can be closed before Show puts anything on the
  // screen.
  Measurement m = ShowShortest(ws, progress);
  progress.Close();
  Show(ui, m);
}

void ChooseComponentsCommand(Workspace& ws, Ui& ui) {
  if (ws.settings.dimension == 3) {
    // Called with default components just for its refusal, so the user learns the reason without
    // first typing a vector. The message is shown unchecked, which relies on ChooseComponents
    // refusing in three dimensions.
    MessageBox(ui, ChooseComponents(ws, Components{}).message());
    return;
  }
  Components s = ParseVector(Ask(ui, "COMP: "), ws.settings.dimension);
  DrawTopBar(ui);
  Finish(ws, ui, ChooseComponents(ws, s), true);
}

}  // namespace

// Returns true for a command it knows, even if the work was refused or stopped, and false for the
// rest. A command is only a number here: AddVector is 305, and so is SettingsRow4, so the caller
// must pass choices of the main menu and not of another screen.
bool CarryOutEditCommand(Workspace& ws, Ui& ui, Command command) {
  switch (command) {
    case Command::AddVector: AddVectorCommand(ws, ui); break;
    case Command::DeleteVector:
    // The braces are needed because p is initialised inside the case, and C++ forbids a jump to a
    // later label past an initialisation in the same scope.
    case Command::UndeleteVector: {
      NumberPair p = AskPair(ws, ui, "#1 (to #2): ");
      DrawTopBar(ui);
      if (command == Command::DeleteVector) DeleteVectors(ws, p.first, p.second);
      else UndeleteVectors(ws, p.first, p.second);
      break;
    }
    case Command::ConnectVectors: ConnectCommand(ws, ui); break;
    case Command::DisconnectVectors: DisconnectCommand(ws, ui); break;
    case Command::ShiftByVector: ShiftCommand(ws, ui); break;
    case Command::IndicesOfVector:
    case Command::LengthOfVector: {
      const bool indices = command == Command::IndicesOfVector;
      int n = IntOfText(AskVectorNumbers(ws, ui, indices ? "indices of Vector # " : "length of Vector # "));
      // Zero or a negative number ends the command without a message. A positive number goes on
      // unchecked, even above the highest in the store, and is left to ShowIndices or ShowLength
      // to judge.
      if (n > 0) Show(ui, indices ? ShowIndices(ws, n) : ShowLength(ws, n));
      break;
    }
    case Command::AngleOfVectors:
    case Command::DistanceOfVectors: {
      NumberPair p = AskPair(ws, ui, "#1 #2:  ");
      Show(ui, command == Command::AngleOfVectors ? ShowAngle(ws, p.first, p.second)
                                                  : ShowDistance(ws, p.first, p.second));
      break;
    }
    case Command::ShortestConnection: ShortestCommand(ws, ui); break;
    case Command::VertexTiling: VertexTilingCommand(ws, ui); break;
    case Command::DeleteShorterThan:
    case Command::DeleteLongerThan: {
      // Only the first number is used; a second one typed here has no effect.
      NumberPair p = AskPair(ws, ui, "vector #: ");
      Refusal refusal =
          command == Command::DeleteShorterThan ? DeleteShorter(ws, p.first) : DeleteLonger(ws, p.first);
      if (refusal) MessageBox(ui, refusal.message());
      break;
    }
    case Command::LinearCombination: LinearCombinationCommand(ws, ui); break;
    case Command::ChooseComponents: ChooseComponentsCommand(ws, ui); break;
    case Command::ScaleVectors: {
      Real factor = RealOfText(Ask(ui, "scale factor: "));
      DrawTopBar(ui);
      Refusal refusal = ScaleVectors(ws, factor);
      // Success is silent: no beep and no redrawn mode box, unlike the commands that end in
      // Finish.
      if (refusal) MessageBox(ui, refusal.message());
      break;
    }
    default: return false;
  }
  return true;
}

}  // namespace orv
