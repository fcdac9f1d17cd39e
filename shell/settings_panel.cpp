#include "shell/settings_panel.h"

#include "lattice/bases.h"
#include "model/numbers.h"
#include "shell/click_zones.h"
#include "shell/main_screen.h"
#include "symmetry/operators.h"
#include "view/projection.h"
#include "widgets/draw.h"
#include "widgets/input.h"
#include "widgets/popup.h"

namespace orv {

namespace {

// Row labels; code page 437: Å 143, α 224, ß 225 (beta), τ 231 (gamma), ° 248.
const char* const kCrystalRows[9] = {"Crystal", "  a =           \x8F", "  b =           \x8F", "  c =           \x8F",
                                     "  \xE0 =           \xF8", "  \xE1 =           \xF8", "  \xE7 =           \xF8",
                                     "SPGN=", "TRMX="};
const char* const kQuasiRows[9] = {"Quasicrystal", "  a =           \x8F", "  c =           \x8F",
                                   "No in QMATRIX.dat", "QMX =             ", "Operatorfile name",
                                   "FILE=             ", "No of Transf.Matrix", "TRMX=             "};
const char* const kEndRows[3] = {"reset", "cancel", "okay"};

int RowY(int row) { return 42 + 14 * row; }
const char* LatticeLabel(const Settings& s) { return s.reciprocal ? "reciprocal lattice" : "direct lattice"; }

void DrawSettingsRows(Ui& ui, const Settings& work, int first) {
  HiddenCursor hide(ui);
  for (int row = first; row <= 12; ++row) {
    bool bright = row == 0 || row == 9;
    Button(ui, 75, 38 + 14 * row, 170, 14, 1, bright ? 11 : 7, bright ? 3 : 8);
  }
  const char* const* labels = work.higher_dimensional ? kQuasiRows : kCrystalRows;
  for (int row = first; row <= 12; ++row) {
    const int y = RowY(row);
    if (row == 0) CentredShadowText(ui, 75, 245, y, 14, labels[0]);
    else if (row == 9) CentredShadowText(ui, 75, 245, y, 11, LatticeLabel(work));
    else if (row >= 10) CentredShadowText(ui, 75, 245, y, 7, kEndRows[row - 10]);
    else if (work.higher_dimensional && (row == 3 || row == 5 || row == 7)) ShadowTextIn(ui, 85, y, 2, 8, labels[row]);
    else ShadowText(ui, 85, y, 7, labels[row]);
  }
}

// Value fields start at x 135. A length or an angle ends before the unit
// sign of its label (x 213); the other values may run to the row's inner edge.
constexpr int kValueX = 135;
constexpr int kUnitFieldEnd = 205, kWideFieldEnd = 243;

// A value cut to its field, its last character then "»" to show that more
// follows; trailing blanks draw nothing and do not count.
std::string FitField(std::string text, int field_end) {
  const size_t room = static_cast<size_t>((field_end - kValueX - 1) / 8);  // the shadow takes one more pixel
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() > room) text = text.substr(0, room - 1) + "\xAF";
  return text;
}

// A length or an angle with fewer decimals when that lets it fit whole.
std::string FitReal(Real v, int decimals) {
  std::string text = RealToTextBare(v, 6, decimals);
  while (decimals > 0 && FitField(text, kUnitFieldEnd) != text) text = RealToTextBare(v, 6, --decimals);
  return FitField(text, kUnitFieldEnd);
}

void DrawSettingsValues(Ui& ui, const Settings& work) {
  HiddenCursor hide(ui);
  auto clear = [&](int row, int field_end) { FillDark(ui, 130, 40 + 14 * row, field_end, 50 + 14 * row); };
  auto real = [&](int row, Real v, int decimals) {
    clear(row, kUnitFieldEnd);
    ShadowText(ui, kValueX, RowY(row), 7, FitReal(v, decimals));
  };
  auto value = [&](int row, const std::string& text) {
    clear(row, kWideFieldEnd);
    ShadowText(ui, kValueX, RowY(row), 7, FitField(text, kWideFieldEnd));
  };
  if (!work.higher_dimensional) {
    real(1, work.a, 4);
    real(2, work.b, 4);
    real(3, work.c, 4);
    real(4, work.alpha, 2);
    real(5, work.beta, 2);
    real(6, work.gamma, 2);
    value(7, IntToText(work.space_group) + " set.:" + IntToText(work.space_group_setting));
  } else {
    real(1, work.a, 4);
    real(2, work.c, 4);
    value(4, IntToText(work.lattice_matrix));
    value(6, work.operator_file);
  }
  value(8, IntToText(work.transformation_matrix));
  Pause(ui);
}

void ToggleMode(Workspace& ws, Ui& ui, Settings& work) {
  work.higher_dimensional = !work.higher_dimensional;
  Button(ui, 75, 38, 170, 14, 1, 7, 3);
  CentredShadowText(ui, 75, 245, 42, 14, work.higher_dimensional ? "Quasicrystal" : "Crystal");
  ws.settings.higher_dimensional = !ws.settings.higher_dimensional;
  DrawLatticeGroup(ui, ws);
  DrawSettingsRows(ui, work, 0);
}

void ToggleLattice(Workspace& ws, Ui& ui, Settings& work) {
  work.reciprocal = !work.reciprocal;
  FillColour(ui, 77, 166, 240, 176, 3);
  CentredShadowText(ui, 75, 245, 168, 11, LatticeLabel(work));
  ws.settings.reciprocal = !ws.settings.reciprocal;
  DrawLatticeGroup(ui, ws);
  Pause(ui);
}

// One row's question, in the mode of the working copy.
void AskRow(Ui& ui, Settings& work, Command row) {
  if (!work.higher_dimensional) {
    switch (row) {
      case Command::SettingsRow1: work.a = AskReal(ui, "a = ", work.a); break;
      case Command::SettingsRow2: work.b = AskReal(ui, "b = ", work.b); break;
      case Command::SettingsRow3: work.c = AskReal(ui, "c = ", work.c); break;
      case Command::SettingsRow4: work.alpha = AskReal(ui, "\xE0 = ", work.alpha); break;
      case Command::SettingsRow5: work.beta = AskReal(ui, "\xE1 = ", work.beta); break;
      case Command::SettingsRow6: work.gamma = AskReal(ui, "\xE7 = ", work.gamma); break;
      case Command::SettingsRow7:
        work.space_group = AskInteger(ui, "Spacegroup (1-230): ", work.space_group);
        work.space_group_setting = AskInteger(ui, "Setting (1): ", work.space_group_setting);
        break;
      case Command::SettingsRow8:
        work.transformation_matrix = AskInteger(ui, "Transformation Matrix: ", work.transformation_matrix);
        break;
      default: break;
    }
    return;
  }
  switch (row) {
    case Command::SettingsRow1: work.a = AskReal(ui, "a = ", work.a); break;
    case Command::SettingsRow2: work.c = AskReal(ui, "c = ", work.c); break;
    case Command::SettingsRow3:
    case Command::SettingsRow4: work.lattice_matrix = AskInteger(ui, "Matrix number: ", work.lattice_matrix); break;
    case Command::SettingsRow5:
    case Command::SettingsRow6: work.operator_file = AskText(ui, "Operator File: ", work.operator_file, 255); break;
    case Command::SettingsRow7:
    case Command::SettingsRow8:
      work.transformation_matrix = AskInteger(ui, "Transformation Matrix: ", work.transformation_matrix);
      break;
    default: break;
  }
}

// "okay": the bases of the working copy, the vectors projected anew and the
// operators of the new source. The working copy is taken only when its
// lattice can be set up; otherwise the refusal is shown and the settings of
// the opening come back (the switches too), so the picture stays consistent.
void Confirm(Workspace& ws, Ui& ui, const Settings& work, const Settings& opening) {
  LatticeSetUp set_up = SetUpLattice(work, ws.lattice, ws.matrix_table);
  if (set_up.refusal) {
    ws.settings = opening;
    MessageBox(ui, set_up.refusal.message());
    DrawLatticeGroup(ui, ws);
    return;
  }
  ws.settings = work;
  CommitLattice(ws, std::move(set_up));
  ProjectPicture(ws);
  if (Refusal refusal = LoadOperators(ws)) MessageBox(ui, refusal.message());
  DrawModeBox(ui, ws);
}

// "cancel": the two switches act at once and stay, but the mode switch only
// while it agrees with the lattice kept (three dimensions for a crystal, more
// for a quasicrystal); otherwise it goes back with the rest of the settings.
// The lattice group and the picture follow the switches that stay.
void KeepSwitches(Workspace& ws, Ui& ui, const Settings& opening) {
  Settings& s = ws.settings;
  if (s.higher_dimensional != (s.dimension > 3)) s.higher_dimensional = opening.higher_dimensional;
  DrawLatticeGroup(ui, ws);
  if (s.higher_dimensional != opening.higher_dimensional || s.reciprocal != opening.reciprocal)
    ProjectPicture(ws);
}

}  // namespace

