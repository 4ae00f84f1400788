// Tune parsing and additive synthesis for the music loops.
#include "ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "Surface.h"

namespace artkit {

// Turns a tune text into sound in three steps that share no state: parseTune fills a Tune,
// renderTune mixes its notes into one mono buffer, and writeWav stores that buffer as 16-bit PCM.
// Pitches become frequencies during parsing, so rendering deals only in hertz, beats and seconds.
// renderTune divides by the tempo, so a Tune filled in by hand must keep it positive, as parseTune
// does.
double noteFrequency(const std::string& name, bool& ok) {
  ok = false;
  if (name.size() < 2) return 0;
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char l = name[0];
  if (l < 'A' || l > 'G') return 0;
  int semis = base[l - 'A'];
  size_t i = 1;
  if (name[i] == '#') semis++, i++;
  else if (name[i] == 'b') semis--, i++;
  // One octave digit must end the name. The size test comes first because a name such as "Bb" has
  // used up all its characters by now.
  if (i >= name.size() || name[i] < '0' || name[i] > '9' || i + 1 != name.size()) return 0;
  int octave = name[i] - '0';
  // Equal temperament around A4, note 69 at 440 Hz: C4 gives 12 * (4 + 1) + 0 = 60, nine semitones
  // lower, about 261.6 Hz.
  int midi = 12 * (octave + 1) + semis;
  ok = true;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Start with a fresh Tune: voices are appended to `out`, and a failure leaves whatever the earlier
// lines set.
bool parseTune(const std::string& text, Tune& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  // Returns false so that a check can report and leave in one statement. For "no voice", found
  // after the loop, the number is that of the last line.
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto h = line.find('#'); h != std::string::npos) line.resize(h);
    std::istringstream ls(line);
    std::string word;
    if (!(ls >> word)) continue;
    if (word == "tempo") {
      if (!(ls >> out.tempo) || out.tempo <= 0) return fail("tempo needs a positive number");
    } else if (word == "loop") {
      std::string v;
      ls >> v;
      out.loop = v == "yes";
    } else if (word == "echo") {
      if (!(ls >> out.echoDelay >> out.echoFeedback)) return fail("echo needs delay and feedback");
    } else if (word == "voice") {
      Tune::Voice v;
      std::string colon;
      // The colon is read as a word of its own, so a space must follow it: ":E5/1" is rejected.
      if (!(ls >> v.timbre >> v.gain >> colon) || colon != ":") return fail("voice TIMBRE GAIN : notes");
      if (v.timbre != "pluck" && v.timbre != "flute" && v.timbre != "bell" && v.timbre != "pad")
        return fail("unknown timbre " + v.timbre);
      std::string tok;
      while (ls >> tok) {
        auto slash = tok.find('/');
        if (slash == std::string::npos) return fail("note without /beats: " + tok);
        Tune::Note n;
        // atof gives 0 when no number follows the slash, so the check below catches "C5/" and
        // "C5/x" too.
        n.beats = std::atof(tok.c_str() + slash + 1);
        if (n.beats <= 0) return fail("bad beats in " + tok);
        std::string pitches = tok.substr(0, slash);
        if (pitches != "r") {
          std::istringstream ps(pitches);
          std::string p;
          while (std::getline(ps, p, '+')) {
            bool ok;
            double f = noteFrequency(p, ok);
            if (!ok) return fail("bad pitch " + p);
            n.freqs.push_back(f);
          }
        }
        v.notes.push_back(n);
      }
      out.voices.push_back(v);
    } else {
      return fail("unknown statement " + word);
    }
  }
  if (out.voices.empty()) return fail("no voice");
  return true;
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sample of one tone `t` seconds after its start; `len` is the written length of the note.
double tone(const std::string& timbre, double f, double t, double len) {
  if (timbre == "pluck") {
    double env = std::exp(-t * 3.2) * std::min(1.0, t / 0.004);
    return env * (std::sin(2 * kPi * f * t) + 0.45 * std::exp(-t * 4) * std::sin(4 * kPi * f * t) +
                  0.2 * std::exp(-t * 7) * std::sin(6 * kPi * f * t));
  }
  if (timbre == "flute") {
    double a = std::min(1.0, t / 0.06);
    double r = t > len ? std::exp(-(t - len) * 12) : 1.0;
    double vib = 1 + 0.004 * std::sin(2 * kPi * 5.2 * t) * std::min(1.0, t / 0.3);
    return a * r * 0.8 * (std::sin(2 * kPi * f * vib * t) + 0.12 * std::sin(4 * kPi * f * vib * t));
  }
  if (timbre == "bell") {
    double env = std::exp(-t * 1.6) * std::min(1.0, t / 0.002);
    // The upper partials are not whole multiples of f, which gives the metallic sound, and they
    // die away faster than the fundamental.
    return env * (std::sin(2 * kPi * f * t) + 0.5 * std::sin(2 * kPi * f * 2.76 * t) * std::exp(-t * 2) +
                  0.25 * std::sin(2 * kPi * f * 5.4 * t) * std::exp(-t * 4));
  }
  // pad
  double a = std::min(1.0, t / std::max(0.2, len * 0.4));
  double r = t > len ? std::exp(-(t - len) * 4) : 1.0;
  return a * r * 0.6 * (std::sin(2 * kPi * f * t) + 0.3 * std::sin(2 * kPi * f * 1.003 * 2 * t));
}

// How long a note is rendered past its written length before it is cut. Flute and pad have faded
// to exp(-4.8), under 1 percent, by then (12 * 0.4 and 4 * 1.2).
double tailSeconds(const std::string& timbre) {
  if (timbre == "pluck") return 1.6;
  if (timbre == "bell") return 2.5;
  if (timbre == "pad") return 1.2;
  return 0.4;
}

}  // namespace

