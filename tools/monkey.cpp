// Runs random sessions on demand (see tools/monkey): seeds FIRST..FIRST+SEEDS−1
// of EVENTS script lines each, each in a fresh copy of data/ with a time
// limit. A failing session prints its seed and the last text it showed; the
// first failure of each kind (all with --bisect-all) is bisected to the
// shortest prefix of its script that still fails, printed and left in
// OUT/monkey-SEED.txt, ready to become a fixture in tests/fixtures/monkey/.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/monkey.h"

namespace {

struct Options {
  long seeds = 0, first = 1;
  int events = 0, jobs = 1, limit = 30;
  bool bisect_all = false;  // else only the first failure of each kind
  bool print = false;       // only write the scripts, one after the other
  std::string out = ".", binary = ORVANTA_BINARY, data = ORVANTA_SOURCE_DIR "/data";
};

int Usage() {
  std::fprintf(stderr,
               "usage: orvanta_monkey SEEDS EVENTS [--first N] [--jobs J] [--limit SECONDS] [--out DIR]\n"
               "                      [--bisect-all] [--binary PROGRAM] [--data FOLDER] [--print]\n");
  return 2;
}

bool Parse(int argc, char** argv, Options& o) {
  std::vector<std::string> plain;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--bisect-all") {
      o.bisect_all = true;
    } else if (a == "--print") {
      o.print = true;
    } else if (a.rfind("--", 0) == 0) {
      if (i + 1 >= argc) return false;
      std::string v = argv[++i];
      if (a == "--first") o.first = std::stol(v);
      else if (a == "--jobs") o.jobs = std::max(1, std::stoi(v));
      else if (a == "--limit") o.limit = std::max(1, std::stoi(v));
      else if (a == "--out") o.out = v;
      else if (a == "--binary") o.binary = v;
      else if (a == "--data") o.data = v;
      else return false;
    } else {
      plain.push_back(a);
    }
  }
  if (plain.size() != 2) return false;
  o.seeds = std::stol(plain[0]);
  o.events = std::stoi(plain[1]);
  return o.seeds > 0 && o.events > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  try {
    if (!Parse(argc, argv, o)) return Usage();
  } catch (const std::exception&) {
    return Usage();
  }
  if (o.print) {  // the scripts as the sessions would play them
    for (long seed = o.first; seed < o.first + o.seeds; ++seed)
      for (const std::string& line : orv::monkey::MakeScript(static_cast<uint64_t>(seed), o.events))
        std::printf("%s\n", line.c_str());
    return 0;
  }
  std::atomic<long> next{o.first};
  std::mutex lock;
  long clean = 0, longest_seed = 0;
  double longest = 0;
  std::map<std::string, std::vector<long>> failures;  // signature → seeds

  auto worker = [&](int job) {
    const std::string dir = "/tmp/orvanta-monkey-" + std::to_string(getpid()) + "-" + std::to_string(job);
    for (long seed; (seed = next++) < o.first + o.seeds;) {
      const std::vector<std::string> script = orv::monkey::MakeScript(static_cast<uint64_t>(seed), o.events);
      const orv::monkey::Session s = orv::monkey::RunSession(o.binary, o.data, dir, script, o.limit);
      {
        std::lock_guard<std::mutex> hold(lock);
        if (s.seconds > longest) longest = s.seconds, longest_seed = seed;
        if (s.clean && ++clean % 100 == 0) {
          std::printf("%ld sessions clean so far\n", clean);
          std::fflush(stdout);
        }
        if (s.clean) continue;
        failures[s.signature].push_back(seed);
        std::printf("seed %ld: %s (%.1f s), last shown \"%s\"\n", seed, s.signature.c_str(), s.seconds,
                    s.last_text.c_str());
        std::fflush(stdout);
        if (failures[s.signature].size() > 1 && !o.bisect_all) continue;
        std::printf("seed %ld: finding the shortest prefix ...\n", seed);
        std::fflush(stdout);
      }
      const std::vector<std::string> prefix =
          orv::monkey::ShortestFailingPrefix(o.binary, o.data, dir, script, s.signature, o.limit);
      const std::string file = o.out + "/monkey-" + std::to_string(seed) + ".txt";
      {
        std::ofstream f(file);
        f << "# seed " << seed << ", " << o.events << " events: " << s.signature << "\n";
        for (const std::string& line : prefix) f << line << "\n";
      }
      std::lock_guard<std::mutex> hold(lock);
      std::printf("seed %ld: %s after %zu of %d lines; prefix in %s, its last lines:\n", seed, s.signature.c_str(),
                  prefix.size(), o.events, file.c_str());
      for (size_t k = prefix.size() > 6 ? prefix.size() - 6 : 0; k < prefix.size(); ++k)
        std::printf("    %s\n", prefix[k].c_str());
      std::fflush(stdout);
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < o.jobs; ++j) threads.emplace_back(worker, j);
  for (std::thread& t : threads) t.join();

  for (const auto& [signature, seeds] : failures) {
    std::printf("%zu failed with %s: seeds", seeds.size(), signature.c_str());
    for (long seed : seeds) std::printf(" %ld", seed);
    std::printf("\n");
  }
  std::printf("monkey: %ld of %ld sessions of %d events ended clean (seeds %ld to %ld); longest %.1f s (seed %ld)\n",
              clean, o.seeds, o.events, o.first, o.first + o.seeds - 1, longest, longest_seed);
  return clean == o.seeds ? 0 : 1;
}
