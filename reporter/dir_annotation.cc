// The DIR file annotation: every GIF entry whose picture is in the table gets its resolution tag,
// appended to the last line of its description or on a separate tag line below it.
#include "reporter/dir_annotation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/dir_line.h"
#include "board/resolution_tag.h"
#include "files/dos_files.h"
#include "files/dos_names.h"
#include "files/file_rewrite.h"
#include "files/text_files.h"
#include "process/fault.h"
#include "reporter/configuration.h"
#include "reporter/dir_work_file.h"
#include "reporter/screen_lines.h"
#include "reporter/text_format.h"
#include "text/blanks.h"

namespace {

constexpr std::uint64_t kLongestEmptyDirFile = 44;

// A line that starts with a blank or a "|" is no GIF entry (a colour code starts with "@"): most
// lines below an entry are told at once.
bool starts_as_no_entry(std::string_view line) {
  return line.empty() || line.front() == ' ' || line.front() == '|';
}

// Copies the DIR file into the work file, one line after another, as read.
// A line too long for a reader to hold (a caller's garbage) ends the copy there: true when it
// stopped at one, with the line's first piece in `piece`.
bool copy_to_work_file(dos::LineReader& dir_file, DirWorkFile& work_file, std::string& piece) {
  work_file.create();
  std::string_view line;
  bool line_ends = true;
  while (dir_file.borrow_piece(line, line_ends)) {
    if (!line_ends) {
      piece.assign(line);
      break;
    }
    work_file.append(line);
  }
  work_file.close();
  return !line_ends;
}

// A line too long to be held passes through unchanged, piece by piece, from its first piece on.
void pass_long_line(dos::LineReader& dir_file, std::string& piece, DirFileOutput& output) {
  output.write_piece(piece, false);
  bool line_ends = false;
  while (!line_ends && dir_file.read_piece(piece, line_ends)) output.write_piece(piece, line_ends);
}

// A small DIR file is left alone unless it holds a GIF entry line.
bool holds_gif_entry(const dos::PlannedFile& file) {
  dos::LineReader dir_file;
  dir_file.open_or_fault(file.target, file.name, /*stop_at_ctrl_z=*/true);
  std::string line;
  bool found = false;
  while (!found && dir_file.read_line(line)) found = is_gif_entry_line(line);
  dir_file.close();
  return found;
}

// One line of the work file as read: trailing blanks removed, its visible text and, in a
// description block, the tag it carries, with its place and the next line's. Borrowed from the
// work file (the visible text of a line with colour codes is made in `storage`, whose room
// stays from line to line).
struct BlockLine {
  std::string_view line;
  std::string_view visible;
  TagPlace place;
  std::int64_t at = 0;
  std::int64_t next = 0;
  std::string storage;
};

// `from` into `to` while the work file keeps what they borrow: a visible text made from colour
// codes is copied, as `from` makes the next line's in its place.
void keep_line(const BlockLine& from, BlockLine& to) {
  to.line = from.line;
  to.visible = from.visible;
  to.place = from.place;
  to.at = from.at;
  to.next = from.next;
  if (from.visible.data() == from.line.data()) return;
  to.storage.assign(from.visible);
  to.visible = to.storage;
  if (from.place.kind == TagPlace::Kind::appended || from.place.kind == TagPlace::Kind::tag_line) {
    const auto tag_at = static_cast<std::size_t>(from.place.tag.data() - from.visible.data());
    to.place.tag = to.visible.substr(tag_at, from.place.tag.size());
  }
}

// Enough to tell an entry line from the others: it runs for every DIR line.
void read_line_text(std::string_view raw, BlockLine& b) {
  b.line = without_trailing_blanks(raw);
  b.visible = visible_text(b.line, b.storage);
}

// The tag a line of a block carries. A column-34 resolution line counts as a tag, so that a
// block carries one tag, whichever tool wrote it, and pix-off takes out all that pixtal adds.
void find_block_tag(BlockLine& b) {
  b.place = find_tag(b.visible);
  if (b.place.kind == TagPlace::Kind::none && is_column_34_line(b.line)) {
    b.place.kind = TagPlace::Kind::column_34;
    b.place.tag = column_34_tag(b.line);
  }
}

// Passes the new lines of a stretch of the work file on and tells whether the tags change: the
// new lines are the old ones less their trailing blanks, no line more, no line less.
class TagChangeWatch final : public DirFileOutput {
 public:
  TagChangeWatch(DirWorkFile& work_file, DirFileOutput& output)
      : work_file_(work_file), output_(output) {}

