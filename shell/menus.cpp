#include "shell/menus.h"

#include "platform/paths.h"
#include "print/figure.h"
#include "print/picture_figure.h"
#include "shell/click_zones.h"
#include "widgets/draw.h"
#include "widgets/input.h"
#include "widgets/popup.h"
#include "widgets/progress_note.h"
#include "widgets/stamp.h"

namespace orv {

// The page as PostScript ("VECTOR.PS") or, named so, as an SVG, PDF or PNG
// figure, in the screen's colours when the name asks for them ("quartz-c.pdf").
// A large picture shows how far the drawing has come and may be stopped; the
// file is then left as it was.
void PrintPage(Workspace& ws, Ui& ui) {
  const std::string& name = ws.files.print_file_name;
  const std::string dos_name = "PS\\" + name;
  FigureOptions options;
  options.colour = ColourFigureName(name);
  if (!MakeFolder("PS")) {
    MessageBox(ui, "Cannot write " + dos_name + " !");
    return;
  }
  ProgressNote progress(ui, "Print", ws.progress_after_ms);
  const Refusal refused = WriteFigure(ws, DateTimeStamp(ui.machine, 255), HostPath(dos_name),
                                      FigureFormatOf(name), options, progress);
  progress.Close();
  if (ShowIfStopped(ui, refused)) return;
  if (refused)
    MessageBox(ui, "Cannot write " + dos_name + " !");
  else
    ShowDone(ui);
}

// The picture alone as a figure for a paper (PS\quartz.svg), in the view and
// style on the screen; a name without .svg, .pdf or .png gets ".svg".
void PrintPictureFigure(Workspace& ws, Ui& ui) {
  std::string name = ws.files.current_data_name;
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  name = AskText(ui, "Figure (" + name + ".svg) :", name + ".svg", kFileNameLength);
  if (name.empty()) return;
  if (FigureFormatOf(name) == FigureFormat::kPostScript) name += ".svg";
  const std::string dos_name = "PS\\" + name;
  if (!MakeFolder("PS")) {
    MessageBox(ui, "Cannot write " + dos_name + " !");
    return;
  }
  PictureFigureOptions options;
  options.style = ws.view.structure_style;
  options.stereo = ws.settings.stereo;
  if (Refusal refused = WritePictureFigure(ws, HostPath(dos_name), FigureFormatOf(name), options))
    MessageBox(ui, refused.message());
  else
    ShowDone(ui);
}

const char* const kMainMenuItems[27] = {
    "Open File",         "Save File",          "Save as ..",          "Import File",
    "Add Vector",        "Delete Vector",      "Undelete Vector",     "Connect Vectors",
    "Disconnect Vectors", "Shift by Vector",   "Indices of Vector",   "Length of Vector",
    "Angle V1-V2",       "Distance V1-V2",     "Shortest Connection", "Vertex Tiling",
    "Delete Shorter than", "Delete Longer than", "Symmetry Operation", "Edit Operators",
    "Transformation",    "3D Diffraction",     "Linear Combination",  "Choose Components",
    "Show Polyhedra",    "Scale Vector",       "Cancel"};

static const char* const kPrintMenuItems[4] = {"Save", "Save as ..", "Figure ..", "Cancel"};

Command MainMenu(Ui& ui) {
  ui.machine.MouseHide();
  SaveRegion(ui, 73, 35, 250, 450, 2);
  for (int i = 0; i < 27; ++i) Button(ui, 75, 38 + 14 * i, 170, 14, 1, 7, 8);
  for (int i = 0; i < 27; ++i) ShadowText(ui, 85, 42 + 14 * i, 7, kMainMenuItems[i]);
  Pause(ui);
  ui.machine.MouseShow();
  Command command;
  do {
    InputEvent e = WaitClick(ui);
    command = ClickZone(kMainMenuScreen, e.x, e.y);
  } while (Code(command) <= 0);
  RestoreRegion(ui, 73, 35, 2);
  Pause(ui);
  return command;
}

std::string PrintFileName(std::string name) {
  if (FigureFormatOf(name) != FigureFormat::kPostScript) return name;  // a figure keeps its own ending
  if (name.find(".PS") == std::string::npos) name += ".PS";
  return name;
}

void PrintMenu(Workspace& ws, Ui& ui) {
  {
    HiddenCursor hide(ui);
    SaveRegion(ui, 73, 35, 250, 150, 2);
  }
  for (int i = 0; i < 4; ++i) {
    Button(ui, 75, 38 + 14 * i, 170, 14, 1, 7, 8);
    CentredShadowText(ui, 75, 245, 42 + 14 * i, 7, kPrintMenuItems[i]);
  }
  Pause(ui);
  bool print = true;
  Command command;
  InputEvent e;
  do {
    e = WaitClick(ui);
    command = ClickZone(kPrintMenuScreen, e.x, e.y);
  } while (e.buttons != 2 && Code(command) <= 0);
  RestoreRegion(ui, 73, 35, 2);
  FreeMouse(ui);
  ws.files.print_file_name = "VECTOR.PS";
  switch (command) {
    case Command::PrintSave: Beep(ui); break;
    case Command::PrintSaveAs:
      ws.files.print_file_name =
          AskText(ui, "Default (" + ws.files.print_file_name + ") :", ws.files.print_file_name, kFileNameLength);
      break;
    case Command::PrintFigure:
      PrintPictureFigure(ws, ui);
      print = false;
      break;
    default: print = false; break;  // "Cancel", or a click below the menu
  }
  ws.files.print_file_name = PrintFileName(ws.files.print_file_name);
  if (print) PrintPage(ws, ui);
  Pause(ui);
}

}  // namespace orv
