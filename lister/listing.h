// The lister's command line and listing: the usage text, the templates one after another (heading
// lines, one line per matched file), the count line and the exit status.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/dos_files.h"
#include "lister/gif_header.h"
#include "process/standard_output.h"

// Lists the files of every template in turn, then the count line; exit status 0. Without any
// template, the usage text and exit status 1.
int run_lister(const std::vector<std::string>& templates, TextOutput& out);

void show_usage(TextOutput& out);

// Lists every file that matches one template; the number of files listed (opened). A template
// without matches gives only its error line.
std::int64_t list_template(std::string_view file_template, TextOutput& out);

// The template up to and including its last \, : or / (empty with none): the part that is put in
// front of every matched name.
std::string_view path_prefix(std::string_view file_template);

// The 18 characters "MM/DD/YY  HH:MM:SS" of DOS packed date and time words, every field shown as
// it is decoded, without a range test.
std::string format_file_stamp(std::uint16_t date, std::uint16_t time);

// The name column: the name left-aligned in 14 characters (a longer name is kept whole).
std::string name_column(std::string_view name);

// The rest of a GIF's line after the name column, CR LF included.
std::string gif_columns(const GifHeaderInfo& info, std::uint64_t size, std::uint16_t date,
                        std::uint16_t time);
