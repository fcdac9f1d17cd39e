// The Workspace: every setting, flag, counter, file name and work buffer that
// more than one part of the program reads, grouped by owner: the settings the
// user edits, the lattice set up from them, the view of the picture and the
// file names. The application owns exactly one and passes it by reference.
// The initialisers below are the defaults; the reset takes them from here.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/crystal.h"
#include "model/matrix.h"
#include "model/refusal.h"
#include "model/store.h"

namespace orv {

// The settings block: copied as a whole by the settings panel for its working
// copy, its "reset" and its "okay". The reset keeps inversion_centre,
// transformation_matrix and operator_count, and takes the paper colour from
// the remembered one.
struct Settings {
  Real a = 1.0, b = 1.0, c = 1.0;
  Real alpha = 90.0, beta = 90.0, gamma = 90.0;
  bool higher_dimensional = false;  // quasicrystal description with the 6×6 matrices
  bool reciprocal = false;          // "d*" instead of "d"
  bool internal_space = true;       // "Vi"; exactly one of the two space flags is set
  bool external_space = false;      // "Ve"
  bool show_numbers = true;
  bool show_rear = true;
  bool show_connections = true;
  bool rotating = false;
  bool stereo = false;
  bool diffraction_display = false;
  bool show_vector_lines = true;
  bool reflection_pixels = false;
  bool inversion_centre = false;    // kept by the reset
  int dimension = 3;                // 3 to 6
  int zoom = 5;                     // one length unit is 20 × zoom pixels; 1 to 50
  int transformation_matrix = 0;    // kept by the reset
  int lattice_matrix = 13;
  int space_group = 1;
  int space_group_setting = 1;
  std::string operator_file = "icosahed.opr";
  int rotation_speed = 1;           // a step is 0.2 × speed degrees per frame; 1 to 255
  int paper_colour = 0;
  Real tiling_tolerance = 0.0007;
  int operator_count = 0;           // kept by the reset
};

// The lattice of the settings: the crystal bases, the lattice matrices of the
// higher-dimensional description, and which transformed components become
// x, y, z (external and internal space). Made only by the lattice set-up
// (lattice/bases.h), which keeps what the description does not use; the
// reset keeps it whole.
struct Lattice {
  Matrix3 direct_basis{};
  Matrix3 reciprocal_basis{};
  Matrix6 direct_lattice{};
  Matrix6 reciprocal_lattice{};
  std::array<int, 3> external_index{1, 2, 3};
  std::array<int, 3> internal_index{4, 5, 6};
  // The point of direct space (Cartesian) the picture is centred on and
  // turns about: a structure's cell middle; 0 for every other picture (the
  // crystal set-up and the reset put it back).
  std::array<Real, 3> picture_centre{};
};

// The per-frame rotation of the picture: angle k (0: in the screen plane,
// 1: about the horizontal axis, 2: about the vertical axis) with its sine and cosine.
struct Rotation {
  std::array<Real, 3> theta{}, sin{}, cos{1.0, 1.0, 1.0};
};

// What the viewer last drew of each vector number, so that a connection finds
// its end points without a search. Grows with the highest number; never shrinks.
struct CachedPoint {
  int16_t sx = 0, sy = 0;      // screen position, relative to the drawing area
  bool behind_eye = false;     // stereo: at or behind the eye, not drawn
};
using ScreenCache = std::vector<CachedPoint>;

// How a crystal structure's picture is drawn: bond lines only, balls and
// sticks, space filling (van der Waals spheres), or displacement ellipsoids.
enum class StructureStyle { kWire, kBalls, kSpacefill, kEllipsoids };

// How the picture is shown and what the viewer keeps between frames. The
// reset restores the increments, the origin, the single colour and marks the
// picture out of date; it keeps the angles, the screen cache and the radius table.
struct ViewState {
  std::array<Real, 3> rotation_increment{};  // degrees per frame: screen plane, horizontal axis, vertical axis
  Rotation rotation;                         // per-frame angles with their sines and cosines
  ScreenCache screen_cache;                  // last drawn position of every vector number
  std::vector<int> radius_table;             // reflection radius by vector number (0 when absent)
  int origin_x = 257, origin_y = 193;        // screen position of the Cartesian origin in the drawing area
  bool picture_up_to_date = false;
  bool single_colour_connections = false;    // a polyhedron or pattern: one colour for all
  int single_colour = 14;
  StructureStyle structure_style = StructureStyle::kBalls;  // of a structure's picture
  bool show_cell = true;                     // a structure's unit cell
};

// The names of the files the commands read and write. The reset restores the
// vector file, "save as" and current data names and keeps the others.
struct FileNames {
  std::string vector_file_name = "new.vec";
  std::string save_as_name;
  std::string current_data_name = "new.vec";
  std::string polyhedra_file_name;
  std::string import_file_name;
  std::string diffraction_file_name;
  std::string print_file_name;
  std::vector<std::string> file_list;        // names offered by the file selection list
};

struct OperatorTable {
  OperatorTable() { selected.fill(true); }
  std::array<std::string, kMaxOperators> names;  // up to 20 characters each
  std::array<bool, kMaxOperators> selected;      // k: operator k; count + k: its inversion
};

// The 16 colour names, indexed by colour number.
extern const char* const kColourNames[16];
std::array<std::string, 16> DefaultColourNames();

struct Workspace {
  Settings settings;
  Lattice lattice;
  ViewState view;
  FileNames files;

  VectorStore store;
  OperatorTable operators;
  StructureModel structure;                  // the crystal structure the picture shows; empty for other pictures
  MatrixTable matrix_table;                  // the table reader's state (ratio lengths persist)
  std::array<std::string, 16> colour_names = DefaultColourNames();
  int remembered_paper_colour = 0;

  int vector_limit = kMaxVectorNumber;       // the most vectors a command may leave (tests lower it)
  int connection_limit = kMaxConnectionNumber;  // the most connections a command may leave (tests lower it)
  int progress_after_ms = 500;  // how long a command runs before it shows its progress (tests shorten it)

  int vector_count() const { return static_cast<int>(store.vectors.size()); }
  int connection_count() const { return static_cast<int>(store.connections.size()); }
};

// The settings a reset leaves: the defaults with the kept fields of s and
// the remembered paper colour.
Settings ResetSettings(const Settings& s, int remembered_paper_colour);

// The view of a solid (a polyhedron, a crystal structure): numbers and lines
// from the origin off, connections and the rear part on, standing still in
// mono, no reflections, no transformation.
void UseSolidView(Settings& s);

// Stores every default (the initialisers above); keeps the kept fields named
// with each group, the lattice, the matrix table and the remembered paper
// colour. Draws nothing (the shell redraws the paper box).
void ResetWorkspace(Workspace& ws);

// The atom of the structure a vector shows: none when the picture is no
// structure, or the vector is not one of its atoms where the structure put
// it (a command made it, or moved it since).
const StructureAtom* AtomOfVector(const Workspace& ws, const VectorNode& v);

// The reset of a command that replaces the picture: also drops the screen
// cache and the radius table of the picture replaced.
void ResetForNewPicture(Workspace& ws);

// Refusals several commands share: a result with a component that is not
// finite (it could not be saved and read back), and more connections than
// the limit allows.
Refusal NotFinite();
bool AllFinite(std::span<const Real> components);  // no infinity, no NaN
Refusal TooManyConnections(const Workspace& ws);

}  // namespace orv
