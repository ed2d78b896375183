// The 80 x 25 text screen model: cells, cursor, colours and the scrolling text window.
#include "console/screen.h"

#include <algorithm>

// rows_ is declared before window_bottom_, so it is already clamped when the window takes its last
// row from it: 30 gives a window of rows 1 to 25.
Screen::Screen(int rows) : rows_(std::clamp(rows, 1, kRows)), window_bottom_(rows_) {
  clear_screen();
}

std::string Screen::row_text(int row) const {
  const auto& cells = cells_[row - 1];
  // Only spaces are trimmed; a trailing byte 0 or 255 stays in the text. A blank row gives an
  // empty string.
  int end = kColumns;
  while (end > 0 && cells[end - 1].byte == ' ') --end;
  std::string text;
  text.reserve(end);
  for (int column = 0; column < end; ++column)
    text.push_back(static_cast<char>(cells[column].byte));
  return text;
}

void Screen::clear_screen() {
  wrap_pending_ = false;
  const Cell blank{' ', static_cast<std::uint8_t>(foreground_),
                   static_cast<std::uint8_t>(background_)};
  // All 25 stored rows are blanked even when rows_ is 24, and the text window keeps its bounds.
  for (auto& row : cells_) row.fill(blank);
  cursor_row_ = 1;
  cursor_column_ = 1;
}

void Screen::set_window(int top, int bottom) {
  wrap_pending_ = false;
  top = std::clamp(top, 1, rows_);
  // Clamped against the top already clamped, so the window has at least one row: 20 and 10 give
  // rows 20 to 20.
  bottom = std::clamp(bottom, top, rows_);
  window_top_ = top;
  window_bottom_ = bottom;
  cursor_row_ = top;
  cursor_column_ = 1;
}

void Screen::clear_window() {
  wrap_pending_ = false;
  const Cell blank{' ', static_cast<std::uint8_t>(foreground_),
                   static_cast<std::uint8_t>(background_)};
  for (int row = window_top_; row <= window_bottom_; ++row) cells_[row - 1].fill(blank);
  cursor_row_ = window_top_;
  cursor_column_ = 1;
}

void Screen::set_colour(int foreground) {
  foreground_ = foreground & 31;
}

void Screen::set_background(int background) {
  background_ = background & 7;
}

void Screen::move_to(int row, int column) {
  wrap_pending_ = false;
  cursor_row_ = std::clamp(row, 1, rows_);
  cursor_column_ = std::clamp(column, 1, kColumns);
}

void Screen::put(std::string_view bytes) {
  for (char byte : bytes) {
    // A byte in column 80 leaves the cursor there; the next byte goes on at the next row. So a line
    // of exactly 80 bytes and its line end make one screen line, not two.
    if (wrap_pending_) new_line();
    cells_[cursor_row_ - 1][cursor_column_ - 1] =
        Cell{static_cast<std::uint8_t>(byte), static_cast<std::uint8_t>(foreground_),
             static_cast<std::uint8_t>(background_)};
    if (cursor_column_ == kColumns) {
      wrap_pending_ = true;
    } else {
      ++cursor_column_;
    }
  }
}

void Screen::new_line() {
  // Called before the cursor or any cell changes, so the observer can still draw the finished row.
  if (observer_ != nullptr) observer_->before_line_end(*this);
  wrap_pending_ = false;
  cursor_column_ = 1;
  // Only the window's last row scrolls. Below the window the cursor moves down without scrolling,
  // and at the screen's last row it stays there.
  if (cursor_row_ == window_bottom_) {
    scroll_window();
  } else if (cursor_row_ < rows_) {
    ++cursor_row_;
  }
}

void Screen::scroll_window() {
  // Copied from the top down, so each row is read before it is overwritten.
  for (int row = window_top_; row < window_bottom_; ++row) cells_[row - 1] = cells_[row];
  cells_[window_bottom_ - 1].fill(
      Cell{' ', static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)});
  ++scrolls_;
  if (observer_ != nullptr) observer_->after_scroll(*this);
}
