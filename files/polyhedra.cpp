#include "files/polyhedra.h"

#include <optional>
#include <string_view>
#include <vector>

#include "files/work_lines.h"
#include "lattice/bases.h"
#include "model/text_scanner.h"
#include "platform/paths.h"
#include "view/projection.h"

namespace orv {

namespace {

constexpr std::size_t kTitleLength = 255;

struct Polyhedron {
  std::string title;
  std::vector<VectorEntry> vertices;
  std::vector<Edge> edges;  // merged
};

// The whole file, or the refusal naming what is wrong with it.
Refusal ParsePolyhedron(std::string_view text, const std::string& name, int max_vertices, Polyhedron& p) {
  auto fail = [&name](const auto&... what) { return Refuse(name, ": ", what..., " !"); };
  TextScanner in(text);
  p.title = std::string(in.ReadLine().substr(0, kTitleLength));
  int vertices = 0, faces = 0;
  if (!in.ReadInt(vertices) || !in.ReadInt(faces)) return fail("numbers of vertices and faces missing");
  in.SkipLine();
  if (vertices < 0 || faces < 0) return fail("negative number of vertices or faces");
  if (vertices > max_vertices)
    return fail("too many vertices (", vertices, ", at most ", max_vertices, ")");

  p.vertices.reserve(vertices);
  for (int k = 1; k <= vertices; ++k) {
    VectorEntry& e = p.vertices.emplace_back();
    if (!in.ReadReal(e.c[0]) || !in.ReadReal(e.c[1]) || !in.ReadReal(e.c[2]))
      return fail("vertex ", k, " unreadable");
    in.SkipLine();
  }

  std::vector<int> corners;
  for (int f = 1; f <= faces; ++f) {
    int n = 0;
    if (!in.ReadInt(n)) return fail("face ", f, " unreadable");
    if (n < 1 || n > kMaxFaceCorners) return fail("face ", f, " has ", n, " corners, not 1 to ", kMaxFaceCorners);
    corners.assign(n, 0);
    for (int& corner : corners) {
      if (!in.ReadInt(corner)) return fail("face ", f, " unreadable");
      if (corner < 1 || corner > vertices) return fail("face ", f, " names vertex ", corner, ", not 1 to ", vertices);
    }
    in.SkipLine();
    FaceEdges(corners, p.edges);
  }
  MergeEdges(p.edges);
  return {};
}

}  // namespace

Refusal ReadPolyhedron(Workspace& ws, const std::string& name, std::string* title, int max_vectors) {
  std::optional<std::string> text = ReadWholeFile(HostPath("POLY\\" + name));
  if (!text) return Refuse(name, ": cannot open !");
  return ReadPolyhedronText(ws, *text, name, title, max_vectors);
}

Refusal ReadPolyhedronText(Workspace& ws, std::string_view text, const std::string& name, std::string* title,
                           int max_vectors) {
  Polyhedron p;
  if (Refusal refusal = ParsePolyhedron(text, name, max_vectors, p)) return refusal;

  // A plain Cartesian crystal view: unit lengths, right angles, no numbers, no lines from the origin.
  Settings s = ws.settings;
  s.dimension = 3;
  s.a = s.b = s.c = 1.0;
  s.alpha = s.beta = s.gamma = 90.0;
  s.higher_dimensional = false;
  s.reciprocal = false;
  UseSolidView(s);
  s.zoom = 5;
  s.space_group = 0;
  Lattice lattice = ws.lattice;
  if (Refusal refusal = BuildCrystalBases(s, lattice)) return refusal;

  const int colour = ContrastColour(s.paper_colour);
  for (VectorEntry& e : p.vertices) e.colour = colour;
  std::vector<ConnectionNode> connections;
  connections.reserve(p.edges.size());
  for (const Edge& e : p.edges) connections.push_back({e.a, e.b, colour});

  ws.settings = s;
  ws.lattice = lattice;
  ws.store.Clear();
  ws.store.BuildVectorList(p.vertices, 3);
  ws.store.BuildConnectionList(connections);
  ws.files.current_data_name = name;
  ProjectVectors(ws.lattice, ws.settings, ws.store);
  ws.view.picture_up_to_date = false;
  ws.view.single_colour_connections = true;
  ws.view.single_colour = colour;
  if (title) *title = p.title;
  return {};
}

}  // namespace orv
