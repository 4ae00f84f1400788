// Finding book entries by the initial letters of their pinyin ("YXYY" finds 一心一意), and the
// initials themselves. Pure functions.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace book {

// "yī xīn yī yì" -> "YXYY": the first letter of each syllable, tone marks dropped, upper case.
// A syllable that starts with no letter gives '?'.
std::string pinyinInitials(const std::string& pinyin);

// Initials of a Chinese text from what is known of its characters (each 3 bytes); a character
// with no known initial, or a byte that starts none, gives '?', which no search letter matches.
std::string initialsOf(const std::string& text, const std::map<std::string, char>& known);

// Learns the initial of each character of `text` from `initials` (one letter per character).
void learnInitials(const std::string& text, const std::string& initials,
                   std::map<std::string, char>& known);

// The indices of `initials` (one entry's initials each) that begin with `query`, in order. Case
// does not matter; anything in the query other than A to Z is ignored; an empty query finds all.
std::vector<int> search(const std::vector<std::string>& initials, const std::string& query);

}  // namespace book
