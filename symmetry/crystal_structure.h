// A crystal structure as a picture: every atom site expanded by the
// structure's symmetry operators into the unit cell, the atoms on the cell's
// faces, edges and corners repeated at 1, and bonds between atoms as near as
// their covalent radii allow. Made aside, then committed, like a vector file.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/crystal.h"
#include "model/refusal.h"
#include "model/workspace.h"
#include "symmetry/symop_text.h"

namespace orv {

constexpr Real kSameSite = 1e-4;      // fractional coordinates closer than this are one atom
constexpr Real kShortestBond = 0.4;   // Å; nearer atoms are not bonded
constexpr Real kBondSlack = 0.45;     // Å beyond the sum of the covalent radii
constexpr int kMaxSymops = 1000;      // distinct operators a structure may have

struct CrystalPicture {
  Settings settings;
  Lattice lattice;
  std::vector<VectorEntry> points;      // fractional coordinates as lattice components, coloured by element
  std::vector<ConnectionNode> bonds;    // numbered from 1 as the points
  std::string title;                    // "Si C  Moissanite 3C  F -4 3 m"
  StructureModel structure;             // the file's record and each point's atom
};

// An atom of the unit cell: fractional coordinates in [0, 1) (within
// kSameSite below 1 they are the small negative they are from 0), the
// index of its site in the CrystalData and of the operator that made it.
struct CellAtom {
  Real f[3];
  int site;
  int op = 0;
  bool repeat = false;  // a repeat at 1 of an atom at 0 (the picture's far faces, edges and corners)
};

// The operators a structure's cell was expanded by, and its atoms.
struct UnitCell {
  std::vector<SymOp> ops;
  std::vector<CellAtom> atoms;
};

// The picture of data on top of the settings `start` and the lattice given.
// The operators are the file's texts, else those of the space group (Hall
// symbol, H-M symbol, then IT number) in space_group_table, the text of
// oz.sgr. The space group and setting of the settings are the table's record
// matched by Hall symbol, else by the operator set, else by H-M symbol, else
// setting 1 of the IT number (group 1 without one). name is the file's name
// for the messages. Refused, with out not to be used, when there is no
// operator source, the group is not in the table, an operator is unreadable,
// the cell makes no lattice, or the cell would hold more than max_vectors
// atoms or max_connections bonds.
Refusal BuildCrystalPicture(const Settings& start, const Lattice& lattice, const CrystalData& data,
                            const ElementTable& elements, std::string_view space_group_table,
                            const std::string& name, int max_vectors, int max_connections, CrystalPicture& out);

// What a structure's unit cell holds: every site's images under the
// structure's operators (resolved as for the picture), each image of a site
// once, in the order of the sites and then of the operators. Sites sharing a
// position (a mixed site) keep each its own atoms. Refused as the picture is
// for the symmetry, an unusable cell, no sites, or more than max_atoms atoms.
Refusal UnitCellContents(const CrystalData& data, std::string_view space_group_table, const std::string& name,
                         int max_atoms, UnitCell& out);

// A picture built aside into ws: settings, lattice, the atoms as vectors and
// the bonds as connections, the structure they show, the current and vector
// file names; projected, the picture then out of date.
void CommitCrystalPicture(Workspace& ws, CrystalPicture&& picture, const std::string& name);

}  // namespace orv