  // The old line at `place` (trailing blanks removed) as the caller just read it, and the place
  // after it, borrowed until the next line is written: while the new lines keep step with the
  // old ones, the old line is compared as it stands instead of being read again.
  void at_hand(std::int64_t place, std::int64_t next, std::string_view line) {
    hand_place_ = place;
    hand_next_ = next;
    hand_line_ = line;
  }

  void write_line(std::string_view line) override {
    output_.write_line(line);
    if (!changes_) {
      if (hand_place_ == place_) {
        // Mostly the very line at hand, written as it stood.
        changes_ = (hand_line_.data() != line.data() || hand_line_.size() != line.size()) &&
                   hand_line_ != line;
        place_ = hand_next_;
      } else {
        changes_ = !work_file_.read_line(place_, old_) || without_trailing_blanks(old_) != line;
      }
    }
    hand_place_ = 0;
  }

  // After the stretch's last new line: an old line left over was taken out.
  bool changes() {
    if (!changes_) changes_ = work_file_.read_line(place_, old_);
    return changes_;
  }

 private:
  DirWorkFile& work_file_;
  DirFileOutput& output_;
  std::int64_t place_ = 1;
  std::string old_;
  bool changes_ = false;
  std::int64_t hand_place_ = 0;  // no place
  std::int64_t hand_next_ = 0;
  std::string_view hand_line_;
};

// The rewrite of one DIR file from its work file.
class Annotator {
 public:
  Annotator(RunState& state, Console& console, DirWorkFile& work_file, TagChangeWatch& dir_file)
      : state_(state), console_(console), work_file_(work_file), dir_file_(dir_file) {}

  void run() {
    RunningCount count(console_);
    std::int64_t place = 1;
    std::int64_t line_number = 0;
    for (;;) {
      current_.at = place;
      std::string_view raw;
      if (!work_file_.borrow_line(place, raw)) break;
      current_.next = place;
      count.set(++line_number);
      current_.line = without_trailing_blanks(raw);
      if (is_entry_of_picture(current_)) {
        find_block_tag(current_);
        process_block(place, line_number);
      } else {
        dir_file_.at_hand(current_.at, current_.next, current_.line);
        dir_file_.write_line(current_.line);
      }
    }
  }

 private:
  // A GIF entry line whose picture is in the table; its visible text is made only when the
  // line may be an entry.
  bool is_entry_of_picture(BlockLine& b) {
    if (starts_as_no_entry(b.line)) return false;
    b.visible = visible_text(b.line, b.storage);
    return is_gif_entry_text(b.visible) && find_picture(b.visible);
  }

  // The picture of a GIF entry: in the table under its base name, and of the entry's size when
  // the entry has a readable size field.
  bool find_picture(std::string_view visible) {
    const PictureRecord* found = state_.table.find(entry_base_name(visible));
    if (!found) return false;
    const PictureRecord& record = *found;
    const std::optional<std::string_view> size = entry_size(visible);
    if (size && !same_size(*size, record.filesize)) return false;
    resolution_tag(tag_, record.horizontal, record.vertical, record.colors);
    return true;
  }

  // Whether a stored size reads as an entry's size (its digits without leading zeros).
  bool same_size(std::string_view entry_digits, std::string_view stored) {
    // Stored right-aligned, mostly as blanks and then those very digits: told in two compares.
    static constexpr char kBlanks[] = "                                ";
    const std::size_t before = stored.size() - std::min(stored.size(), entry_digits.size());
    if (stored.ends_with(entry_digits) && before < sizeof kBlanks &&
        std::memcmp(stored.data(), kBlanks, before) == 0) {
      return true;
    }
    return entry_digits == significant_digits(stored);
  }

