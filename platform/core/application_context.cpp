#include "platform/core/application_context.h"

#include <utility>

namespace jg {
namespace {

ApplicationContext* current = nullptr;

}  // namespace

ApplicationContext::ApplicationContext() : previous_(&Current()) {
  for (const std::unique_ptr<ClassWide>& value : Registry()) {
    outerClassWide_.push_back(value->Restart());
  }
  current = this;
}

ApplicationContext::ApplicationContext(ProcessOwn) {}

ApplicationContext::~ApplicationContext() {
  // What the states do as they end is done in the context around this one.
  if (current == this) {
    current = previous_;
  }
  for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
    slots_[*made].reset();
  }
  for (std::size_t i = 0; i < outerClassWide_.size(); ++i) {
    Registry()[i]->GiveBack(*outerClassWide_[i]);
  }
}

std::vector<std::unique_ptr<ApplicationContext::ClassWide>>& ApplicationContext::Registry() {
  static std::vector<std::unique_ptr<ClassWide>> registry;
  return registry;
}

ApplicationContext& ApplicationContext::Current() {
  if (current == nullptr) {
    // Never destroyed: code that runs while the process exits may still log.
    current = new ApplicationContext(ProcessOwn{});
  }
  return *current;
}

std::size_t ApplicationContext::NextIndex() {
  static std::size_t next = 0;
  return next++;
}

ApplicationContext::Slot& ApplicationContext::Make(std::size_t index, std::unique_ptr<Slot> slot) {
  if (index >= slots_.size()) {
    slots_.resize(index + 1);
  }
  slots_[index] = std::move(slot);
  made_.push_back(index);
  return *slots_[index];
}

}  // namespace jg
