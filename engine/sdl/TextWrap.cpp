// wrapText: tokenising UTF-8 into breakable units and greedy filling of lines.
#include "engine/sdl/TextWrap.h"

#include <cstdint>

#include "engine/sdl/Utf8.h"

namespace eng {

namespace {

using utf8::decode;
using utf8::seqLen;

// Closing marks and stops, ASCII and full-width, join the token before them so that a wrap can't
// leave them at the start of a line. After a space they still begin a token of their own.
bool noBreakBefore(uint32_t c) {
  switch (c) {
    case ',':
    case '.':
    case ';':
    case ':':
    case '!':
    case '?':
    case ')':
    case ']':
    case '}':
    case 0xFF0C:
    case 0x3002:
    case 0xFF1F:
    case 0xFF01:
    case 0x3001:
    case 0xFF1B:
    case 0xFF1A:
    case 0x201D:
    case 0x2019:
    case 0xFF09:
    case 0x300B:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x2026:
    case 0x3009:
    case 0xFF3D:
      return true;
    default:
      return false;
  }
}

// Opening brackets and quotes hold on to the character that follows, unless that is a space.
bool noBreakAfter(uint32_t c) {
  switch (c) {
    case '(':
    case '[':
    case '{':
    case 0x201C:
    case 0x2018:
    case 0xFF08:
    case 0x300A:
    case 0x300C:
    case 0x300E:
    case 0x3010:
    case 0x3008:
    case 0xFF3B:
      return true;
    default:
      return false;
  }
}

// Scripts written without spaces: every character is a place to break.
bool breaksAnywhere(uint32_t c) { return c >= 0x2E80; }

struct Token {
  std::string text;
  bool space = false;
};

// Concatenating the tokens gives back the paragraph exactly; a run of spaces and tabs becomes one
// space token.
std::vector<Token> tokenize(const std::string& p) {
  std::vector<Token> out;
  bool glueNext = false;  // the previous character may not end a line
  bool inWord = false;    // the last token is a Latin word still growing
  for (size_t i = 0; i < p.size();) {
    size_t n = seqLen(p, i);
    uint32_t c = decode(p, i, n);
    std::string ch = p.substr(i, n);
    i += n;
    if (c == ' ' || c == '\t') {
      if (!out.empty() && out.back().space)
        out.back().text += ch;
      else
        out.push_back({ch, true});
      inWord = glueNext = false;
      continue;
    }
    bool anywhere = breaksAnywhere(c);
    // "a,b" gives "a," and "b": the comma attaches but ends the word, so a line may break after
    // it. Two ideographs in a row stay separate tokens.
    bool attach = !out.empty() && !out.back().space &&
                  (glueNext || noBreakBefore(c) || (inWord && !anywhere));
    if (attach)
      out.back().text += ch;
    else
      out.push_back({ch, false});
    inWord = !anywhere && !noBreakBefore(c);
    glueNext = noBreakAfter(c);
  }
  return out;
}

// Fills `line` character by character, ignoring the punctuation rules. The last piece stays in
// `line` unpushed, so later tokens can follow it.
void splitLongToken(const std::string& tok, float wrap,
                    const std::function<float(const std::string&)>& measure,
                    std::vector<std::string>& lines, std::string& line) {
  for (size_t i = 0; i < tok.size();) {
    size_t n = seqLen(tok, i);
    std::string cand = line + tok.substr(i, n);
    // An empty line takes a character even when it is wider than `wrap`; otherwise empty lines
    // would be pushed.
    if (!line.empty() && measure(cand) > wrap) {
      lines.push_back(line);
      line = tok.substr(i, n);
    } else {
      line = cand;
    }
    i += n;
  }
}

void wrapParagraph(const std::string& p, float wrap,
                   const std::function<float(const std::string&)>& measure,
                   std::vector<std::string>& lines) {
  std::string line, spaces;
  for (const Token& t : tokenize(p)) {
    if (t.space) {
      spaces += t.text;
      continue;
    }
    // Spaces are held back until the next word fits, so those at a break or at the paragraph's end
    // are dropped. At one unit a character and a wrap of 5, "ab cd ef" gives "ab cd" and "ef".
    std::string cand = line + spaces + t.text;
    if (measure(cand) <= wrap) {
      line = cand;
    } else if (line.empty() && spaces.empty()) {
      splitLongToken(t.text, wrap, measure, lines, line);
    } else {
      if (!line.empty()) lines.push_back(line);
      line.clear();
      if (measure(t.text) <= wrap)
        line = t.text;
      else
        splitLongToken(t.text, wrap, measure, lines, line);
    }
    spaces.clear();
  }
  // Pushed even when empty, which keeps blank lines in the text.
  lines.push_back(line);
}

}  // namespace

// Empty text gives no lines, but "a\n" gives "a" and an empty one. A `wrapWidth` of zero or less
// splits at newlines only and never calls `measure`.
std::vector<std::string> wrapText(const std::string& text, float wrapWidth,
                                  const std::function<float(const std::string&)>& measure) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (wrapWidth > 0)
      wrapParagraph(para, wrapWidth, measure, lines);
    else
      lines.push_back(para);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace eng
