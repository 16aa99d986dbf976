#pragma once
// Upper-casing of names by Unicode rules, UTF-8 in and out: "Zoë" becomes "ZOË", "Straße"
// becomes "STRASSE". The mapping is built in (generated from the Unicode character data), so it
// does not depend on the locale of the machine: the same name gives the same preference key
// everywhere and after every update.
//
// Bytes that are not valid UTF-8 come out as U+FFFD each, so the result can always be stored
// and read back unchanged.
#include <string>
#include <string_view>

namespace game {

[[nodiscard]] std::string ToUpperUtf8(std::string_view text);

}  // namespace game
