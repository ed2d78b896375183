// The 80 x 25 text screen model: cells of one byte and one colour attribute, a cursor, the current
// colours and a text window between two rows inside which output scrolls. Plain data: no terminal
// here. Rows and columns count from 1. On a terminal of 24 rows the model has 24: the programs use
// no row below 24 but for scrolling, which then happens at row 24.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class Screen;

// Told of line ends and scrolls as the model does them, wraps at column 80 included (the console's
// outputs draw from this).
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  // A line end is about to move the cursor off its row (the row still as it was left).
  virtual void before_line_end(const Screen& screen) = 0;
  // The window has just scrolled up by one row.
  virtual void after_scroll(const Screen& screen) = 0;
};

struct Cell {
  std::uint8_t byte = ' ';
  std::uint8_t foreground = 7;  // 0 to 15, +16 blinks
  std::uint8_t background = 0;  // 0 to 7
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // A screen of `rows` rows (24 or 25).
  explicit Screen(int rows = kRows);

  int rows() const { return rows_; }

  const Cell& cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  // The bytes of a row, trailing blanks removed.
  std::string row_text(int row) const;
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  int window_top() const { return window_top_; }
  int window_bottom() const { return window_bottom_; }

  // Operations, as the programs use them.
  void clear_screen();  // every cell blank in the current colours; cursor to row 1, column 1
  void set_window(int top, int bottom);  // clamped to the rows; cursor to its first row, column 1
  void clear_window();              // the window's rows blank; cursor to its first row, column 1
  void set_colour(int foreground);  // 0 to 15, +16 blinks
  void set_background(int background);  // 0 to 7
  void move_to(int row, int column);    // clamped to the screen
  // Puts the bytes at the cursor, one cell each (control bytes included: no byte is interpreted);
  // past column 80 the output goes on at column 1 of the next line. After a byte in column 80 the
  // cursor stays there until the next byte (which wraps first) or a line end (which then moves it
  // to the next row only once).
  void put(std::string_view bytes);
  // Ends the line: the cursor goes to column 1 of the next row; at the window's last row the
  // window scrolls up by one row, its new last row blank.
  void new_line();

  // The scrolls done so far.
  std::uint64_t scrolls() const { return scrolls_; }
  // Line ends and scrolls are reported to `observer` (nullptr for none); it must outlive its use.
  void set_observer(ScreenObserver* observer) { observer_ = observer; }

 private:
  void scroll_window();
  std::array<std::array<Cell, kColumns>, kRows> cells_;
  int rows_ = kRows;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool wrap_pending_ = false;  // a byte went into column 80
  int foreground_ = 7;
  int background_ = 0;
  int window_top_ = 1;
  int window_bottom_ = kRows;
  std::uint64_t scrolls_ = 0;
  ScreenObserver* observer_ = nullptr;
};
