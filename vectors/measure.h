// The measurement and filter commands: lengths, distances and angles of the
// vectors' Cartesian points, the closest pair, the connections of one edge
// length ("Vertex Tiling"), and the soft deletes by length. Pure cores: they
// return what to show; the shell asks, shows and redraws.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/progress.h"
#include "model/refusal.h"
#include "model/store.h"

namespace orv {

struct Workspace;

struct Measurement {
  std::string prompt;   // text for the prompt box (ShowPrompt), or empty
  std::string message;  // text for the message box of the top bar (ShowMessage)
  Refusal refusal;      // when refused: show this in a MessageBox instead, nothing else
};

// √|x² + y² + z²|, summed x, y, z in extended precision, rounded once.
Real VectorLength(Real x, Real y, Real z);
// The same for the difference q − p; symmetric in p and q to the last bit.
Real PointDistance(Real px, Real py, Real pz, Real qx, Real qy, Real qz);
// The angle between p and q in radians, 0 to π; a cosine within 0.001 of 0 is a right angle.
Real VectorAngle(Real px, Real py, Real pz, Real qx, Real qy, Real qz);

Measurement ShowIndices(const Workspace& ws, int n);                 // "2-10", "0.5 0.5 0"
Measurement ShowLength(const Workspace& ws, int n);                  // "1.4142 "
Measurement ShowAngle(const Workspace& ws, int first, int second);   // "90.000 " and the degree sign
Measurement ShowDistance(const Workspace& ws, int first, int second);
// "i & j : d" of the closest pair; refusal Refusal::Stopped() when progress said stop.
Measurement ShowShortest(const Workspace& ws, Progress& progress = SilentProgress());

// Adds a connection for every pair whose distance equals that of first and
// second within tolerance (kept as the tiling tolerance); colour_text as
// "Connect Vectors" takes it. On a refusal nothing changes; Refusal::Stopped()
// when progress said stop.
Refusal VertexTiling(Workspace& ws, int first, int second, Real tolerance, std::string_view colour_text,
                     Progress& progress = SilentProgress());
// Soft-deletes every vector strictly shorter (longer) than vector n.
Refusal DeleteShorter(Workspace& ws, int n);
Refusal DeleteLonger(Workspace& ws, int n);

// The pair searches behind "Shortest Connection" and "Vertex Tiling"
// (vectors/pair_search.cpp). Pairs are (higher number, lower number) of the
// vectors numbered up to count; numbers are distinct and positive.
struct VectorPair {
  int i = 0, j = 0;
};
// The closest pair below 111111; the highest i, then the highest j, among
// equals. False when no pair is that close, or (stopped set) when progress
// said stop.
bool ClosestPair(const VectorStore& store, int count, VectorPair& pair, Real& distance);
bool ClosestPair(const VectorStore& store, int count, VectorPair& pair, Real& distance, Progress& progress,
                 bool& stopped);
// Every pair with tolerance ≥ |distance − d0|, i descending, then j descending.
std::vector<VectorPair> PairsAtDistance(const VectorStore& store, int count, Real d0, Real tolerance);
// The same, giving up when more than `most` pairs would be found (counted
// before any is written) or when progress says stop; out is empty then.
enum class PairSearchEnd { kComplete, kTooMany, kStopped };
PairSearchEnd PairsAtDistance(const VectorStore& store, int count, Real d0, Real tolerance, std::size_t most,
                              std::vector<VectorPair>& out, Progress& progress);
// True when complete.
bool PairsAtDistance(const VectorStore& store, int count, Real d0, Real tolerance, std::size_t most,
                     std::vector<VectorPair>& out);

}  // namespace orv
