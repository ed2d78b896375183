// pixlst, the GIF header lister: one line per file that matches each template on the command line.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "common/fault.h"
#include "common/standard_output.h"
#include "lister/listing.h"

int main(int argc, char** argv) {
  std::vector<std::string> templates(argv + 1, argv + argc);
  StandardOutput out;
  try {
    return run_lister(templates, out);
  } catch (const std::exception& f) {
    out.flush();
    std::fprintf(stderr, "pixlst: %s\n", f.what());
    return kFaultExitStatus;
  }
}
