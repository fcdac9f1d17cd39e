// Reading the many entries of a section (the vectors, the connections) on
// both cores, with exactly the outcome of reading them one after the other.
//
// An entry is read from where the previous one ended: its numbers (which may
// run over line ends), then the rest of its line is skipped. So the reading
// state between entries is only a position, and an entry after the first
// always starts at a line start. The second thread starts at a line start
// near the middle of the section; the first reads from the top until it
// reaches exactly that line start (then the second's entries follow on) or
// passes over it (then the second's work is dropped). Whatever is not read
// then, the rest is read on from where the reading stopped, so a failure is
// met at the same entry as in one pass and any text reads the same.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>
#include <thread>
#include <vector>

#include "model/progress.h"
#include "model/text_scanner.h"

namespace orv {

constexpr int kStoppedEntry = -1;  // the failure code of a reading the user stopped

// Where a run of entries ended: the position of the next entry (of the failed
// one when an entry failed) and the failure code, 0 for none.
struct RunEnd {
  std::size_t pos = 0;
  int failure = 0;
};

// The entries read go into an Out: a std::vector of them, or any holder with
// value_type, clear(), reserve(n), size(), push_back(entry), and an
// AppendEntries(out, more, take) that appends the first `take` of more.
template <typename Entry>
void AppendEntries(std::vector<Entry>& out, const std::vector<Entry>& more, std::size_t take) {
  out.insert(out.end(), more.begin(), more.begin() + static_cast<std::ptrdiff_t>(take));
}

// Reads entries from pos into out, `count` at most, until one fails or the
// position reaches `stop`. read_one(TextScanner&, Entry&) returns 0 when it
// read the entry, else its failure code; the rest of the line is skipped
// after each entry. tick() is asked every 4096 entries whether to go on.
template <typename Out, typename ReadOne, typename Tick>
RunEnd ReadEntryRun(std::string_view text, std::size_t pos, std::size_t count, std::size_t stop,
                    const ReadOne& read_one, Out& out, const Tick& tick) {
  for (std::size_t i = 0; i < count && pos < stop; ++i) {
    if ((i & 4095) == 4095 && !tick()) return {pos, kStoppedEntry};
    TextScanner in(text, pos);
    typename Out::value_type e;
    if (const int failure = read_one(in, e)) return {pos, failure};
    in.SkipLine();
    out.push_back(e);
    pos = in.pos();
  }
  return {pos, 0};
}

// Reads `count` entries from `start` into out (replaced) as one pass would;
// returns the failure code of entry out.size() + 1, 0 when all were read,
// kStoppedEntry when progress asked to stop. From `split_from` entries on
// the text from `start` to `end_hint` (where the section probably ends) is
// shared between two threads. progress hears done_before + the entries read
// of total; it is called on this thread only.
template <typename Out, typename ReadOne>
int ReadEntries(std::string_view text, std::size_t start, std::size_t end_hint, std::size_t count,
                const ReadOne& read_one, Out& out, std::size_t split_from, Progress& progress,
                int64_t done_before, int64_t total) {
  constexpr std::size_t kReserveLimit = 1 << 20;  // a false count runs out of numbers first
  out.clear();
  out.reserve(std::min(count, kReserveLimit));
  std::atomic<int64_t> second_read{0};
  std::atomic<bool> stop{false};
  auto tick = [&] {
    const int64_t done = done_before + static_cast<int64_t>(out.size()) + second_read.load(std::memory_order_relaxed);
    if (progress.Step(done, total)) return true;
    stop = true;
    return false;
  };

  std::size_t split = std::string_view::npos;
  if (count >= split_from && end_hint > start && end_hint <= text.size()) {
    const std::size_t line_end = text.find('\n', start + (end_hint - start) / 2);
    if (line_end != std::string_view::npos && line_end + 1 < end_hint) split = line_end + 1;
  }
  RunEnd end;
  if (split == std::string_view::npos) {
    end = ReadEntryRun(text, start, count, std::string_view::npos, read_one, out, tick);
    return end.failure;
  }

  Out second = out;  // empty, shaped as out
  RunEnd second_end;
  std::exception_ptr second_error;  // (memory running out) thrown again here
  {
    std::jthread worker([&] {
      try {
        second.reserve(std::min(count / 2 + 1, kReserveLimit));
        auto second_tick = [&] {
          second_read.store(static_cast<int64_t>(second.size()), std::memory_order_relaxed);
          return !stop.load(std::memory_order_relaxed);
        };
        second_end = ReadEntryRun(text, split, count, end_hint, read_one, second, second_tick);
      } catch (...) {
        second_error = std::current_exception();
      }
    });
    struct StopOnThrow {  // the second thread gives up when this one throws
      std::atomic<bool>& stop;
      int exceptions = std::uncaught_exceptions();
      ~StopOnThrow() {
        if (std::uncaught_exceptions() > exceptions) stop = true;
      }
    } stop_on_throw{stop};
    end = ReadEntryRun(text, start, count, split, read_one, out, tick);
    if (end.failure != 0 || out.size() == count || end.pos != split) stop = true;  // the second's work is not wanted
  }
  if (second_error) std::rethrow_exception(second_error);
  second_read = 0;
  if (end.failure != 0 || out.size() == count) return end.failure;
  if (end.pos == split) {  // the second thread's entries follow on
    const std::size_t take = std::min(second.size(), count - out.size());
    AppendEntries(out, second, take);
    if (out.size() == count) return 0;
    end.pos = second_end.pos;
  }
  second = Out();
  return ReadEntryRun(text, end.pos, count - out.size(), std::string_view::npos, read_one, out, tick).failure;
}

}  // namespace orv
