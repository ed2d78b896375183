// The opening line of a run's log: program, version, local date and time.
#include "process/run_heading.h"

#include <gtest/gtest.h>

#include "tests/support/time_zone.h"

namespace {

// Compares whole headings for fixed moments under a zone set by the test, so neither the clock nor
// the machine's own zone matters. Both later moments are noon UTC: EST5EDT shows 07:00 in
// December, five hours behind, and 08:00 in June, four behind.
TEST(RunHeading, NamesProgramVersionAndLocalTime) {
  struct Case {
    const char* zone;
    std::time_t now;
    const char* heading;
  } cases[] = {
      {"UTC", 0, "pixtal 2.0, 1970-01-01 00:00:00 UTC"},
      {"UTC", 1798632000, "pixtal 2.0, 2026-12-30 12:00:00 UTC"},
      {"EST5EDT", 1798632000, "pixtal 2.0, 2026-12-30 07:00:00 EST"},
      {"EST5EDT", 1782820800, "pixtal 2.0, 2026-06-30 08:00:00 EDT"},
  };
  for (const Case& c : cases) {
    testing_support::TimeZone zone(c.zone);
    EXPECT_EQ(run_heading("pixtal", c.now), c.heading) << c.zone << " " << c.now;
  }
  testing_support::TimeZone zone("UTC");
  EXPECT_EQ(run_heading("pix-off", 0), "pix-off 2.0, 1970-01-01 00:00:00 UTC");
}

}  // namespace
