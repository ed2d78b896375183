// A picture folder of the first configuration file as the scan meets it: which host folder an
// entry names, so that a folder listed twice is scanned once, and why a folder in which pixlst
// found nothing holds no pictures: it is empty, it does not exist, or it cannot be read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class FolderState { readable, missing, unreadable };

// The folder an entry names (its outer blanks removed, resolved as any DOS name), with every
// symbolic link, "." and ".." followed: equal for GIFS\C64 and gifs/c64/. Nothing when it does not
// lead to an existing folder that can be reached; any other failure is a Fault naming the entry.
std::optional<std::string> picture_folder_identity(std::string_view entry);

// Whether the entry names a folder that exists and can be read. An entry that names a file, or
// nothing, is missing; one that exists but cannot be examined, listed or searched (its files
// cannot be reached) is unreadable. A failure other than these is a Fault naming the entry.
FolderState picture_folder_state(std::string_view entry);
