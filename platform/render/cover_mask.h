#pragma once
// CoverMask: which pixels of a band of rows something covers, one bit a pixel, and the stretches
// of a row that nothing covers.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace jg {

class CoverMask {
 public:
  // Every pixel of `rows` rows of `width` pixels uncovered.
  void Reset(int rows, int width) {
    wordsPerRow_ = (width + kWordBits - 1) / kWordBits;
    words_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(wordsPerRow_), 0);
  }

  // Covers pixels [begin, end) of the row.
  void Cover(int row, int begin, int end) {
    std::uint64_t* words = Row(row);
    for (int word = begin / kWordBits; word * kWordBits < end; ++word) {
      words[word] |= Mask(word, begin, end);
    }
  }

  // Calls show(from, to) for each stretch of [begin, end) of the row that nothing covers, left to right.
  template <class Show>
  void ForEachUncovered(int row, int begin, int end, Show&& show) const {
    const std::uint64_t* words = Row(row);
    for (int x = begin; x < end;) {
      const int from = NextWith(words, x, end, ~std::uint64_t{0});
      if (from >= end) return;
      const int to = NextWith(words, from, end, 0);
      show(from, to);
      x = to;
    }
  }

 private:
  static constexpr int kWordBits = 64;

  const std::uint64_t* Row(int row) const { return words_.data() + static_cast<std::ptrdiff_t>(row) * wordsPerRow_; }
  std::uint64_t* Row(int row) { return words_.data() + static_cast<std::ptrdiff_t>(row) * wordsPerRow_; }

  // The bits of word `word` that fall inside [begin, end).
  static std::uint64_t Mask(int word, int begin, int end) {
    const int first = std::max(begin - word * kWordBits, 0);
    const int last = std::min(end - word * kWordBits, kWordBits);  // past the last bit wanted
    const std::uint64_t fromFirst = ~std::uint64_t{0} << first;
    const std::uint64_t belowLast = last == kWordBits ? ~std::uint64_t{0} : (std::uint64_t{1} << last) - 1;
    return fromFirst & belowLast;
  }

  // The first pixel at or after x whose bit, flipped by `flip`, is set: with `flip` all ones the first
  // uncovered pixel, with `flip` zero the first covered one; end if there is none before it.
  static int NextWith(const std::uint64_t* words, int x, int end, std::uint64_t flip) {
    int word = x / kWordBits;
    std::uint64_t bits = (words[word] ^ flip) & (~std::uint64_t{0} << (x % kWordBits));
    while (bits == 0) {
      ++word;
      if (word * kWordBits >= end) return end;
      bits = words[word] ^ flip;
    }
    return std::min(word * kWordBits + std::countr_zero(bits), end);
  }

  int wordsPerRow_ = 0;
  std::vector<std::uint64_t> words_;
};

}  // namespace jg
