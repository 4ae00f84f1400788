// opencc's s2twp with the reviewed exceptions applied first, so a phrase the table settles is
// never handed to opencc's guesswork.
#include "Traditional.h"

#include <Config.hpp>
#include <ConversionChain.hpp>
#include <Converter.hpp>
#include <Exception.hpp>
#include <MarisaDict.hpp>
#include <Segments.hpp>
#include <SerializableDict.hpp>
#include <cstdio>

#include "Tsv.h"

#ifndef PELNOR_OPENCC_DATA
#define PELNOR_OPENCC_DATA "/usr/share/opencc"
#endif

namespace content {

std::vector<std::string> utf8Chars(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = s.size() - i;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

struct Traditional::Impl {
  opencc::ConverterPtr s2twp, s2tw, t2s;
  std::shared_ptr<opencc::MarisaDict> characters;  // Simplified character to its Traditional forms
  std::shared_ptr<opencc::MarisaDict> phrases;     // the phrases s2twp segments by
  std::map<std::string, std::string> exceptions;   // Simplified phrase to its settled form
  // One character settled for its bare uses only: inside one of opencc's phrases it keeps the
  // phrase's form (了 stays 了 alone, 了解 is still 瞭解).
  std::map<std::string, std::string> bare;
  size_t longest = 0;  // bytes of the longest exception key
};

Traditional::Traditional(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  for (const auto& [k, v] : impl_->exceptions) uses_[k] = 0;
  for (const auto& [k, v] : impl_->bare) uses_[k] = 0;
}
Traditional::~Traditional() = default;

std::unique_ptr<Traditional> Traditional::open(const std::string& exceptionsFile) {
  auto impl = std::make_unique<Impl>();
  const std::string data = PELNOR_OPENCC_DATA;
  try {
    opencc::Config config;
    impl->s2twp = config.NewFromFile(data + "/s2twp.json");
    impl->s2tw = config.NewFromFile(data + "/s2tw.json");
    impl->t2s = config.NewFromFile(data + "/t2s.json");
    impl->characters =
        opencc::SerializableDict::NewFromFile<opencc::MarisaDict>(data + "/STCharacters.ocd2");
    impl->phrases =
        opencc::SerializableDict::NewFromFile<opencc::MarisaDict>(data + "/STPhrases.ocd2");
  } catch (const opencc::Exception& e) {
    std::fprintf(stderr, "opencc (%s): %s\n", data.c_str(), e.what());
    return nullptr;
  }
  auto table = readTsv(exceptionsFile, {"simplified", "traditional", "why"});
  if (!table) return nullptr;
  for (const TsvRow& row : table->rows) {
    const std::string& s = row["simplified"];
    const std::string& t = row["traditional"];
    if (s.empty() || t.empty() || row["why"].empty()) {
      reportBadRow(table->path, row.line, "an exception needs both forms and a reason");
      continue;
    }
    if (impl->exceptions.count(s)) {
      reportBadRow(table->path, row.line, "\"" + s + "\" is settled twice");
      continue;
    }
    if (utf8Chars(s).size() == 1) {
      impl->bare[s] = t;
    } else {
      impl->exceptions[s] = t;
      impl->longest = std::max(impl->longest, s.size());
    }
  }
  return std::unique_ptr<Traditional>(new Traditional(std::move(impl)));
}

std::vector<std::string> Traditional::formsOf(const std::string& ch) const {
  auto entry = static_cast<const opencc::Dict&>(*impl_->characters).Match(ch.c_str(), ch.size());
  if (entry.IsNull()) return {};
  return entry.Get()->Values();
}

std::string Traditional::openccOnly(const std::string& simplified) const {
  return impl_->s2twp->Convert(simplified);
}

std::string Traditional::scriptOnly(const std::string& simplified) const {
  return impl_->s2tw->Convert(simplified);
}

std::string Traditional::toSimplified(const std::string& traditional) const {
  return impl_->t2s->Convert(traditional);
}

std::string Traditional::convertRun(const std::string& run, const std::string& where,
                                    const std::string& text, size_t runStart) {
  if (run.empty()) return {};
  const opencc::SegmentsPtr segments = impl_->s2twp->GetSegmentation()->Segment(run);
  const opencc::SegmentsPtr converted = impl_->s2twp->GetConversionChain()->Convert(segments);
  std::string out;
  size_t at = runStart;
  for (size_t i = 0; i < segments->Length(); ++i) {
    const std::string in = segments->At(i);
    std::string got = converted->At(i);
    // Taiwan's words for mainland ones (软件 to 軟體) are right in a settings text and can be
    // wrong in a story (的士 is a taxi only in 打的士): listed for review.
    const std::string plain = impl_->s2tw->Convert(in);
    if (plain != got) {
      size_t a = 0, b = 0;
      const std::vector<std::string> pc = utf8Chars(plain), gc = utf8Chars(got);
      const std::vector<std::string> ic = utf8Chars(in);
      while (a < pc.size() && a < gc.size() && pc[a] == gc[a]) ++a;
      while (b < pc.size() - a && b < gc.size() - a &&
             pc[pc.size() - 1 - b] == gc[gc.size() - 1 - b])
        ++b;
      auto join = [](const std::vector<std::string>& v, size_t from, size_t to) {
        std::string r;
        for (size_t k = from; k < to; ++k) r += v[k];
        return r;
      };
      // s2tw keeps the length, so the same span of the source is what was replaced.
      vocabulary_[join(ic, a, ic.size() - b) + "\t" + join(gc, a, gc.size() - b)]++;
    }
    const std::vector<std::string> chars = utf8Chars(in);
    std::vector<std::string> outChars = utf8Chars(got);
    // Segmentation hands over either one of opencc's phrases or a run of characters it matched no
    // phrase for; in a run each character was converted on its own, by opencc's first choice.
    const bool phrase =
        chars.size() > 1 &&
        !static_cast<const opencc::Dict&>(*impl_->phrases).Match(in.c_str(), in.size()).IsNull();
    size_t pos = at;
    const bool aligned = outChars.size() == chars.size();
    for (size_t c = 0; c < chars.size(); ++c) {
      auto settled = phrase || !aligned ? impl_->bare.end() : impl_->bare.find(chars[c]);
      if (settled != impl_->bare.end()) {
        outChars[c] = settled->second;
        uses_[settled->first]++;
      }
      if (formsOf(chars[c]).size() > 1) {
        if (aligned) written_[chars[c]][outChars[c]]++;
        if (!phrase && settled == impl_->bare.end()) {
          const size_t from = pos >= 12 ? pos - 12 : 0;
          std::string context = text.substr(from, pos - from) + "[" + chars[c] + "]" +
                                text.substr(pos + chars[c].size(), 12);
          unsettled_.push_back({where, chars[c], aligned ? outChars[c] : got, context});
        }
      }
      pos += chars[c].size();
    }
    if (aligned) {
      got.clear();
      for (const std::string& c : outChars) got += c;
    }
    out += got;
    at += in.size();
  }
  return out;
}

std::string Traditional::convert(const std::string& simplified, const std::string& where) {
  std::string out, run;
  size_t runStart = 0;
  for (size_t i = 0; i < simplified.size();) {
    size_t matched = 0;
    for (size_t n = std::min(impl_->longest, simplified.size() - i); n > 0 && !matched; --n) {
      auto it = impl_->exceptions.find(simplified.substr(i, n));
      if (it == impl_->exceptions.end()) continue;
      out += convertRun(run, where, simplified, runStart);
      run.clear();
      out += it->second;
      uses_[it->first]++;
      const std::vector<std::string> sc = utf8Chars(it->first), tc = utf8Chars(it->second);
      if (sc.size() == tc.size())
        for (size_t c = 0; c < sc.size(); ++c)
          if (formsOf(sc[c]).size() > 1) written_[sc[c]][tc[c]]++;
      matched = n;
    }
    if (matched) {
      i += matched;
      runStart = i;
      continue;
    }
    if (run.empty()) runStart = i;
    // Whole characters only, so an exception is never matched from inside one.
    const auto b = static_cast<unsigned char>(simplified[i]);
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    run += simplified.substr(i, n);
    i += n;
  }
  out += convertRun(run, where, simplified, runStart);
  return out;
}

}  // namespace content
