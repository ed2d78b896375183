// The console on a terminal. The renderer keeps a shadow of what the terminal shows and sends only
// the cells that differ from the model; a scroll of the text window is sent as one scroll of the
// terminal's scrolling region and applied to the shadow, so it costs no repaint.
#include "common/terminal_output.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "common/cp437.h"
#include "common/fault.h"
#include "common/full_io.h"
#include "common/interrupt.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDrawInterval = std::chrono::milliseconds(33);

// DOS colour numbers 0 to 7 in ANSI order: blue is ANSI 4, red ANSI 1, brown is ANSI yellow.
constexpr std::array<int, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

// The reset that ends a run: colours, scrolling region, cursor shown.
constexpr std::string_view kReset = "\x1b[0m\x1b[r";
constexpr std::string_view kShowCursor = "\x1b[?25h";

// A blank shows no foreground, so blanks of any foreground (blinking or not) look the same.
bool blank_glyph(std::uint8_t byte) {
  return byte == ' ' || byte == 0 || byte == 255;
}

bool same_look(const Cell& a, const Cell& b) {
  if (a.background != b.background) return false;
  if (blank_glyph(a.byte) && blank_glyph(b.byte)) return true;
  return a.byte == b.byte && a.foreground == b.foreground;
}

class TerminalOutput : public ConsoleOutput {
 public:
  TerminalOutput(int fd, std::string* sink, TerminalOptions options)
      : fd_(fd), sink_(sink), options_(options) {
    if (sink_ == nullptr) {
      install_interrupt_handlers();
      register_interrupt_reset(Screen::kRows, 1);
    }
  }

  ~TerminalOutput() override {
    if (sink_ == nullptr) set_interrupt_output({});
  }

  void before_line_end(const Screen& screen) override { draw(screen); }

  void after_scroll(const Screen& screen) override {
    start();
    int top = screen.window_top();
    int bottom = screen.window_bottom();
    if (region_top_ != top || region_bottom_ != bottom) {
      out_ += "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
      region_top_ = top;
      region_bottom_ = bottom;
      known_cursor_ = false;  // setting the region homes the cursor
    }
    // The line scrolled in takes the current background of the terminal.
    set_sgr(screen.foreground(), screen.background());
    out_ += "\x1b[S";
    for (int row = top; row < bottom; ++row) shadow_[row - 1] = shadow_[row];
    shadow_[bottom - 1].fill(Cell{' ', static_cast<std::uint8_t>(sgr_foreground_),
                                  static_cast<std::uint8_t>(sgr_background_)});
    draw(screen);
  }

  void before_clear(const Screen& screen, bool whole_screen) override {
    start();
    set_sgr(screen.foreground(), screen.background());
    Cell blank{' ', static_cast<std::uint8_t>(sgr_foreground_),
               static_cast<std::uint8_t>(sgr_background_)};
    if (whole_screen) {
      out_ += "\x1b[2J";
      for (auto& row : shadow_) row.fill(blank);
    } else {
      for (int row = screen.window_top(); row <= screen.window_bottom(); ++row) {
        move_cursor(row, 1);
        out_ += "\x1b[K";
        shadow_[row - 1].fill(blank);
      }
    }
    clear_pending_ = true;
  }

  void cursor_moved(const Screen& screen, int) override { changed(screen); }

  void changed(const Screen& screen) override {
    if (clear_pending_ || !options_.rate_limited || Clock::now() - last_draw_ >= kDrawInterval) {
      draw(screen);
    }
  }

  // The bell comes with what it is about on the screen.
  void bell(const Screen& screen) override {
    draw(screen);
    out_ += '\a';
    send();
  }

  void flush(const Screen& screen) override { draw(screen); }

  void restore(const Screen& screen) override {
    if (!started_) return;  // nothing drawn: the terminal was never touched
    draw(screen);
    out_ += kReset;
    region_top_ = 0;
    region_bottom_ = 0;
    sgr_foreground_ = -1;
    known_cursor_ = false;
    move_cursor(screen.cursor_row(), screen.cursor_column());
    out_ += kShowCursor;
    send();
  }

