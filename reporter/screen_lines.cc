// Centred lines, the status column and running counts on pixtal's screen.
#include "reporter/screen_lines.h"

#include <charconv>
#include <string>

void centre_line(Console& console, std::string_view text) {
  int room = Screen::kColumns - static_cast<int>(text.size());
  int blanks = room / 2;
  // An odd room lies halfway between two whole numbers: the even one is taken.
  if (room > 0 && room % 2 != 0 && blanks % 2 != 0) ++blanks;
  if (blanks < 0) blanks = 0;
  console.print(std::string(static_cast<std::size_t>(blanks), ' '));
  console.print_line(text);
}

void move_to_status_column(Console& console) {
  if (console.column() > kStatusColumn) console.new_line();
  int blanks = kStatusColumn - console.column();
  if (blanks > 0) console.print(std::string(static_cast<std::size_t>(blanks), ' '));
}

void show_count(Console& console, std::int64_t count) {
  console.move_to(console.row(), kStatusColumn);
  // Shown for every DIR line and every picture: formatted in place, without strings.
  char text[24];
  char* end = text;
  if (count >= 0) *end++ = ' ';
  end = std::to_chars(end, text + sizeof text - 1, count).ptr;
  *end++ = ' ';
  console.print(std::string_view(text, static_cast<std::size_t>(end - text)));
}

RunningCount::~RunningCount() {
  if (steps_ == 0) return;
  try {
    show();
  } catch (...) {
    // Unwinding already: the screen is what it was.
  }
}

void RunningCount::show() {
  if (count_ == shown_) return;
  show_count(console_, count_);
  shown_ = count_;
}

void show_done(Console& console, std::string_view done_text) {
  // A running count drawn at a bounded rate shows its last value before DONE takes its place.
  console.flush();
  console.move_to(console.row(), kStatusColumn);
  console.print_line(done_text);
}
