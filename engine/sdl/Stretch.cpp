// Stretch: the bilinear scaling of changed frame parts onto a software window surface.
#include "engine/sdl/Stretch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__) && !defined(PELNOR_PLAIN_STRETCH)
#define PELNOR_STRETCH_SSE2 1
#include <emmintrin.h>
#endif

namespace eng {

namespace {

// Red and blue, then green, blended two channels at a time; w of 256 is all of q. Alpha is lost.
inline uint32_t mix(uint32_t p, uint32_t q, uint32_t w) {
  const uint32_t rb = ((p & 0xFF00FFu) * (256 - w) + (q & 0xFF00FFu) * w) >> 8 & 0xFF00FFu;
  const uint32_t g = ((p & 0x00FF00u) * (256 - w) + (q & 0x00FF00u) * w) >> 8 & 0x00FF00u;
  return rb | g;
}

// Where each output column of the part samples the frame: the left source column of its pair,
// counted from the first one the part reads, and the weight of the right one.
struct Columns {
  std::vector<int> at;
  std::vector<uint32_t> weight;
  int first = 0;  // the frame column `at` counts from
  int count = 0;  // source columns read, the last pair's right one included
};

Columns columnsOf(const SDL_Surface& frame, const SDL_Rect& shown, const SDL_Rect& part) {
  const double sx = double(frame.w) / shown.w;
  Columns c;
  c.at.resize(size_t(part.w));
  c.weight.resize(size_t(part.w));
  for (size_t i = 0; i < size_t(part.w); ++i) {
    const double u = std::clamp((part.x + int(i) - shown.x + 0.5) * sx - 0.5, 0.0, frame.w - 1.0);
    c.at[i] = std::min(static_cast<int>(u), frame.w - 2);
    c.weight[i] = static_cast<uint32_t>(std::lround((u - c.at[i]) * 256));
  }
  c.first = c.at.front();
  c.count = c.at.back() + 2 - c.first;
  for (int& a : c.at) a -= c.first;
  return c;
}

// The source columns the part reads, blended between its two rows first, then each output pixel
// from its pair of them. `Rows` does one row: Rows(columns), then row(r0, r1, wy, out) with the two
// source rows starting at the first column read.
template <class Rows>
void stretchRows(const SDL_Surface& frame, SDL_Surface& to, const SDL_Rect& shown,
                 const SDL_Rect& part) {
  if (frame.w < 2 || frame.h < 2 || part.w <= 0 || part.h <= 0) return;
  const double sy = double(frame.h) / shown.h;
  const Columns columns = columnsOf(frame, shown, part);
  Rows rows(columns);
  for (int j = 0; j < part.h; ++j) {
    const double v = std::clamp((part.y + j - shown.y + 0.5) * sy - 0.5, 0.0, frame.h - 1.0);
    const int y0 = std::min(static_cast<int>(v), frame.h - 2);
    const auto wy = static_cast<uint32_t>(std::lround((v - y0) * 256));
    const auto* r0 = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame.pixels) +
                                                       size_t(y0) * size_t(frame.pitch)) +
                     columns.first;
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to.pixels) +
                                            size_t(part.y + j) * size_t(to.pitch)) +
                part.x;
    rows.row(r0, r0 + frame.pitch / 4, wy, out);
  }
}

class PlainRows {
 public:
  explicit PlainRows(const Columns& c) : c_(c), column_(size_t(c.count)) {}
  void row(const uint32_t* r0, const uint32_t* r1, uint32_t wy, uint32_t* out) {
    for (size_t k = 0; k < column_.size(); ++k) column_[k] = mix(r0[k], r1[k], wy);
    for (size_t i = 0; i < c_.at.size(); ++i) {
      const uint32_t* p = &column_[size_t(c_.at[i])];
      out[i] = 0xFF000000u | mix(p[0], p[1], c_.weight[i]);
    }
  }

 private:
  const Columns& c_;
  std::vector<uint32_t> column_;
};

#ifdef PELNOR_STRETCH_SSE2
// Channels widened to 16-bit lanes: a channel times a weight is at most 255 × 256 and the two
// products of a blend add up to at most 65280, so nothing wraps and the low half of each product
// is the whole of it; the shift and the truncation are the plain path's. Alpha is blended along
// and then forced opaque, as the plain path drops it.
class Sse2Rows {
 public:
  explicit Sse2Rows(const Columns& c) : c_(c), column_(size_t(c.count)), weights_(c.at.size() * 8) {
    // Per output pixel: 256 - w for the four channels of the left pixel, w for the right one's.
    for (size_t i = 0; i < c.at.size(); ++i) {
      std::fill_n(&weights_[i * 8], 4, static_cast<int16_t>(256 - c.weight[i]));
      std::fill_n(&weights_[i * 8 + 4], 4, static_cast<int16_t>(c.weight[i]));
    }
  }

  void row(const uint32_t* r0, const uint32_t* r1, uint32_t wy, uint32_t* out) {
    vertical(r0, r1, wy);
    horizontal(out);
  }

 private:
  void vertical(const uint32_t* r0, const uint32_t* r1, uint32_t wy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i w1 = _mm_set1_epi16(static_cast<short>(wy));
    const __m128i w0 = _mm_set1_epi16(static_cast<short>(256 - wy));
    const size_t n = column_.size();
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + k));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + k));
      const __m128i lo =
          _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), w0),
                                       _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w1)),
                         8);
      const __m128i hi =
          _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), w0),
                                       _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w1)),
                         8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&column_[k]), _mm_packus_epi16(lo, hi));
    }
    for (; k < n; ++k) column_[k] = mix(r0[k], r1[k], wy);
  }

  __m128i weightsAt(size_t i) const {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&weights_[i * 8]));
  }

  // Output pixels i and i + 1 in 16-bit lanes, each from one 64-bit load of its pair.
  __m128i twoAt(size_t i) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&column_[size_t(c_.at[i])]));
    const __m128i b =
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&column_[size_t(c_.at[i + 1])]));
    const __m128i ma = _mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), weightsAt(i));
    const __m128i mb = _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), weightsAt(i + 1));
    // Left products of both pixels plus their right ones.
    return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(ma, mb), _mm_unpackhi_epi64(ma, mb)), 8);
  }

  void horizontal(uint32_t* out) const {
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const size_t n = c_.at.size();
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      const __m128i px = _mm_packus_epi16(twoAt(i), twoAt(i + 2));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(px, opaque));
    }
    if (i + 2 <= n) {
      const __m128i px = _mm_packus_epi16(twoAt(i), twoAt(i));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(px, opaque));
      i += 2;
    }
    if (i < n) {
      const uint32_t* p = &column_[size_t(c_.at[i])];
      out[i] = 0xFF000000u | mix(p[0], p[1], c_.weight[i]);
    }
  }

  const Columns& c_;
  std::vector<uint32_t> column_;
  std::vector<int16_t> weights_;  // eight lanes an output pixel
};
#endif

}  // namespace

void stretchPartPlain(const SDL_Surface& frame, SDL_Surface& to, const SDL_Rect& shown,
                      const SDL_Rect& part) {
  stretchRows<PlainRows>(frame, to, shown, part);
}

void stretchPart(const SDL_Surface& frame, SDL_Surface& to, const SDL_Rect& shown,
                 const SDL_Rect& part) {
#ifdef PELNOR_STRETCH_SSE2
  stretchRows<Sse2Rows>(frame, to, shown, part);
#else
  stretchRows<PlainRows>(frame, to, shown, part);
#endif
}

}  // namespace eng
