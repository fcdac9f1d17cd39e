/*
 * Turns a finished tiling patch into either a workspace picture or XYZ text. For the picture, each
 * point's integer index plus its domain's position is rewritten in the basis of a numbered lattice
 * record, then points and edges become the workspace's vector and connection lists. The vector
 * file text comes from filling a temporary workspace the same way and serialising it. XYZ skips
 * the lattice and prints the stored external positions, so it also serves custom embeddings.
 */
#include "quasi/tiling_output.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "files/vector_file.h"
#include "model/numbers.h"
#include "platform/memory.h"

namespace orv {

namespace {

constexpr int kEdgeColour = 11;
constexpr int kDomainColours[] = {14, 12, 10, 13, 9, 15, 6, 3};

// The lattice components of point k of the patch (m + its domain's
// position) in the record's basis.
void LatticeComponents(const TilingPatch& patch, std::size_t k, Real* out) {
  const QuasiModel& model = patch.model;
  const Hyper& p = model.domains[patch.domain[k]].position;
  Hyper x{};
  for (int j = 0; j < model.dimension(); ++j) x[j] = patch.index[k][j] + p[j];
  switch (model.embedding.name) {
    case EmbeddingName::kDecagonal:  // e_0 = −(e_1 + … + e_4): x_j − x_0 along e_1..e_4
      // Substituting for e_0 spreads −x_0 over the four remaining axes: x = (1, 0, 0, 0, 0)
      // becomes (−1, −1, −1, −1), and (1, 1, 1, 1, 1) becomes all zeros.
      for (int j = 0; j < 4; ++j) out[j] = x[j + 1] - x[0];
      out[4] = 0;
      break;
    case EmbeddingName::kOctagonal:
      for (int j = 0; j < 4; ++j) out[j] = x[j];
      out[4] = 0;
      break;
    default:
      for (int j = 0; j < 6; ++j) out[j] = x[j];
  }
}

// " v" with six decimals, rounded half away from zero, at `at` (room for 30
// bytes); the end. Faster than a general formatter, which a million lines feel.
char* WriteMicro(char* at, Real v) {
  *at++ = ' ';
  const Real scaled = std::round(v * 1e6);
  // Written as a negated comparison so that NaN also takes this branch, as do infinities and
  // magnitudes from about 1e9 up; the cast to int64_t below then only sees values it can hold.
  if (!(std::fabs(scaled) < 1e15)) return std::to_chars(at, at + 29, v, std::chars_format::fixed, 6).ptr;
  int64_t t = static_cast<int64_t>(scaled);
  // The sign is taken after rounding, so −0.0000004 prints as 0.000000 without a minus.
  if (t < 0) *at++ = '-', t = -t;
  char digits[24];
  int count = 0;
  // Digits come out lowest first and are reversed below; count == 0 forces one digit, so 0.25
  // starts with "0".
  for (int64_t whole = t / 1000000; count == 0 || whole > 0; whole /= 10) digits[count++] = static_cast<char>('0' + whole % 10);
  while (count > 0) *at++ = digits[--count];
  *at++ = '.';
  // Dividing by a falling unit keeps leading zeros: f = 2500 gives 002500.
  for (int64_t f = t % 1000000, unit = 100000; unit > 0; unit /= 10) *at++ = static_cast<char>('0' + f / unit % 10);
  return at;
}

}  // namespace

int TilingLatticeMatrix(EmbeddingName name) {
  switch (name) {
    case EmbeddingName::kDecagonal: return 14;
    case EmbeddingName::kOctagonal: return 15;
    case EmbeddingName::kIcosahedral: return 13;
    case EmbeddingName::kCustom: return 0;
  }
  return 0;
}

Refusal TilingToWorkspace(const TilingPatch& patch, Workspace& ws) {
  const int matrix = TilingLatticeMatrix(patch.model.embedding.name);
  // All refusals come before the first setting or list is written, which keeps ws unchanged on
  // failure.
  if (matrix == 0)
    return Refuse("a custom embedding matches no lattice of qmatrix.dat; the patch can be written as XYZ");
  if (static_cast<int64_t>(patch.size()) > ws.vector_limit)
    return Refuse(static_cast<int64_t>(patch.size()), " points, more than the ", ws.vector_limit, " vectors a picture holds");
  if (static_cast<int64_t>(patch.edges.size()) > ws.connection_limit) return TooManyConnections(ws);
  const int dimension = patch.model.embedding.name == EmbeddingName::kIcosahedral ? 6 : 5;
  VectorTable table;
  table.stride = dimension;
  // One flat array, point after point: component j of point k sits at k * dimension + j.
  table.components.resize(patch.size() * dimension);
  table.colours.resize(patch.size());
  for (std::size_t k = 0; k < patch.size(); ++k) {
    Real c[6] = {};
    LatticeComponents(patch, k, c);
    std::copy(c, c + dimension, table.components.begin() + static_cast<std::ptrdiff_t>(k * dimension));
    // Domains beyond the eighth reuse the colours from the start.
    table.colours[k] = static_cast<uint8_t>(kDomainColours[patch.domain[k] % 8]);
  }
  std::vector<ConnectionNode> connections;
  connections.reserve(patch.edges.size());
  // Patch edges count points from 0, connections from 1: edge (0, 4) becomes (1, 5).
  for (const auto& [a, b] : patch.edges) connections.push_back({a + 1, b + 1, kEdgeColour});

  Settings& s = ws.settings;
  s.dimension = dimension;
  s.higher_dimensional = true;
  s.lattice_matrix = matrix;
  s.transformation_matrix = 0;
  s.a = s.c = patch.model.edge;
  s.internal_space = false;
  s.external_space = true;
  s.reciprocal = false;
  ws.store.BuildVectorList(std::move(table));
  ws.store.BuildConnectionList(std::move(connections));
  return {};
}

std::string TilingVectorFileText(const TilingPatch& patch, Refusal* refusal) {
  auto ws = std::make_unique<Workspace>();
  // *refusal is written only on failure, so a caller must not expect success to clear it.
  if (Refusal refused = TilingToWorkspace(patch, *ws)) {
    *refusal = refused;
    return {};
  }
  return VectorFileText(*ws);
}

std::string TilingXyzText(const TilingPatch& patch, std::string_view model_name) {
  std::string out = std::to_string(patch.size()) + "\n" + patch.model.title;
  if (patch.model.title != model_name) out += " (" + std::string(model_name) + ")";
  out += ", cut and project, edge " + RealToTextBare(patch.model.edge, 0, 4) + " A\n";
  out.reserve(out.size() + patch.size() * 40);  // a line of a plane tiling is some 33 bytes
  PreferLargePages(out.data(), out.capacity());
  for (std::size_t k = 0; k < patch.size(); ++k) {
    char line[96];  // 3 + 3 × 30 + 1 bytes at the most
    char* at = line;
    const std::string& occupant = patch.model.domains[patch.domain[k]].occupant;
    if (occupant == "point") *at++ = 'X';
    else at = std::copy(occupant.begin(), occupant.end(), at);
    for (Real v : patch.position[k]) at = WriteMicro(at, v);
    *at++ = '\n';
    out.append(line, static_cast<std::size_t>(at - line));
  }
  return out;
}

}  // namespace orv
