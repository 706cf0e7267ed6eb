#include "platform/core/log.h"

#include "platform/core/application_context.h"
#include "platform/core/printable_text.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

namespace jg {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct LogState {
  std::int64_t frame = 0;
  bool stderrEnabled = true;
  std::unique_ptr<std::FILE, FileCloser> file;
  Log::Listener listener;
};

LogState& State() { return ApplicationContext::State<LogState>(); }

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  // Reused, so that an entry costs no allocation once the longest line so far has been written.
  static thread_local std::string line;
  line.clear();
  char frame[24];
  const auto written = std::to_chars(frame, frame + sizeof frame, state.frame);
  line.append(frame, written.ptr);
  line += ' ';
  line += LogLevelName(level);
  line += ' ';
  // One entry, one line: whatever a message carries from outside cannot start a line of its own.
  AppendPrintable(line, message);
  line += '\n';
  if (state.stderrEnabled) {
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  if (state.file) {
    std::fwrite(line.data(), 1, line.size(), state.file.get());
    // Flushed per line so that a crash never loses the entries that led to it.
    std::fflush(state.file.get());
  }
  if (state.listener) {
    state.listener(level, message);
  }
}

void Log::Write(LogLevel level, std::initializer_list<std::string_view> pieces) {
  // A listener that logs while hearing a joined message gets a buffer of its own, so the one it
  // hears stays intact.
  static thread_local std::string joined;
  static thread_local bool joining = false;
  std::string nested;
  std::string& message = joining ? nested : joined;
  message.clear();
  for (const std::string_view piece : pieces) {
    message += piece;
  }
  struct Joining {
    bool outermost = !joining;
    Joining() { joining = true; }
    ~Joining() { joining = !outermost; }
  } const scope;
  Write(level, std::string_view(message));
}

bool Log::OpenFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (file == nullptr) {
    return false;
  }
  State().file.reset(file);
  return true;
}

void Log::CloseFile() { State().file.reset(); }

void Log::SetFrame(std::int64_t frame) { State().frame = frame; }

void Log::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }

void Log::SetListener(Listener listener) { State().listener = std::move(listener); }

}  // namespace jg
