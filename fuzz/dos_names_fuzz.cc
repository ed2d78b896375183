// Fuzz target: the DOS wildcard matcher and the 8.3 view of names. The input is a pattern and a
// name separated by a zero byte.
#include <cstdint>
#include <string>
#include <string_view>

#include "files/dos_names.h"
#include "fuzz/fuzz_folder.h"

namespace {

// Holds the name functions to relations between their own results, with no table of expected
// answers. One match result is compared with the same match in other letter cases, then with a
// shape test worked out here from the dots and lengths alone. In between, the splitting and
// folding functions run on both halves of the input, and short names face fixed patterns.
std::string lower_case(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    // Bytes outside A to Z, those above 127 included, pass unchanged.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzz_support::require;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  const std::string_view pattern = input.substr(0, zero);
  const std::string_view name =
      zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);

  const bool match = dos::wildcard_match(pattern, name);
  require(match == dos::wildcard_match(dos::upper_case(pattern), lower_case(name)),
          "letters folded in the match");
  // The cases are swapped against the check above, so a matcher that folds just one side fails one
  // of the two.
  require(match == dos::wildcard_match(lower_case(pattern), dos::upper_case(name)),
          "letters folded in the match");

  for (std::string_view text : {pattern, name}) {
    require(std::string(dos::directory_part(text)) + std::string(dos::final_part(text)) == text,
            "directory part and final part make the name");
    require(dos::final_part(text).find_first_of("\\/:") == std::string_view::npos,
            "no separator in the final part");
    require(dos::equal_folded(text, dos::upper_case(text)), "a name equals its upper case");
    require(dos::upper_case(text).size() == text.size(), "upper case keeps the length");
    require(dos::is_short_name(text) == dos::is_short_name(lower_case(text)),
            "the 8.3 test ignores case");
    require(dos::has_wildcards(text) == (text.find_first_of("*?") != std::string_view::npos),
            "wildcards are * and ?");
  }

  if (dos::is_short_name(name)) {
    // A trailing dot is no extension: in "PIC." the dot is at 3 and 3 + 1 is not below 4, so "*"
    // must match it.
    const bool has_extension =
        name.find('.') != std::string_view::npos && name.find('.') + 1 < name.size();
    require(dos::wildcard_match(name, name), "a short name matches itself");
    require(dos::wildcard_match(lower_case(name), dos::upper_case(name)), "in any case");
    require(dos::wildcard_match("*.*", name), "*.* matches every short name");
    require(dos::wildcard_match("????????.???", name), "all ? match every short name");
    require(dos::wildcard_match("*", name) == !has_extension, "* matches names without extension");
    require(!dos::has_wildcards(name), "a short name holds no wildcard");
  }
  // The shape of an 8.3 name, whatever its characters: 1 to 8, then at most one dot and 0 to 3.
  const std::size_t dot = name.find('.');
  const std::size_t stem = dot == std::string_view::npos ? name.size() : dot;
  // "PIC.GIF" passes with a stem of 3 and 7 - 3 - 1 = 3 after the dot; ".GIF" fails on its empty
  // stem, "A.B.C" on its second dot.
  const bool shape =
      stem >= 1 && stem <= 8 &&
      (dot == std::string_view::npos ||
       (name.size() - dot - 1 <= 3 && name.find('.', dot + 1) == std::string_view::npos));
  require(!match || shape, "only names of 8.3 shape match");
  // Equality tests both directions, so "*.*" must also refuse an empty name, whose stem is 0.
  require(dos::wildcard_match("*.*", name) == shape, "*.* matches every name of 8.3 shape");
  return 0;
}
