# The Ammann-Kramer-Neri tiling of prolate and oblate rhombohedra by cut
# and project from Z^6 with the lattice of qmatrix.dat #13 (every basis
# vector of length 1 in both spaces). The window is the projection of the
# unit 6-cube: a rhombic triacontahedron of edge 1.
[title]
Ammann-Kramer-Neri tiling
[dimension]
6
[embedding]
icosahedral
[edge]
1.0

[domain]
position 0 0 0 0 0 0
shape hypercube
occupant point
occupancy 1
