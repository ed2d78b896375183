// pixtal --check's report: the DIR files as a run would leave them, as unified diffs made as the
// annotation goes, then the picture folders, the DIR entries and the lists the run would write.
#include "reporter/check_report.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "board/dir_line.h"
#include "files/dos_files.h"
#include "files/dos_names.h"
#include "files/text_files.h"
#include "reporter/configuration.h"
#include "reporter/entry_verdict.h"
#include "reporter/folder_listing.h"
#include "reporter/short_name.h"
#include "text/blanks.h"

namespace {

using File = PictureFindings::File;

// The length test asks for at least one character before the extension, so a file named just
// ".gif" does not count.
bool ends_in_gif(std::string_view name) {
  return name.size() > 4 && dos::equal_folded(name.substr(name.size() - 4), ".GIF");
}

// "trailing blanks", "line ends" or both.
std::string cosmetic_changes(const DirFileDiff::Outcome& outcome) {
  if (outcome.trailing_blanks && outcome.line_ends) return "trailing blanks and line ends";
  return outcome.trailing_blanks ? "trailing blanks" : "line ends";
}

}  // namespace

// The new content of one DIR file, compared as it comes; its hunks go into the report at once.
class CheckReport::CheckedDirFile : public DirFileOutput {
 public:
  // Both callbacks hold `this`, so the object must stay where it was made; `open_` keeps it on the
  // heap. The first callback receives the hunks, the second the lines from which the off-line and
  // untagged lists are filled.
  CheckedDirFile(CheckReport& report, std::string name, const std::string& file_name)
      : report_(report),
        name_(std::move(name)),
        diff_(
            dos::resolve(file_name), file_name, [this](const DiffHunk& hunk) { show(hunk); },
            [this](std::string_view line) { report_.entry_line(name_, line); }) {}

  void write_line(std::string_view line) override { diff_.write_line(line); }
  void write_piece(std::string_view piece, bool line_ends) override {
    diff_.write_piece(piece, line_ends);
  }
  // `finish()` runs before `dir_file_done()` is entered, so a hunk it still delivers comes out
  // ahead of the file's summary line.
  void end() override { report_.dir_file_done(name_, diff_.finish()); }

 private:
  void show(const DiffHunk& hunk) {
    ReportWriter& out = report_.report_;
    // The two name lines wait for the first hunk, so a file without hunks gets no diff header.
    if (!shown_) {
      out.gap();
      out.line("--- " + name_);
      out.line("+++ " + name_ + " after the run");
      shown_ = true;
    }
    out.line(hunk_header(hunk));
    for (const DiffLine& line : hunk.lines) out.line(std::string(1, line.kind) + line.text);
  }

  CheckReport& report_;
  std::string name_;
  DirFileDiff diff_;
  bool shown_ = false;
};

CheckReport::CheckReport(TextOutput& out, const std::string& work_folder)
    : report_(out),
      off_line_(work_folder + "/off-line.list"),
      untagged_(work_folder + "/untagged.list") {}

// Defined here because `open_` needs the complete `CheckedDirFile` to delete it, and the header
// only declares that class.
CheckReport::~CheckReport() = default;

void CheckReport::heading() {
  // Several paths ask for the heading, and the first one writes it. By then `config_name_` must be
  // set, as a later change would not show.
  if (heading_written_) return;
  heading_written_ = true;
  report_.line("pixtal --check" + (config_name_.empty() ? "" : " " + config_name_) +
               ": what a run would do; nothing has been written.");
  report_.gap();
}

void CheckReport::configuration_read(const RunState& state) {
  configuration_read_ = true;
  config_name_ = state.settings.config_name;
  gif_dirs_ = state.settings.gif_dirs;
  dir_names_ = state.dir_files;
  // One flag for each DIR file, by its place in the list; `write()` reads the files still unmarked
  // itself.
  annotated_.assign(dir_names_.size(), false);
}

void CheckReport::scanned(const ScannedFile& file) {
  findings_.add(file);
}

// The DIR files of the list before `name` that the annotation left alone.
void CheckReport::dir_files_before(const std::string& name) {
  heading();
  // Stops at `name` without passing it: with A, B, C listed and A next, asking for C reports A and
  // B and leaves `next_dir_` at C. A name that is not found runs to the end of the list, which is
  // how `write()` reports the rest.
  while (next_dir_ < dir_names_.size() && dir_names_[next_dir_] != name)
    report_.line(dir_names_[next_dir_++] + ": no change");
}

