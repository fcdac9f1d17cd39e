/*
 * Runs the filter dialog as a loop that holds the program until it is closed. Each click becomes a
 * command through ClickZone, changes a local copy of the filters and is followed by a full redraw;
 * the copy is returned at the end. The panel is opened once before the loop and closed once after
 * it, and the two steps must stay paired, as the second puts back the screen the first saved. A
 * text form of the same values goes to the transcript beside the drawing.
 */
#include "shell/diffraction_dialog.h"

#include "model/numbers.h"
#include "shell/click_zones.h"
#include "widgets/draw.h"
#include "widgets/input.h"
#include "widgets/popup.h"
#include "widgets/work_area.h"

namespace orv {

namespace {

// «» stand for "circle size follows intensity"; code page 437 AEh and AFh.
std::string InformationLine(Real fmax, bool k_range) {
  // The space after \xAF is needed: a hex escape takes in every hex digit that follows it.
  return (k_range ? "F(0)=" : "Fmax=") + RealToText(fmax, 7, 2) + "   circles \xAE\xAF intensity  (switch: x-key)";
}

const char* RangeName(bool k_range) { return k_range ? "K" : "hmax"; }

// The panel under the dialog, over the saved screen (work-area coordinates).
void OpenDialogPanel(Ui& ui) {
  HiddenCursor hide(ui);
  Beep(ui);
  UseWorkArea(ui);
  // Saved before Panel draws, so that what comes back later is the screen under the dialog.
  // CloseDialogPanel must name the same corner and the same last number.
  SaveRegion(ui, 90, 90, 560, 180, 2);
  Panel(ui, 100, 100, 450, 70, 14);
  CentredShadowText(ui, 100, 540, 110, 14, "3D-Diffraction Pattern");
  ui.machine.Say("dialog", "3D-Diffraction Pattern");
}

void CloseDialogPanel(Ui& ui) {
  UseWorkArea(ui);
  RestoreRegion(ui, 90, 90, 2);
  // Undoes the ConfineMouse that DiffractionDialog calls after opening the panel.
  FreeMouse(ui);
}

}  // namespace

void DrawDiffractionDialog(Ui& ui, const std::string& label, Real hmax, Real fmin, Real fmax, bool k_range) {
  HiddenCursor hide(ui);
  UseWorkArea(ui);
  const std::string hmax_text = RealToTextBare(hmax, 4, 2);
  const std::string fmin_text = RealToTextBare(fmin, 7, 2);
  Button(ui, 120, 130, 60, 15, 1, 11, 3);
  CentredShadowText(ui, 120, 180, 134, 11, RangeName(k_range));
  // Cleared before the new value is written, as a shorter number would leave digits of the old one
  // showing.
  FillDark(ui, 190, 130, 240, 145);
  SunkenOutline(ui, 190, 130, 60, 17, 1);
  CentredShadowText(ui, 190, 250, 134, 10, hmax_text);
  Button(ui, 260, 130, 60, 15, 1, 11, 3);
  CentredShadowText(ui, 260, 320, 134, 11, "Fmin");
  FillDark(ui, 330, 130, 380, 145);
  SunkenOutline(ui, 330, 130, 60, 17, 1);
  CentredShadowText(ui, 330, 395, 134, 10, fmin_text);
  Button(ui, 400, 130, 60, 15, 1, 11, 3);
  CentredShadowText(ui, 400, 460, 134, 11, label);
  Button(ui, 470, 130, 60, 15, 1, 11, 3);
  CentredShadowText(ui, 470, 530, 134, 11, "Okay");
  // Needs no clearing: fmax and k_range stay the same while the dialog is open, so the same text
  // is drawn over itself.
  const std::string info = InformationLine(fmax, k_range);
  CentredShadowText(ui, 120, 530, 156, 7, info);
}

namespace {

// What the dialog shows, for the transcript: once at the start and after each change.
void SayDialog(Ui& ui, const std::string& label, Real hmax, Real fmin, Real fmax, bool k_range) {
  ui.machine.Say("dialog", std::string(RangeName(k_range)) + " " + RealToTextBare(hmax, 4, 2) + "  Fmin " +
                               RealToTextBare(fmin, 7, 2) + "  " + label + "  " + InformationLine(fmax, k_range));
}

}  // namespace

DiffractionFilters DiffractionDialog(Ui& ui, DiffractionFilters filters, Real fmax) {
  OpenDialogPanel(ui);
  ConfineMouse(ui, 100, 540, 125, 195);
  // References into the local copy, so an answer stored in hmax or fmin is already in the filters
  // returned.
  Real& hmax = filters.hmax;
  Real& fmin = filters.fmin;
  std::string label = filters.pixels ? "Pixel" : "Circles";
  const bool k_range = filters.k_range;
  DrawDiffractionDialog(ui, label, hmax, fmin, fmax, k_range);
  SayDialog(ui, label, hmax, fmin, fmax, k_range);
  InputEvent e;
  Command command = Command::None;
  do {
    e = WaitClick(ui);
    command = ClickZone(kDiffractionScreen, e.x, e.y);
    // The command is carried out before the loop looks at the mouse button, so a right click on a
    // button still does that button's work and then ends the dialog.
    switch (command) {
      case Command::DiffractionHmax:
        hmax = AskReal(ui, k_range ? "maximum |k| in 1/A: " : "maximum index order: ", hmax);
        break;
      case Command::DiffractionFmin: fmin = AskReal(ui, "structure factor minimum: ", fmin); break;
      case Command::DiffractionMarks:
        filters.pixels = !filters.pixels;
        label = filters.pixels ? "Pixel" : "Circles";
        Pause(ui);
        Beep(ui);
        break;
      case Command::DiffractionOkay: Beep(ui); break;
      default: break;
    }
    DrawDiffractionDialog(ui, label, hmax, fmin, fmax, k_range);
    // Relies on the three changing commands being numbered 1 to 3 in a row; None (0), Okay (4) and
    // TitleStrip (222) fall outside and add nothing to the transcript.
    if (command >= Command::DiffractionHmax && command <= Command::DiffractionMarks)
      SayDialog(ui, label, hmax, fmin, fmax, k_range);
  } while (e.buttons != 2 && command != Command::DiffractionOkay);
  CloseDialogPanel(ui);
  return filters;
}

}  // namespace orv
