// The fixed output templates and the number format of the reports, and the date conversions.
#pragma once

#include <string>
#include <string_view>

// "     \" + 36 blanks + "\" + 17 blanks + "###,###,###,###": name in columns 6-43, number 61-75.
extern const std::string_view listing_template;
// 10 blanks, name field of 38 (columns 11-48), 12 blanks, number field of 15 (columns 61-75).
extern const std::string_view summary_template;
extern const std::string_view count_format;  // "###,###,###"

// A number through a field of "#" and ",": rounded to a whole number (half away from zero),
// right-aligned, a comma between groups of three digits; a number too wide for the field takes
// the room it needs.
std::string format_number(std::string_view field, double value);
// The same appended to `out`.
void append_number(std::string& out, std::string_view field, double value);
// A whole number given by its digits (one or more, no leading zero but in "0"), and its sign,
// through a field as format_number writes it, at `at`: made in place for every line of a listing
// report. The end of what it wrote: the field's size, or up to kLongestNumber characters.
inline constexpr std::size_t kLongestNumber = 27;  // 20 digits, 6 commas and a sign
char* write_digits(char* at, std::string_view field, std::string_view digits,
                   bool negative = false);
// A text and a number through a template with one name field (\...\) and one number field.
std::string fill_template(std::string_view pattern, std::string_view text, double value);

// MM/DD/YY to YYYY/MM/DD and back, after trimming; characters past the end are simply absent.
// A year of 80 to 99 is 19YY, 00 to 79 is 20YY, so text order is date order across 2000.
std::string to_sortable_date(std::string_view date);
// The same into `out`, which keeps its room: for every listing line.
void to_sortable_date(std::string_view date, std::string& out);
std::string to_display_date(std::string_view date);
// The display date at `at`, at most kDisplayDateLength characters; the end of what it wrote.
inline constexpr std::size_t kDisplayDateLength = 8;
char* write_display_date(char* at, std::string_view date);

// The text right-aligned in a field of `width`; a longer text takes the room it needs.
std::string pad_left(std::string_view text, std::size_t width);
