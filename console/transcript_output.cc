// The plain transcript of the console. A row is written when the cursor leaves it with content not
// yet written; blank rows left behind by line ends are held and written, with what they hold by
// then, just before a later row is written (so a block of counts drawn into them later appears
// once, with its last values); rows below the text window wait until the window is given up.
#include "console/transcript_output.h"

#include <array>

#include "console/cp437.h"
#include "console/output_target.h"

namespace {

class TranscriptOutput : public ConsoleOutput {
 public:
  TranscriptOutput(int fd, std::string* sink, TranscriptBytes bytes)
      : target_(fd, sink), bytes_(bytes) {}

  void before_line_end(const Screen& screen) override {
    if (joining_) {
      // A wrap inside a line written whole: the row goes out as it is, all 80 columns, and the
      // line goes on.
      int row = screen.cursor_row();
      write_held_above(screen, row);
      write_cells(screen, row);
      entered_by_line_end_ = false;
      send();
      return;
    }
    leave_row(screen, screen.cursor_row(), true);
    entered_by_line_end_ = true;
    send();
  }

  void after_scroll(const Screen& screen) override {
    int top = screen.window_top();
    int bottom = screen.window_bottom();
    // A held row pushed off the window's top goes out now, with the held rows above it.
    if (rows_[top].held) {
      for (int row = 1; row <= top; ++row) {
        if (rows_[row].held) write_row(screen, row);
      }
    }
    for (int row = top; row < bottom; ++row) rows_[row] = rows_[row + 1];
    rows_[bottom] = RowState{};
    send();
  }

  void before_clear(const Screen& screen, bool whole_screen) override {
    leave_row(screen, screen.cursor_row(), false);
    write_held(screen, true);
    if (whole_screen) {
      write_footers(screen, Screen::kRows);
      rows_.fill(RowState{});
    } else {
      for (int row = screen.window_top(); row <= screen.window_bottom(); ++row) {
        rows_[row] = RowState{};
      }
    }
    entered_by_line_end_ = false;
    send();
  }

  void cursor_moved(const Screen& screen, int from_row) override {
    bool window_changed =
        screen.window_top() != window_top_ || screen.window_bottom() != window_bottom_;
    if (from_row != screen.cursor_row() || window_changed) {
      leave_row(screen, from_row, false);
      entered_by_line_end_ = false;
    }
    if (window_changed) {
      // The rows held for the old window lose their place; rows no longer below the window are
      // written after its content.
      write_held(screen, true);
      write_footers(screen, screen.window_bottom());
      window_top_ = screen.window_top();
      window_bottom_ = screen.window_bottom();
    }
    send();
  }

  void changed(const Screen&) override {}
  void bell(const Screen&) override {}

  void flush(const Screen&) override { send(); }

  void restore(const Screen& screen) override {
    leave_row(screen, screen.cursor_row(), false);
    write_held(screen, false);
    write_footers(screen, Screen::kRows);
    send();
  }

  // What stands on the screen was shown before (the drawn screen): only what comes is written.
  void take_over(const Screen& screen) override {
    for (int row = 1; row <= Screen::kRows; ++row) {
      rows_[row] = RowState{};
      rows_[row].written = true;
      rows_[row].text = screen.row_text(row);
    }
    window_top_ = screen.window_top();
    window_bottom_ = screen.window_bottom();
    entered_by_line_end_ = false;
  }

  void join_rows(bool on) override { joining_ = on; }

  void heading(std::string_view line) override {
    write_text(line);
    pending_ += '\n';
    send();
  }

  int error() const override { return target_.error(); }

 private:
  struct RowState {
    bool held = false;          // a blank row left behind, written before a row below it
    bool empty_line = false;    // held, and ended by a line end (not only reached by one)
    bool below_window = false;  // content left below the window, written when the window goes
    bool written = false;
    std::string text;  // as last written
  };

  bool unwritten(const Screen& screen, int row) const {
    std::string text = screen.row_text(row);
    return !text.empty() && (!rows_[row].written || text != rows_[row].text);
  }

