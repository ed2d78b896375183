// The resolution tag and the two layouts that carry it in a DIR file: appended to a description
// line so that it ends in column 78, or alone on a separate tag line with its "|" in the bar
// column. Columns count visible characters.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::size_t kTaggedLineLength = 78;
// The bar column of the configuration lies in columns 1 to 49, so the "|" never reaches a tag.
inline constexpr int kLastBarColumn = 49;

// "[" + HORIZONTAL + "x" + VERTICAL + "x" + COLORS + "]", each value without its blanks.
std::string resolution_tag(std::string_view horizontal, std::string_view vertical,
                           std::string_view colors);
// The same into `tag`, whose room is kept: every tagged DIR entry makes one.
void resolution_tag(std::string& tag, std::string_view horizontal, std::string_view vertical,
                    std::string_view colors);
// The same at `out`, in room for every character given and four more; the end of what it wrote.
char* write_resolution_tag(char* out, std::string_view horizontal, std::string_view vertical,
                           std::string_view colors);
// "[" digits "x" digits "x" digits "]".
bool is_resolution_tag(std::string_view text);

// A tag of this layout on a line, or of the column-34 layout.
struct TagPlace {
  enum class Kind { none, appended, tag_line, column_34 };
  Kind kind = Kind::none;
  std::string_view tag;      // borrowed from the line looked at
  std::size_t text_end = 0;  // appended: the visible length of the text before blanks and tag
  int bar_column = 0;        // tag line: the column of its "|"
};

// The tag that a line's visible text (trailing blanks removed) carries: 78 characters ending in
// a tag after a blank; a separate tag line when all before the tag is blanks but for one "|" in
// columns 1 to 49, else an appended tag.
TagPlace find_tag(std::string_view visible);

// A resolution line of the layout an earlier tool wrote, as the line stands with its trailing
// blanks removed (colour codes count as characters here): the first "|" in column 32, the first
// "[" in column 34, the first "]" and the first lower-case "x" after it, and from column 34 to the
// end a resolution tag. pix-off removes such a line; pixtal counts it as its block's tag.
bool is_column_34_line(std::string_view line);
// The tag of a column-34 resolution line.
std::string_view column_34_tag(std::string_view line);
// The line with another tag from column 34: still a column-34 resolution line.
std::string with_column_34_tag(std::string_view line, std::string_view tag);

// A line of blanks but for one "|" in columns 1 to 49: with a tag appended it would read as a
// separate tag line, so its tag goes on a tag line below it instead.
bool is_bar_alone(std::string_view visible);

// The line padded with blanks up to 78 - (length of the tag) visible columns, then the tag.
std::string appended_form(std::string_view line, std::size_t visible_length, std::string_view tag);
// Blanks, "|" in bar_column, and the tag ending in column 78.
std::string tag_line(int bar_column, std::string_view tag);
// The two lines into `form`, whose room is kept from line to line.
void appended_form(std::string& form, std::string_view line, std::size_t visible_length,
                   std::string_view tag);
void tag_line(std::string& form, int bar_column, std::string_view tag);
