// The control sequences of one terminal type, from its terminfo entry (ncurses' low-level library,
// not its screen manager). Padding delays are dropped: no terminal that runs these programs needs
// them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class Terminfo {
 public:
  // The entry of terminal type `name` (TERM); nullptr where the type has no entry, is empty or
  // "dumb", or is a hard-copy or generic type.
  static std::unique_ptr<Terminfo> load(std::string_view name);

  // True when it has what the drawn screen needs: cursor addressing, a scrolling region and the
  // reset of attributes.
  bool draws_screen() const { return !cup_.empty() && !csr_.empty() && !sgr0_.empty(); }
  // The number of colours of setaf/setab, 0 for none.
  int colours() const { return colours_; }
  // Erasing fills with the current background colour.
  bool erases_in_background() const { return bce_; }
  // Writing the last column of the last row scrolls the screen (no delayed wrap).
  bool last_cell_scrolls() const { return am_ && !xenl_; }

  // Rows and columns count from 1.
  std::string cursor_address(int row, int column) const;
  std::string scroll_region(int top, int bottom) const;
  std::string foreground(int colour) const;  // ANSI colour number
  std::string background(int colour) const;
  const std::string& reset_attributes() const { return sgr0_; }
  const std::string& bold() const { return bold_; }
  const std::string& blink() const { return blink_; }
  const std::string& clear_screen() const { return clear_; }  // homes the cursor too
  const std::string& carriage_return() const { return cr_; }
  // Scrolls the region up one line with the cursor on its last row ("\n" where the entry has none).
  const std::string& index() const { return ind_; }
  const std::string& bell() const { return bel_; }
  const std::string& cursor_visible() const { return cnorm_; }
  const std::string& name() const { return name_; }

 private:
  Terminfo() = default;
  std::string name_;
  std::string cup_, csr_, setaf_, setab_;  // templates
  std::string sgr0_, bold_, blink_, clear_, cr_, ind_, bel_, cnorm_;
  int colours_ = 0;
  bool bce_ = false, am_ = false, xenl_ = false;
};