DirFileOutput& CheckReport::new_content(const std::string& name, const std::string& file_name) {
  dir_files_before(name);
  if (next_dir_ < dir_names_.size()) annotated_[next_dir_] = true;
  // Set before the diff is made, so that if its constructor throws, `write()` can still say which
  // file was being annotated.
  annotating_ = name;
  open_ = std::make_unique<CheckedDirFile>(*this, name, file_name);
  return *open_;
}

void CheckReport::dir_file_done(const std::string& name, const DirFileDiff::Outcome& outcome) {
  // Moves past the file that `dir_files_before()` stopped at, so it is not reported again as
  // unchanged.
  if (next_dir_ < dir_names_.size()) ++next_dir_;
  annotating_.clear();
  if (outcome.lines_change) {
    ++changed_;
    report_.line(name + ": " + outcome.tags);
    if (outcome.trailing_blanks || outcome.line_ends)
      report_.line("(and " + cosmetic_changes(outcome) + " change on other lines)");
    report_.gap();
  } else {
    // Only trailing blanks or line ends would differ: a run leaves the file as it is.
    report_.line(name + ": no change");
  }
}

// One line of a DIR file as it is: an entry that gets no tag goes into its list.
void CheckReport::entry_line(const std::string& dir_name, std::string_view line) {
  // The verdict rests on `findings_`, so the scan's files must have been added before any entry is
  // judged. Kinds other than the two below add nothing to the lists.
  const EntryVerdict verdict = entry_verdict(visible_text(line), findings_);
  if (verdict.kind == EntryVerdict::Kind::off_line) off_line_.add(dir_name + ": " + verdict.name);
  if (verdict.kind == EntryVerdict::Kind::untagged)
    untagged_.add(dir_name + ": " + verdict.name + ": " + verdict.why);
}

// The entries of a DIR file the annotation did not read (no picture was loaded, or it is empty).
void CheckReport::entries_of(const std::string& dir_name) {
  dos::LineReader reader;
  reader.open_or_fault(trim_right(dir_name), /*stop_at_ctrl_z=*/true);
  std::string piece;
  bool line_ends = true;
  bool whole = true;  // the piece starts its line
  while (reader.read_piece(piece, line_ends)) {
    // A line that comes in several pieces is not judged at all: its first piece has `line_ends`
    // false and its later ones have `whole` false. After the pieces "ab" (unfinished) and "cd"
    // (finished), `whole` is true again and the next line counts.
    if (whole && line_ends) entry_line(dir_name, trim_right(piece));
    whole = line_ends;
  }
  reader.close();
}

void CheckReport::error(std::string_view first, std::string_view second) {
  // A non-empty `stop_lines_` is also what tells `write()` that the run stopped.
  stop_lines_ = {std::string(first), std::string(second)};
}

void CheckReport::fault(std::string_view message) {
  // Replaces the lines of an earlier error, so the report ends with the fault alone.
  stop_lines_ = {"pixtal: " + std::string(message)};
}

// The folders the scan found missing, with the cause.
void CheckReport::write_missing_folders(const RunState& state) {
  std::vector<std::string> missing;
  for (const std::string& entry : state.missing_folders) {
    // The state holds just the folder names, so each folder is listed again here to learn the
    // cause.
    const int error = dos::list_folder(trim(entry)).error;
    missing.push_back(trim(entry) +
                      (error == ENOENT || error == ENOTDIR || error == 0
                           ? ": does not exist"
                           : std::string(": cannot be read (") + std::strerror(error) + ")"));
  }
  report_.section("Picture folders that do not exist or cannot be read:", missing);
}

// What the lister's DOS search does not see of each folder, with an 8.3 name to give it.
void CheckReport::write_hidden_files() {
  std::vector<std::string> hidden;
  std::set<std::string> folders_done;
  for (const std::string& entry : gif_dirs_) {
    const std::string folder = trim(entry);
    // Compares resolved paths, so a folder configured twice under different spellings is handled
    // once.
    if (!folders_done.insert(dos::resolve(folder).text()).second) continue;
    const dos::FolderListing listing = dos::list_folder(folder);
    if (listing.error != 0) continue;
    // Holds the names as the host spells them, because they are looked up below with names from
    // the host's own listing.
    std::set<std::string> seen_host_names;
    dos::DirectorySearch search;
    if (search.find_first(in_folder(folder, "*.gif"))) {
      do {
        seen_host_names.insert(search.found().host_name);
      } while (search.find_next());
    }
    std::vector<std::string> given;
    // A proposed name must clash neither with a file in the folder nor with one already proposed
    // for it; without `given`, two long names could be told to take the same short one. Both lists
    // belong to one folder, so the same short name may be proposed again in another.
    auto taken = [&](std::string_view candidate) {
      for (const std::string& name : listing.files)
        if (dos::equal_folded(name, candidate)) return true;
      for (const std::string& name : given)
        if (dos::equal_folded(name, candidate)) return true;
      return false;
    };
    for (const std::string& name : listing.files) {
      if (!ends_in_gif(name) || seen_host_names.count(name)) continue;
      given.push_back(dos::short_name_for(name, taken));
      hidden.push_back(in_folder(folder, name) + ": rename it " + given.back());
    }
  }
  report_.section("GIF files the DOS search cannot see (long or odd names):", hidden);
}

