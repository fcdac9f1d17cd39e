# The Ammann-Beenker tiling of squares and 45-degree rhombi by cut and
# project from Z^4: e_j = (cos pi j/4, sin pi j/4 | cos 3pi j/4, sin 3pi j/4),
# j = 0..3, the lattice of qmatrix.dat #15. The window is the projection
# of the unit 4-cube: a regular octagon of edge 1.
[title]
Ammann-Beenker tiling
[dimension]
4
[embedding]
octagonal (Ammann-Beenker)
[edge]
1.0

[domain]
position 0 0 0 0
shape hypercube
occupant point
occupancy 1
