// The console: every operation goes to the screen model, then to the output that draws it.
#include "console/console.h"

#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/terminal_output.h"
#include "console/terminfo.h"
#include "console/transcript_output.h"
#include "process/fault.h"
#include "process/interrupt.h"

namespace {

// The terminal's size, or 0 x 0 when standard output is no terminal.
winsize terminal_size() {
  winsize size{};
  if (isatty(STDOUT_FILENO) != 1 || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  return size;
}

// The 0 x 0 of an output that is no terminal fails here, which leads to the transcript.
bool fits(const winsize& size) {
  return size.ws_col >= Screen::kColumns && size.ws_row >= Console::kTerminalRows;
}

}  // namespace

// Without an output only the screen model is kept, which is why the operations below test output_
// before using it.
Console::Console() {
  screen_.set_observer(this);
}

Console::Console(std::unique_ptr<ConsoleOutput> output, int rows, bool on_terminal)
    : screen_(rows), output_(std::move(output)), on_terminal_(on_terminal) {
  screen_.set_observer(this);
}

std::unique_ptr<Console> Console::on_standard_output() {
  winsize size = terminal_size();
  const char* type = getenv("TERM");
  std::unique_ptr<Terminfo> entry;
  // The terminal's description is loaded only when the size fits; a null entry, like one that
  // cannot draw the screen, selects the transcript below.
  if (fits(size)) entry = Terminfo::load(type == nullptr ? "" : type);
  if (entry != nullptr && entry->draws_screen()) {
    // The model gets no more rows than the terminal has and no more than Screen::kRows; the output
    // is told the terminal's full size separately.
    int rows = std::min<int>(size.ws_row, Screen::kRows);
    install_interrupt_handlers();
    return std::unique_ptr<Console>(
        new Console(make_terminal_output(STDOUT_FILENO, std::move(entry), size.ws_row, size.ws_col),
                    rows, true));
  }
  return std::unique_ptr<Console>(
      new Console(make_transcript_output(STDOUT_FILENO), Screen::kRows, false));
}

// Counts as not on a terminal, so catch_up() does nothing and the given output is never exchanged
// for another.
std::unique_ptr<Console> Console::with_output(std::unique_ptr<ConsoleOutput> output, int rows) {
  return std::unique_ptr<Console>(new Console(std::move(output), rows, false));
}

Console::~Console() {
  if (output_ == nullptr || restored_) return;
  // A console left by an exception still gives the terminal back; nothing may escape from here.
  try {
    output_->restore(screen_);
  } catch (...) {
  }
}

void Console::clear_screen() {
  // Comes first so that the clearing goes to the output that is in use from now on. before_clear()
  // then still sees the old contents, as the model is cleared only after it.
  catch_up();
  if (output_) output_->before_clear(screen_, true);
  screen_.clear_screen();
  changed();
}

void Console::set_window(int top, int bottom) {
  // Taken before the model changes, because the output is told which row the cursor came from.
  int from_row = screen_.cursor_row();
  screen_.set_window(top, bottom);
  moved(from_row);
}

void Console::clear_window() {
  catch_up();
  if (output_) output_->before_clear(screen_, false);
  screen_.clear_window();
  changed();
}

// Nothing is sent here: the output gets the screen itself with the next change and can read the
// colour from it.
void Console::set_colour(int foreground) {
  screen_.set_colour(foreground);
}

void Console::set_background(int background) {
  screen_.set_background(background);
}

void Console::set_border(int) {}

void Console::move_to(int row, int column) {
  int from_row = screen_.cursor_row();
  screen_.move_to(row, column);
  moved(from_row);
}

void Console::print(std::string_view bytes) {
  if (bytes.empty()) return;
  screen_.put(bytes);
  changed();
}

void Console::new_line() {
  screen_.new_line();
  changed();
}

void Console::log_heading(std::string_view line) {
  // on_terminal_ stays true while a transcript stands in for a terminal that became too small, so
  // headings are left out there too.
  if (output_ && !on_terminal_) output_->heading(line);
}

void Console::print_line(std::string_view bytes) {
  print(bytes);
  new_line();
}

void Console::print_whole_line(std::string_view bytes) {
  if (output_) output_->join_rows(true);
  print(bytes);
  if (output_) output_->join_rows(false);
  // Outside the joined part, so the line's own end is not joined to what follows.
  new_line();
}

void Console::bell() {
  // Counted even when there is no output to sound it.
  ++bells_;
  catch_up();
  if (output_) output_->bell(screen_);
}

void Console::flush() {
  catch_up();
  if (output_) output_->flush(screen_);
}

void Console::restore() {
  if (output_) output_->restore(screen_);
  // Keeps the destructor from restoring a second time; any later change or cursor move clears it
  // again.
  restored_ = true;
}

// Exchanges or redraws the output after the program was continued or the window resized. It runs
// at the start of an operation or after the model has changed, not from the screen's callbacks, so
// the output is not exchanged while the model is halfway through a change.
void Console::catch_up() {
  if (!on_terminal_) return;
  bool continued = take_continued();
  // Both are asked before the test; joined with || the second would be skipped whenever the first
  // is true.
  bool resized = take_resized();
  if (!continued && !resized) return;
  // The window must hold all rows of the model, which may be more than the minimum fits() asks
  // for.
  bool window_fits = fits(terminal_size()) && terminal_size().ws_row >= screen_.rows();
  if (set_aside_ == nullptr && !window_fits) {
    // Too small for the screen: the terminal given back, the run goes on as a transcript.
    output_->restore(screen_);
    // Kept rather than destroyed, so the same terminal output can return; a non-null set_aside_
    // marks that a transcript is in use.
    set_aside_ = std::move(output_);
    output_ = make_transcript_output(STDOUT_FILENO);
    output_->take_over(screen_);
  } else if (set_aside_ != nullptr && window_fits && output_->error() == 0) {
    // Large enough again: the transcript's last lines out, the screen drawn anew. (A transcript
    // that could not be written stays, so its error is not lost.)
    output_->restore(screen_);
    // The move destroys the transcript and leaves set_aside_ null, so the terminal counts as in
    // use again.
    output_ = std::move(set_aside_);
    output_->take_over(screen_);
  } else if (set_aside_ == nullptr) {
    // The window still fits, so the same output takes the screen over anew. While a transcript is
    // in use and the window stays too small, nothing is done.
    output_->take_over(screen_);
  }
}

int Console::output_error() const {
  // An error of the terminal set aside comes before one of the transcript that replaced it.
  if (set_aside_ != nullptr && set_aside_->error() != 0) return set_aside_->error();
  return output_ ? output_->error() : 0;
}

void Console::check_output() const {
  int error = output_error();
  if (error == 0) return;
  // Put back because calls made since the failed write may have changed errno.
  errno = error;
  system_fault("Cannot write", "standard output");
}

void Console::before_line_end(const Screen& screen) {
  if (output_) output_->before_line_end(screen);
}

void Console::after_scroll(const Screen& screen) {
  if (output_) output_->after_scroll(screen);
}

void Console::changed() {
  // The terminal has to be given back again once something new is shown after a restore.
  restored_ = false;
  catch_up();
  if (output_) output_->changed(screen_);
}

void Console::moved(int from_row) {
  restored_ = false;
  catch_up();
  if (output_) output_->cursor_moved(screen_, from_row);
}
