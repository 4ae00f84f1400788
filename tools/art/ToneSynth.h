// A small additive synthesizer for the music loops: reads a tune text, writes a 16-bit mono WAV.
//
// Tune text, one statement a line ('#' starts a comment):
//   tempo 80                 beats per minute
//   loop yes                 tails of the last notes wrap to the start, so the file loops cleanly
//   echo 0.30 0.25           delay in seconds and feedback of a soft echo (optional)
//   voice pluck 0.5 : E5/1 G5/1 A5/2 r/1 C5+E5/2
// Timbres: pluck (plucked zither), flute (breathy sine), bell (chime), pad (slow swell).
// A note is a pitch (C4, F#5, Bb3), a chord of pitches joined by '+', or r (rest); '/' and beats.
#pragma once
#include <string>
#include <vector>

namespace artkit {

struct Tune {
  double tempo = 90;
  bool loop = false;
  double echoDelay = 0, echoFeedback = 0;
  struct Note {
    std::vector<double> freqs;  // empty: a rest
    double beats = 1;
  };
  struct Voice {
    std::string timbre = "pluck";
    double gain = 0.5;
    std::vector<Note> notes;
  };
  std::vector<Voice> voices;
};

// False with a message naming the line when the text is malformed.
bool parseTune(const std::string& text, Tune& out, std::string& error);
std::vector<float> renderTune(const Tune& t, int sampleRate);
bool writeWav(const std::vector<float>& samples, int sampleRate, const std::string& path);
double noteFrequency(const std::string& name, bool& ok);

}  // namespace artkit
