// Host paths: joining a name to a folder, and a path's folder and last part.
#include "files/host_path.h"

#include <gtest/gtest.h>

namespace dos {
namespace {

TEST(HostPath, JoinsAndSplits) {
  struct Case {
    const char* folder;
    const char* name;
    const char* joined;
    const char* folder_of_joined;
    const char* final_part;
  };
  const Case cases[] = {
      {".", "DIR1", "DIR1", ".", "DIR1"},  // in the current folder: the bare name
      {"", "DIR1", "DIR1", ".", "DIR1"},
      {"pcb", "DIR1", "pcb/DIR1", "pcb", "DIR1"},
      {"pcb/", "DIR1", "pcb/DIR1", "pcb", "DIR1"},
      {"/", "etc", "/etc", "/", "etc"},
      {"/srv/bbs", ".DIR1.rewrite", "/srv/bbs/.DIR1.rewrite", "/srv/bbs", ".DIR1.rewrite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " + " + c.name);
    const HostPath folder{std::string(c.folder)};
    const HostPath joined = folder / c.name;
    EXPECT_EQ(joined.text(), c.joined);
    EXPECT_EQ(joined.folder().text(), c.folder_of_joined);
    EXPECT_EQ(joined.final_part(), c.final_part);
  }
  EXPECT_EQ(HostPath::current_folder().text(), ".");
}

}  // namespace
}  // namespace dos
