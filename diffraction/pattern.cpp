/*
 * Turns the text of a diffraction pattern into reflections, and these into a reciprocal-space
 * picture in the workspace. Reading takes the dimension first, because it decides which lattice
 * parameters are expected and how many indices each reflection line holds, and it gathers the
 * extremes of F on the way. Showing filters the reflections by index and F, and sizes each spot by
 * its F² relative to the largest F read. The picture is built in local settings and a local store,
 * which replace those of the workspace only once the lattice has been accepted.
 */
#include "diffraction/pattern.h"

#include <algorithm>
#include <optional>

#include "lattice/bases.h"
#include "model/numbers.h"
#include "model/text_scanner.h"
#include "view/projection.h"

namespace orv {

namespace {

constexpr Header kDimension{"[DIMENSION]", "[DIMENSION]"};
constexpr Header kLatticeParameters{"[LATTICE PARAMETERS]", "[LATTICE PARAMETERS]"};
constexpr Header kMatrixNumber{"[MATRIX NUMBER (DIRECT LATTICE)]", "[MATRIX NUMBER (DIRECT LATTICE)]"};
constexpr Header kData{"[DATA]", "[DATA]"};
constexpr Header kEnd{"[END]", "[END]"};

// The reflection lines between "[DATA]" and "[END]": each holds n indices
// and F, the rest of the line ignored. Numbers must stand on their own line.
bool ReadReflections(SectionReader& file, int max_reflections, DiffractionPattern& p) {
  int data_line = 0, end_line = 0;
  std::optional<TextScanner> data = file.Open(kData, &data_line);
  if (!data || !file.Open(kEnd, &end_line)) return false;
  const int count = end_line - data_line - 1;
  if (count < 0) return file.Fail(kEnd.shown, " before ", kData.shown);
  if (count > max_reflections)
    return file.Fail("too many reflections (", count, ", at most ", max_reflections, ")");
  p.lines.assign(count, Reflection{});
  for (int i = 0; i < count; ++i) {
    TextScanner line(data->ReadLine());
    Reflection& r = p.lines[i];
    bool ok = true;
    for (int k = 0; k < p.dimension && ok; ++k) ok = line.ReadReal(r.h[k]);
    if (!ok || !line.ReadReal(r.f))
      return file.Fail("reflection in line ", data_line + 1 + i, " unreadable");
    // The largest signed index, not the largest magnitude: -7 never raises it above 2.
    for (int k = 0; k < p.dimension; ++k) p.hmax = std::max(p.hmax, r.h[k]);
    p.fmin = std::min(p.fmin, r.f);
    p.fmax = std::max(p.fmax, r.f);
  }
  return true;
}

}  // namespace

Refusal ReadDiffractionPattern(std::string_view text, const std::string& name, DiffractionPattern& p,
                               int max_reflections) {
  SectionReader file(text, name);
  // Clears results of an earlier read, since the extremes below are accumulated; after a refusal p
  // may be partly filled.
  p = DiffractionPattern{};
  if (!file.Int(kDimension, p.dimension)) return file.error;
  // Reflection lines have room for six indices; the viewer projects 3, 5 and 6.
  if (p.dimension != 3 && p.dimension != 5 && p.dimension != 6)
    return Refuse(name, ": dimension ", p.dimension, ", not 3, 5 or 6 !");
  if (p.dimension > 3) {
    if (!file.Reals(kLatticeParameters, {&p.a, &p.c}) || !file.Int(kMatrixNumber, p.lattice_matrix))
      return file.error;
  } else if (!file.Reals(kLatticeParameters, {&p.a, &p.b, &p.c, &p.alpha, &p.beta, &p.gamma})) {
    return file.error;
  }
  ReadReflections(file, max_reflections, p);  // a failure is in file.error
  return file.error;
}

// Upper bounds are inclusive: 10 gives 0, 11 gives 1, 99 gives 5, and 6 is left for 100 and above.
int IntensityClass(int percent) {
  if (percent <= 10) return 0;
  if (percent <= 20) return 1;
  if (percent <= 40) return 2;
  if (percent <= 60) return 3;
  if (percent <= 80) return 4;
  if (percent <= 99) return 5;
  return 6;
}

// F = 50 against fmax = 100 is 25 percent of the intensity, so class 2. The sign of F drops out in
// the square. A zero, negative or NaN fmax gives 0 and avoids the division.
int ReflectionRadiusOf(Real f, Real fmax) {
  if (!(fmax > 0)) return 0;
  // Extended precision keeps F² finite for every finite F.
  const long double percent = 100.0L * f * f / (static_cast<long double>(fmax) * fmax);
  // A negative F can exceed fmax in magnitude, so the cap comes before the narrowing and rounding
  // to int.
  if (percent > 100) return 6;
  return IntensityClass(Nearest(static_cast<Real>(percent)));
}

Refusal ShowDiffractionPattern(Workspace& ws, const DiffractionPattern& p, const std::string& name, Real hmax,
                               Real fmin, bool pixels) {
  Settings s = ResetSettings(ws.settings, ws.remembered_paper_colour);
  s.dimension = p.dimension;
  s.higher_dimensional = p.dimension > 3;
  s.reciprocal = true;
  s.a = p.a;
  s.c = p.c;
  if (s.higher_dimensional) {
    s.lattice_matrix = p.lattice_matrix;
    s.internal_space = false;
    s.external_space = true;
  } else {
    s.b = p.b;
    s.alpha = p.alpha;
    s.beta = p.beta;
    s.gamma = p.gamma;
  }
  LatticeSetUp set_up = SetUpLatticeOfFile(name, p.dimension, s, ws.lattice, ws.matrix_table);
  if (set_up.refusal) return set_up.refusal;
  s.dimension = set_up.dimension;

  // Indexed by line number from 1, like the vector numbers set below; slot 0 and rejected lines
  // keep radius 0.
  std::vector<int> radii(p.lines.size() + 1, 0);
  std::vector<VectorEntry> entries;
  std::vector<const Reflection*> accepted;
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    const Reflection& r = p.lines[i];
    // No upper bound on negative indices: only hk > hmax rejects.
    if (std::any_of(r.h, r.h + p.dimension, [&](Real h) { return h > hmax; }) || !(r.f >= fmin)) continue;
    VectorEntry& e = entries.emplace_back();
    std::copy(r.h, r.h + 6, e.c);
    e.colour = 2;
    accepted.push_back(&r);
    radii[i + 1] = ReflectionRadiusOf(r.f, p.fmax);
  }
  // The last accepted line at the head, numbered by its line.
  ShowPlaneFaceOn(set_up.lattice, s, entries.size(), [&](std::size_t i) { return std::span<const Real>(entries[i].c, 6); });
  VectorStore store;
  store.BuildVectorList(entries, 6);
  const std::size_t n = accepted.size();
  for (std::size_t k = 0; k < n; ++k) {
    VectorNode& v = store.vectors[n - 1 - k];
    v.number = static_cast<int>(accepted[k] - p.lines.data()) + 1;
    store.SetIntensity(v, accepted[k]->f);
  }
  store.RebuildIndex();
  ProjectVectors(set_up.lattice, s, store);

  s.reflection_pixels = pixels;
  s.diffraction_display = true;
  s.show_connections = false;
  s.show_vector_lines = false;
  s.stereo = false;
  s.show_numbers = false;
  s.show_rear = true;

  ResetForNewPicture(ws);
  ws.settings = s;
  // Moves set_up away, so the projection with its lattice has to be finished before this.
  CommitLattice(ws, std::move(set_up));
  ws.store = std::move(store);
  ws.view.radius_table = std::move(radii);
  ws.files.diffraction_file_name = name;
  ws.files.current_data_name = name;
  ws.view.picture_up_to_date = false;
  return {};
}

}  // namespace orv
