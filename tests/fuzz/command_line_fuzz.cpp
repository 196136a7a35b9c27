// command_line_fuzz: the command-line split on any text. Tokens lie inside the line, in order
// and without overlap; an unquoted token holds no blank; and tokens without quotes, joined
// again in quotes, split back into the same tokens.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/params.h"
#include "support/fuzz_check.h"

namespace {

struct token {
  const char* start;
  int32_t length;
};

std::vector<token> split(const char* line) {
  std::vector<token> tokens;
  p_split_command_line(
      line, [](const char* start, int32_t length, void* context) {
        static_cast<std::vector<token>*>(context)->push_back({start, length});
      },
      &tokens);
  return tokens;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const char* text = line.c_str();  // the split reads up to the first NUL
  const size_t length = std::strlen(text);
  const std::vector<token> tokens = split(text);

  const char* previous_end = text;
  bool any_quote = false;
  for (const token& t : tokens) {
    FUZZ_REQUIRE(t.length >= 0);
    FUZZ_REQUIRE(t.start >= previous_end && t.start + t.length <= text + length);
    const bool quoted = t.start > text && t.start[-1] == '"';
    if (!quoted) FUZZ_REQUIRE(t.length > 0 && std::memchr(t.start, ' ', static_cast<size_t>(t.length)) == nullptr);
    if (std::memchr(t.start, '"', static_cast<size_t>(t.length))) any_quote = true;
    previous_end = t.start + t.length;
  }

  if (!any_quote) {
    std::string joined;
    for (const token& t : tokens) joined += " \"" + std::string(t.start, static_cast<size_t>(t.length)) + "\"";
    const std::vector<token> again = split(joined.c_str());
    FUZZ_REQUIRE(again.size() == tokens.size());
    for (size_t i = 0; i < tokens.size(); ++i) {
      FUZZ_REQUIRE(again[i].length == tokens[i].length);
      FUZZ_REQUIRE(std::memcmp(again[i].start, tokens[i].start, static_cast<size_t>(tokens[i].length)) == 0);
    }
  }
  return 0;
}