  // A stored size less its blanks and leading zeros ("0" for zero), as an entry's size reads.
  std::string_view significant_digits(std::string_view size) {
    // Stored right-aligned: the blanks stand before the digits.
    std::string_view digits = size.substr(std::min(size.find_first_not_of(' '), size.size()));
    if (digits.find(' ') != std::string_view::npos) {
      digits_ = remove_blanks(size);
      digits = digits_;
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos)
      return digits.substr(digits.empty() ? 0 : digits.size() - 1);
    return digits.substr(first);
  }

  // The description block of the entry (current_): the entry line, then the continuation lines
  // below it. `place` is the place of the line after the entry; it is left after the block's
  // last line. The block is read to find its tags, then written from the lines kept meanwhile
  // as the work file still has them, or else read again, so that no block, however long, is
  // held in memory.
  void process_block(std::int64_t& place, std::int64_t& line_number) {
    const std::int64_t first_place = current_.at;
    const std::uint64_t moved = work_file_.borrows_moved();
    const BlockTags tags = scan_block(place);
    const bool kept = tags.count <= kLinesKept && work_file_.borrows_moved() == moved;
    std::int64_t at = first_place;
    for (std::int64_t index = 0; index < tags.count; ++index) {
      BlockLine& b = kept ? kept_[static_cast<std::size_t>(index)] : later_;
      if (!kept) {
        std::string_view raw;
        later_.at = at;
        work_file_.borrow_line(at, raw);
        later_.next = at;
        read_line_text(raw, later_);
        find_block_tag(later_);
      }
      dir_file_.at_hand(b.at, b.next, b.line);
      write_block_line(b, index, tags);
    }
    line_number += tags.count - 1;
  }

  // The lines of a block and the one whose tag stays: the last that carries the current tag,
  // else the last that carries a stale one (to be replaced), or none (-1).
  struct BlockTags {
    std::int64_t count = 1;
    std::int64_t kept = -1;
  };

  BlockTags scan_block(std::int64_t& place) {
    BlockTags tags;
    std::int64_t current_tag = -1;
    std::int64_t any_tag = -1;
    auto note_tag = [&](const BlockLine& b, std::int64_t index) {
      if (b.place.kind == TagPlace::Kind::none) return;
      any_tag = index;
      if (b.place.tag == tag_) current_tag = index;
    };
    note_tag(current_, 0);
    keep_line(current_, kept_[0]);
    std::string_view raw;
    for (std::int64_t next = place; work_file_.borrow_line(next, raw);) {
      read_line_text(raw, later_);
      if (!is_continuation_text(later_.visible)) break;
      find_block_tag(later_);
      later_.at = place;
      later_.next = next;
      if (tags.count < kLinesKept) keep_line(later_, kept_[static_cast<std::size_t>(tags.count)]);
      note_tag(later_, tags.count++);
      place = next;
    }
    tags.kept = current_tag >= 0 ? current_tag : any_tag;
    return tags;
  }

  // A line of the block: the tag that stays is kept, or replaced where it stood; every other
  // tag goes; with no tag at all, the last line gets the current one. An entry line is never
  // taken out, whatever it looks like.
  void write_block_line(const BlockLine& b, std::int64_t index, const BlockTags& tags) {
    if (b.place.kind == TagPlace::Kind::none) {
      if (tags.kept < 0 && index == tags.count - 1) {
        place_tag(b.line, b.visible);
      } else {
        dir_file_.write_line(b.line);
      }
    } else if (index != tags.kept) {
      if (b.place.kind == TagPlace::Kind::appended) dir_file_.write_line(without_tag(b));
      if (b.place.kind == TagPlace::Kind::column_34 && index == 0) dir_file_.write_line(b.line);
    } else if (b.place.tag == tag_) {
      dir_file_.write_line(b.line);
    } else if (b.place.kind == TagPlace::Kind::column_34) {
      dir_file_.write_line(with_column_34_tag(b.line, tag_));
    } else if (b.place.kind == TagPlace::Kind::tag_line) {
      tag_line(form_, bar_column_for(b.place.bar_column), tag_);
      dir_file_.write_line(form_);
    } else {
      const std::string cut = without_tag(b);
      std::string storage;
      place_tag(cut, visible_text(cut, storage));
    }
  }

