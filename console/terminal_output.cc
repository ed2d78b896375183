// The console on a terminal. The renderer keeps a shadow of what the terminal shows and sends only
// the cells that differ from the model; a scroll of the text window is sent as one index at the
// foot of the terminal's scrolling region and applied to the shadow, so it costs no repaint. Every
// sequence comes from the terminal's terminfo entry.
#include "console/terminal_output.h"

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "console/cp437.h"
#include "console/dos_colours.h"
#include "console/output_target.h"
#include "process/interrupt.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDrawInterval = std::chrono::milliseconds(33);

// A cell of the shadow whose look is not known (erased in the terminal's default colours): it
// matches no cell of the model, so it is always painted.
constexpr Cell kUnknown{0, 0xff, 0xff};

// A blank shows no foreground, so blanks of any foreground (blinking or not) look the same.
bool blank_glyph(std::uint8_t byte) {
  return byte == ' ' || byte == 0 || byte == 255;
}

bool same_look(const Cell& a, const Cell& b) {
  if (a.background != b.background) return false;
  if (blank_glyph(a.byte) && blank_glyph(b.byte)) return true;
  return a.byte == b.byte && a.foreground == b.foreground;
}

// The attributes of a DOS colour pair in the entry's terms: 16 colours or more show the bright
// colours as they are, 8 colours as bold, a terminal without colours shows bright as bold and
// blink as blink only.
std::string attributes(const Terminfo& entry, int foreground, int background) {
  std::string out = entry.reset_attributes();
  int colour = foreground & 15;
  bool bright = colour >= 8;
  if (entry.colours() < 16 && bright) out += entry.bold();
  if (foreground & 16) out += entry.blink();
  if (entry.colours() >= 16) {
    out += entry.foreground((bright ? 8 : 0) + dos::ansi_colour(colour));
  } else if (entry.colours() >= 8) {
    out += entry.foreground(dos::ansi_colour(colour));
  }
  if (entry.colours() >= 8) out += entry.background(dos::ansi_colour(background));
  return out;
}

