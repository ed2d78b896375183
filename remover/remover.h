// PIX-OFF, the resolution remover: after two yes-or-no questions it rebuilds every DIR file named
// in PIXTAL's second configuration file without its resolution lines and appended tags.
#pragma once

#include <functional>
#include <string_view>

#include "console/console.h"

// Where the answers come from: each call gives the next key's byte (0 to 255), or Keyboard::kEnd
// once the input has ended.
using KeySource = std::function<int()>;
// Shows a question where the person at the keyboard sees it, when the screen goes elsewhere.
using QuestionShower = std::function<void(std::string_view)>;

// The usage lines shown when the command tail names no configuration file.
inline constexpr std::string_view kUsageLines[] = {
    "This program uses the 'second' configuration file of PIXTAL.  The second",
    "configuration file is the one that contains only the path/filenames of the",
    "PCBoard DIR files.  Please pass PIX-OFF the path/filename of the second",
    "PIXTAL configuration file. (i.e.  PIX-OFF PIXTALO.CFG)"};

// The work file: each DIR file under this name while it is being rebuilt. It is made under exactly
// this spelling in the current folder and never resolves onto a file of another spelling; any
// spelling of it found at the start stops the run, as it may hold a DIR file's only copy.
inline constexpr std::string_view kWorkFile = "tempfile.$$$";

// The whole program, for the command tail that names the second configuration file. Gives the
// exit status: 0 after an N answer or a finished run, 1 after the usage text, when the
// configuration file or a DIR file it names does not exist, when the work file is already there or
// when another run holds the board (Busy; nothing touched), 255 when a DIR file kept changing and
// was left as it was. A fault (a DIR file that cannot be read or rewritten, a full disk) is a
// Fault; DIR files done before it stay rebuilt.
// Each question is also given to `show_question`, where set.
int remove_resolutions(Console& console, const KeySource& keys, std::string_view command_tail,
                       const QuestionShower& show_question = {});

// Waits for a Y or N key in either case and gives it in upper case; other keys are ignored and
// nothing is echoed. At the end of the input the answer is 'N'.
char ask_yes_no(Console& console, const KeySource& keys);

// Rebuilds one DIR file without its resolution lines and tags, showing the counters: the file is
// copied whole into the work file, its new content made from that copy and put in its place by
// the safe rewrite (the DIR file is always its old or its new content, a link stays a link), and
// the work file deleted. A fault while the work file exists says that it holds the previous
// content. A DIR file that changes meanwhile (an upload) is done again from its new content;
// false when it kept changing and was left as it was.
bool strip_dir_file(Console& console, std::string_view dir_name);
