// The records of the space-group table's text (oz.sgr) as the crystal
// structures use them: group number, setting, Hermann–Mauguin and Hall
// symbols from the description line, and the complete operator set (the
// listed operators, their inverses when the centre flag is set, each with the
// centring translations of the lattice letter).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "symmetry/symop_text.h"

namespace orv {

struct SpaceGroupRecord {
  int group = 0;
  int setting = 0;
  bool centre = false;              // the inversion through the origin belongs to the group
  std::string hm;                   // "F d -3 m:2"; empty when the description has none
  std::string hall;                 // "-F 4vw 2vw 3"; empty when the description has none
  std::vector<std::string> texts;   // the listed operators
};

// Every well-formed record, in table order; the heading and broken records are passed over.
std::vector<SpaceGroupRecord> ReadSpaceGroupRecords(std::string_view table);

// The complete operator set of a record, shifts reduced into [0, 1); false
// when a listed text is no operator.
bool RecordOperators(const SpaceGroupRecord& record, std::vector<SymOp>& out);

// A symbol as compared: lower case, each run of blanks and underscores one
// blank, none at the ends ("P 32" and "P 3 2" are two Hall symbols).
std::string NormalSymbol(std::string_view symbol);

// The record of a Hall symbol; nullptr when none.
const SpaceGroupRecord* FindByHall(const std::vector<SpaceGroupRecord>& records, std::string_view hall);
// The record of a Hermann–Mauguin symbol, blanks left out: the one written
// so ("Fd-3m:1"), else the first whose symbol without its setting suffix is
// ("F d -3 m").
const SpaceGroupRecord* FindByHermannMauguin(const std::vector<SpaceGroupRecord>& records, std::string_view hm);
// Setting 1 of a group number.
const SpaceGroupRecord* FindByNumber(const std::vector<SpaceGroupRecord>& records, int group);
// The first record whose complete operator set is that of ops, both taken
// modulo whole translations (repeats in ops counted once).
const SpaceGroupRecord* FindByOperators(const std::vector<SpaceGroupRecord>& records, const std::vector<SymOp>& ops);

// Whether two operators agree, shifts compared modulo 1 within 1E-3.
bool SameOperator(const SymOp& a, const SymOp& b);

}  // namespace orv