void SettingsPanel(Workspace& ws, Ui& ui) {
  {
    HiddenCursor hide(ui);
    SaveRegion(ui, 73, 35, 250, 450, 2);
  }
  const Settings opening = ws.settings;
  Settings work = ws.settings;
  DrawSettingsRows(ui, work, 0);
  DrawSettingsValues(ui, work);
  Command command;
  do {
    InputEvent e = WaitClick(ui);
    command = ClickZone(kSettingsScreen, e.x, e.y);
    switch (command) {
      case Command::SettingsMode: ToggleMode(ws, ui, work); break;
      case Command::SettingsLattice: ToggleLattice(ws, ui, work); break;
      case Command::SettingsReset:
        ws.settings = opening;
        work = ws.settings;
        DrawSettingsRows(ui, work, 0);
        DrawSettingsValues(ui, work);
        DrawLatticeGroup(ui, ws);
        Pause(ui);
        break;
      case Command::SettingsCancel: Beep(ui); break;
      case Command::SettingsOkay: break;
      default: AskRow(ui, work, command); break;
    }
    if (command != Command::SettingsLattice && command != Command::SettingsReset) DrawSettingsValues(ui, work);
  } while (command != Command::SettingsCancel && command != Command::SettingsOkay);
  RestoreRegion(ui, 73, 35, 2);
  Beep(ui);
  if (command == Command::SettingsOkay) Confirm(ws, ui, work, opening);
  else KeepSwitches(ws, ui, opening);
}

}  // namespace orv
