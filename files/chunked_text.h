// Making a long text on both cores and handing it on in order.
//
// The items 0 to count − 1 are made into text a chunk at a time: chunk c
// holds the items from c · chunk on. A second thread makes the odd chunks
// into two buffers of its own while this thread makes the even ones; this
// thread hands every chunk on (writes it, say) as soon as it and all before
// it are made, so the text never needs to be whole in memory.
#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace orv {

// make(first, last, out) appends the text of items first to last − 1 to out
// and returns how many lines it made; hand_on(text, lines) takes a chunk's
// text in order and returns false to stop. False when hand_on stopped.
// Something make throws on the second thread is thrown again here.
template <typename Make, typename HandOn>
bool MakeTextInChunks(std::size_t count, std::size_t chunk, const Make& make, const HandOn& hand_on) {
  chunk = std::max<std::size_t>(chunk, 1);
  const std::size_t chunks = (count + chunk - 1) / chunk;
  auto items = [&](std::size_t c, std::string& out) {
    return make(c * chunk, std::min(count, (c + 1) * chunk), out);
  };
  std::string text;
  if (chunks <= 1) {
    const int64_t lines = chunks == 0 ? 0 : items(0, text);
    return chunks == 0 || hand_on(text, lines);
  }

  // The second thread's buffers: filled by it, emptied here.
  struct Slot {
    std::string text;
    int64_t lines = 0;
    bool filled = false;
  } slots[2];
  std::mutex mutex;
  std::condition_variable changed;
  bool stop = false;
  std::exception_ptr error;
  std::jthread second([&] {
    for (std::size_t c = 1, n = 0; c < chunks; c += 2, ++n) {
      Slot& slot = slots[n % 2];
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stop || !slot.filled; });
        if (stop) return;
      }
      std::exception_ptr failed;
      try {
        slot.lines = items(c, slot.text);
      } catch (...) {
        failed = std::current_exception();
      }
      std::lock_guard lock(mutex);
      slot.filled = true;
      if (failed) error = failed;
      changed.notify_all();
      if (failed) return;
    }
  });
  struct StopSecond {  // before the second thread is joined, whatever happens here
    std::mutex& mutex;
    std::condition_variable& changed;
    bool& stop;
    ~StopSecond() {
      std::lock_guard lock(mutex);
      stop = true;
      changed.notify_all();
    }
  } stop_second{mutex, changed, stop};

  for (std::size_t c = 0; c < chunks; ++c) {
    if (c % 2 == 0) {
      text.clear();
      const int64_t lines = items(c, text);
      if (!hand_on(text, lines)) return false;
      continue;
    }
    Slot& slot = slots[c / 2 % 2];
    std::exception_ptr failed;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return slot.filled; });
      failed = error;
    }
    if (failed) std::rethrow_exception(failed);
    const bool go_on = hand_on(slot.text, slot.lines);
    slot.text.clear();
    {
      std::lock_guard lock(mutex);
      slot.filled = false;
      changed.notify_all();
    }
    if (!go_on) return false;
  }
  return true;
}

}  // namespace orv
