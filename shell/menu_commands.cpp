#include "shell/menu_commands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "diffraction/pattern.h"
#include "files/polyhedra.h"
#include "files/vector_file.h"
#include "files/work_lines.h"
#include "lattice/transform.h"
#include "model/text_scanner.h"
#include "platform/paths.h"
#include "quasi/quasi_model.h"
#include "quasi/tiling.h"
#include "quasi/tiling_output.h"
#include "shell/diffraction_dialog.h"
#include "shell/edit_commands.h"
#include "shell/file_chooser.h"
#include "shell/main_screen.h"
#include "shell/operator_editor.h"
#include "shell/picking.h"
#include "shell/viewer.h"
#include "symmetry/execute.h"
#include "symmetry/operators.h"
#include "vectors/editing.h"
#include "widgets/draw.h"
#include "widgets/input.h"
#include "widgets/popup.h"
#include "widgets/progress_note.h"
#include "widgets/work_area.h"

namespace orv {

namespace {

// The screen's way with an opener's refusal: a message box.
RefusalSink InMessageBox(Ui& ui) {
  return [&ui](const Refusal& refusal) { MessageBox(ui, refusal.message()); };
}

// Shows a refusal, or confirms with the short beep.
void Report(Ui& ui, const Refusal& refusal) {
  if (refusal.ok()) Beep(ui);
  else MessageBox(ui, refusal.message());
}

// A vector file's text (none: it could not be read) read aside and, when it
// reads, made the picture: the workspace is reset only then; a file that
// cannot be read leaves the picture as it was. Returns whether it made the picture.
bool OpenVectorText(Workspace& ws, Ui& ui, const std::optional<std::string>& text, const std::string& name,
                    const RefusalSink& refused) {
  VectorPicture picture;
  Refusal refusal = Refuse(name, ": cannot open !");
  if (text) {
    // A file of many vectors shows how far the reading has come.
    ProgressNote progress(ui, "Open File", ws.progress_after_ms);
    refusal = ReadVectorPictureText(ResetSettings(ws.settings, ws.remembered_paper_colour), ws.lattice,
                                    ws.matrix_table, *text, name, ws.vector_limit, picture, progress);
  }
  if (ShowIfStopped(ui, refusal)) return false;
  if (refusal) {
    refused(refusal);
    return false;
  }
  ResetForNewPicture(ws);
  CommitVectorPicture(ws, std::move(picture), name);
  DrawTopBar(ui);
  DrawPaperBox(ui, ws);
  DrawModeBox(ui, ws);
  // The operators of the file's space group or operator file; a missing
  // table is reported and the picture stays.
  if (Refusal refusal = LoadOperators(ws)) refused(refusal);
  return true;
}

// A tiling is its edges: the numbers and the lines from the origin would hide
// it ("Numbers" and "Vectors" bring them back). The largest zoom that shows
// the whole patch (the drawing area is 387 pixels high; one Å is 20 × zoom
// pixels), at least 1.
void ShowAsTiling(Settings& s, const TilingPatch& patch) {
  s.show_numbers = false;
  s.show_vector_lines = false;
  Real reach = 0;
  for (const Vector3& p : patch.position) reach = std::max(reach, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
  s.zoom = reach > 0 ? static_cast<int>(std::clamp(std::floor(180 / (20 * reach)), 1.0, 50.0)) : s.zoom;
}

// A quasicrystal model's patch: the radius asked (with the points the
// default gives), the patch built (a large one shows how far it has come and
// stops on Escape), then opened as the vector file it saves as, NAME.vec,
// so that every vector command, "Vi" and "Save" take it as they take a file.
bool OpenTilingModel(Workspace& ws, Ui& ui, const std::string& host_path, const std::string& name,
                     const RefusalSink& refused) {
  QuasiModel model;
  const std::optional<std::string> text = ReadWholeFile(host_path);
  if (Refusal refusal = text ? ReadQuasiModel(*text, name, model) : Refuse(name, ": cannot open !")) {
    refused(refusal);
    return false;
  }
  const Real suggested = std::round(8 * model.edge * 100) / 100;
  const long points = std::lround(EstimatedTilingPoints(model, suggested));
  char prompt[80];
  std::snprintf(prompt, sizeof prompt, "Radius in A (%g: ~%ld points): ", suggested, points);
  const Real radius = AskReal(ui, prompt, suggested);
  TilingPatch patch;
  Refusal refusal;
  {
    ProgressNote progress(ui, "Tiling", ws.progress_after_ms);
    refusal = BuildTiling(model, radius, progress, patch, ws.vector_limit);
  }
  if (ShowIfStopped(ui, refusal)) return false;
  std::string vector_text;
  if (!refusal) vector_text = TilingVectorFileText(patch, &refusal);
  if (refusal) {  // "penrose.qc: some 3100000 points, more than 1000000; a smaller radius !"
    refused(Refuse(name, ": ", refusal.message(), " !"));
    return false;
  }
  const std::string vec_name = name.substr(0, name.size() - 3) + ".vec";
  if (!OpenVectorText(ws, ui, vector_text, vec_name, refused)) return false;
  ShowAsTiling(ws.settings, patch);
  ShowMessage(ui, std::to_string(patch.size()) + (patch.size() == 1 ? " point" : " points"));
  return true;
}

bool HasExtension(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size()) return false;
  std::string_view end = name.substr(name.size() - extension.size());
  return std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// "Open File": vector files, CIFs and quasicrystal models in one list; a
// cancelled choice leaves the picture as it was.
void OpenFile(Workspace& ws, Ui& ui) {
  std::string name = ws.files.vector_file_name;
  if (!ChooseFile(ui, {"VECTOR\\*.vec", "VECTOR\\*.cif", "QUASI\\*.qc"}, name)) return;
  if (HasExtension(name, ".qc")) {
    OpenTilingModel(ws, ui, HostPath("QUASI\\" + name), name, InMessageBox(ui));
    return;
  }
  const std::string path = HostPath("VECTOR\\" + name);
  if (HasExtension(name, ".cif")) OpenCrystalFile(ws, ui, path, name);
  else OpenVectorText(ws, ui, ReadWholeFile(path), name, InMessageBox(ui));
}

void SymmetryOperation(Workspace& ws, Ui& ui) {
  NumberPair p = ParseNumberPair(AskVectorNumbers(ws, ui, "<RETURN> or #1 #2:  "), ws.vector_count());
  DrawTopBar(ui);
  // The note is up at once; after a while it shows how far the work has come.
  ProgressNote progress(ui, "executing symmetry operations", ws.progress_after_ms, true);
  Refusal refusal = p.empty ? ExecuteSymmetry(ws, 0, 0, ws.vector_limit, progress)
                              : ExecuteSymmetry(ws, p.first, p.second, ws.vector_limit, progress);
  progress.Close();
  if (ShowIfStopped(ui, refusal)) return;
  if (refusal) {
    MessageBox(ui, refusal.message());
    return;
  }
  DrawModeBox(ui, ws);
  Beep(ui);
}

void SaveFile(Workspace& ws, Ui& ui) {
  ProgressNote progress(ui, "Save File", ws.progress_after_ms);
  Refusal refusal = WriteVectorFile(ws, progress);
  progress.Close();
  if (ShowIfStopped(ui, refusal)) return;
  if (refusal.ok()) ShowDone(ui);
  else MessageBox(ui, refusal.message());
}

// The typed name is used whole. The prompt shows the vector file name only as
// far as a chooser column does, so a long name leaves the field its room.
void SaveAs(Workspace& ws, Ui& ui) {
  const std::string shown = ws.files.vector_file_name.substr(0, kShownFileNameLength);
  ws.files.save_as_name = AskText(ui, "Save as (" + shown + "): ", ws.files.save_as_name, kFileNameLength);
  if (ws.files.save_as_name.find_first_not_of(' ') == std::string::npos) ws.files.save_as_name = ws.files.vector_file_name;
  SaveFile(ws, ui);
}

void ImportFile(Workspace& ws, Ui& ui) {
  if (!ChooseFile(ui, "VECTOR\\*.vec", ws.files.import_file_name)) return;
  // The note is up at once; a file of many vectors shows how far the reading has come.
  ProgressNote progress(ui, "Importing Data", ws.progress_after_ms);
  progress.ShowAtOnce("Importing Data ...!");
  Refusal refusal = ImportVectorFile(ws, ws.files.import_file_name, ws.vector_limit, progress);
  progress.Close();
  if (ShowIfStopped(ui, refusal)) return;
  if (refusal) {
    MessageBox(ui, refusal.message());
    return;
  }
  Beep(ui);
  DrawModeBox(ui, ws);
}


// The pattern of DIFF\name: a pattern file as read, or a CIF's X-ray pattern
// computed to the index order the screen shows.
Refusal ReadOrComputePattern(const Workspace& ws, const std::string& name, DiffractionPattern& pattern) {
  const std::string path = HostPath("DIFF\\" + name);
  if (MatchesMask(name, "*.cif")) {
    ComputedPattern computed;
    const ReflectionRange range{kCrystalPatternOrder, 0};
    if (Refusal refusal = ComputeCrystalPattern(path, name, Probe::kXray, range, ws.vector_limit, computed))
      return refusal;
    pattern = AsDiffractionPattern(computed);
    return {};
  }
  std::optional<std::string> text = ReadWholeFile(path);
  return text ? ReadDiffractionPattern(*text, name, pattern, ws.vector_limit) : Refuse(name, ": cannot open !");
}

// The K a model's pattern starts from (1/A), and the share of F(0) its F minimum starts from (I/I0 = 1E-4).
constexpr Real kModelPatternK = 2, kModelPatternFmin = 0.01;

// "3D Diffraction" of a quasicrystal model (QUASI\name): the dialog asks K
// (the largest |k|, 1/A) and Fmin, then the pattern is computed from the
// windows and shown. Refusals in a message box; the picture stays.
void ModelDiffraction(Workspace& ws, Ui& ui, const std::string& name) {
  QuasiModel model;
  const std::optional<std::string> text = ReadWholeFile(HostPath("QUASI\\" + name));
  QuasiPattern forward;  // F(0) alone, for the dialog
  Refusal refusal = text ? ReadQuasiModel(*text, name, model) : Refuse(name, ": cannot open !");
  if (!refusal) refusal = ComputeModelPattern(model, Probe::kXray, {0.05, 1}, 1000, forward);
  if (refusal) {
    MessageBox(ui, refusal.message());
    return;
  }
  const Real f0 = std::fabs(forward.f0);
  DiffractionFilters filters{kModelPatternK, kModelPatternFmin * f0, false, true};
  filters = DiffractionDialog(ui, filters, f0);
  if (!(filters.hmax > 0)) filters.hmax = kModelPatternK;
  const Real ratio = filters.fmin / f0;
  const QuasiPatternRange range{filters.hmax, std::clamp(ratio * ratio, 1e-12, 1.0)};
  QuasiPattern computed;
  if (Refusal refused = ComputeModelPattern(model, Probe::kXray, range, ws.vector_limit, computed)) {
    MessageBox(ui, name + ": " + refused.message() + " !");
    return;
  }
  if (Refusal refused = ShowDiffractionPattern(ws, AsDiffractionPattern(computed), name, 1e300, 0, filters.pixels)) {
    MessageBox(ui, refused.message());
    return;
  }
  DrawPaperBox(ui, ws);
  DrawModeBox(ui, ws);
  Beep(ui);
}

// "3D Diffraction": chooses DIFF\*.hkl, DIFF\*.cif or a quasicrystal model
// QUASI\*.qc, reads or computes the pattern, asks hmax (K for a model),
// Fmin and the marks, and shows the reflections. A cancelled choice or a
// file that cannot be read is reported (when it is an error) and leaves the
// picture as it was.
void DiffractionCommand(Workspace& ws, Ui& ui) {
  std::string name = ws.files.diffraction_file_name;
  if (!ChooseFile(ui, {"DIFF\\*.hkl", "DIFF\\*.cif", "QUASI\\*.qc"}, name)) return;
  DrawTopBar(ui);
  if (HasExtension(name, ".qc")) return ModelDiffraction(ws, ui, name);
  DiffractionPattern pattern;
  Refusal refusal = ReadOrComputePattern(ws, name, pattern);
  if (refusal) {
    MessageBox(ui, refusal.message());
    return;
  }
  const DiffractionFilters filters = DiffractionDialog(ui, {pattern.hmax, pattern.fmin, false}, pattern.fmax);
  refusal = ShowDiffractionPattern(ws, pattern, name, filters.hmax, filters.fmin, filters.pixels);
  if (refusal) {
    MessageBox(ui, refusal.message());
    return;
  }
  DrawPaperBox(ui, ws);
  DrawModeBox(ui, ws);
  Beep(ui);
}

// A pattern file's text (none: it could not be read) shown as "3D
// Diffraction" shows it with the dialog's first values: every reflection of
// the file's order and F minimum, as circles. Returns whether it made the
// picture; a refusal leaves the picture as it was.
bool OpenPatternText(Workspace& ws, Ui& ui, const std::optional<std::string>& text, const std::string& name,
                     const RefusalSink& refused) {
  DiffractionPattern pattern;
  Refusal refusal = text ? ReadDiffractionPattern(*text, name, pattern, ws.vector_limit) : Refuse(name, ": cannot open !");
  if (!refusal) refusal = ShowDiffractionPattern(ws, pattern, name, pattern.hmax, pattern.fmin, false);
  if (refusal) {
    refused(refusal);
    return false;
  }
  ws.files.diffraction_file_name = name;
  DrawPaperBox(ui, ws);
  DrawModeBox(ui, ws);
  Beep(ui);
  return true;
}

// A polyhedra file's text (none: it could not be read) shown with its title,
// or its refusal with the picture as it was. Returns whether it made the picture.
bool ShowPolyhedronText(Workspace& ws, Ui& ui, const std::optional<std::string>& text, const std::string& name,
                        const RefusalSink& refused) {
  std::string title;
  Refusal refusal = text ? ReadPolyhedronText(ws, *text, name, &title, ws.vector_limit) : Refuse(name, ": cannot open !");
  if (refusal) {
    refused(refusal);
    return false;
  }
  ShowPictureTitle(ui, title);
  DrawModeBox(ui, ws);
  Beep(ui);
  return true;
}

void ShowPolyhedra(Workspace& ws, Ui& ui) {
  if (!ChooseFile(ui, "POLY\\*.phd", ws.files.polyhedra_file_name)) return;
  const std::string& name = ws.files.polyhedra_file_name;
  ShowPolyhedronText(ws, ui, ReadWholeFile(HostPath("POLY\\" + name)), name, InMessageBox(ui));
}

}  // namespace

bool LoadPictureFile(Workspace& ws, Ui& ui, const std::string& host_path, const RefusalSink& refused) {
  const size_t cut = host_path.find_last_of("/\\");
  const std::string name = cut == std::string::npos ? host_path : host_path.substr(cut + 1);
  if (HasExtension(name, ".vec")) return OpenVectorText(ws, ui, ReadWholeFile(host_path), name, refused);
  if (HasExtension(name, ".cif")) return OpenCrystalFile(ws, ui, host_path, name, refused);
  if (HasExtension(name, ".qc")) return OpenTilingModel(ws, ui, host_path, name, refused);
  if (HasExtension(name, ".hkl")) return OpenPatternText(ws, ui, ReadWholeFile(host_path), name, refused);
  if (HasExtension(name, ".phd")) {
    ws.files.polyhedra_file_name = name;
    return ShowPolyhedronText(ws, ui, ReadWholeFile(host_path), name, refused);
  }
  refused(Refuse(name, ": unknown kind of file !"));
  return false;
}

void OpenPictureFile(Workspace& ws, Ui& ui, const std::string& host_path) {
  LoadPictureFile(ws, ui, host_path, InMessageBox(ui));
  std::string under_pointer;
  RunViewLoopNamingAtoms(ws, ui, under_pointer);  // the picture comes up as after a command, before the first input
}

// Each item reaches the operation of its own folder. "Cancel" (also a click
// beside the menu) and a number no item has do nothing.
void CarryOutMenuCommand(Workspace& ws, Ui& ui, Command command) {
  switch (command) {
    case Command::OpenFile: OpenFile(ws, ui); break;
    case Command::SaveFile: ws.files.save_as_name = ws.files.vector_file_name; SaveFile(ws, ui); break;
    case Command::SaveAs: SaveAs(ws, ui); break;
    case Command::ImportFile: ImportFile(ws, ui); break;
    case Command::SymmetryOperation: SymmetryOperation(ws, ui); break;
    case Command::EditOperators: EditOperators(ws, ui); break;
    case Command::Transformation: Report(ui, TransformVectors(ws)); break;
    case Command::Diffraction: DiffractionCommand(ws, ui); break;
    case Command::ShowPolyhedra: ShowPolyhedra(ws, ui); break;
    default: CarryOutEditCommand(ws, ui, command); break;
  }
}

}  // namespace orv
