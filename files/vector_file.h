// Vector files (VECTOR\*.vec): one complete picture as text in sections, each
// a header line in square brackets followed by its values. Read, written and
// imported here; the shell asks for the names and shows what these return.
#pragma once
#include <string>
#include <string_view>

#include "lattice/bases.h"
#include "model/progress.h"
#include "model/refusal.h"
#include "model/workspace.h"

namespace orv {

constexpr std::size_t kSplitVectorLinesFrom = 20000;  // fewer lines are read on one thread

// Replaces the lattice description, vectors and connections by those of
// VECTOR\name, then sets up the lattice and projects. A refusal names
// the problem and the file; the Workspace is then unchanged.
// max_vectors is the one cap on the vector count.
Refusal ReadVectorFile(Workspace& ws, const std::string& name, int max_vectors = kMaxVectorNumber);
// The same on the file's text (name only for the messages).
Refusal ReadVectorText(Workspace& ws, std::string_view text, const std::string& name,
                       int max_vectors = kMaxVectorNumber);

// A vector file read aside, in no Workspace yet: the settings with its
// description, the lattice set up from them, and its picture projected.
struct VectorPicture {
  Settings settings;
  LatticeSetUp lattice;
  VectorStore store;
};
// The reading of ReadVectorFile on top of the settings `start` and the
// lattice and table reader given, into out; on a refusal out is not to be
// used.
Refusal ReadVectorPicture(const Settings& start, const Lattice& lattice, const MatrixTable& table,
                          const std::string& name, int max_vectors, VectorPicture& out);
// progress hears how many of the vectors and connections are read, for a
// file of more than kProgressVectors vectors; when it asks to stop, the
// refusal is Refusal::Stopped(). From split_vector_lines_from entries on, a
// section's lines are read on two threads.
Refusal ReadVectorPictureText(const Settings& start, const Lattice& lattice, const MatrixTable& table,
                              std::string_view text, const std::string& name, int max_vectors,
                              VectorPicture& out, Progress& progress = SilentProgress(),
                              std::size_t split_vector_lines_from = kSplitVectorLinesFrom);
// A picture read aside into ws: settings, lattice, vectors and connections,
// the current and vector file names; the picture is then out of date.
void CommitVectorPicture(Workspace& ws, VectorPicture&& picture, const std::string& name);

// The file text as saved (CR LF line ends): active vectors only, numbered
// 1.. in ascending order, connections renumbered to match; connections that
// name a deleted or missing vector are left out and counted in *dropped.
// progress hears how many of the vectors and connections are written, for a
// picture of more than kProgressVectors vectors; when it asks to stop, the
// text is empty and *stopped (when given) true.
std::string VectorFileText(const Workspace& ws, int* dropped = nullptr, Progress& progress = SilentProgress(),
                           bool* stopped = nullptr);

// "test" -> "test.VEC", the whole name kept; a name ending in ".vec" or ".cif" (any case) stays.
std::string CompleteSaveAsName(std::string name);

// Completes ws.files.save_as_name (stored back) and saves to VECTOR\ + it, creating
// the folder when missing. The old file survives a failed save. A name
// ending in ".cif" saves the structure as a CIF (files/structure_cif.h),
// never over the CIF it was read from.
// A save the user stopped leaves the old file and returns Refusal::Stopped().
Refusal WriteVectorFile(Workspace& ws, Progress& progress = SilentProgress());

// Adds the vectors of VECTOR\name (same dimension only) after the present ones
// in the paper's contrast colour, dropping duplicates within 0.01; the
// connections stay. On a refusal the Workspace is unchanged. progress hears
// how many of the file's vectors are read, for a file of more than
// kProgressVectors vectors; when it asks to stop, the refusal is
// Refusal::Stopped().
Refusal ImportVectorFile(Workspace& ws, const std::string& name, int max_vectors = kMaxVectorNumber,
                         Progress& progress = SilentProgress());

}  // namespace orv
