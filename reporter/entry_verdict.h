// What a run does with one DIR line that names a picture, and why an entry gets no tag: the
// annotation's rules for an entry (matched in capitals as the board writes them, one picture of
// the name, of the entry's size) told against what the scan found of the name.
#pragma once

#include <string>
#include <string_view>

#include "reporter/picture_findings.h"

struct EntryVerdict {
  enum class Kind {
    none,      // no entry of a picture
    tagged,    // its picture's tag
    off_line,  // no folder holds a file of the name
    untagged,  // a file of the name is there, but the entry gets no tag: `why`
  };
  Kind kind = Kind::none;
  std::string name;  // the entry's name field, as written
  std::string why;
};

// The verdict for a DIR line's visible text; the files it names are marked as listed.
EntryVerdict entry_verdict(std::string_view visible, PictureFindings& findings);
