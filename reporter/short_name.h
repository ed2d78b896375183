// The DOS 8.3 name to give a host file that a DOS search cannot see (a long or odd name).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace dos {

// The name part (before the last dot) and the extension keep the characters DOS allows in a
// name, upper-cased, cut to 8 and 3 characters. When that name is `taken` (the caller compares
// with letters folded), the name part ends in ~1, ~2 ... as DOS made such names.
std::string short_name_for(std::string_view host_name,
                           const std::function<bool(std::string_view)>& taken);

}  // namespace dos
