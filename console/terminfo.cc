// A terminfo entry read through ncurses' low-level library: setupterm() loads it, its strings are
// copied, and the entry is freed again, so no state of the library is kept.
#include "console/terminfo.h"

#include <term.h>

// term.h names every capability as a macro; these are the names of this file's own functions.
#undef bell
#undef carriage_return
#undef clear_screen
#undef cursor_address
#undef cursor_visible

namespace {

// The sequence without its padding ("$<5>", "$<2/>"): pads are for terminals on slow lines.
std::string without_padding(const char* sequence) {
  std::string out;
  for (const char* c = sequence; *c != '\0'; ++c) {
    if (c[0] == '$' && c[1] == '<') {
      const char* end = c + 2;
      while (*end != '\0' && *end != '>') ++end;
      if (*end == '>') {
        c = end;
        continue;
      }
    }
    out += *c;
  }
  return out;
}

std::string string_capability(const char* name) {
  char* value = tigetstr(name);
  // ncurses gives (char*)-1 for a name that is no string capability.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return without_padding(value);
}

bool flag_capability(const char* name) {
  return tigetflag(name) > 0;
}

std::string expanded(const std::string& pattern, int first, int second = 0) {
  if (pattern.empty()) return {};
  char* out = tiparm(pattern.c_str(), first, second);
  return out == nullptr ? std::string() : std::string(out);
}

}  // namespace

std::unique_ptr<Terminfo> Terminfo::load(std::string_view name) {
  if (name.empty() || name == "dumb") return nullptr;
  std::string type(name);
  int error = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(type.c_str(), -1, &error) != 0) {
    set_curterm(saved);
    return nullptr;
  }
  std::unique_ptr<Terminfo> entry(new Terminfo);
  entry->name_ = type;
  entry->cup_ = string_capability("cup");
  entry->csr_ = string_capability("csr");
  entry->setaf_ = string_capability("setaf");
  entry->setab_ = string_capability("setab");
  entry->sgr0_ = string_capability("sgr0");
  entry->bold_ = string_capability("bold");
  entry->blink_ = string_capability("blink");
  entry->clear_ = string_capability("clear");
  entry->cr_ = string_capability("cr");
  entry->ind_ = string_capability("ind");
  entry->bel_ = string_capability("bel");
  entry->cnorm_ = string_capability("cnorm");
  int colours = tigetnum("colors");
  entry->colours_ = entry->setaf_.empty() || entry->setab_.empty() || colours < 8 ? 0 : colours;
  entry->bce_ = flag_capability("bce");
  entry->am_ = flag_capability("am");
  entry->xenl_ = flag_capability("xenl");
  bool unusable = flag_capability("hc") || flag_capability("gn");
  del_curterm(cur_term);
  set_curterm(saved);
  if (unusable) return nullptr;
  if (entry->cr_.empty()) entry->cr_ = "\r";
  if (entry->ind_.empty()) entry->ind_ = "\n";
  return entry;
}

std::string Terminfo::cursor_address(int row, int column) const {
  return expanded(cup_, row - 1, column - 1);
}

std::string Terminfo::scroll_region(int top, int bottom) const {
  return expanded(csr_, top - 1, bottom - 1);
}

std::string Terminfo::foreground(int colour) const {
  return expanded(setaf_, colour);
}

std::string Terminfo::background(int colour) const {
  return expanded(setab_, colour);
}