class TerminalOutput : public ConsoleOutput {
 public:
  TerminalOutput(int fd, std::string* sink, std::unique_ptr<Terminfo> entry,
                 TerminalOptions options)
      : target_(fd, sink), entry_(std::move(entry)), options_(options) {
    for (int foreground = 0; foreground < 32; ++foreground) {
      for (int background = 0; background < 8; ++background) {
        attributes_[foreground][background] = attributes(*entry_, foreground, background);
      }
    }
    // Expanded once: the screen's cells are addressed again and again.
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int column = 1; column <= Screen::kColumns; ++column)
        addresses_[row - 1][column - 1] = entry_->cursor_address(row, column);
    }
    full_region_ = entry_->scroll_region(1, options_.rows);
  }

  ~TerminalOutput() override {
    if (!target_.to_string()) set_interrupt_output({});
  }

  void before_line_end(const Screen& screen) override { draw(screen); }

  void after_scroll(const Screen& screen) override {
    start();
    int top = screen.window_top();
    int bottom = screen.window_bottom();
    if (region_top_ != top || region_bottom_ != bottom) {
      out_ += entry_->scroll_region(top, bottom);
      region_top_ = top;
      region_bottom_ = bottom;
      known_cursor_ = false;  // setting the region homes the cursor
    }
    move_cursor(bottom, 1);
    Cell scrolled_in = kUnknown;
    if (entry_->erases_in_background()) {
      // The line scrolled in takes the current background.
      set_attributes(screen.foreground(), screen.background());
      scrolled_in = Cell{' ', static_cast<std::uint8_t>(screen.foreground()),
                         static_cast<std::uint8_t>(screen.background())};
    }
    out_ += entry_->index();
    for (int row = top; row < bottom; ++row) shadow_[row - 1] = shadow_[row];
    shadow_[bottom - 1].fill(scrolled_in);
    draw(screen);
  }

  void before_clear(const Screen& screen, bool whole_screen) override {
    start();
    if (whole_screen) {
      erase_all(screen.foreground(), screen.background());
    } else {
      // The window's rows are painted blank by the next drawing.
      for (int row = screen.window_top(); row <= screen.window_bottom(); ++row) {
        shadow_[row - 1].fill(kUnknown);
      }
    }
    clear_pending_ = true;
  }

  // A move changes no cell; it is where the next bytes are put.
  void cursor_moved(const Screen& screen, int) override {
    if (due()) {
      draw(screen);
      return;
    }
    print_row_ = screen.cursor_row();
    print_column_ = screen.cursor_column();
  }

  void changed(const Screen& screen) override {
    if (due()) {
      draw(screen);
      return;
    }
    if (!target_.to_string()) hold_back(screen);
  }

  // The bell comes with what it is about on the screen.
  void bell(const Screen& screen) override {
    draw(screen);
    out_ += entry_->bell().empty() ? std::string("\a") : entry_->bell();
    send();
  }

  void flush(const Screen& screen) override { draw(screen); }

  void restore(const Screen& screen) override {
    if (!started_) return;  // nothing drawn: the terminal was never touched
    draw(screen);
    out_ += final_reset(screen, lowest_line(screen));
    // The terminal is given back: an interrupt from now on has nothing to undo on it.
    if (!target_.to_string()) set_interrupt_output({});
    interrupt_bytes_.clear();
    region_top_ = 0;
    region_bottom_ = 0;
    attributes_shown_ = nullptr;
    known_cursor_ = false;
    send();
  }

  void take_over(const Screen& screen) override {
    started_ = false;
    draw(screen);
  }

  int error() const override { return target_.error(); }

 private:
  // The first output puts the terminal in a known state: no region, the whole screen erased.
  void start() {
    if (started_) return;
    started_ = true;
    out_ += entry_->reset_attributes();
    attributes_shown_ = nullptr;
    out_ += full_region_;
    region_top_ = 0;  // the terminal's own full height, perhaps more than 25 rows
    region_bottom_ = 0;
    known_cursor_ = false;
    erase_all(7, 0);
  }

  // The whole screen erased: on the background where the terminal erases in it, else in the
  // terminal's default colours, which the next drawing paints over.
  void erase_all(int foreground, int background) {
    bool coloured = entry_->erases_in_background() && !entry_->clear_screen().empty();
    if (coloured) set_attributes(foreground, background);
    Cell blank = coloured ? Cell{' ', static_cast<std::uint8_t>(foreground),
                                 static_cast<std::uint8_t>(background)}
                          : kUnknown;
    if (!entry_->clear_screen().empty()) {
      out_ += entry_->clear_screen();
      known_cursor_ = true;
      cursor_row_ = 1;
      cursor_column_ = 1;
    }
    for (auto& row : shadow_) row.fill(blank);
  }

  // A drawing is due: after a clear, without a rate limit, or once the interval has passed.
  bool due() const {
    return clear_pending_ || !options_.rate_limited || Clock::now() - last_draw_ >= kDrawInterval;
  }

  int drawn_rows(const Screen& screen) const {
    return screen.rows() < options_.rows ? screen.rows() : options_.rows;
  }

  void draw(const Screen& screen) {
    start();
    clear_pending_ = false;
    for (int row = 1; row <= drawn_rows(screen); ++row) {
      for (int column = 1; column <= Screen::kColumns; ++column) {
        const Cell& cell = screen.cell(row, column);
        Cell& shown = shadow_[row - 1][column - 1];
        if (same_look(cell, shown)) continue;
        // Where the last cell of the last row would scroll the whole screen, it is left.
        if (entry_->last_cell_scrolls() && row == options_.rows && column == options_.columns)
          continue;
        fill_gap(screen, row, column);
        move_cursor(row, column);
        set_attributes(cell.foreground, cell.background);
        put_glyph(cell.byte);
        shown = cell;
        if (column == Screen::kColumns) {
          known_cursor_ = false;  // the terminal may hold a pending wrap here
        } else {
          ++cursor_column_;
        }
      }
    }
    move_cursor(screen.cursor_row(), screen.cursor_column());
    held_.fill({0, 0});
    print_row_ = screen.cursor_row();
    print_column_ = screen.cursor_column();
    if (!target_.to_string()) {
      lowest_known_ = lowest_line(screen);
      register_interrupt_reset(screen);
    }
    last_draw_ = Clock::now();
    send();
  }

  // A short run of blanks on the cursor's row, already shown, is written again rather than
  // jumped over: the line's text then reaches the terminal as it reads.
  void fill_gap(const Screen& screen, int row, int column) {
    constexpr int kLongestGap = 6;
    if (!known_cursor_ || cursor_row_ != row || column <= cursor_column_ ||
        column - cursor_column_ > kLongestGap || attributes_shown_ == nullptr)
      return;
    for (int gap = cursor_column_; gap < column; ++gap) {
      const Cell& cell = screen.cell(row, gap);
      if (!blank_glyph(cell.byte) || cell.background != shown_background_) return;
    }
    for (; cursor_column_ < column; ++cursor_column_) {
      out_ += ' ';
      Cell& shown = shadow_[row - 1][cursor_column_ - 1];
      shown = Cell{' ', shown.foreground, static_cast<std::uint8_t>(shown_background_)};
    }
  }

  std::string cursor_address(int row, int column) const {
    if (row <= Screen::kRows && column <= Screen::kColumns) return addresses_[row - 1][column - 1];
    return entry_->cursor_address(row, column);
  }

  void move_cursor(int row, int column) {
    if (known_cursor_ && cursor_row_ == row && cursor_column_ == column) return;
    if (known_cursor_ && cursor_row_ == row && column == 1) {
      out_ += entry_->carriage_return();
    } else {
      out_ += cursor_address(row, column);
    }
    known_cursor_ = true;
    cursor_row_ = row;
    cursor_column_ = column;
  }

  void set_attributes(int foreground, int background) {
    const std::string& wanted = attributes_[foreground & 31][background & 7];
    if (attributes_shown_ != nullptr && *attributes_shown_ == wanted) return;
    out_ += wanted;
    attributes_shown_ = &wanted;
    shown_background_ = background & 7;
  }

  void put_glyph(std::uint8_t byte, std::string& out) const {
    if (options_.utf8) {
      out += cp437_utf8(byte);
    } else {
      out += cp437_ascii(byte);
    }
  }
  void put_glyph(std::uint8_t byte) { put_glyph(byte, out_); }

  // The lowest row that holds a glyph, 0 for none.
  int lowest_line(const Screen& screen) const {
    for (int row = drawn_rows(screen); row >= 1; --row) {
      for (int column = 1; column <= Screen::kColumns; ++column) {
        if (!blank_glyph(screen.cell(row, column).byte)) return row;
      }
    }
    return 0;
  }

  // Where the shell goes on after the program: the row below the lowest line drawn (`lowest`), or
  // the model's cursor when it is lower still.
  std::string final_reset(const Screen& screen, int lowest) const {
    int row = lowest + 1;
    int column = 1;
    if (screen.cursor_row() >= row) {
      row = screen.cursor_row();
      column = screen.cursor_column();
    }
    std::string out = entry_->reset_attributes();
    out += full_region_;
    if (row > options_.rows) {
      out += cursor_address(options_.rows, 1);
      out += entry_->index();
    } else {
      out += cursor_address(row, column);
    }
    out += entry_->cursor_visible();
    return out;
  }

  // Bytes put since the last drawing, not drawn yet (a running count held back by the rate
  // limit): the cells from where they were put to the cursor are kept as held back, and an
  // interrupt from now on draws them. No row is searched: this runs for every update of a count.
  void hold_back(const Screen& screen) {
    int row = screen.cursor_row();
    if (row != print_row_ || screen.cursor_column() < print_column_) {
      draw(screen);  // the bytes went on to another row: drawn at once
      return;
    }
    int first = print_column_;
    int last =
        screen.cursor_column() == Screen::kColumns ? Screen::kColumns : screen.cursor_column() - 1;
    print_column_ = screen.cursor_column();
    if (last < first) return;
    auto& held = held_[row - 1];
    if (held.first == 0 || first < held.first) held.first = first;
    if (last > held.second) held.second = last;
    if (row > lowest_known_) lowest_known_ = row;
    register_interrupt_reset(screen);
  }

  // What an interrupt or a stop sends: the cells held back, as the model has them, then the reset
  // and the cursor below the screen's lines.
  void register_interrupt_reset(const Screen& screen) {
    std::string& bytes = interrupt_bytes_;
    bytes.clear();
    for (int row = 1; row <= drawn_rows(screen); ++row) {
      auto [first, last] = held_[row - 1];
      if (first == 0) continue;
      bytes += cursor_address(row, first);
      const std::string* shown = nullptr;
      for (int column = first; column <= last; ++column) {
        const Cell& cell = screen.cell(row, column);
        const std::string& wanted = attributes_[cell.foreground & 31][cell.background & 7];
        if (shown != &wanted) bytes += wanted;
        shown = &wanted;
        put_glyph(cell.byte, bytes);
      }
    }
    // The reset depends only on the lowest line and the cursor: made again when they change.
    if (lowest_known_ != reset_lowest_ || screen.cursor_row() != reset_row_ ||
        screen.cursor_column() != reset_column_) {
      reset_lowest_ = lowest_known_;
      reset_row_ = screen.cursor_row();
      reset_column_ = screen.cursor_column();
      reset_ = final_reset(screen, lowest_known_);
    }
    bytes += reset_;
    set_interrupt_output(bytes);
  }

  void send() { target_.send(out_); }

  OutputTarget target_;
  std::unique_ptr<Terminfo> entry_;
  TerminalOptions options_;
  std::array<std::array<std::string, 8>, 32> attributes_;
  std::string out_;
  bool started_ = false;
  bool clear_pending_ = false;
  std::array<std::array<Cell, Screen::kColumns>, Screen::kRows> shadow_{};
  bool known_cursor_ = false;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  const std::string* attributes_shown_ = nullptr;  // into attributes_; nullptr when not known
  int shown_background_ = 0;                       // the background of attributes_shown_
  int region_top_ = 0;  // the scrolling region last set; 0 when not set by us
  int region_bottom_ = 0;
  std::string interrupt_bytes_;
  int lowest_known_ = 0;  // the lowest line drawn or held back
  // Per row, the first and last column held back (first 0: none); where the next bytes go.
  std::array<std::pair<int, int>, Screen::kRows> held_{};
  int print_row_ = 0;
  int print_column_ = 0;
  std::string reset_;  // final_reset() for the three below
  int reset_lowest_ = -1;
  int reset_row_ = 0;
  int reset_column_ = 0;
  std::array<std::array<std::string, Screen::kColumns>, Screen::kRows> addresses_;
  std::string full_region_;
  Clock::time_point last_draw_{};
};

}  // namespace

std::unique_ptr<ConsoleOutput> make_terminal_output(int fd, std::unique_ptr<Terminfo> entry,
                                                    int rows, int columns) {
  TerminalOptions options;
  options.utf8 = locale_is_utf8();
  options.rows = rows;
  options.columns = columns;
  return std::make_unique<TerminalOutput>(fd, nullptr, std::move(entry), options);
}

std::unique_ptr<ConsoleOutput> make_terminal_output(std::string* sink,
                                                    std::unique_ptr<Terminfo> entry,
                                                    TerminalOptions options) {
  return std::make_unique<TerminalOutput>(-1, sink, std::move(entry), options);
}
