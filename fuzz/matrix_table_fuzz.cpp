// The matrix table reader. The first four bytes choose the record number and
// the two ratio lengths a and c (a = 0 included); the rest is the table text.
// Each input is read twice into the same table, as the program reads record
// after record: once for the chosen number and once for record 13.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lattice/matrix_table.h"

namespace {

orv::Real RatioOf(uint8_t byte) { return (byte - 64) / 16.0; }  // -4 to 11.9, steps of 1/16

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int number = static_cast<int8_t>(data[0]) * 256 + data[1];  // -32768 to 32767
  const orv::Real a = RatioOf(data[2]), c = RatioOf(data[3]);
  const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);
  orv::MatrixTable table;
  for (int record : {number, 13}) (void)orv::ReadMatrixRecord(text, record, a, c, table);
  return 0;
}