std::vector<float> renderTune(const Tune& t, int sr) {
  double beat = 60.0 / t.tempo;
  double total = 0;
  for (const auto& v : t.voices) {
    double len = 0;
    for (const auto& n : v.notes) len += n.beats * beat;
    // The longest voice sets the length; a shorter one is not repeated to fill it.
    total = std::max(total, len);
  }
  size_t body = size_t(total * sr);
  double maxTail = 0;
  for (const auto& v : t.voices) maxTail = std::max(maxTail, tailSeconds(v.timbre));
  // Jingles keep one second of ring-out; a fade closes them.
  size_t size = t.loop ? body : body + size_t(std::min(maxTail, 1.0) * sr);
  // At least one sample, so that the modulo below never divides by zero.
  std::vector<double> mix(std::max<size_t>(size, 1), 0.0);
  for (const auto& v : t.voices) {
    double start = 0;
    for (const auto& n : v.notes) {
      double len = n.beats * beat;
      // Positions come from the running time in seconds, so rounding to samples does not add up
      // from note to note.
      size_t n0 = size_t(start * sr), nLen = size_t((len + tailSeconds(v.timbre)) * sr);
      for (double f : n.freqs)
        for (size_t k = 0; k < nLen; ++k) {
          size_t idx = n0 + k;
          if (t.loop) idx %= mix.size();
          else if (idx >= mix.size()) break;
          // Dividing by the chord size shares the gain: in C5+E5 each pitch gets half.
          mix[idx] += v.gain * tone(v.timbre, f, double(k) / sr, len) / n.freqs.size();
        }
      // Rests have no frequencies and add no sound, but still move the start on.
      start += len;
    }
  }
  if (t.echoDelay > 0 && t.echoFeedback > 0) {
    size_t d = size_t(t.echoDelay * sr);
    // Two passes over a loop so the echo of the end reaches the start.
    for (int pass = 0; pass < (t.loop ? 2 : 1); ++pass)
      for (size_t i = 0; i < mix.size(); ++i) {
        if (i >= d) mix[i] += t.echoFeedback * mix[i - d];
        else if (t.loop && pass == 1) mix[i] += t.echoFeedback * mix[mix.size() - d + i];
      }
  }
  // The tiny floor keeps a silent tune from dividing by zero.
  double peak = 1e-9;
  for (double s : mix) peak = std::max(peak, std::abs(s));
  std::vector<float> out(mix.size());
  // Scaling to a peak of 0.7 means that voice gains matter only relative to each other.
  for (size_t i = 0; i < mix.size(); ++i) out[i] = float(mix[i] / peak * 0.7);
  if (!t.loop) {
    size_t fade = std::min<size_t>(out.size(), sr * 2 / 5);
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= float(i) / fade;
  }
  return out;
}

bool writeWav(const std::vector<float>& s, int sr, const std::string& path) {
  makeParentDir(path);
  std::ofstream o(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  // Two bytes a sample. The 36 below counts what follows the RIFF size field besides the samples:
  // 4 for "WAVE", 24 for the fmt chunk and 8 for the data header.
  uint32_t bytes = uint32_t(s.size() * 2);
  o.write("RIFF", 4), u32(36 + bytes), o.write("WAVE", 4);
  o.write("fmt ", 4), u32(16), u16(1), u16(1), u32(sr), u32(sr * 2), u16(2), u16(16);
  o.write("data", 4), u32(bytes);
  for (float v : s) u16(uint16_t(int16_t(std::clamp(v, -1.f, 1.f) * 32767)));
  // Stream errors stick, so this one test covers a failed open as well as the write errors met so
  // far.
  if (!o) {
    std::fprintf(stderr, "artkit: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace artkit
