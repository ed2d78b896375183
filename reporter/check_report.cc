// pixtal --check's report: the DIR files as a run would leave them, as unified diffs, then the
// picture folders, the DIR entries and the lists the run would write.
#include "reporter/check_report.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "board/dir_line.h"
#include "board/picture_name.h"
#include "board/resolution_tag.h"
#include "console/cp437.h"
#include "files/dos_files.h"
#include "files/dos_names.h"
#include "files/text_files.h"
#include "reporter/configuration.h"
#include "reporter/file_bytes.h"
#include "reporter/folder_listing.h"
#include "reporter/line_diff.h"
#include "reporter/short_name.h"
#include "reporter/text_format.h"
#include "text/blanks.h"

struct CheckReport::DirResult : DirFileOutput {
  std::string name;
  std::string file_name;
  std::vector<std::string> lines;
  bool reported = false;
  void write_line(std::string_view line) override { lines.emplace_back(line); }
};

namespace {

// A text as the report shows it: the PC characters in the locale's character set, so that no
// byte of a file reaches a terminal as a control character.
class ReportWriter {
 public:
  explicit ReportWriter(TextOutput& out) : out_(out), utf8_(locale_is_utf8()) {}

  void line(std::string_view text) {
    std::string shown;
    for (char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 32 && byte < 127) {
        shown += c;
      } else if (utf8_) {
        shown += cp437_utf8(byte);
      } else {
        shown += cp437_ascii(byte);
      }
    }
    shown += '\n';
    out_.write(shown);
    blank_ = text.empty();
  }

  // An empty line, unless the last line was one.
  void gap() {
    if (!blank_) line("");
  }

  // A heading and its items, or "none".
  void section(std::string_view heading, const std::vector<std::string>& items) {
    gap();
    line(heading);
    if (items.empty()) line("  none");
    for (const std::string& item : items) line("  " + item);
  }

 private:
  TextOutput& out_;
  bool utf8_;
  bool blank_ = false;
};

std::vector<std::string> read_lines(const std::string& file_name) {
  dos::LineReader reader;
  reader.open_or_fault(file_name, /*stop_at_ctrl_z=*/true);
  std::vector<std::string> lines;
  std::string line;
  while (reader.read_line(line)) lines.push_back(trim_right(line));
  reader.close();
  return lines;
}

std::string crlf_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\r\n");
  return text;
}

// A file inside a configured folder, written as the lister's template joins them.
std::string in_folder(std::string_view folder, std::string_view name) {
  const bool slashes =
      folder.find('/') != std::string_view::npos && folder.find('\\') == std::string_view::npos;
  std::string path(folder);
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += slashes ? '/' : '\\';
  return path + std::string(name);
}

bool ends_in_gif(std::string_view name) {
  return name.size() > 4 && dos::equal_folded(name.substr(name.size() - 4), ".GIF");
}

std::vector<std::string> read_list(const std::string& name) {
  std::vector<std::string> lines;
  if (!dos::file_exists(name)) return lines;
  dos::LineReader reader;
  reader.open_or_fault(name);
  std::string line;
  while (reader.read_line(line)) lines.push_back(trim_right(line));
  reader.close();
  return lines;
}

// The tag of each GIF entry's description block, in order: the last tag in the block, or none.
std::vector<std::string> entry_tags(const std::vector<std::string>& lines) {
  std::vector<std::string> tags;
  bool in_block = false;
  for (const std::string& line : lines) {
    const std::string visible = visible_text(line);
    if (is_gif_entry_text(visible)) {
      tags.emplace_back();
      in_block = true;
    } else if (!in_block || !is_continuation_text(visible)) {
      in_block = false;
      continue;
    }
    const TagPlace place = find_tag(visible);
    if (place.kind != TagPlace::Kind::none) tags.back() = place.tag;
  }
  return tags;
}

// "3 entries tagged, 1 retagged, 0 untagged": the entries, old and new in order, by their tags.
std::string tag_changes(const std::vector<std::string>& old_lines,
                        const std::vector<std::string>& new_lines) {
  const std::vector<std::string> before = entry_tags(old_lines);
  const std::vector<std::string> after = entry_tags(new_lines);
  if (before.size() != after.size()) return "rewritten";
  int tagged = 0, retagged = 0, untagged = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    if (before[i].empty()) {
      ++tagged;
    } else if (after[i].empty()) {
      ++untagged;
    } else {
      ++retagged;
    }
  }
  auto count = [](int n, const char* what) { return std::to_string(n) + " " + what; };
  return count(tagged, tagged == 1 ? "entry tagged, " : "entries tagged, ") +
         count(retagged, "retagged, ") + count(untagged, "untagged");
}

struct Entry {
  std::string base_name;
  std::string dir_name;
  std::string file_name;            // the entry's name field
  std::optional<std::string> size;  // its size field, when it has a readable one
};

}  // namespace

CheckReport::CheckReport() = default;
CheckReport::~CheckReport() = default;

void CheckReport::configuration_read(RunState& state) {
  configuration_read_ = true;
  gif_dirs_.clear();
  gif_dirs_ = state.settings.gif_dirs;
}

DirFileOutput& CheckReport::new_content(const std::string& name, const std::string& file_name) {
  auto result = std::make_unique<DirResult>();
  result->name = name;
  result->file_name = file_name;
  results_.push_back(std::move(result));
  return *results_.back();
}

void CheckReport::error(std::string_view first, std::string_view second) {
  stop_lines_ = {std::string(first), std::string(second)};
}

void CheckReport::fault(std::string_view message) {
  stop_lines_ = {"pixtal: " + std::string(message)};
}

