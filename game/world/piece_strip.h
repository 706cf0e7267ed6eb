#pragma once
// PieceStrip: the equally spaced pieces of one recycling strip, bottom to top, with the centre piece
// that the strip keeps near whatever it follows. Recycling a piece relinks one list node and sets one
// position, so following the camera or the player never creates, destroys or allocates anything.
//
// A piece is a Ref to something that has a scene object (the object itself, or a text on it); the
// strips below say which.

#include <cmath>
#include <cstddef>
#include <iterator>
#include <list>
#include <optional>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/vector.h"

namespace jg {

inline SceneObject* PieceObject(const Ref<SceneObject>& piece) { return piece.Get(); }
template <class C>
SceneObject* PieceObject(const Ref<C>& piece) {
  C* component = piece.Get();
  return component != nullptr ? &component->Object() : nullptr;
}

// Only x and y count: the strips live on one plane whatever their depth.
inline float PlaneDistance(Vector3 a, Vector3 b) { return (a.XY() - b.XY()).Length(); }

enum class StripDirection { None, Up, Down };

enum class StripOutcome {
  Idle,          // nothing to do this frame
  Settled,       // the centre piece is within one spacing of the followed point
  AtLowerLimit,  // a down move would have put the lowest piece at or below the limit
  OutOfMoves,    // the move bound ran out first; the next frame carries on from here
};

template <class Piece>
class PieceStrip {
 public:
  using List = std::list<Piece>;

  PieceStrip() = default;
  // The centre is a position in this very list: a copy would point into the original.
  PieceStrip(const PieceStrip&) = delete;
  PieceStrip& operator=(const PieceStrip&) = delete;

  // Pieces go in bottom to top; the centre is named by its index from the bottom once all are in.
  void Append(Piece piece) { pieces_.push_back(std::move(piece)); }
  void SetCenterIndex(std::size_t index) { center_ = std::next(pieces_.begin(), static_cast<std::ptrdiff_t>(index)); }

  const List& Pieces() const { return pieces_; }
  std::size_t Count() const { return pieces_.size(); }
  bool Empty() const { return pieces_.empty(); }
  const Piece& Center() const { return *center_; }
  std::size_t CenterIndex() const {
    return static_cast<std::size_t>(std::distance(pieces_.cbegin(), typename List::const_iterator(center_)));
  }
  const Piece& Lowest() const { return pieces_.front(); }
  const Piece& Highest() const { return pieces_.back(); }

  // One frame of following: moves pieces from the end left behind to the other end, at most
  // `maxMoves` times, until the centre piece is within `spacing` of `followed`. `lastRecord` becomes
  // `followed` after every move; `onMoved` hears of each moved piece once it stands in its new place.
  // Pieces that are gone (the scene is being torn down) stop the work without touching anything.
  template <class OnMoved>
  StripOutcome Follow(Vector3 followed, StripDirection direction, float spacing, int maxMoves,
                      std::optional<float> lowerLimit, Vector3& lastRecord, OnMoved&& onMoved) {
    if (direction == StripDirection::None || pieces_.size() < 2) {
      return StripOutcome::Idle;
    }
    for (int move = 0; move < maxMoves; ++move) {
      const SceneObject* center = PieceObject(*center_);
      if (center == nullptr) {
        return StripOutcome::Idle;
      }
      if (PlaneDistance(followed, center->Position()) <= spacing) {
        return StripOutcome::Settled;
      }
      if (direction == StripDirection::Down && lowerLimit && LowestPosition().y - spacing <= *lowerLimit) {
        return StripOutcome::AtLowerLimit;
      }
      SceneObject* moved = direction == StripDirection::Up ? MoveLowestToTop(spacing) : MoveHighestToBottom(spacing);
      if (moved == nullptr) {
        return StripOutcome::Idle;
      }
      onMoved(direction == StripDirection::Up ? pieces_.back() : pieces_.front());
      lastRecord = followed;
      center_ = direction == StripDirection::Up ? std::next(center_) : std::prev(center_);
    }
    return StripOutcome::OutOfMoves;
  }

 private:
  Vector3 LowestPosition() const {
    const SceneObject* lowest = PieceObject(pieces_.front());
    return lowest != nullptr ? lowest->Position() : Vector3{};
  }

  SceneObject* MoveLowestToTop(float spacing) {
    SceneObject* lowest = PieceObject(pieces_.front());
    const SceneObject* highest = PieceObject(pieces_.back());
    if (lowest == nullptr || highest == nullptr) {
      return nullptr;
    }
    const Vector3 top = highest->Position();
    pieces_.splice(pieces_.end(), pieces_, pieces_.begin());
    lowest->SetPosition({top.x, top.y + spacing, top.z});
    return lowest;
  }

  SceneObject* MoveHighestToBottom(float spacing) {
    SceneObject* highest = PieceObject(pieces_.back());
    const SceneObject* lowest = PieceObject(pieces_.front());
    if (lowest == nullptr || highest == nullptr) {
      return nullptr;
    }
    const Vector3 bottom = lowest->Position();
    pieces_.splice(pieces_.begin(), pieces_, std::prev(pieces_.end()));
    highest->SetPosition({bottom.x, bottom.y - spacing, bottom.z});
    return highest;
  }

  List pieces_;
  typename List::iterator center_ = pieces_.end();
};

}  // namespace jg
