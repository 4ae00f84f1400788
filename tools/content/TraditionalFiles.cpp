// The Traditional twins of the text sources: each cell of a TSV and each string of a property list
// converted on its own (a phrase never runs from one field into the next), everything else kept
// byte for byte, so the builders make the Traditional assets exactly as they make the Simplified.
#include <cstdio>
#include <fstream>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

#include "Builders.h"
#include "Checks.h"
#include "Traditional.h"

namespace content {

namespace {

std::optional<std::string> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The header line and comment lines stay as they are; every other line is converted cell by cell.
std::string convertTsv(Traditional& conv, const std::string& name, const std::string& text) {
  std::string out;
  bool header = true;
  int lineNo = 0;
  for (size_t p = 0; p < text.size();) {
    size_t e = text.find('\n', p);
    if (e == std::string::npos) e = text.size();
    const std::string line = text.substr(p, e - p);
    ++lineNo;
    const bool keep = line.empty() || line[0] == '#' || line == "\r" || header;
    if (!line.empty() && line[0] != '#' && line != "\r") header = false;
    if (keep) {
      out += line;
    } else {
      const std::string where = name + ":" + std::to_string(lineNo);
      for (size_t c = 0;;) {
        const size_t t = line.find('\t', c);
        out +=
            conv.convert(line.substr(c, t == std::string::npos ? std::string::npos : t - c), where);
        if (t == std::string::npos) break;
        out += '\t';
        c = t + 1;
      }
    }
    if (e < text.size()) out += '\n';
    p = e + 1;
  }
  return out;
}

std::optional<std::string> convertPlist(Traditional& conv, const std::string& name,
                                        const std::string& text) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(text.data(), text.size(),
                      pugi::parse_default | pugi::parse_comments | pugi::parse_declaration);
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!parsed || !dict) {
    std::fprintf(stderr, "%s: not a property-list dictionary (%s)\n", name.c_str(),
                 parsed.description());
    return std::nullopt;
  }
  std::string key;
  for (pugi::xml_node c = dict.first_child(); c; c = c.next_sibling()) {
    if (std::string(c.name()) == "key") key = c.text().get();
    if (std::string(c.name()) != "string") continue;
    c.text().set(conv.convert(c.text().get(), name + ":" + key).c_str());
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

// One report line per entry: a newline inside a text is written as \n.
std::string oneLine(std::string s) {
  for (size_t p = 0; (p = s.find('\n', p)) != std::string::npos; p += 2) s.replace(p, 1, "\\n");
  return s;
}

// Characters whose strokes the renderer's made-up bold runs together at button sizes (the font has
// no bold face): 圖 comes out a solid block. A text of the art that holds one is drawn at its
// normal weight instead; everything else keeps the Simplified art's look.
constexpr const char* kCrowdedInBold[] = {"圖"};

std::string lightenCrowdedText(std::string svg) {
  size_t at = 0;
  while ((at = svg.find("<text", at)) != std::string::npos) {
    const size_t open = svg.find('>', at);
    const size_t close = open == std::string::npos ? open : svg.find("</text>", open);
    if (close == std::string::npos) break;
    const std::string words = svg.substr(open + 1, close - open - 1);
    bool crowded = false;
    for (const char* ch : kCrowdedInBold) crowded = crowded || words.find(ch) != std::string::npos;
    const size_t bold = svg.find("font-weight=\"bold\"", at);
    if (crowded && bold != std::string::npos && bold < open)
      svg.replace(bold, 18, "font-weight=\"normal\"");
    at = svg.find("</text>", at) + 7;
  }
  return svg;
}

void writeReport(const Traditional& conv, std::FILE* f) {
  std::fprintf(f,
               "# Simplified characters with several Traditional forms, as written: form=count\n");
  for (const auto& [ch, forms] : conv.formsWritten()) {
    std::fprintf(f, "%s", ch.c_str());
    for (const auto& [form, n] : forms) std::fprintf(f, "\t%s=%d", form.c_str(), n);
    std::fprintf(f, "\n");
  }
  std::fprintf(f, "# Taiwan wordings opencc chose (s2twp over s2tw): simplified, written, count\n");
  for (const auto& [pair, n] : conv.vocabulary())
    std::fprintf(f, "%s\t%d\n", oneLine(pair).c_str(), n);
  std::fprintf(f, "# Exceptions and how often each applied\n");
  for (const auto& [phrase, n] : conv.exceptionUses())
    std::fprintf(f, "%s\t%d%s\n", phrase.c_str(), n, n ? "" : "\tnever used");
  std::fprintf(f, "# Left to opencc's first guess (no phrase, no exception): %zu\n",
               conv.unsettled().size());
  for (const Unsettled& u : conv.unsettled())
    std::fprintf(f, "%s\t%s -> %s\t%s\n", u.where.c_str(), u.ch.c_str(), oneLine(u.chosen).c_str(),
                 oneLine(u.context).c_str());
}

}  // namespace

int convertToTraditional(const std::string& exceptions, const std::vector<std::string>& tsv,
                         const std::vector<std::string>& plists,
                         const std::vector<std::string>& texts, const std::string& report,
                         bool strict) {
  std::unique_ptr<Traditional> conv = Traditional::open(exceptions);
  if (!conv) return 1;
  if (tsv.size() % 2 || plists.size() % 2 || texts.size() % 2) {
    std::fprintf(stderr, "--tsv, --plist and --text take pairs: a source and the file to write\n");
    return 1;
  }
  for (int kind = 0; kind < 3; ++kind) {
    const std::vector<std::string>& files = kind == 0 ? tsv : kind == 1 ? plists : texts;
    for (size_t i = 0; i < files.size(); i += 2) {
      const auto text = readWhole(files[i]);
      if (!text) {
        std::fprintf(stderr, "%s: cannot read the file\n", files[i].c_str());
        return 1;
      }
      const std::string name = baseName(files[i]);
      std::optional<std::string> out;
      if (kind == 0)
        out = convertTsv(*conv, name, *text);
      else if (kind == 1)
        out = convertPlist(*conv, name, *text);
      else if ((out = conv->convert(*text, name)))  // SVG art: only its Chinese words change
        out = lightenCrowdedText(*out);
      if (!out || (!files[i + 1].empty() && !writeReplacing(files[i + 1], *out))) return 1;
    }
  }
  if (!report.empty()) {
    std::FILE* f = report == "-" ? stdout : std::fopen(report.c_str(), "w");
    if (!f) {
      std::fprintf(stderr, "%s: cannot write the file\n", report.c_str());
      return 1;
    }
    writeReport(*conv, f);
    if (f != stdout) std::fclose(f);
  }
  if (strict && !conv->unsettled().empty()) {
    std::fprintf(stderr,
                 "%zu characters with several Traditional forms were left to opencc's first "
                 "guess; settle each in the exceptions table:\n",
                 conv->unsettled().size());
    for (const Unsettled& u : conv->unsettled())
      std::fprintf(stderr, "  %s: %s -> %s in %s\n", u.where.c_str(), u.ch.c_str(),
                   oneLine(u.chosen).c_str(), oneLine(u.context).c_str());
    return 1;
  }
  return 0;
}

}  // namespace content
