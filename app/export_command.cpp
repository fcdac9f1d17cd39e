#include "app/export_command.h"
#include "app/fail.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/structure_cif.h"
#include "model/workspace.h"
#include "platform/device_machine.h"
#include "platform/paths.h"
#include "platform/png.h"
#include "print/figure.h"
#include "print/page_text.h"
#include "print/picture_figure.h"
#include "shell/app.h"
#include "shell/menu_commands.h"
#include "shell/view_commands.h"
#include "shell/viewer.h"
#include "view/picture.h"
#include "view/structure_scene.h"
#include "view/view_along.h"
#include "widgets/stamp.h"
#include "widgets/ui.h"

namespace orv {

namespace {

namespace fs = std::filesystem;

bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  name.remove_prefix(name.size() - ending.size());
  for (size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != ending[i]) return false;
  return true;
}

// The view the options ask for, checked; an empty optional leaves the file's own.
struct View {
  std::optional<ViewDirection> along;
  std::array<Real, 3> turn{};
  std::optional<int> zoom;
  std::optional<bool> numbers, vectors, connections;
  bool stereo = false;
};

bool ParseAngles(const std::string& text, std::array<Real, 3>& angles) {
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (size_t k = 0; k < 3; ++k) {
    if (k > 0 && (p == end || *p++ != ','))
      return false;
    if (p != end && *p == '+') ++p;  // "+20" as a user may write it
    const auto [next, ec] = std::from_chars(p, end, angles[k]);
    if (ec != std::errc() || !std::isfinite(angles[k])) return false;
    p = next;
  }
  return p == end;
}

// "on" or "off" for option `name`; false with *error set for anything else.
bool ParseSwitch(const char* name, const std::string& text, std::optional<bool>& out, std::string* error) {
  if (text.empty()) return true;
  if (text == "on" || text == "off") {
    out = text == "on";
    return true;
  }
  *error = std::string(name) + " is on or off, not \"" + text + "\"";
  return false;
}

bool ParseView(const ExportOptions& o, View& view, std::string* error) {
  if (!o.view_along.empty()) {
    std::string words = o.view_along;
    std::replace(words.begin(), words.end(), ',', ' ');
    ViewDirection d;
    if (std::count(o.view_along.begin(), o.view_along.end(), ',') != 2 || !ParseViewDirection(words, d) || d.plane) {
      *error = "--view-along needs a lattice direction U,V,W, not \"" + o.view_along + "\"";
      return false;
    }
    view.along = d;
  }
  if (!o.rotate.empty() && !ParseAngles(o.rotate, view.turn)) {
    *error = "--rotate needs three angles in degrees, X,Y,Z, not \"" + o.rotate + "\"";
    return false;
  }
  if (!o.zoom.empty()) {
    int zoom = 0;
    const auto [end, ec] = std::from_chars(o.zoom.data(), o.zoom.data() + o.zoom.size(), zoom);
    if (ec != std::errc() || end != o.zoom.data() + o.zoom.size() || zoom < 1 || zoom > 50) {
      *error = "--zoom needs a whole number from 1 to 50, not \"" + o.zoom + "\"";
      return false;
    }
    view.zoom = zoom;
  }
  view.stereo = o.stereo;
  return ParseSwitch("--numbers", o.numbers, view.numbers, error) &&
         ParseSwitch("--vectors", o.vectors, view.vectors, error) &&
         ParseSwitch("--connections", o.connections, view.connections, error);
}

// A setting brought to `wanted` as its button would bring it there.
void SetFlag(Workspace& ws, ViewFlag flag, bool now, std::optional<bool> wanted) {
  if (wanted && *wanted != now) ToggleView(ws, flag);
}

// The picture held still in the view asked for, as the screen's buttons would
// set it, looking along the direction asked for, then turned; "" or why not.
std::string ApplyView(Workspace& ws, const View& view) {
  StopRotation(ws);
  if (view.along)
    if (Refusal refusal = ViewAlong(ws, *view.along)) return refusal.message();
  Settings& s = ws.settings;
  if (view.zoom) s.zoom = *view.zoom;
  if (view.stereo && !s.stereo) ToggleView(ws, ViewFlag::Stereo);
  SetFlag(ws, ViewFlag::Numbers, s.show_numbers, view.numbers);
  SetFlag(ws, ViewFlag::VectorLines, s.show_vector_lines, view.vectors);
  SetFlag(ws, ViewFlag::Connections, s.show_connections, view.connections);
  TurnPicture(ws, view.turn[0], view.turn[1], view.turn[2]);
  ws.view.picture_up_to_date = false;
  return "";
}

// A machine without a display and without input: whatever would wait for a
// key or click ends the export (a poll finds the script used up).
std::unique_ptr<Machine> MakeSilentMachine(uint32_t seed, std::string* error) {
  MachineOptions options;
  options.headless = true;
  options.seed = seed;
  options.seed_given = true;
  return MakeHeadlessMachine(options, std::make_unique<ScriptPlayer>(std::vector<ScriptCommand>{}, ""), error);
}

// The screen after the main screen, the file and the view; "" or the reason it could not be had.
std::string DrawView(Workspace& ws, Ui& ui, const std::string& file_path, const View& view) {
  if (Refusal refusal = StartMainScreen(ws, ui)) return refusal.message();
  std::string refused;  // the first refusal; a later one tells of a table the picture does without
  const bool opened = LoadPictureFile(ws, ui, file_path, [&refused](const Refusal& r) {
    if (refused.empty()) refused = r.message();
  });
  if (!opened) return refused;
  if (!refused.empty()) std::fprintf(stderr, "orvanta: %s\n", refused.c_str());
  if (std::string refused_view = ApplyView(ws, view); !refused_view.empty()) return refused_view;
  DrawFrame(ws, ui);
  return "";
}

// --figure's own options, checked; false with *error set.
bool ParseFigureOptions(const ExportOptions& o, PictureFigureOptions& out, std::string* error) {
  out.stereo = o.stereo;
  if (!o.style.empty()) {
    const std::optional<StructureStyle> style = StructureStyleOfName(o.style);
    if (!style) {
      *error = "--style is wire, balls, spacefill or ellipsoids, not \"" + o.style + "\"";
      return false;
    }
    out.style = *style;
  }
  if (!o.size.empty()) {
    std::array<Real, 3> wh{};
    const std::string three = o.size + ",0";
    if (!ParseAngles(three, wh) || !(wh[0] >= 1 && wh[1] >= 1 && wh[0] <= kMaxFigureSide && wh[1] <= kMaxFigureSide)) {
      *error = "--size needs a width and a height, W,H, from 1 to " + std::to_string(kMaxFigureSide) + ", not \"" +
               o.size + "\"";
      return false;
    }
    out.width = wh[0], out.height = wh[1];
  }
  if (!o.dpi.empty()) {
    const auto [end, ec] = std::from_chars(o.dpi.data(), o.dpi.data() + o.dpi.size(), out.dpi);
    if (ec != std::errc() || end != o.dpi.data() + o.dpi.size() || out.dpi < 1 || out.dpi > kMaxPngDpi) {
      *error = "--dpi needs a whole number from 1 to " + std::to_string(kMaxPngDpi) + ", not \"" + o.dpi + "\"";
      return false;
    }
  }
  if (!o.background.empty()) {
    if (o.background != "white" && o.background != "transparent") {
      *error = "--background is white or transparent, not \"" + o.background + "\"";
      return false;
    }
    out.transparent = o.background == "transparent";
  }
  return true;
}

}  // namespace