int CheckReport::write(const RunState& state, TextOutput& out) {
  ReportWriter report(out);
  const std::string& config_name = state.settings.config_name;
  const bool stopped = !stop_lines_.empty();
  report.line("pixtal --check" + (config_name.empty() ? "" : " " + config_name) +
              ": what a run would do; nothing has been written.");
  report.gap();

  // The DIR files in list order, each with the new content the annotation made for it.
  std::vector<std::string> dir_names;
  if (configuration_read_ && !stopped) dir_names = read_dir_names(state.settings.dir_list_name);
  if (stopped)
    for (const auto& result : results_) dir_names.push_back(result->name);
  int changed = 0;
  for (const std::string& name : dir_names) {
    DirResult* result = nullptr;
    for (const auto& r : results_)
      if (!r->reported && r->name == name) {
        result = r.get();
        break;
      }
    if (!result) {
      report.line(name + ": no change");
      continue;
    }
    result->reported = true;
    const std::string old_bytes = dos::read_file_bytes(result->file_name);
    if (old_bytes == crlf_text(result->lines)) {
      report.line(name + ": no change");
      continue;
    }
    ++changed;
    const std::vector<std::string> old_lines = read_lines(result->file_name);
    const std::vector<DiffHunk> hunks = line_diff(old_lines, result->lines);
    if (hunks.empty()) {
      report.line(name + ": rewritten, but only trailing blanks and line ends change");
      continue;
    }
    report.gap();
    report.line(name + ": " + tag_changes(old_lines, result->lines));
    report.line("--- " + name);
    report.line("+++ " + name + " after the run");
    for (const DiffHunk& hunk : hunks) {
      report.line(hunk_header(hunk));
      for (const DiffLine& line : hunk.lines) report.line(std::string(1, line.kind) + line.text);
    }
    if (old_bytes != crlf_text(old_lines))
      report.line("(and trailing blanks and line ends change on other lines)");
    report.gap();
  }

  bool trouble = stopped;
  if (configuration_read_ && !stopped) {
    // Every GIF entry of the DIR files, and the base names it looks its pictures up by.
    std::vector<Entry> entries;
    std::set<std::string> listed_bases;
    for (const std::string& name : dir_names) {
      for (const std::string& line : read_lines(trim_right(name))) {
        const std::string visible = visible_text(line);
        if (!is_gif_entry_text(visible)) continue;
        entries.push_back({entry_base_name(visible), name, trim_right(visible.substr(0, 12)),
                           entry_size(visible)});
        listed_bases.insert(entries.back().base_name);
      }
    }

    std::vector<std::string> missing, hidden, unlisted;
    std::map<std::string, std::vector<std::uint64_t>> seen_sizes;  // by base name
    std::set<std::string> folders_done;
    for (const std::string& entry : gif_dirs_) {
      const std::string folder = trim(entry);
      if (!folders_done.insert(dos::resolve(folder).text()).second) continue;
      const dos::FolderListing listing = dos::list_folder(folder);
      if (listing.error != 0) continue;
      // What the lister's search sees, and what it does not.
      std::set<std::string> seen_host_names;
      dos::DirectorySearch search;
      if (search.find_first(in_folder(folder, "*.gif"))) {
        do {
          const dos::FoundFile& found = search.found();
          seen_host_names.insert(found.host_name);
          const std::string base = dos::upper_case(picture_name(found.name));
          seen_sizes[base].push_back(found.size);
          if (!listed_bases.count(base)) unlisted.push_back(in_folder(folder, found.name));
        } while (search.find_next());
      }
      std::vector<std::string> given;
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
    // The folders the scan found missing, with the cause.
    for (const std::string& entry : state.missing_folders) {
      const int error = dos::list_folder(trim(entry)).error;
      missing.push_back(trim(entry) +
                        (error == ENOENT || error == ENOTDIR || error == 0
                             ? ": does not exist"
                             : std::string(": cannot be read (") + std::strerror(error) + ")"));
    }
    std::vector<std::string> off_line;
    for (const Entry& e : entries)
      if (!seen_sizes.count(e.base_name)) off_line.push_back(e.dir_name + ": " + e.file_name);
    // An entry is tagged only when its size field agrees with its picture's size.
    std::vector<std::string> other_size;
    for (const Entry& e : entries) {
      const auto seen = seen_sizes.find(e.base_name);
      if (!e.size || seen == seen_sizes.end() || seen->second.size() != 1) continue;
      const std::string size = std::to_string(seen->second.front());
      if (*e.size != size)
        other_size.push_back(e.dir_name + ": " + e.file_name + " says " + *e.size +
                             " bytes, the picture has " + size);
    }

    report.section("Picture folders that do not exist or cannot be read:", missing);
    report.section("GIF files the DOS search cannot see (long or odd names):", hidden);
    report.section("DIR entries whose picture is in no folder (off-line):", off_line);
    report.section("DIR entries whose size is not their picture's (they get no tag):", other_size);
    report.section("Pictures that no DIR file lists:", unlisted);
    report.section("Duplicates (PIXTAL.DUP would list them; neither gets a tag):",
                   read_list(state.work_name("PIXTAL.DUP")));
    report.section("Damaged files (PIXTAL.BAD would list them):",
                   read_list(state.work_name("PIXTAL.BAD")));
    trouble = trouble || !missing.empty();
  }

  report.gap();
  if (stopped) {
    report.line("The run would stop here:");
    for (const std::string& line : stop_lines_) report.line(line);
  } else {
    report.line(std::to_string(changed) + " of " + std::to_string(dir_names.size()) +
                " DIR files would change.");
  }
  if (trouble) return 2;
  return changed > 0 ? 1 : 0;
}
