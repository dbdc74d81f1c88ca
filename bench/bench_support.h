// What the benchmarks share: a clock, a seeded generator that gives the same
// text on every platform, a console that answers No, and the reference
// command they are measured against.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "core/messages.h"

namespace zz::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds_Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// splitmix64: the same text on every platform and every run.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A number from low to high, both included.
  std::size_t Between(std::size_t low, std::size_t high) {
    return low + static_cast<std::size_t>(Next() % (high - low + 1));
  }
  // An index below size that favours small ones, as word frequencies do (a
  // uniform draw squared).
  std::size_t Skewed(std::size_t size) {
    const double u = static_cast<double>(Next() >> 11) / 9007199254740992.0;
    return static_cast<std::size_t>(u * u * static_cast<double>(size));
  }

 private:
  std::uint64_t state_;
};

// Reports messages on standard error; answers No to questions.
class Console_UI : public User_Interface {
 public:
  Answer Message_Box(Owner, std::string_view text, std::string_view caption,
                     unsigned flags) override {
    std::cerr << "[" << caption << "] " << text << "\n";
    return (flags & Mb::Button_Mask) == Mb::Yes_No ? Answer::No : Answer::Ok;
  }
  void Busy_Cursor() override {}
  void Arrow_Cursor() override {}
};

// The reference: `LC_ALL=C sort -u input -o output`. Returns its time in
// seconds, or a negative number when it failed.
inline double Time_Sort_Unique(const std::string& input, const std::string& output) {
  const std::string command = "LC_ALL=C sort -u '" + input + "' -o '" + output + "'";
  const Clock::time_point start = Clock::now();
  const int status = std::system(command.c_str());
  const double seconds = Seconds_Since(start);
  return status == 0 ? seconds : -1.0;
}

}  // namespace zz::bench