  // The line less its appended tag and the blanks before it; its colour codes stay.
  static std::string without_tag(const BlockLine& b) {
    return cut_visible(b.line, kTaggedLineLength - b.place.tag.size());
  }

  // A stale tag line keeps its "|" where it stood, while the new tag leaves room for a blank.
  int bar_column_for(int old_bar_column) const {
    const int tag_start = static_cast<int>(kTaggedLineLength - tag_.size()) + 1;
    return old_bar_column < tag_start - 1 ? old_bar_column : state_.settings.bar_column;
  }

  // The tag goes after the last line of the block, separated by at least one blank, or on a
  // separate tag line below it when it does not fit.
  // A line of 78 that ends in "]" and holds the current tag already carries it.
  void place_tag(std::string_view line, std::string_view visible) {
    const std::size_t append_limit = kTaggedLineLength - tag_.size();
    if (visible.size() == kTaggedLineLength && visible.back() == ']' &&
        visible.find(tag_) != std::string_view::npos) {
      dir_file_.write_line(line);
    } else if (visible.size() < append_limit && !is_bar_alone(visible)) {
      appended_form(form_, line, visible.size(), tag_);
      dir_file_.write_line(form_);
    } else {
      dir_file_.write_line(line);
      tag_line(form_, state_.settings.bar_column, tag_);
      dir_file_.write_line(form_);
    }
  }

