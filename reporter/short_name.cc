// Making an 8.3 name from a long host name.
#include "reporter/short_name.h"

#include "files/dos_names.h"

namespace dos {

namespace {

constexpr std::string_view kForbidden = "\"*+,/:;<=>?[\\]|.";

// The characters of `part` that may stand in a DOS name, upper-cased, at most `most` of them.
std::string dos_characters(std::string_view part, std::size_t most) {
  std::string kept;
  for (char c : part) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 127 || kForbidden.find(c) != std::string_view::npos) continue;
    if (kept.size() < most) kept += c;
  }
  return upper_case(kept);
}

}  // namespace

std::string short_name_for(std::string_view host_name,
                           const std::function<bool(std::string_view)>& taken) {
  const std::size_t dot = host_name.rfind('.');
  const std::string_view stem = host_name.substr(0, dot);
  const std::string extension =
      dot == std::string_view::npos ? "" : dos_characters(host_name.substr(dot + 1), 3);
  std::string name = dos_characters(stem, 8);
  if (name.empty()) name = "PICTURE";
  const std::string tail = extension.empty() ? "" : "." + extension;
  std::string candidate = name + tail;
  for (int n = 1; taken(candidate); ++n) {
    const std::string number = "~" + std::to_string(n);
    candidate = name.substr(0, 8 - number.size()) + number + tail;
  }
  return candidate;
}

}  // namespace dos
