/*
 * Judges a trimmed command tail by its length and first dot alone: LONGNAME9, nine characters
 * without a dot, is too long; .CFG is invalid.
 */
#include "reporter/config_name_form.h"

#include <string>

#include "reporter/text_format.h"
#include "text/blanks.h"

ConfigNameForm config_name_form(std::string_view command_tail) {
  const std::string name = trim(command_tail);
  if (name.empty()) return ConfigNameForm::empty;
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos)
    return name.size() > 8 ? ConfigNameForm::too_long : ConfigNameForm::accepted;
  return name.size() > 12 || dot == 0 ? ConfigNameForm::invalid : ConfigNameForm::accepted;
}
