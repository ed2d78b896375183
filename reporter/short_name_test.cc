// The 8.3 names given to host files that a DOS search cannot see.
#include "reporter/short_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/dos_names.h"

namespace {

// Runs a table of host names through short_name_for, some with names already taken, and checks
// that the results are the expected ones and valid short names.
TEST(ShortName, KeepsWhatDosAllowsAndAvoidsTakenNames) {
  struct Case {
    const char* host_name;
    std::vector<std::string> taken;
    const char* expected;
  };
  // SATURN-R is the first eight characters; when taken, ~1 needs two places and leaves SATURN.
  // ABCD is short enough to keep whole before ~1. With nothing before the dot, PICTURE stands in.
  const Case cases[] = {
      {"saturn-rings.gif", {}, "SATURN-R.GIF"},
      {"saturn rings.gif", {}, "SATURNRI.GIF"},
      {"m51.gif", {}, "M51.GIF"},
      {"sunset.over.lake.gif", {}, "SUNSETOV.GIF"},
      {".hidden.gif", {}, "HIDDEN.GIF"},
      {".gif", {}, "PICTURE.GIF"},
      {"a+b=c;d.gif", {}, "ABCD.GIF"},
      {"picture.jpeg", {}, "PICTURE.JPE"},
      {"\x82t\x82.gif", {}, "\x82T\x82.GIF"},
      {"saturn-rings.gif", {"saturn-r.gif"}, "SATURN~1.GIF"},
      {"saturn-rings.gif", {"SATURN-R.GIF", "SATURN~1.GIF"}, "SATURN~2.GIF"},
      {"ab cd.gif", {"ABCD.GIF"}, "ABCD~1.GIF"},
  };
  for (const Case& c : cases) {
    auto taken = [&](std::string_view name) {
      // Compares with case folded, so a lower-case saturn-r.gif also blocks SATURN-R.GIF.
      for (const std::string& t : c.taken)
        if (dos::equal_folded(t, name)) return true;
      return false;
    };
    const std::string name = dos::short_name_for(c.host_name, taken);
    EXPECT_EQ(name, c.expected) << c.host_name;
    EXPECT_TRUE(dos::is_short_name(name)) << name;
  }
}

}  // namespace
