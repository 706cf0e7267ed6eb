#pragma once
// The debug log: one line per entry, "<frame> <level> <message>", on stderr and optionally in a file.
// Messages are composed by the caller exactly as they should read; ToText() gives numbers their text.
// Control characters in a message are written escaped ("\n" as the two characters \ and n), so an
// entry is always one line; a listener hears the message as it was given.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace jg {

enum class LogLevel { Info, Warning, Error, Exception };

std::string_view LogLevelName(LogLevel level);

class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view message)>;

  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Exception(std::string_view message) { Write(LogLevel::Exception, message); }
  static void Write(LogLevel level, std::string_view message);
  // The message as the pieces would read joined, composed without building a string on the heap:
  // Log::Info({"Player touched ", name}).
  static void Info(std::initializer_list<std::string_view> pieces) { Write(LogLevel::Info, pieces); }
  static void Write(LogLevel level, std::initializer_list<std::string_view> pieces);

  // Also append every entry to this file; returns false when it cannot be opened.
  static bool OpenFile(const std::string& path);
  static void CloseFile();

  // The frame number printed at the start of each line; the engine keeps it current.
  static void SetFrame(std::int64_t frame);

  // Entries still go to stderr unless silenced; tests silence it and listen instead.
  static void SetStderrEnabled(bool enabled);

  // Tests and tools watch entries through one listener at a time; an empty function removes it.
  static void SetListener(Listener listener);
};

}  // namespace jg