 private:
  // The first output puts the terminal in a known state: default colours, the whole screen blank.
  void start() {
    if (started_) return;
    started_ = true;
    out_ += "\x1b[0m\x1b[r\x1b[H\x1b[2J";
    region_top_ = 0;  // the terminal's own full height, perhaps more than 25 rows
    region_bottom_ = 0;
    sgr_foreground_ = 7;
    sgr_background_ = 0;
    known_cursor_ = true;
    cursor_row_ = 1;
    cursor_column_ = 1;
    for (auto& row : shadow_) row.fill(Cell{' ', 7, 0});
  }

  void draw(const Screen& screen) {
    start();
    clear_pending_ = false;
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int column = 1; column <= Screen::kColumns; ++column) {
        const Cell& cell = screen.cell(row, column);
        Cell& shown = shadow_[row - 1][column - 1];
        if (same_look(cell, shown)) continue;
        move_cursor(row, column);
        set_sgr(cell.foreground, cell.background);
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
    if (sink_ == nullptr &&
        (interrupt_row_ != cursor_row_ || interrupt_column_ != cursor_column_)) {
      register_interrupt_reset(cursor_row_, cursor_column_);
    }
    last_draw_ = Clock::now();
    send();
  }

  void move_cursor(int row, int column) {
    if (known_cursor_ && cursor_row_ == row && cursor_column_ == column) return;
    if (known_cursor_ && cursor_row_ == row && column == 1) {
      out_ += '\r';
    } else {
      out_ += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    }
    known_cursor_ = true;
    cursor_row_ = row;
    cursor_column_ = column;
  }

  void set_sgr(int foreground, int background) {
    if (foreground == sgr_foreground_ && background == sgr_background_) return;
    int colour = foreground & 15;
    int ansi_foreground = colour < 8 ? 30 + kAnsiColour[colour] : 90 + kAnsiColour[colour - 8];
    out_ += "\x1b[0;" + std::to_string(ansi_foreground) + ";" +
            std::to_string(40 + kAnsiColour[background & 7]);
    if (foreground & 16) out_ += ";5";
    out_ += 'm';
    sgr_foreground_ = foreground;
    sgr_background_ = background;
  }

  void put_glyph(std::uint8_t byte) {
    if (options_.utf8) {
      out_ += cp437_utf8(byte);
    } else {
      out_ += cp437_ascii(byte);
    }
  }

  // What an interrupt sends: the reset, and the cursor where the model last had it.
  void register_interrupt_reset(int row, int column) {
    std::string bytes(kReset);
    bytes += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    bytes += kShowCursor;
    set_interrupt_output(bytes);
    interrupt_row_ = row;
    interrupt_column_ = column;
  }

  void send() {
    if (out_.empty()) return;
    if (sink_ != nullptr) {
      *sink_ += out_;
      out_.clear();
      return;
    }
    bool written = write_all(fd_, out_);
    out_.clear();
    if (!written) system_fault("Cannot write", "the terminal");
  }

  int fd_;
  std::string* sink_;
  TerminalOptions options_;
  std::string out_;
  bool started_ = false;
  bool clear_pending_ = false;
  std::array<std::array<Cell, Screen::kColumns>, Screen::kRows> shadow_{};
  bool known_cursor_ = false;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  int sgr_foreground_ = -1;
  int sgr_background_ = -1;
  int region_top_ = 0;  // the scrolling region last set; 0 when not set by us
  int region_bottom_ = 0;
  int interrupt_row_ = 0;
  int interrupt_column_ = 0;
  Clock::time_point last_draw_{};
};

}  // namespace

std::unique_ptr<ConsoleOutput> make_terminal_output(int fd) {
  TerminalOptions options;
  options.utf8 = locale_is_utf8();
  return std::make_unique<TerminalOutput>(fd, nullptr, options);
}

std::unique_ptr<ConsoleOutput> make_terminal_output(std::string* sink, TerminalOptions options) {
  return std::make_unique<TerminalOutput>(-1, sink, options);
}
