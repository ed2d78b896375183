// A run's destination of the DIR annotation: the safe rewrite of each planned DIR file.
#include <optional>

#include "board/dir_plan.h"
#include "files/file_rewrite.h"
#include "reporter/dir_destination.h"

namespace {

class RewriteSink : public DirSink {
 public:
  RewriteSink(dos::RunLock& lock, dos::PlannedFile& file, const dos::FileStatus& as_read)
      : file_(file) {
    try {
      hold_ = lock.hold_folder(file.target.folder(), dir_folder_name(file));
    } catch (const Busy&) {
      busy_ = true;
      return;
    }
    // A file the run may not replace is only read: its new content goes nowhere.
    if (!file.may_rewrite()) return;
    rewrite_.emplace(file.target, file.name, /*may_be_new=*/false);
    rewrite_->expect(as_read);
  }

  void write_line(std::string_view line) override {
    if (rewrite_) rewrite_->write_line(line);
  }
  void write_piece(std::string_view piece, bool line_ends) override {
    if (!rewrite_) return;
    rewrite_->write(piece);
    if (line_ends) rewrite_->write("\r\n");
  }

  DirOutcome finish(bool tags_change, std::optional<std::uint64_t> ctrl_z_offset) override {
    // Unchanged tags: the file keeps its bytes, line ends and blanks included.
    if (!tags_change) return DirOutcome::done;
    if (busy_) return DirOutcome::busy;
    if (!rewrite_) return DirOutcome::may_not_write;
    if (ctrl_z_offset) rewrite_->write_rest_of_old(*ctrl_z_offset);
    if (!dos::still_planned(file_)) return DirOutcome::replaced;
    return rewrite_->commit() ? DirOutcome::done : DirOutcome::changed_meanwhile;
  }

 private:
  dos::PlannedFile& file_;
  dos::FolderHold hold_;
  bool busy_ = false;
  std::optional<dos::FileRewrite> rewrite_;
};

class RewriteDestination : public DirDestination {
 public:
  explicit RewriteDestination(dos::RunLock& lock) : lock_(lock) {}
  std::unique_ptr<DirSink> start(dos::PlannedFile& file, const dos::FileStatus& as_read) override {
    return std::make_unique<RewriteSink>(lock_, file, as_read);
  }

 private:
  dos::RunLock& lock_;
};

}  // namespace

std::unique_ptr<DirDestination> rewrite_destination(dos::RunLock& lock) {
  return std::make_unique<RewriteDestination>(lock);
}