void CheckReport::write_unlisted() {
  std::vector<std::string> unlisted;
  for (const File& file : findings_.files())
    if (file.kind == ScannedFile::Kind::picture && !file.listed)
      unlisted.push_back(findings_.place(file));
  report_.section("Pictures that no DIR file lists:", unlisted);
}

// Every copy of a name found more than once, with the folder that holds it.
void CheckReport::write_duplicates() {
  std::vector<std::string> items;
  findings_.each_name([&](std::span<File* const> files) {
    std::vector<const File*> pictures;
    // Damaged copies are left out before counting: one good picture and one damaged file of the
    // same name are no duplicate.
    for (const File* file : files)
      if (file->kind == ScannedFile::Kind::picture) pictures.push_back(file);
    if (pictures.size() < 2) return;
    items.push_back(std::string(pictures.front()->file_name()) + ", found " +
                    std::to_string(pictures.size()) + " times:");
    // The two blanks here add to the two that `section()` puts before each item, so the copies
    // stand indented under their name.
    for (const File* file : pictures)
      items.push_back("  " + findings_.place(*file) + "  " + std::to_string(file->size) +
                      " bytes  " + findings_.tag(*file));
  });
  report_.section("Duplicates (PIXTAL.DUP would list them; none gets a tag; erase all but one):",
                  items);
}

void CheckReport::write_damaged() {
  std::vector<std::string> damaged;
  for (const File& file : findings_.files())
    if (file.kind == ScannedFile::Kind::damaged)
      damaged.push_back(findings_.place(file) + (file.cut_short ? ": cut short" : ": damaged"));
  report_.section("Damaged files (PIXTAL.BAD would list them):", damaged);
}

void CheckReport::write_ending(bool stopped) {
  report_.gap();
  if (stopped) {
    report_.line("The run would stop here:");
    for (const std::string& line : stop_lines_) report_.line(line);
  } else {
    report_.line(std::to_string(changed_) + " of " + std::to_string(dir_names_.size()) +
                 " DIR files would change.");
  }
}

int CheckReport::write(const RunState& state) {
  // Without a heading yet, the run may have ended before `configuration_read()`, so the name is
  // taken from the state as it stands now.
  if (!heading_written_) config_name_ = state.settings.config_name;
  heading();
  const bool stopped = !stop_lines_.empty();
  // `dir_file_done()` clears `annotating_`, so a name left here means that file's content never
  // ended. Hunks already shown for it stay in the report above this line.
  if (stopped && !annotating_.empty()) {
    report_.gap();
    report_.line("(the run stopped while it annotated " + annotating_ + ")");
  }
  bool trouble = stopped;
  // After a stop the findings may be partial, so the lists are left out and just the ending
  // follows.
  if (configuration_read_ && !stopped) {
    // Must come before the two lists are written below, since reading these files adds entries to
    // them. Annotated files are skipped because their diffs have already passed on their lines,
    // and a second reading would list entries twice.
    for (std::size_t k = 0; k < dir_names_.size(); ++k)
      if (!annotated_[k]) entries_of(dir_names_[k]);
    // The empty name stands for no file here: it lets the remaining DIR files be reported as
    // unchanged.
    dir_files_before("");
    write_missing_folders(state);
    write_hidden_files();
    off_line_.write("DIR entries whose picture is in no folder (off-line):", report_);
    untagged_.write("DIR entries of a picture that get no tag, and why:", report_);
    write_unlisted();
    write_duplicates();
    write_damaged();
    trouble = !state.missing_folders.empty();
  }
  write_ending(stopped);
  // Trouble outranks changes: with three DIR files changed and one picture folder missing, the
  // status is 2, not 1.
  if (trouble) return 2;
  return changed_ > 0 ? 1 : 0;
}
