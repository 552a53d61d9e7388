#pragma once

#include <string>
#include <string_view>

namespace server {

constexpr size_t kMaxNameCharacters = 24;

// A display name as players see it: trimmed of spaces at both ends, 1 to kMaxNameCharacters
// characters of valid UTF-8, nothing invisible (control characters, format marks), nothing that
// reads as markup or quoting (< > & " ' ` \). False with the reason in `why`; `name` is then
// unchanged.
bool CheckName(std::string& name, std::string& why);

// The text with &, <, >, " and ' written as HTML entities, for any page that shows names.
std::string EscapeHtml(std::string_view text);

}  // namespace server
