// Test support: libvterm as the terminal, and the model's screen as it should show there.
#include "tests/support/terminal_emulator.h"

#include <vterm.h>

#include <array>
#include <set>

#include "console/cp437.h"
#include "console/terminfo.h"

namespace testing_support {

namespace {

// DOS colour numbers 0 to 7 as ANSI indexes.
constexpr std::array<int, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

// Feeds terminal bytes to libvterm and checks them in two ways. differences compares the cells
// shown with the console's screen model, translated to what a terminal of so many colours should
// show. sequences_not_in_entry splits the raw bytes with control_sequences and looks up each piece
// among those the terminfo entry can produce. libvterm calls on_bell with the address of the
// emulator's bells_, so each emulator keeps its own count. The cell, row and cursor readers report
// the state left by the bytes fed so far.
int on_bell(void* user) {
  ++*static_cast<int*>(user);
  return 1;
}

// The order is that of libvterm's struct, with the bell fifth. The other events are not needed, as
// cells are read on demand.
const VTermScreenCallbacks kCallbacks = {nullptr, nullptr, nullptr, nullptr,
                                         on_bell, nullptr, nullptr, nullptr};

// The default test comes first because a default colour still carries an ordinary colour value
// beside its flag, and would otherwise pass for a chosen one.
int colour_index(const VTermColor& colour, bool background) {
  if (background ? VTERM_COLOR_IS_DEFAULT_BG(&colour) : VTERM_COLOR_IS_DEFAULT_FG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // an RGB colour: never sent
}

// A cell never written and a no-break space look like a space on the screen, so the three count as
// one.
bool blank(char32_t glyph) {
  return glyph == 0 || glyph == U' ' || glyph == U'\u00a0';
}

// The first byte tells the length and each later byte carries six bits: U+2588 becomes e2 96 88.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

std::string describe(const ShownCell& cell) {
  std::string out = "'";
  append_utf8(out, cell.glyph == 0 ? U' ' : cell.glyph);
  out += "' fg " + std::to_string(cell.foreground) + " bg " + std::to_string(cell.background);
  if (cell.bold) out += " bold";
  if (cell.blink) out += " blink";
  return out;
}

}  // namespace

TerminalEmulator::TerminalEmulator(int rows, int columns) : terminal_(vterm_new(rows, columns)) {
  vterm_set_utf8(terminal_, 1);
  VTermScreen* screen = vterm_obtain_screen(terminal_);
  // libvterm keeps the address of bells_, which stays valid because the emulator can be neither
  // copied nor moved.
  vterm_screen_set_callbacks(screen, &kCallbacks, &bells_);
  vterm_screen_reset(screen, 1);
}

TerminalEmulator::~TerminalEmulator() {
  vterm_free(terminal_);
}

void TerminalEmulator::feed(std::string_view bytes) {
  vterm_input_write(terminal_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(vterm_obtain_screen(terminal_));
}

ShownCell TerminalEmulator::cell(int row, int column) const {
  VTermScreenCell cell{};
  // libvterm counts from 0, so row 1, column 1 is its 0, 0.
  vterm_screen_get_cell(vterm_obtain_screen(terminal_), VTermPos{row - 1, column - 1}, &cell);
  ShownCell shown;
  // The base character alone; combining characters that follow it in the cell are not compared.
  shown.glyph = cell.chars[0];
  shown.foreground = colour_index(cell.fg, false);
  shown.background = colour_index(cell.bg, true);
  shown.bold = cell.attrs.bold;
  shown.blink = cell.attrs.blink;
  return shown;
}

// Appends every column, then cuts the text back to kept, its length in bytes after the last glyph
// that is not blank. Blanks between glyphs thus stay: "A", a space and U+2588 give 1 + 1 + 3 = 5
// bytes, and the spaces after them go.
std::string TerminalEmulator::row_text(int row) const {
  int rows = 0;
  int columns = 0;
  vterm_get_size(terminal_, &rows, &columns);
  std::string text;
  std::size_t kept = 0;
  for (int column = 1; column <= columns; ++column) {
    char32_t glyph = cell(row, column).glyph;
    append_utf8(text, blank(glyph) ? U' ' : glyph);
    if (!blank(glyph)) kept = text.size();
  }
  text.resize(kept);
  return text;
}

int TerminalEmulator::cursor_row() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return position.row + 1;
}

int TerminalEmulator::cursor_column() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return position.col + 1;
}

// Builds the wanted cell from the model's DOS attributes and compares it with the emulator's.
// Differing cells past the limit are passed over without a description, so a wholly wrong screen
// still gives a short report. With a limit above 0, an empty result means that the screens agree.
std::vector<std::string> differences(const TerminalEmulator& terminal, const Screen& screen,
                                     int colours, int limit) {
  std::vector<std::string> found;
  int count = 0;
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& model = screen.cell(row, column);
      ShownCell want;
      want.glyph = cp437_to_unicode(model.byte);
      bool blank_cell = model.byte == 0 || model.byte == ' ' || model.byte == 255;
      // The low four bits are the colour and the next one is blink: 28 is colour 12, blinking.
      int colour = model.foreground & 15;
      bool bright = colour >= 8;
      // Colour 12 is bright, with 4 as its base: 16 colours give 8 + kAnsiColour[4] = 9 and no
      // bold, 8 colours give 1 and bold, and without colours the foreground stays -1 with bold.
      if (colours >= 16) {
        want.foreground = bright ? 8 + kAnsiColour[colour - 8] : kAnsiColour[colour];
      } else if (colours >= 8) {
        want.foreground = kAnsiColour[colour & 7];
        want.bold = bright;
      } else {
        want.bold = bright;
      }
      want.blink = (model.foreground & 16) != 0;
      // The background indexes a table of eight, so the model must keep it within 0 to 7.
      want.background = colours >= 8 ? kAnsiColour[model.background] : -1;
      ShownCell got = terminal.cell(row, column);
      bool same = got.background == want.background;
      // A blank shows nothing but its background, so its other attributes may differ.
      if (blank_cell) {
        same = same && blank(got.glyph);
      } else {
        same = same && got.glyph == want.glyph && got.foreground == want.foreground &&
               got.bold == want.bold && got.blink == want.blink;
      }
      if (!same && count++ < limit) {
        found.push_back("row " + std::to_string(row) + " column " + std::to_string(column) +
                        ": shows " + describe(got) + ", model " + describe(want));
      }
    }
  }
  return found;
}

