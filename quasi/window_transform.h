// The Fourier transform of a window (occupation domain): the shape factor
// that every point of a domain carries into the diffraction of the model.
#pragma once
#include <complex>

#include "quasi/window.h"

namespace orv {

// G(q) = ∫ over the window of exp(−2πi q·y) dy, unnormalised (G(0) is the
// window's area or volume), q in inverse edges; for a 2-dimensional window
// only q[0] and q[1] count. Closed forms throughout: a disc's or ball's
// Bessel function, a projected hypercube's sum over the parallelograms or
// parallelepipeds of its zonotope, a polygon's sum over its edges and a
// polyhedron's over its faces; near q = 0, and where an edge or face sees q
// end on, a fan of triangles or tetrahedra takes over. Accurate to about
// 1e-12 of the measure for every q.
std::complex<Real> WindowTransform(const Window& w, const Vector3& q);

// A bound on |G(q)| without a sine: for a polygon, each edge of
// WindowTransform's sum with |sinc x| ≤ min(1, 1/|x|) and its phase
// dropped; the measure for other windows, and near q = 0.
Real WindowTransformBound(const Window& w, const Vector3& q);

}  // namespace orv
