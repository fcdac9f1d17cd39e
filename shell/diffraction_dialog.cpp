#include "shell/diffraction_dialog.h"

#include "diffraction/pattern.h"
#include "model/numbers.h"
#include "model/text_scanner.h"
#include "platform/paths.h"
#include "shell/file_chooser.h"
#include "shell/hit_test.h"
#include "shell/main_screen.h"
#include "widgets/draw.h"
#include "widgets/input.h"
#include "widgets/popup.h"

namespace orv {

namespace {

// «» stand for "circle size follows intensity"; code page 437 AEh and AFh.
std::string InformationLine(Real fmax) {
  return "Fmax=" + RealToText(fmax, 7, 2) + "   circles \xAE\xAF intensity  (switch: x-key)";
}

// The panel under the dialog, over the saved screen (work-area coordinates).
void OpenDialogPanel(Ui& ui) {
  HiddenCursor hide(ui);
  Beep(ui);
  UseWorkArea(ui);
  SaveRegion(ui, 90, 90, 560, 180, 2);
  Panel(ui, 100, 100, 450, 70, 14);
  CentredShadowText(ui, 100, 540, 110, 14, "3D-Diffraction Pattern");
  ui.machine.Say("dialog", "3D-Diffraction Pattern");
}

void CloseDialogPanel(Ui& ui) {
  UseWorkArea(ui);
  RestoreRegion(ui, 90, 90, 2);
  FreeMouse(ui);
}

}  // namespace

void DrawDiffractionDialog(Ui& ui, const std::string& label, Real hmax, Real fmin, Real fmax) {
  HiddenCursor hide(ui);
  UseWorkArea(ui);
  const std::string hmax_text = RealToTextBare(hmax, 4, 2);
  const std::string fmin_text = RealToTextBare(fmin, 7, 2);
  Button(ui, 120, 130, 60, 15, 1, 11, 3);
  CentredShadowText(ui, 120, 180, 134, 11, "hmax");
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
  const std::string info = InformationLine(fmax);
  CentredShadowText(ui, 120, 530, 156, 7, info);
}

namespace {

// What the dialog shows, for the transcript: once at the start and after each change.
void SayDialog(Ui& ui, const std::string& label, Real hmax, Real fmin, Real fmax) {
  ui.machine.Say("dialog", "hmax " + RealToTextBare(hmax, 4, 2) + "  Fmin " + RealToTextBare(fmin, 7, 2) + "  " +
                               label + "  " + InformationLine(fmax));
}

}  // namespace

bool DiffractionDialog(Ui& ui, Real& hmax, Real& fmin, Real fmax) {
  ConfineMouse(ui, 100, 540, 125, 195);
  bool pixels = false;
  std::string label = "Circles";
  DrawDiffractionDialog(ui, label, hmax, fmin, fmax);
  SayDialog(ui, label, hmax, fmin, fmax);
  InputEvent e;
  int code = 0;
  do {
    e = WaitClick(ui);
    code = HitTest(kDiffractionScreen, e.x, e.y);
    switch (code) {
      case 1: hmax = AskReal(ui, "maximum index order: ", hmax); break;
      case 2: fmin = AskReal(ui, "structure factor minimum: ", fmin); break;
      case 3:
        pixels = !pixels;
        label = pixels ? "Pixel" : "Circles";
        Pause(ui);
        Beep(ui);
        break;
      case 4: Beep(ui); break;
      default: break;
    }
    DrawDiffractionDialog(ui, label, hmax, fmin, fmax);
    if (code >= 1 && code <= 3) SayDialog(ui, label, hmax, fmin, fmax);
  } while (e.buttons != 2 && code != 4);
  return pixels;
}

void LoadDiffractionPattern(Workspace& ws, Ui& ui) {
  std::string name = ws.diffraction_file_name;
  if (!ChooseFile(ui, "DIFF\\*.hkl", name)) return;
  DrawTopBar(ui);
  std::optional<std::string> text = ReadWholeFile(HostPath("DIFF\\" + name));
  DiffractionPattern pattern;
  std::string error = text ? ReadDiffractionPattern(*text, name, pattern, ws.vector_limit) : name + ": cannot open !";
  if (!error.empty()) {
    MessageBox(ui, error);
    return;
  }
  Real hmax = pattern.hmax, fmin = pattern.fmin;
  OpenDialogPanel(ui);
  const bool pixels = DiffractionDialog(ui, hmax, fmin, pattern.fmax);
  CloseDialogPanel(ui);
  error = ShowDiffractionPattern(ws, pattern, name, hmax, fmin, pixels);
  if (!error.empty()) {
    MessageBox(ui, error);
    return;
  }
  DrawPaperBox(ui, ws);
  DrawModeBox(ui, ws);
  Beep(ui);
}

}  // namespace orv