int RunExportCommand(const ExportOptions& o, const std::string& file_path, uint32_t seed) {
  const std::string& out = o.output;
  const bool png = EndsWithNoCase(out, ".png"), ps = EndsWithNoCase(out, ".ps"), cif = IsCifName(out);
  const FigureFormat format = FigureFormatOf(out);
  PictureFigureOptions figure;
  std::string error;
  if (o.picture_only) {
    if (format == FigureFormat::kPostScript) return Fail("cannot tell what to write as " + out + ": name it .svg, .pdf or .png");
    if (!ParseFigureOptions(o, figure, &error)) return Fail(error);
  }
  if (!png && !ps && !cif && format == FigureFormat::kPostScript)
    return Fail("cannot tell what to write as " + out + ": name it .png, .ps, .svg, .pdf or .cif");
  if (ps && o.colour) return Fail("--colour: the printed page (.ps) is black and gray; colour is for .svg and .pdf");
  View view;
  if (!ParseView(o, view, &error)) return Fail(error);
  // A structure's figure is a side-by-side pair of its own, not the screen's red and cyan.
  if (o.picture_only) view.stereo = false;
  std::error_code ec;
  if (fs::equivalent(file_path, out, ec)) return Fail("would write " + out + " over the file it draws");

  std::unique_ptr<Machine> machine = MakeSilentMachine(seed, &error);
  if (!machine) return Fail(error);
  Ui ui(*machine);
  auto ws = std::make_unique<Workspace>();
  try {
    error = DrawView(*ws, ui, file_path, view);
  } catch (const ScriptExhausted&) {
    error = "the picture of " + file_path + " waits for input: it cannot be drawn without a window";
  }
  if (!error.empty()) return Fail(error);

  if (o.picture_only) {
    // A picture that is no structure keeps the screen's stereo pair.
    if (o.stereo && ws->structure.empty() && !ws->settings.stereo) {
      ToggleView(*ws, ViewFlag::Stereo);
      DrawFrame(*ws, ui);
    }
    if (Refusal refusal = WritePictureFigure(*ws, out, format, figure)) return Fail(refusal.message());
    return 0;
  }
  if (png) {
    if (!WritePng(out, machine->gfx().pixels(), kScreenWidth, kScreenHeight, &error)) return Fail(error);
    return 0;
  }
  if (cif) {
    std::string text;
    if (Refusal refusal = StructureCifText(*ws, text)) return Fail(refusal.message());
    return ReplaceFile(out, text) ? 0 : Fail("cannot write " + out);
  }
  // The page's foot names the file, as the print menu's name does.
  ws->files.print_file_name = fs::path(out).filename().string();
  const std::string stamp = DateTimeStamp(*machine, 255);
  if (ps) return ReplaceFile(out, PageText(*ws, stamp)) ? 0 : Fail("cannot write " + out);
  if (Refusal refusal = WriteFigure(*ws, stamp, out, format, FigureOptions{o.colour})) return Fail(refusal.message());
  return 0;
}

}  // namespace orv
