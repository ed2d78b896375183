// Run locks: a folder another run holds is Busy with the line that names it; the current folder
// is held once for the run; a hold of a DIR file's folder goes with the hold.
#include "files/run_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "process/fault.h"
#include "tests/support/current_folder.h"
#include "tests/support/scratch.h"

namespace dos {
namespace {

using testing_support::ScratchDir;

std::string busy_of(RunLock& lock, const HostPath& folder, std::string_view name) {
  try {
    FolderHold hold = lock.hold_folder(folder, name);
  } catch (const Busy& busy) {
    return busy.what();
  }
  return "(not busy)";
}

TEST(RunLock, AFolderAnotherHoldsIsBusyUntilItIsLetGo) {
  ScratchDir scratch;
  scratch.make_dir("PCB");
  const HostPath pcb(scratch.at("PCB"));
  const std::string busy =
      "DIR file PCB\\DIR2 is busy: another run of pixtal or pix-off holds it; nothing was changed";
  RunLock first, second;
  {
    FolderHold hold = first.hold_folder(pcb, "DIR file PCB\\DIR2");
    EXPECT_EQ(busy_of(second, HostPath(scratch.at("PCB/")), "DIR file PCB\\DIR2"), busy);
    // Moved, the hold stays one.
    FolderHold moved = std::move(hold);
    EXPECT_EQ(busy_of(second, pcb, "DIR file PCB\\DIR2"), busy);
  }
  EXPECT_EQ(busy_of(second, pcb, "DIR file PCB\\DIR2"), "(not busy)");
  EXPECT_EQ(busy_of(first, pcb, "DIR file PCB\\DIR2"), "(not busy)");
}

TEST(RunLock, TheCurrentFolderIsHeldForTheRunAndOnce) {
  ScratchDir scratch;
  testing_support::CurrentFolder here(scratch.path());
  RunLock first, second;
  first.lock_current_folder();
  EXPECT_TRUE(first.holds_current_folder());
  // A DIR file in the current folder: held already.
  EXPECT_EQ(busy_of(first, HostPath(scratch.path()), "DIR file DIR1"), "(not busy)");
  EXPECT_NE(busy_of(second, HostPath("."), "DIR file DIR1").find("is busy"), std::string::npos);
  try {
    second.lock_current_folder();
    FAIL() << "not busy";
  } catch (const Busy& busy) {
    EXPECT_NE(std::string(busy.what()).find("the folder "), std::string::npos) << busy.what();
  }
  EXPECT_FALSE(second.holds_current_folder());
}

TEST(RunLock, AFolderThatIsNotThereIsAFaultNamingIt) {
  ScratchDir scratch;
  RunLock lock;
  try {
    FolderHold hold = lock.hold_folder(HostPath(scratch.at("GONE")), "DIR file GONE\\DIR1");
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(std::string(fault.what()),
              "cannot lock DIR file GONE\\DIR1: No such file or directory");
  }
}

}  // namespace
}  // namespace dos
