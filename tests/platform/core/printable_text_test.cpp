/*
 * Checks what keeps outside text printable: PrintableText escapes control characters and cuts long
 * text, Log applies that escaping to a message before it reaches the log file, and JsonNestsWithin
 * bounds how deeply JSON text may nest. The escaping and nesting tests are tables of input and
 * expected result; the log test goes through a real temporary file.
 */
#include "platform/core/printable_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/core/application_context.h"
#include "platform/core/json_nesting.h"
#include "platform/core/log.h"

namespace jg {
namespace {

TEST(PrintableTextTest, ControlCharactersAreEscapedAndTheRestKept) {
  const struct {
    std::string text;
    const char* printed;
  } cases[] = {
      {"plain", "plain"},
      {"two\nlines\r\n", "two\\nlines\\r\\n"},
      {"tab\there", "tab\\there"},
      {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
      {"del\x7f", "del\\x7f"},
      {"h\xC3\xA9llo \\n", "h\xC3\xA9llo \\n"},  // UTF-8 and a written backslash stay as they are
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintableText(c.text, 1000), c.printed);
  }
}

TEST(PrintableTextTest, LongTextIsCutAndMarkedWithoutSplittingACharacter) {
  EXPECT_EQ(PrintableText(std::string(1000, 'x'), 10), "xxxxxxxxxx...[cut 990 bytes]");
  // A limit of 2 falls inside the two-byte é, so the cut moves back to after "a" and the count
  // covers both bytes of é plus "z".
  EXPECT_EQ(PrintableText("a\xC3\xA9z", 2), "a...[cut 3 bytes]");
  EXPECT_EQ(PrintableText("ab\ncd", 3), "ab...[cut 3 bytes]") << "an escape is never split";
  EXPECT_EQ(PrintableText("exact", 5), "exact");
}

TEST(LogLineTest, AMessageFromOutsideStaysOneLine) {
  const ApplicationContext context;  // the log at frame 0, whatever ran before
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("jg_log_line_" + std::to_string(::getpid()) + ".log");
  ASSERT_TRUE(Log::OpenFile(file.string()));
  // Stderr output is a process-wide switch, so it is turned back on below for the tests that
  // follow.
  Log::SetStderrEnabled(false);
  Log::Warning("advertising id abc\n0 error forged entry");
  Log::CloseFile();
  Log::SetStderrEnabled(true);
  std::ifstream in(file);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  EXPECT_EQ(written, "0 warning advertising id abc\\n0 error forged entry\n");
}

TEST(JsonNestingTest, CountsArraysAndObjectsOutsideStrings) {
  // The default limit is 64 levels, with arrays and objects sharing one count: one "[" followed by
  // 64 "{" makes 65 and is refused.
  const struct {
    std::string text;
    bool within;
  } cases[] = {
      {"{}", true},
      {std::string(64, '[') + std::string(64, ']'), true},
      {std::string(65, '['), false},
      {"[" + std::string(64, '{'), false},
      {"\"" + std::string(100, '[') + "\"", true},
      {"[\"\\\"" + std::string(100, '[') + "\"]", true},  // an escaped quote does not end the string
      {"]]]]" + std::string(64, '['), true},              // stray closers are the parser's business
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonNestsWithin(c.text), c.within) << c.text.substr(0, 20);
  }
}

}  // namespace
}  // namespace jg
