// Command-line options of the program.
#pragma once
#include <string>
#include <vector>

#include "platform/machine.h"

namespace orv {

// orvanta --pattern IN.cif: the pattern written as a file, no window.
struct PatternOptions {
  std::string cif;           // a CIF or a quasicrystal model; empty: no pattern asked for
  std::string probe = "xray";
  std::string dmin, hmax;    // as given; both empty: the index order of "3D Diffraction"
  std::string kmax, imin, edge;  // for a model, as given
  std::string output;        // empty: the CIF's name with .hkl, in the current folder; "-": standard output
};

// orvanta --tiling MODEL --radius R -o OUT: a patch of a quasicrystal model
// written as OUT (.vec or .xyz), no window. Values as given; checked when it runs.
struct TilingOptions {
  std::string model;         // a model file or a shipped name; empty: no tiling asked for
  std::string radius, edge, shift;
  std::string output;
  bool given() const { return !model.empty(); }
};

// orvanta --export OUT FILE: FILE's picture in the view the options set,
// written as OUT (by its extension), no window; --figure OUT FILE: the
// picture alone as a figure for a paper. Values as given; checked when the
// export runs.
struct ExportOptions {
  std::string output;                         // empty: no export asked for
  bool picture_only = false;                  // --figure: the picture alone, not the page or the screen
  std::string style, size, dpi, background;   // --figure's own; empty: the defaults
  std::string rotate, zoom;                   // "X,Y,Z" degrees; 1 to 50; empty: as the file leaves them
  std::string view_along;                     // "U,V,W": look along that direction first; empty: as opened
  std::string numbers, vectors, connections;  // "on" or "off"; empty: as the file leaves them
  bool stereo = false, colour = false;
  bool given() const { return !output.empty(); }
  bool any_figure_option() const { return !style.empty() || !size.empty() || !dpi.empty() || !background.empty(); }
  bool any_view() const {
    return !rotate.empty() || !zoom.empty() || !view_along.empty() || !numbers.empty() || !vectors.empty() || !connections.empty() ||
           stereo || colour;
  }
};

struct Options {
  std::string workdir;       // empty: the current directory
  std::string file;          // a picture file to open at start-up; empty: none
  MachineOptions machine;
  PatternOptions pattern;
  TilingOptions tiling;
  ExportOptions figure;
  bool help = false, version = false;
};

// Parses argv; false with *error set for an unknown or incomplete option.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string* error);
extern const char kUsage[];

}  // namespace orv
