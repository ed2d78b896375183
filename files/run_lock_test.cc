// Run locks: a folder another run holds is Busy with the line that names it; one folder is
// locked once however often it is named; the lock goes with its holder.
#include "files/run_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "process/fault.h"
#include "tests/support/scratch.h"

namespace dos {
namespace {

using testing_support::ScratchDir;

std::string busy_of(RunLock& lock, const HostPath& folder, std::string_view name) {
  try {
    lock.lock_folder(folder, name);
  } catch (const Busy& busy) {
    return busy.what();
  }
  return "(not busy)";
}

TEST(RunLock, AFolderAnotherHoldsIsBusyUntilItIsLetGo) {
  ScratchDir scratch;
  scratch.make_dir("PCB");
  const HostPath pcb(scratch.at("PCB"));
  {
    RunLock first;
    first.lock_folder(pcb, "DIR file PCB\\DIR2");
    // The same folder by another path is still one lock for this run.
    first.lock_folder(HostPath(scratch.at("PCB/.")), "DIR file PCB\\DIR3");
    EXPECT_EQ(first.folders().size(), 1u);
    RunLock second;
    EXPECT_EQ(busy_of(second, HostPath(scratch.at("PCB/")), "DIR file PCB\\DIR2"),
              "DIR file PCB\\DIR2 is busy: another run of pixtal or pix-off holds it; nothing was "
              "changed");
    EXPECT_TRUE(second.folders().empty());
  }
  RunLock after;
  EXPECT_EQ(busy_of(after, pcb, "DIR file PCB\\DIR2"), "(not busy)");
  EXPECT_EQ(after.folders().size(), 1u);
}

TEST(RunLock, AFolderThatIsNotThereIsAFaultNamingIt) {
  ScratchDir scratch;
  RunLock lock;
  try {
    lock.lock_folder(HostPath(scratch.at("GONE")), "DIR file GONE\\DIR1");
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(std::string(fault.what()),
              "cannot lock DIR file GONE\\DIR1: No such file or directory");
  }
}

}  // namespace
}  // namespace dos
