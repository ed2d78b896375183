// A host path: what the kernel is given. Made only by name resolution (from a DOS name) or from a
// host folder the program was given; it never converts to or from a DOS name.
#pragma once

#include <string>
#include <string_view>

namespace dos {

class HostPath {
 public:
  HostPath() = default;
  explicit HostPath(std::string text) : text_(std::move(text)) {}

  // The current folder: every relative host path starts there.
  static HostPath current_folder() { return HostPath("."); }

  const std::string& text() const { return text_; }
  const char* c_str() const { return text_.c_str(); }
  bool empty() const { return text_.empty(); }

  // The path of `name` inside this folder (inside the current folder it is just the name).
  HostPath operator/(std::string_view name) const {
    if (text_.empty() || (text_.size() == 1 && text_[0] == '.')) return HostPath(std::string(name));
    std::string joined = text_;
    if (joined.back() != '/') joined += '/';
    joined += name;
    return HostPath(std::move(joined));
  }

  // The folder holding the path ("." for a bare name, "/" at the root) and its last part.
  HostPath folder() const {
    std::size_t slash = text_.rfind('/');
    if (slash == std::string::npos) return current_folder();
    if (slash == 0) return HostPath("/");
    return HostPath(text_.substr(0, slash));
  }
  std::string_view final_part() const {
    std::size_t slash = text_.rfind('/');
    return slash == std::string::npos ? std::string_view(text_)
                                      : std::string_view(text_).substr(slash + 1);
  }

  bool operator==(const HostPath& other) const = default;

 private:
  std::string text_;
};

}  // namespace dos
