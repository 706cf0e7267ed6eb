#pragma once
// The colours of the chunky buttons, shared by the art that draws them and by whoever puts text on
// them (the text colours must keep their contrast against every face).

#include <cstdint>

#include "platform/core/vector.h"

namespace jg::palette {

constexpr Color FromHex(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

struct ButtonColors {
  Color faceTop;
  Color faceBottom;
  Color side;
  Color outline;
};

inline constexpr ButtonColors kGreen{FromHex(0x86EE70), FromHex(0x3DC452), FromHex(0x27963A), FromHex(0x1A6B29)};
inline constexpr ButtonColors kGrey{FromHex(0xC3C8D3), FromHex(0x979FB0), FromHex(0x737B8D), FromHex(0x4E5464)};
// Video offers are orange, so a player tells "watch for more" from "buy" at a glance.
inline constexpr ButtonColors kVideo{FromHex(0xFFC24A), FromHex(0xFF8A1C), FromHex(0xD4640C), FromHex(0x9A4506)};

// Text on the shop's cards: deep green on the green and grey faces, dark brown on the orange one,
// and a dark red price while it is out of reach.
inline constexpr Color kCardInk = FromHex(0x0B3A14);
inline constexpr Color kCardPriceOutOfReach = FromHex(0x5C0A16);
inline constexpr Color kFreeCardInk = FromHex(0x4A1F00);

}  // namespace jg::palette
