# The Penrose rhombus tiling by cut and project from Z^5.
# e_j = (cos 2pi j/5, sin 2pi j/5 | cos 4pi j/5, sin 4pi j/5), j = 0..4:
# the lattice of qmatrix.dat #14 with e_0 = -(e_1 + e_2 + e_3 + e_4).
# A point m of Z^5 has the level sum(m); levels 1 to 4 have a pentagon
# each, the section of the projected 5-cube at that level: levels 1 and 4
# of circumradius 1, levels 2 and 3 tau times larger and inverted. The
# domain of level L sits at -L/5 (1,1,1,1,1), so that its points are
# those with sum(m) = L. The shift's components must sum to 0.
[title]
Penrose rhombus tiling
[dimension]
5
[embedding]
decagonal (Penrose)
[edge]
1.0

[domain]  # level 1
position -0.2 -0.2 -0.2 -0.2 -0.2
shape polygon
vertex 1.000000000000 0.000000000000
vertex 0.309016994375 0.951056516295
vertex -0.809016994375 0.587785252292
vertex -0.809016994375 -0.587785252292
vertex 0.309016994375 -0.951056516295
occupant point
occupancy 1

[domain]  # level 2
position -0.4 -0.4 -0.4 -0.4 -0.4
shape polygon
vertex 1.309016994375 0.951056516295
vertex -0.500000000000 1.538841768588
vertex -1.618033988750 0.000000000000
vertex -0.500000000000 -1.538841768588
vertex 1.309016994375 -0.951056516295
occupant point
occupancy 1

[domain]  # level 3
position -0.6 -0.6 -0.6 -0.6 -0.6
shape polygon
vertex 1.618033988750 0.000000000000
vertex 0.500000000000 1.538841768588
vertex -1.309016994375 0.951056516295
vertex -1.309016994375 -0.951056516295
vertex 0.500000000000 -1.538841768588
occupant point
occupancy 1

[domain]  # level 4
position -0.8 -0.8 -0.8 -0.8 -0.8
shape polygon
vertex 0.809016994375 0.587785252292
vertex -0.309016994375 0.951056516295
vertex -1.000000000000 0.000000000000
vertex -0.309016994375 -0.951056516295
vertex 0.809016994375 -0.587785252292
occupant point
occupancy 1
