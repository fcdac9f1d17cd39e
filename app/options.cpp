/*
 * Turns the command line into one Options record and holds the usage text. A single pass over the
 * arguments stores values as the text given, with only --seed and --scale made numbers on the way.
 * The checks after the pass judge which options go together, so the order of the arguments does
 * not matter to them. --edge and -o each serve two commands through one field, and are moved to
 * their owner before the checks that would refuse them as strays. The first error found ends the
 * parsing.
 */
#include "app/options.h"

#include <cstdlib>

namespace orv {

// main prints this to standard output for --help and to standard error after a parse error.
// Nothing links it to ParseOptions, so a new option or a changed default has to be written in here
// by hand.
const char kUsage[] =
    "usage: orvanta [options] [FILE]\n"
    "  FILE               open at start-up: a vector file (.vec), CIF (.cif),\n"
    "                     polyhedra file (.phd) or pattern file (.hkl, as \"3D\n"
    "                     Diffraction\" first shows it), from any folder (a relative\n"
    "                     name not found there is looked for in the working folder)\n"
    "  --workdir DIR      working directory (VECTOR/, POLY/, DIFF/, PS/ and the tables;\n"
    "                     default: the current one when it holds them, else\n"
    "                     ~/Orvanta or $ORVANTA_HOME, made from the demo folder)\n"
    "  --headless         draw into memory only; needs --script\n"
    "  --script FILE      take keyboard and mouse input from FILE\n"
    "  --transcript FILE  append every text shown, and every beep, to FILE\n"
    "  --seed N           seed of the random source (the starfield)\n"
    "  --scale N          window scale factor (default: 2 where it fits)\n"
    "  --pattern CIF      write the diffraction pattern of CIF as a pattern file\n"
    "                     (h k l F, then d and |F|^2) and exit, without a window:\n"
    "    --probe xray|neutron  X-rays (F in electrons, default) or neutrons\n"
    "                          (F in 10^-12 cm)\n"
    "    --dmin D         every reflection with d >= D (Angstrom), or\n"
    "    --hmax N         every one with |h|, |k|, |l| <= N (default 8)\n"
    "    -o OUT           the file to write (default: CIF's name with .hkl in the\n"
    "                     current folder; - for standard output)\n"
    "  --pattern MODEL    the same for a quasicrystal model (.qc, or penrose,\n"
    "                     ammann-beenker or icosahedral), from its windows:\n"
    "                     indices and |F|, then kx ky kz, |k_perp| (1/A) and I/I0\n"
    "    --kmax K         every reflection with |k| <= K (1/A, default 2)\n"
    "    --imin I         and I/I0 >= I (default 0.0001)\n"
    "    --edge A         the tile edge in Angstrom (default: the model's)\n"
    "  --tiling MODEL     write a patch of a quasicrystal model by cut and project\n"
    "                     and exit, without a window; MODEL is a model file (.qc)\n"
    "                     or penrose, ammann-beenker or icosahedral:\n"
    "    --radius R       every point within R Angstrom of the origin\n"
    "    --edge A         the tile edge in Angstrom (default: the model's)\n"
    "    --shift G1,...   the phason shift, one number a dimension (default: the\n"
    "                     model's; for penrose they sum to 0)\n"
    "    -o OUT           OUT.vec a vector file, OUT.xyz standard XYZ\n"
    "  --figure OUT FILE  draw FILE's picture alone, cropped, as a figure for a paper:\n"
    "                     .svg, .pdf or .png by OUT's name; a structure in its\n"
    "                     style with shaded atoms, its cell, a legend and axes,\n"
    "                     any other picture in the screen's look; with the view\n"
    "                     options below (--stereo: two images side by side) and\n"
    "    --style wire|balls|spacefill|ellipsoids  a structure's style (balls)\n"
    "    --size W,H       the figure's size: pixels for .png, points otherwise\n"
    "                     (default: as drawn, 20 points an Angstrom at zoom 1)\n"
    "    --dpi N          a .png without --size: pixels per inch (300)\n"
    "    --background white|transparent  (.png and .svg; default white)\n"
    "  --export OUT FILE  draw FILE and write it as OUT, without a window: .png the\n"
    "                     640 x 480 screen, .ps the printed page, .svg or .pdf the\n"
    "                     page as a figure, .cif a structure in P 1; in the view\n"
    "                     these set:\n"
    "    --view-along U,V,W  look along the lattice direction [U V W] (a crystal),\n"
    "                     before any --rotate\n"
    "    --rotate X,Y,Z   turn the picture by these degrees about the screen's\n"
    "                     horizontal axis, then its vertical axis, then in its\n"
    "                     plane (right-handed: x right, y up, z toward you)\n"
    "    --zoom N         zoom 1 to 50 (default: as the file leaves it)\n"
    "    --stereo         the red/cyan stereo pair\n"
    "    --colour         .svg and .pdf in the screen's colours\n"
    "    --numbers on|off, --vectors on|off, --connections on|off\n"
    "                     vector numbers, vector lines, connections shown or not\n"
    "  -h, --help, --version\n";

// An empty text is refused first, since strtol would return 0 for it and leave `end` on the
// terminator, as if "0" had been read.
static bool ParseNumber(const std::string& text, long max, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  // The terminator is reached only if the whole text was read: "12x" stops at the x and is
  // refused. strtol also accepts a minus sign, which the lower bound catches.
  return *end == '\0' && value >= 0 && value <= max;
}

// `out` is filled as the arguments are read, so after a false return it is incomplete. An option
// given twice keeps its later value, but FILE and --export or --figure may come only once.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value whatever it looks like, so a leading minus is no
    // obstacle: "--rotate -20,0,0" and "-o -" both work.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        *error = "option " + a + " needs a value";
        return false;
      }
      // Moving i makes the loop skip the value. `a` stays bound to the option itself, so later
      // messages still name the option.
      into = args[++i];
      return true;
    };
    std::string text;
    long number = 0;
    // --help and --version only set a flag and the parsing goes on, so an error elsewhere wins:
    // "--help --zoom 3" fails for want of --export or --figure.
    if (a == "--help" || a == "-h") out.help = true;
    else if (a == "--version") out.version = true;
    else if (a == "--headless") out.machine.headless = true;
    else if (a == "--workdir") { if (!value(out.workdir)) return false; }
    else if (a == "--script") { if (!value(out.machine.script_path)) return false; }
    else if (a == "--transcript") { if (!value(out.machine.transcript_path)) return false; }
    else if (a == "--pattern") { if (!value(out.pattern.cif)) return false; }
    else if (a == "--probe") { if (!value(out.pattern.probe)) return false; }
    else if (a == "--dmin") { if (!value(out.pattern.dmin)) return false; }
    else if (a == "--hmax") { if (!value(out.pattern.hmax)) return false; }
    else if (a == "--kmax") { if (!value(out.pattern.kmax)) return false; }
    else if (a == "--imin") { if (!value(out.pattern.imin)) return false; }
    else if (a == "-o") { if (!value(out.pattern.output)) return false; }
    else if (a == "--tiling") { if (!value(out.tiling.model)) return false; }
    else if (a == "--radius") { if (!value(out.tiling.radius)) return false; }
    else if (a == "--edge") { if (!value(out.tiling.edge)) return false; }
    else if (a == "--shift") { if (!value(out.tiling.shift)) return false; }
    else if (a == "--export" || a == "--figure") {
      // Both options fill the same output, so a name already there means that one of the two came
      // before.
      if (!out.figure.output.empty()) {
        *error = "one of --export and --figure, once";
        return false;
      }
      if (!value(out.figure.output)) return false;
      // The two share one record; this flag tells them apart in the checks below and in
      // RunExportCommand.
      out.figure.picture_only = a == "--figure";
    }
    else if (a == "--style") { if (!value(out.figure.style)) return false; }
    else if (a == "--size") { if (!value(out.figure.size)) return false; }
    else if (a == "--dpi") { if (!value(out.figure.dpi)) return false; }
    else if (a == "--background") { if (!value(out.figure.background)) return false; }
    else if (a == "--rotate") { if (!value(out.figure.rotate)) return false; }
    else if (a == "--view-along") { if (!value(out.figure.view_along)) return false; }
    else if (a == "--zoom") { if (!value(out.figure.zoom)) return false; }
    else if (a == "--numbers") { if (!value(out.figure.numbers)) return false; }
    else if (a == "--vectors") { if (!value(out.figure.vectors)) return false; }
    else if (a == "--connections") { if (!value(out.figure.connections)) return false; }
    else if (a == "--stereo") out.figure.stereo = true;
    else if (a == "--colour") out.figure.colour = true;
    else if (a == "--seed" || a == "--scale") {
      if (!value(text)) return false;
      // 4294967295 is 2^32 - 1, the largest uint32_t, so the cast of the seed below loses nothing.
      // The scale may be 0 to 16.
      if (!ParseNumber(text, a == "--seed" ? 4294967295L : 16, number)) {
        *error = "option " + a + " needs a whole number, not \"" + text + "\"";
        return false;
      }
      if (a == "--seed") {
        out.machine.seed = static_cast<uint32_t>(number);
        // The value alone cannot tell whether a seed was chosen; main gives an export the seed 1
        // when this is false.
        out.machine.seed_given = true;
      } else {
        out.machine.scale = static_cast<int>(number);
      }
    } else if (!a.empty() && a[0] != '-') {
      // A file whose name starts with a minus has to be given as "./-name" to get here, otherwise
      // it is taken for an option.
      if (!out.file.empty()) {
        *error = "one file only, not \"" + out.file + "\" and \"" + a + "\"";
        return false;
      }
      out.file = a;
    } else {
      *error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  TilingOptions& t = out.tiling;
  // The loop puts --edge in the tiling options whichever command it is for. In "--pattern penrose
  // --edge 4" the swap hands the 4 to the pattern and leaves the tiling's edge empty, so the next
  // check does not refuse it.
  if (!t.given() && !out.pattern.cif.empty()) std::swap(out.pattern.edge, t.edge);  // --edge of a model's pattern
  if (!t.given() && (!t.radius.empty() || !t.edge.empty() || !t.shift.empty())) {
    *error = "--radius, --edge and --shift go with --tiling";
    return false;
  }
  if (t.given()) {
    if (!out.pattern.cif.empty() || out.figure.given() || !out.file.empty()) {
      *error = "--tiling writes a file and takes no --pattern, --export, --figure or FILE";
      return false;
    }
    // The output is still in the pattern options at this point, where the loop put every -o.
    if (t.radius.empty() || out.pattern.output.empty()) {
      *error = "--tiling needs --radius R and -o OUT";
      return false;
    }
    t.output = out.pattern.output;  // -o is shared with --pattern
    // Without this the check below would see an -o without --pattern and refuse each valid
    // --tiling. Other pattern options, such as --dmin, are left in place and refused there.
    out.pattern.output.clear();
  }
  const PatternOptions& p = out.pattern;
  // The probe is never empty by default, so it is compared with its default value where the others
  // are tested for being empty.
  if (p.cif.empty() && (p.probe != "xray" || !p.dmin.empty() || !p.hmax.empty() || !p.kmax.empty() ||
                        !p.imin.empty() || !p.output.empty())) {
    *error = "--probe, --dmin, --hmax, --kmax, --imin and -o go with --pattern";
    return false;
  }
  const ExportOptions& f = out.figure;
  if (!f.given() && f.any_view()) {
    *error = "--rotate, --view-along, --zoom, --stereo, --colour, --numbers, --vectors and --connections go with "
             "--export or --figure";
    return false;
  }
  // picture_only is false for --export and also when neither option was given, so one test covers
  // both cases.
  if (!f.picture_only && f.any_figure_option()) {
    *error = "--style, --size, --dpi and --background go with --figure";
    return false;
  }
  if (f.picture_only && f.colour) {
    *error = "--colour is for --export: a figure is always in colour";
    return false;
  }
  if (f.given() && !p.cif.empty()) {
    *error = std::string(f.picture_only ? "--figure" : "--export") + " and --pattern: one or the other";
    return false;
  }
  // The CIF is the value of --pattern itself, so in "--pattern a.cif b.cif" the second name is a
  // FILE that nothing would open.
  if (!p.cif.empty() && !out.file.empty()) {
    *error = "--pattern writes a file and opens none, not \"" + out.file + "\"";
    return false;
  }
  // Only a name is required here. Whether the file exists cannot be judged yet, as main may still
  // look for it in the working folder.
  if (f.given() && out.file.empty()) {
    *error = std::string(f.picture_only ? "--figure" : "--export") + " needs the FILE to draw";
    return false;
  }
  // RunExportCommand builds its own headless machine with an empty script, so neither option could
  // take effect. Testing this before --headless alone keeps the user from being told to add a
  // script that would then be refused.
  if (f.given() && (out.machine.headless || !out.machine.script_path.empty())) {
    *error = std::string(f.picture_only ? "--figure" : "--export") +
             " draws without a window and takes no --headless or --script";
    return false;
  }
  if (out.machine.headless && out.machine.script_path.empty()) {
    *error = "--headless needs --script";
    return false;
  }
  return true;
}

}  // namespace orv