// Printable text is skipped. In ESC [ 1 ; 5 H A CR the parameters are passed over up to H, the
// first byte from 0x40 to 0x7e, which gives the whole sequence; A is dropped and CR stands alone.
std::vector<std::string> control_sequences(std::string_view bytes) {
  std::vector<std::string> sequences;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Taken as unsigned, so that UTF-8 bytes from 0x80 up are not mistaken for control bytes.
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte != 0x1b) {
      if (byte < 0x20 || byte == 0x7f) sequences.emplace_back(1, bytes[i]);
      continue;
    }
    std::size_t end = i + 1;
    if (end < bytes.size() && bytes[end] == '[') {
      ++end;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) ++end;
    } else if (end < bytes.size() && (bytes[end] == '(' || bytes[end] == ')')) {
      ++end;  // a character set: one byte more
    }
    // end is the place of the last byte, hence the + 1. Where the text stops inside a sequence,
    // substr takes what there is.
    sequences.emplace_back(bytes.substr(i, end - i + 1));
    i = end;
  }
  return sequences;
}

// Compares by exact text, so a sequence with the same effect but other spelling is named, and one
// sent twice is named twice.
std::vector<std::string> sequences_not_in_entry(std::string_view bytes, const std::string& type) {
  auto entry = Terminfo::load(type);
  // Returned as an entry of the list, so a test that expects an empty list fails with the reason.
  if (entry == nullptr) return {"no terminfo entry for " + type};
  std::set<std::string> allowed;
  // A capability may hold several sequences, so it is split just as the output is, and each part
  // is allowed by itself.
  auto allow = [&allowed](const std::string& sequence) {
    for (const std::string& part : control_sequences(sequence)) allowed.insert(part);
  };
  for (const std::string* fixed :
       {&entry->reset_attributes(), &entry->bold(), &entry->blink(), &entry->clear_screen(),
        &entry->carriage_return(), &entry->index(), &entry->bell(), &entry->cursor_visible()})
    allow(*fixed);
  // Stops at the 16 DOS colours even where the entry has 256, so higher colour numbers are not
  // allowed by this loop.
  for (int colour = 0; colour < entry->colours() && colour < 16; ++colour) {
    allow(entry->foreground(colour));
    allow(entry->background(colour));
  }
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column)
      allow(entry->cursor_address(row, column));
    // The bottom starts at the top row, so a region turned upside down is not allowed.
    for (int bottom = row; bottom <= Screen::kRows; ++bottom)
      allow(entry->scroll_region(row, bottom));
  }
  std::vector<std::string> outside;
  for (const std::string& sequence : control_sequences(bytes)) {
    if (!allowed.count(sequence)) outside.push_back(sequence);
  }
  return outside;
}

}  // namespace testing_support
