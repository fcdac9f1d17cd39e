// A quasicrystal model for cut and project (QUASI\*.qc): the n-dimensional
// lattice Z^n (n = 4, 5 or 6), how its basis vectors are embedded in
// external (parallel) and internal (perpendicular) space, the tile edge, the
// occupation domains and the phason shift. A text file in sections, each a
// header in square brackets; '#' starts a comment. What it means is told in
// docs/quasicrystal-models.md.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/refusal.h"
#include "model/types.h"

namespace orv {

constexpr int kMaxQuasiDomains = 16;
constexpr int kMaxWindowVertices = 64;
constexpr std::size_t kMaxQuasiModelBytes = 1 << 20;
constexpr Real kMaxQuasiEdge = 100.0;  // Å
constexpr Real kMinQuasiEdge = 0.01;
constexpr Real kMaxWindowCoordinate = 100.0;  // window sizes and embedding components, in edges

using Vector3 = std::array<Real, 3>;
using Hyper = std::array<Real, 6>;  // a point of the n-dimensional space (unused components 0)

enum class EmbeddingName { kCustom, kDecagonal, kOctagonal, kIcosahedral };

// Basis vector j of Z^n is (parallel[j], perpendicular[j]) in units of the
// tile edge; `external` and `internal` components of each are used.
struct QuasiEmbedding {
  EmbeddingName name = EmbeddingName::kCustom;
  int n = 0, external = 0, internal = 0;
  std::array<Vector3, 6> parallel{}, perpendicular{};
};

// The three named embeddings (the numbers of qmatrix.dat's decagonal #14,
// octagonal #15 and icosahedral #13 records, with basis vector 0 added in
// front for the decagonal and octagonal ones).
QuasiEmbedding NamedEmbedding(EmbeddingName name);
const char* EmbeddingTitle(EmbeddingName name);  // as the model file names it

enum class WindowShape { kHypercube, kPolygon, kPolyhedron, kSphere };

// A window in internal space, around the domain's own internal point, in
// units of the edge: the projection of the unit hypercube centred on 0,
// the convex hull of vertices, or a disc / ball of a radius.
struct OccupationDomain {
  Hyper position{};                 // fractions of the n-dimensional cell, −1 to 1
  WindowShape shape = WindowShape::kHypercube;
  std::vector<Vector3> vertices;    // polygon (2 used) or polyhedron (3 used)
  Real radius = 0;                  // sphere
  std::string occupant = "point";   // an element symbol, or "point"
  Real occupancy = 1.0;
  Real b = 0.0;                     // Å², when has_b
  bool has_b = false;
};

struct QuasiModel {
  std::string title;
  QuasiEmbedding embedding;
  Real edge = 1.0;                  // Å
  Hyper shift{};                    // γ: the default (DefaultShift) unless given
  std::vector<OccupationDomain> domains;
  int dimension() const { return embedding.n; }
};

// Reads the model text into out (replaced only on success). A refusal names
// the file, the line and the fault ("penrose.qc: line 12: occupancy 1.5, not 0 to 1 !").
Refusal ReadQuasiModel(std::string_view text, std::string_view name, QuasiModel& out);

// MODEL as a file path, or one of the shipped names "penrose",
// "ammann-beenker", "icosahedral" (QUASI/NAME.qc of the working folder or
// the shipped data). A refusal names what was not found or read.
Refusal LoadQuasiModel(const std::string& model, QuasiModel& out);
std::string_view ShippedQuasiModelNames();  // "penrose, ammann-beenker, icosahedral"

// A shift that puts no point of the shipped models on a window's boundary,
// with no component along the directions neither space sees (so that its
// components sum to 0 for the decagonal embedding).
Hyper DefaultShift(const QuasiEmbedding& e);

// Sets the shift from n numbers; refused (model unchanged) for a wrong count
// or a shift with a part outside external and internal space (for the
// decagonal embedding: components that do not sum to 0).
Refusal SetQuasiShift(QuasiModel& model, const std::vector<Real>& shift);

}  // namespace orv