  RunState& state_;
  Console& console_;
  DirWorkFile& work_file_;
  TagChangeWatch& dir_file_;
  std::string tag_;
  std::string digits_;  // a stored size's digits
  std::string form_;    // a tagged line made
  BlockLine current_;   // the line read last in order
  BlockLine later_;     // a line of the block, read ahead or again
  // The lines of a short block (most are) as they were read ahead.
  static constexpr std::int64_t kLinesKept = 16;
  std::array<BlockLine, kLinesKept> kept_;
};

// Where a first pass over a DIR file puts its new content: nowhere.
class NoOutput : public DirFileOutput {
 public:
  void write_line(std::string_view) override {}
  void write_piece(std::string_view, bool) override {}
};

// Times a DIR file is done again when it changes while it is rewritten, before it is left alone.
constexpr int kMostTries = 3;

// The new content of the DIR file read from `dir_file`, into `output`, with its progress lines
// on `console`. True when its tags change. The lines go through the work file in stretches
// between lines too long to be held, which pass through as they are.
bool annotate_content(RunState& state, Console& console, const std::string& name,
                      dos::LineReader& dir_file, DirWorkFile& work_file, DirFileOutput& output) {
  std::string piece;
  bool changes = false;
  for (bool first = true;; first = false) {
    const bool long_line = copy_to_work_file(dir_file, work_file, piece);
    if (first) {
      console.print_line("DONE");
      console.print_line("Adding resolutions to " + name);
      console.print("     Processing Line:");
    }
    work_file.open();
    TagChangeWatch watch(work_file, output);
    Annotator(state, console, work_file, watch).run();
    changes = watch.changes() || changes;
    work_file.close();
    if (!long_line) break;
    pass_long_line(dir_file, piece, output);
  }
  if (!dos::delete_file(dos::own_file(work_file.name())))
    system_fault("cannot delete", kDirWorkFileName);
  return changes;
}

// The DIR file opened as planned, with its status as read; false when its name no longer leads
// to the planned file.
bool open_planned(const dos::PlannedFile& file, dos::LineReader& dir_file,
                  dos::FileStatus& as_read) {
  if (!dos::still_planned(file)) return false;
  dir_file.open_or_fault(file.target, file.name, /*stop_at_ctrl_z=*/true);
  if (!dir_file.status(as_read)) system_fault("cannot read", file.name);
  return as_read.same_file(file.status);
}

bool is_empty_dir_file(const dos::PlannedFile& file, const dos::FileStatus& as_read) {
  return as_read.size <= kLongestEmptyDirFile && !holds_gif_entry(file);
}

// The first pass over a DIR file the run may not replace: whether the run would change its tags.
bool would_change(RunState& state, const dos::PlannedFile& file, DirWorkFile& work_file) {
  dos::LineReader dir_file;
  dos::FileStatus as_read;
  // A file replaced meanwhile is left as it is by the run.
  if (!open_planned(file, dir_file, as_read) || is_empty_dir_file(file, as_read)) return false;
  Console unseen;  // the first pass shows nothing
  NoOutput nowhere;
  return annotate_content(state, unseen, file.name, dir_file, work_file, nowhere);
}

// One pass over a DIR file into the destination.
DirOutcome annotate_dir_file_once(RunState& state, dos::PlannedFile& file,
                                  DirDestination& destination, DirWorkFile& work_file) {
  Console& console = state.console;
  console.new_line();
  console.print("Processing DIR file " + file.name + ":");
  move_to_status_column(console);

  dos::LineReader dir_file;
  dos::FileStatus as_read;
  if (!open_planned(file, dir_file, as_read)) {
    console.new_line();
    return DirOutcome::replaced;
  }
  if (is_empty_dir_file(file, as_read)) {
    dir_file.close();
    console.new_line();
    console.print_line("   DIR file " + file.name + " was empty.  No resolutions to add there.");
    return DirOutcome::done;
  }
  const std::unique_ptr<DirSink> sink = destination.start(file, as_read);
  const bool changes = annotate_content(state, console, file.name, dir_file, work_file, *sink);
  dir_file.close();
  // Text after a Ctrl-Z is not read as lines, but it is the callers' and stays as it is.
  const DirOutcome outcome = sink->finish(changes, dir_file.ctrl_z_offset());
  if (outcome != DirOutcome::done) {
    console.new_line();
    return outcome;
  }
  show_done(console, "DONE      ");
  return outcome;
}

void show_left_caution(RunState& state, const std::string& text) {
  Console& console = state.console;
  console.set_colour(14);
  console.print_whole_line("Caution:  DIR file " + text);
  console.set_colour(3);
  ++state.dir_files_left;
}

void show_replaced_caution(RunState& state, const dos::PlannedFile& file) {
  show_left_caution(state, file.name +
                               " no longer names the file that was checked; it was left as it "
                               "is, without new tags.");
}

// A DIR file that changes while it is rewritten is done again from its new content; one that
// keeps changing, or that can no longer be done as planned, is left as it is, with a caution.
void annotate_dir_file(RunState& state, dos::PlannedFile& file, DirDestination& destination,
                       DirWorkFile& work_file) {
  for (int tries = 1;; ++tries) {
    switch (annotate_dir_file_once(state, file, destination, work_file)) {
      case DirOutcome::done:
        return;
      case DirOutcome::changed_meanwhile:
        // The name may now hold another file (saved over it): done again only as checked anew.
        if (tries < kMostTries && dos::replan(file)) continue;
        if (tries < kMostTries) return show_replaced_caution(state, file);
        return show_left_caution(state, file.name +
                                            " kept changing while it was rewritten (uploads); it "
                                            "was left as it was, without new tags.");
      case DirOutcome::replaced:
        // Done again from its new state, as checked anew.
        if (tries < kMostTries && dos::replan(file)) continue;
        return show_replaced_caution(state, file);
      case DirOutcome::busy:
        return show_left_caution(state, file.name +
                                            " is busy: another run of pixtal or pix-off holds it; "
                                            "it was left as it was, without new tags.");
      case DirOutcome::may_not_write:
        return show_left_caution(state, file.name +
                                            " changed during the run and now needs new tags, but "
                                            "it may not be rewritten; it was left as it was.");
    }
  }
}

}  // namespace

bool is_gif_entry_line(std::string_view line) {
  return is_gif_entry_text(visible_text(trim_right(line)));
}

void annotate_dir_files(RunState& state, DirPlan& plan, DirDestination& destination) {
  Console& console = state.console;
  console.new_line();
  console.print("Processing configuration file " + state.settings.dir_list_name + ":");
  move_to_status_column(console);
  console.print_line("DONE");
  // One work file for every DIR file in turn: the room of its records is made once.
  DirWorkFile work_file(state.work_name(kDirWorkFileName));
  refuse_unwritable_changes(
      plan, [&](const dos::PlannedFile& file) { return would_change(state, file, work_file); });
  for_each_planned(plan, [&](dos::PlannedFile& file) {
    annotate_dir_file(state, file, destination, work_file);
  });
  console.new_line();
}
