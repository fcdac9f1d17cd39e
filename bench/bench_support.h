// Small helpers the benchmarks share: timing one call, running a program
// with its output discarded, and the million-vector file.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orv::bench {

// Wall-clock seconds one call of f takes.
inline double SecondsOf(const auto& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A command at a million vectors against the same command at 100 000, in one
// run: make(n) sets up a picture of n vectors, time(picture) runs the command
// once and returns the seconds of what is timed. Every iteration times the
// million, then the 100 000, so that both meet the machine alike; the
// benchmark's time is the million's. Counter vs_100k is the ratio of the two
// best times (10 for a linear command): the best of a few runs is the one
// least disturbed by whatever else the machine did.
template <class Make, class Time>
void MillionAgainst100k(benchmark::State& state, Make make, Time time) {
  auto million = make(1000000);
  auto small = make(100000);
  double million_best = 1e300, small_best = 1e300;
  for (auto _ : state) {
    const double seconds = time(million);
    state.SetIterationTime(seconds);
    million_best = std::min(million_best, seconds);
    small_best = std::min(small_best, time(small));  // not timed by the benchmark: its time is manual
  }
  state.counters["vs_100k"] = million_best / small_best;
  state.counters["ms_100k"] = 1000 * small_best;
}

// Runs args[0] with args (and the environment plus `extra_environment`),
// standard output and error discarded; its exit status, or -1.
inline int RunQuietly(const std::vector<std::string>& args, const std::vector<std::string>& extra_environment = {}) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  for (const std::string& e : extra_environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The text of a vector file of 1 000 000 vectors: a cube of 100 × 100 × 100
// points half a cell apart, coloured in turn, and `connections` joins of each
// vector to the next.
inline std::string MillionVectorText(int connections) {
  constexpr int kSide = 100, kCount = kSide * kSide * kSide;
  std::string text =
      "[dimension]\r\n3\r\n[lattice parameters]\r\n4.0500 4.0500 4.0500 90.0000 90.0000 90.0000\r\n"
      "[spacegroup number]\r\n225\r\n[transformation matrix number in \"qmatrix.dat\"]\r\n0\r\n"
      "[direct(1)/reciprocal(2) lattice]\r\n1\r\n[number of vectors]\r\n" +
      std::to_string(kCount) + "\r\n[number of connections]\r\n" + std::to_string(connections) + "\r\n[vectors]\r\n";
  char line[64];
  for (int n = 0; n < kCount; ++n) {
    const int x = n % kSide, y = n / kSide % kSide, z = n / (kSide * kSide);
    const int length = std::snprintf(line, sizeof line, "%d.%s %d.%s %d.%s %d\r\n", x / 2, x % 2 ? "50" : "00",
                                     y / 2, y % 2 ? "50" : "00", z / 2, z % 2 ? "50" : "00", 1 + n % 15);
    text.append(line, length);
  }
  text += "[connections]\r\n";
  for (int n = 0; n < connections; ++n)
    text.append(line, std::snprintf(line, sizeof line, "%d %d 11\r\n", n % kCount + 1, (n + 1) % kCount + 1));
  return text;
}

// That text as VECTOR/name in the current folder (created when missing).
inline void WriteMillionVectorFile(const std::string& name, int connections) {
  std::filesystem::create_directory("VECTOR");
  std::ofstream("VECTOR/" + name, std::ios::binary) << MillionVectorText(connections);
}

}  // namespace orv::bench