  void leave_row(const Screen& screen, int row, bool by_line_end) {
    RowState& state = rows_[row];
    if (state.held) {
      state.empty_line = state.empty_line || by_line_end;
      return;
    }
    if (unwritten(screen, row)) {
      if (row > screen.window_bottom()) {
        state.below_window = true;
        return;
      }
      write_held_above(screen, row);
      write_row(screen, row);
    } else if ((by_line_end || entered_by_line_end_) && row <= screen.window_bottom() &&
               screen.row_text(row).empty()) {
      state.held = true;
      state.empty_line = by_line_end;
    }
  }

  // Writes the held rows above `row`, top to bottom: they come before it.
  void write_held_above(const Screen& screen, int row) {
    for (int above = 1; above < row; ++above) {
      if (rows_[above].held) write_row(screen, above);
    }
  }

  // Writes the held rows top to bottom, leaving out those after the last one that holds text (or,
  // with `keep_empty_lines`, that was ended as an empty line): nothing follows them here.
  void write_held(const Screen& screen, bool keep_empty_lines) {
    int last = 0;
    for (int row = 1; row <= Screen::kRows; ++row) {
      const RowState& state = rows_[row];
      if (state.held && (!screen.row_text(row).empty() || (keep_empty_lines && state.empty_line))) {
        last = row;
      }
    }
    for (int row = 1; row <= Screen::kRows; ++row) {
      if (!rows_[row].held) continue;
      if (row <= last) {
        write_row(screen, row);
      } else {
        rows_[row].held = false;
      }
    }
  }

  // Writes the rows kept below the window, down to `last_row`.
  void write_footers(const Screen& screen, int last_row) {
    for (int row = 1; row <= last_row; ++row) {
      if (!rows_[row].below_window) continue;
      rows_[row].below_window = false;
      if (unwritten(screen, row)) write_row(screen, row);
    }
  }

  void write_row(const Screen& screen, int row) {
    mark_written(screen, row);
    write_text(rows_[row].text);
    pending_ += '\n';
  }

  // The row's 80 cells, trailing blanks included, without a line end.
  void write_cells(const Screen& screen, int row) {
    mark_written(screen, row);
    std::string cells;
    for (int column = 1; column <= Screen::kColumns; ++column)
      cells += static_cast<char>(screen.cell(row, column).byte);
    write_text(cells);
  }

  void mark_written(const Screen& screen, int row) {
    RowState& state = rows_[row];
    state.text = screen.row_text(row);
    state.written = true;
    state.held = false;
    state.empty_line = false;
    state.below_window = false;
  }

  void write_text(std::string_view text) {
    for (char c : text) {
      auto byte = static_cast<std::uint8_t>(c);
      switch (bytes_) {
        case TranscriptBytes::pc:
          pending_ += c;
          break;
        case TranscriptBytes::utf8:
          pending_ += cp437_utf8(byte);
          break;
        case TranscriptBytes::ascii:
          pending_ += cp437_ascii(byte);
          break;
      }
    }
  }

  // After a failed write nothing more is written: the error is kept for the program.
  void send() { target_.send(pending_); }

  OutputTarget target_;
  TranscriptBytes bytes_;
  std::string pending_;
  bool joining_ = false;
  std::array<RowState, Screen::kRows + 1> rows_{};  // indexed by row from 1
  bool entered_by_line_end_ = false;
  int window_top_ = 1;
  int window_bottom_ = Screen::kRows;
};

}  // namespace

std::unique_ptr<ConsoleOutput> make_transcript_output(int fd) {
  return std::make_unique<TranscriptOutput>(
      fd, nullptr, locale_is_utf8() ? TranscriptBytes::utf8 : TranscriptBytes::ascii);
}

std::unique_ptr<ConsoleOutput> make_transcript_output(std::string* sink, TranscriptBytes bytes) {
  return std::make_unique<TranscriptOutput>(-1, sink, bytes);
}
