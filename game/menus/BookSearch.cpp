// Pinyin initials and the initials search of the book.
#include "menus/BookSearch.h"

#include <cctype>

namespace book {

namespace {

// The letter under a tone-marked vowel, by its two UTF-8 bytes (Latin-1 Supplement and Latin
// Extended-A/B ranges that pinyin uses); 0 when it is none of them.
char baseOfMarked(unsigned char b0, unsigned char b1) {
  // The lead byte gives five bits and the second six. For "ā", bytes C4 81, that is 0x100 | 0x01 =
  // 0x101, which gives 'A'.
  const unsigned cp = ((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
  switch (cp) {
    case 0xE0:
    case 0xE1:
    case 0x101:
    case 0x1CE:
      return 'A';
    case 0xE8:
    case 0xE9:
    case 0x113:
    case 0x11B:
    case 0xEA:
      return 'E';
    case 0xEC:
    case 0xED:
    case 0x12B:
    case 0x1D0:
      return 'I';
    case 0xF2:
    case 0xF3:
    case 0x14D:
    case 0x1D2:
      return 'O';
    case 0xF9:
    case 0xFA:
    case 0x16B:
    case 0x1D4:
      return 'U';
    // "ü", with or without a tone, counts as U, since the search accepts no other letter for it.
    case 0xFC:
    case 0x1D6:
    case 0x1D8:
    case 0x1DA:
    case 0x1DC:
      return 'U';
    default:
      return 0;
  }
}

char initialAt(const std::string& s, size_t i) {
  // The cast matters: isalpha must not be given a negative char.
  const unsigned char c = static_cast<unsigned char>(s[i]);
  if (std::isalpha(c)) return static_cast<char>(std::toupper(c));
  // The bounds check covers a string cut off after the lead byte, which ends as '?'.
  if ((c & 0xE0) == 0xC0 && i + 1 < s.size())
    if (char b = baseOfMarked(c, static_cast<unsigned char>(s[i + 1]))) return b;
  return '?';
}

}  // namespace

std::string pinyinInitials(const std::string& pinyin) {
  std::string out;
  bool atStart = true;
  for (size_t i = 0; i < pinyin.size(); ++i) {
    const char c = pinyin[i];
    if (c == ' ' || c == '-' || c == '\'' || c == '\t') {
      atStart = true;
      continue;
    }
    // Just the start of a syllable is read and the rest is skipped, so "xī'ān" gives "XA". Several
    // separators in a row add nothing.
    if (atStart) out += initialAt(pinyin, i);
    atStart = false;
  }
  return out;
}

std::string initialsOf(const std::string& text, const std::map<std::string, char>& known) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Anything but a complete three-byte character moves on by one byte, so a four-byte character
    // gives four '?'.
    if ((c & 0xF0) == 0xE0 && i + 3 <= text.size()) {
      auto it = known.find(text.substr(i, 3));
      out += it == known.end() ? '?' : it->second;
      i += 3;
    } else {
      out += '?';
      ++i;
    }
  }
  return out;
}

void learnInitials(const std::string& text, const std::string& initials,
                   std::map<std::string, char>& known) {
  // Character k starts at byte 3k, so the text must hold three-byte characters only. '?' is not
  // learned, and emplace keeps the first initial met for a character with several readings.
  for (size_t k = 0; k * 3 + 3 <= text.size() && k < initials.size(); ++k)
    if (std::isupper(static_cast<unsigned char>(initials[k])))
      known.emplace(text.substr(k * 3, 3), initials[k]);
}

std::vector<int> search(const std::vector<std::string>& initials, const std::string& query) {
  std::string q;
  for (char c : query)
    if (std::isalpha(static_cast<unsigned char>(c))) q += static_cast<char>(std::toupper(c));
  // Initials shorter than the query fail the comparison below, and an empty query equals the empty
  // start of every entry.
  std::vector<int> out;
  for (size_t i = 0; i < initials.size(); ++i)
    if (initials[i].compare(0, q.size(), q) == 0) out.push_back(static_cast<int>(i));
  return out;
}

}  // namespace book
