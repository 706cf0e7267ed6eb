/*
 * Splits text at '\n' into paragraphs and fills lines with words until the renderer measures one
 * as too wide. WrapWords shares one LineWriter among all paragraphs, so their lines follow each
 * other in the caller's vector.
 */
#include "platform/ui/word_wrap.h"

#include <algorithm>

namespace jg {
namespace {

class LineWriter {
 public:
  explicit LineWriter(std::vector<std::string>& lines) : lines_(lines) {}

  // A further call may reallocate the vector, so the reference returned earlier must not be used
  // after it.
  std::string& StartLine() {
    if (count_ == lines_.size()) {
      lines_.emplace_back();
    }
    std::string& line = lines_[count_++];
    line.clear();
    return line;
  }
  std::size_t Count() const { return count_; }

 private:
  std::vector<std::string>& lines_;
  std::size_t count_ = 0;
};

void WrapParagraph(std::string_view paragraph, float maxWidth, Renderer& renderer, int pixelSize, LineWriter& writer) {
  // Started before any word is seen, so a blank paragraph still yields an empty line: "a\n\nb"
  // gives three.
  std::string* line = &writer.StartLine();
  std::size_t start = 0;
  while (start <= paragraph.size()) {
    const std::size_t end = std::min(paragraph.find(' ', start), paragraph.size());
    const std::string_view word = paragraph.substr(start, end - start);
    start = end + 1;
    if (word.empty()) {
      continue;
    }
    // The first word goes in unmeasured, which is how an overlong word gets its own line.
    if (line->empty()) {
      line->assign(word);
      continue;
    }
    // Try the word on this line; take it back off when the line grows too wide.
    const std::size_t fitted = line->size();
    line->push_back(' ');
    line->append(word);
    if (renderer.MeasureText(*line, pixelSize).x > maxWidth) {
      line->resize(fitted);
      line = &writer.StartLine();
      line->assign(word);
    }
  }
}

}  // namespace

std::size_t WrapWords(std::string_view text, float maxWidth, Renderer& renderer, int pixelSize,
                      std::vector<std::string>& lines) {
  LineWriter writer(lines);
  // Empty text gives no lines, while a lone '\n' gives two empty ones.
  if (text.empty()) {
    return 0;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    WrapParagraph(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), maxWidth,
                  renderer, pixelSize, writer);
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  return writer.Count();
}

}  // namespace jg
