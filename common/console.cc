// The console: every operation goes to the screen model, then to the output that draws it.
#include "common/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "common/terminal_output.h"
#include "common/transcript_output.h"

// Applies drawing operations to the screen model first and then tells the output, if there is one,
// so that it reads the new state; clears are announced beforehand, while the old content can still
// be read. Line ends and scrolls come back from the model as observer calls and are passed on.
// changed() and moved() reset restored_, which tells the destructor whether the terminal is still
// to be given back.
Console::Console() {
  screen_.set_observer(this);
}

Console::Console(std::unique_ptr<ConsoleOutput> output) : output_(std::move(output)) {
  // The model keeps this address, so a Console must stay where it was built; copying is deleted
  // and the factories return pointers.
  screen_.set_observer(this);
}

std::unique_ptr<Console> Console::on_standard_output() {
  winsize size{};
  // size is read only once the ioctl has succeeded; any failed test leads to the transcript.
  if (isatty(STDOUT_FILENO) == 1 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
      size.ws_col >= Screen::kColumns && size.ws_row >= Screen::kRows) {
    return std::unique_ptr<Console>(new Console(make_terminal_output(STDOUT_FILENO)));
  }
  return std::unique_ptr<Console>(new Console(make_transcript_output(STDOUT_FILENO)));
}

std::unique_ptr<Console> Console::with_output(std::unique_ptr<ConsoleOutput> output) {
  return std::unique_ptr<Console>(new Console(std::move(output)));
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
  if (output_) output_->before_clear(screen_, true);
  screen_.clear_screen();
  changed();
}

void Console::set_window(int top, int bottom) {
  // Taken before the model changes, as the output needs the row that the cursor left.
  int from_row = screen_.cursor_row();
  screen_.set_window(top, bottom);
  moved(from_row);
}

void Console::clear_window() {
  if (output_) output_->before_clear(screen_, false);
  screen_.clear_window();
  changed();
}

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
  // Only the text is skipped: print_line("") still ends a line.
  if (bytes.empty()) return;
  screen_.put(bytes);
  changed();
}

void Console::new_line() {
  screen_.new_line();
  changed();
}

void Console::print_line(std::string_view bytes) {
  print(bytes);
  new_line();
}

void Console::bell() {
  ++bells_;
  if (output_) output_->bell(screen_);
}

void Console::flush() {
  if (output_) output_->flush(screen_);
}

void Console::restore() {
  if (output_) output_->restore(screen_);
  // Set last, so that if the output throws, the destructor tries again.
  restored_ = true;
}

void Console::before_line_end(const Screen& screen) {
  if (output_) output_->before_line_end(screen);
}

void Console::after_scroll(const Screen& screen) {
  if (output_) output_->after_scroll(screen);
}

void Console::changed() {
  restored_ = false;
  if (output_) output_->changed(screen_);
}

void Console::moved(int from_row) {
  restored_ = false;
  if (output_) output_->cursor_moved(screen_, from_row);
}
