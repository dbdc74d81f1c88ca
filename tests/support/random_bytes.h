// Reproducible random input for tests of bad files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace zz::test {

// size bytes drawn from a Mersenne Twister seeded with seed: the same bytes
// for the same seed with the same standard library.
inline std::string Random_Bytes(std::uint32_t seed, std::size_t size) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(random));
  return bytes;
}

}  // namespace zz::test
