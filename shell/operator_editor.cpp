/*
 * Runs the dialog that switches symmetry operators on and off. EditOperators loads the operators,
 * draws everything, then passes each click through ClickZone to CarryOut until that returns true.
 * They share the selection array in the workspace: for n operators, entries 1 to n are the
 * operators themselves and n + 1 to 2n their inverted forms. CarryOut changes it on the spot, so
 * cancelling means copying an earlier selection back.
 */
#include "shell/operator_editor.h"

#include "model/numbers.h"
#include "shell/file_chooser.h"
#include "shell/click_zones.h"
#include "symmetry/operators.h"
#include "widgets/draw.h"
#include "widgets/input.h"
#include "widgets/popup.h"

namespace orv {

namespace {

int Count(const Workspace& ws) { return ws.settings.operator_count; }

// Selection byte k (1-based), as the table holds them.
bool Selected(const Workspace& ws, int k) { return k >= 1 && k <= kMaxOperators && ws.operators.selected[k - 1]; }

// The field is darkened first, since going from 10 to 9 would otherwise leave a digit behind.
void DrawSelectedCount(Workspace& ws, Ui& ui) {
  FillDark(ui, 240, 125, 300, 138);
  ShadowText(ui, 250, 130, 7, IntToTextBare(SelectedCount(ws)));
}

void DrawSelectionRows(Workspace& ws, Ui& ui) {
  SunkenBox(ui, 80, 173, 500, 32, 1);
  std::string first, second;
  for (int k = 1; k <= Count(ws); ++k) {
    first += Selected(ws, k) ? '1' : '0';
    second += Selected(ws, Count(ws) + k) ? '1' : '0';
  }
  ShadowText(ui, 90, 180, 11, first);
  ShadowText(ui, 90, 192, 11, second);
  DrawSelectedCount(ws, ui);
}

void DrawInversionButton(Workspace& ws, Ui& ui) {
  Button(ui, 80, 400, 320, 15, 1, 11, 3);
  CentredShadowText(ui, 80, 400, 404, 11,
                    ws.settings.inversion_centre ? "Inversion Center" : "NO Inversion Center");
  DrawSelectionRows(ws, ui);
}

void DrawOperatorLabel(Workspace& ws, Ui& ui, int k) {
  if (k < 1 || k > Count(ws)) return;
  VerticalTextAbove(ui, 90 + 8 * k, 380, OperatorLabelColour(ws, k), ws.operators.names[k - 1]);
}

void DrawAllLabels(Workspace& ws, Ui& ui) {
  for (int k = 1; k <= Count(ws); ++k) DrawOperatorLabel(ws, ui, k);
}

void DrawDialog(Workspace& ws, Ui& ui) {
  HiddenCursor hide(ui);
  Panel(ui, 60, 100, 540, 330, 14);
  CentredShadowText(ui, 60, 600, 110, 14, "Select Symmetry Operators");
  ShadowText(ui, 80, 130, 7, "number of operators: " + IntToTextBare(Count(ws)));
  if (ws.settings.higher_dimensional)
    ShadowText(ui, 80, 140, 7, "operatorfile       : " + ws.settings.operator_file);
  else
    ShadowText(ui, 80, 140, 7, "spacegroup number  : " + IntToTextBare(ws.settings.space_group));
  ui.g.SetColour(7);
  ui.g.SetLineStyle(LineStyle::Solid, 1);
  // Tick i stands over character i of the rows, at 8 pixels a character: tick 10, at x 165, is
  // over the cell that starts at 90 + 9 * 8 = 162.
  for (int i = 0; i <= 60; ++i) {
    int x = 85 + 8 * i;
    ui.g.Line(x, 170, x, i % 10 == 0 ? 166 : 169);
  }
  DrawSelectionRows(ws, ui);
  DrawInversionButton(ws, ui);
  DrawAllLabels(ws, ui);
  SunkenOutline(ui, 80, 210, 500, 180, 1);
  struct Caption { const char* text; int x, y, frame, fill, colour; };
  const Caption buttons[] = {{"cancel", 410, 130, 7, 8, 7}, {"okay", 500, 130, 7, 8, 7},
                             {"all", 410, 400, 11, 3, 11}, {"clear", 500, 400, 11, 3, 11}};
  for (const Caption& b : buttons) {
    Button(ui, b.x, b.y, 80, 15, 1, b.frame, b.fill);
    CentredShadowText(ui, b.x, b.x + 80, b.y + 4, b.colour, b.text);
  }
}

// Carries out one click of the dialog; true when it ends the dialog.
bool CarryOut(Workspace& ws, Ui& ui, Command command) {
  auto& selected = ws.operators.selected;
  switch (command) {
    case Command::OperatorsAll:
    case Command::OperatorsClear:
      // The whole array is set, so inverted forms change even while the centre is off.
      selected.fill(command == Command::OperatorsAll);
      DrawSelectionRows(ws, ui);
      DrawAllLabels(ws, ui);
      Pause(ui);
      return false;
    case Command::OperatorsCancel:
    case Command::OperatorsOkay:
      Beep(ui);
      return true;
    case Command::OperatorsInversionCentre:
      // Flipped before drawing because the label colours and the count read it.
      ws.settings.inversion_centre = !ws.settings.inversion_centre;
      DrawAllLabels(ws, ui);
      Pause(ui);
      DrawInversionButton(ws, ui);
      return false;
    default:
      break;
  }
  // Operator k's entry in the first selection row, or its inverted form's in the second.
  constexpr int kRowEntries = 60;
  // Each row has its own block of 60 codes. With 4 operators, the third entry of the second row
  // gives k = 3 and byte = 7, stored in selected[6]. A command in neither block leaves byte 0 and
  // changes nothing.
  const int own = Code(command) - Code(Command::FirstOperator) + 1;
  const int inverted = Code(command) - Code(Command::FirstInvertedOperator) + 1;
  int k = 0, byte = 0;
  if (own >= 1 && own <= kRowEntries) byte = k = own;
  if (inverted >= 1 && inverted <= kRowEntries) byte = Count(ws) + (k = inverted);
  if (byte >= 1 && byte <= kMaxOperators) {
    selected[byte - 1] = !selected[byte - 1];
    DrawSelectionRows(ws, ui);
    DrawOperatorLabel(ws, ui, k);
    Pause(ui);
  }
  return false;
}

}  // namespace

int OperatorLabelColour(const Workspace& ws, int k) {
  const bool own = Selected(ws, k), inverted = Selected(ws, Count(ws) + k);
  // With the centre off the inverted entry is ignored, not erased: an operator with both entries
  // set shows 10 now and 2 once the centre is back.
  if (!ws.settings.inversion_centre) return own ? 10 : 7;
  if (own) return inverted ? 2 : 10;
  return inverted ? 9 : 7;
}

int SelectedCount(const Workspace& ws) {
  // With 4 operators and entries 1, 2 and 6 set, the count is 3 with the centre and 2 without.
  const int m = ws.settings.inversion_centre ? 2 * Count(ws) : Count(ws);
  int s = 0;
  for (int k = 1; k <= m; ++k) s += Selected(ws, k);
  return s;
}

void EditOperators(Workspace& ws, Ui& ui) {
  if (Refusal refusal = LoadOperators(ws)) MessageBox(ui, refusal.message());
  SavedScreen saved = SaveScreen(ui);
  DrawDialog(ws, ui);
  ConfineMouse(ui, 60, 600, 125, 445);
  ui.machine.MouseShow();
  // Copied after loading, so cancel returns to the selection LoadOperators left.
  const auto before = ws.operators.selected;
  Command command;
  do {
    InputEvent e = WaitClick(ui);
    command = ClickZone(kOperatorScreen, e.x, e.y);
  } while (!CarryOut(ws, ui, command));
  if (command == Command::OperatorsCancel) ws.operators.selected = before;
  RestoreScreen(ui, saved);
  DiscardScreen(saved);
  FreeMouse(ui);
}

}  // namespace orv
