// The benchmarks' main: the memory allocator is set up as the program sets
// it, so that large blocks cost here what they cost there (fresh pages from
// the system for every block of 256 KiB and more).
#include <benchmark/benchmark.h>

#include "platform/memory.h"

int main(int argc, char** argv) {
  orv::ReturnLargeBlocksWhenFreed();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
