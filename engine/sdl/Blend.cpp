// Blend: run tables of pictures and the blended blit with SDL's two roundings.
#include "engine/sdl/Blend.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

// Blends pictures and plain colours onto ARGB8888 frames in place. blendPicture() clips source and
// destination, then blendRows() walks the rows: with a BlendRuns table it sends each non-clear run
// to opaqueSpan() or mixedSpan(), without one whole rows go through mixedSpan(). The SSE2 helpers
// take pixels in fours and scalar loops finish the rest, so both must give the same bits or the
// last pixels of a row would differ. The blend functions check surfaces with isArgb() first, since
// the helpers read plain 32-bit rows, found through the pitch in bytes.
const uint32_t* rowOf(const SDL_Surface& s, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) +
                                           static_cast<ptrdiff_t>(y) * s.pitch);
}

using blend::div255;
using blend::mix;

struct Tint {
  uint32_t r, g, b, a;
  bool colour;  // r, g or b below 255
  explicit Tint(Color4B c)
      : r(c.r), g(c.g), b(c.b), a(c.a), colour(c.r < 255 || c.g < 255 || c.b < 255) {}
  // Returns the three colour channels with alpha 0; the caller puts the alpha back. A channel of
  // 200 under a tint of 128 gives 25600 / 255, so 100.
  uint32_t colourOf(uint32_t p) const {
    return div255((p >> 16 & 0xFFu) * r) << 16 | div255((p >> 8 & 0xFFu) * g) << 8 |
           div255((p & 0xFFu) * b);
  }
};

#if defined(__SSE2__)
// Two pixels in 16-bit lanes (blue, green, red, alpha each) through the same arithmetic as mix(),
// tint and the copy or skip of opaque or clear pixels included.
template <BlendRounding R, bool Tinted>
inline __m128i mixTwo(__m128i p, __m128i d, __m128i tint) {
  const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
  const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  if constexpr (Tinted) {
    // div255() in 16-bit lanes. The largest sum, 65025 + 1 + 254 = 65280, still fits, so no lane
    // overflows.
    const __m128i x = _mm_mullo_epi16(p, tint);
    p = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
  }
  // Spreads each pixel's alpha, lane 3 of its half, over all four of its lanes.
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF);
  __m128i r;
  if constexpr (R == BlendRounding::Encoded) {
    // (d * (256 - a) + p * a) / 256 is d + (p - d) * a / 256 rounded down, and stays below 2^16.
    r = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(256), a)),
                      _mm_mullo_epi16(p, a));
    r = _mm_or_si128(_mm_srli_epi16(r, 8), alphaLanes);
  } else {
    r = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_or_si128(p, alphaLanes), a), 8),
                      _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(c255, a)), 8));
  }
  // Both roundings need these masks. At alpha 255 the Encoded formula would turn a picture value
  // of 200 over black into 199, and at alpha 0 the Unencoded one would turn a frame value of 200
  // into 199.
  const __m128i opaque = _mm_cmpeq_epi16(a, c255), clear = _mm_cmpeq_epi16(a, zero);
  r = _mm_or_si128(_mm_and_si128(opaque, p), _mm_andnot_si128(opaque, r));
  return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, r));
}

// Pixels [0, n - n % 4) of one row; returns how many it did.
template <BlendRounding R, bool Tinted>
int mixFours(const uint32_t* in, uint32_t* out, int n, const Tint& t) {
  const __m128i zero = _mm_setzero_si128();
  const auto ta = static_cast<int16_t>(t.a), tr = static_cast<int16_t>(t.r),
             tg = static_cast<int16_t>(t.g), tb = static_cast<int16_t>(t.b);
  // Arguments run from the highest lane down, so this matches the blue, green, red, alpha order of
  // the unpacked pixels.
  const __m128i tint = _mm_set_epi16(ta, tr, tg, tb, ta, tr, tg, tb);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    const __m128i lo =
        mixTwo<R, Tinted>(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero), tint);
    const __m128i hi =
        mixTwo<R, Tinted>(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero), tint);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
  return i;
}

// Opaque, untinted pixels [0, n - n % 4) of one row at one opacity a (1..254): a fade.
template <BlendRounding R>
int fadeFours(const uint32_t* in, uint32_t* out, int n, uint32_t alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i a = _mm_set1_epi16(static_cast<int16_t>(alpha));
  // The frame's weight: for alpha 128 it is 128 when Encoded and 127 when Unencoded. Opaque and
  // clear masks are not needed, as alpha is neither 255 nor 0 here.
  const __m128i keep = _mm_set1_epi16(
      static_cast<int16_t>((R == BlendRounding::Encoded ? 256 : 255) - static_cast<int>(alpha)));
  const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  auto two = [&](__m128i p, __m128i d) {
    if constexpr (R == BlendRounding::Encoded)
      return _mm_or_si128(
          _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, keep), _mm_mullo_epi16(p, a)), 8),
          alphaLanes);
    else
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(p, a), 8),
                           _mm_srli_epi16(_mm_mullo_epi16(d, keep), 8));
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    const __m128i lo = two(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = two(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
  return i;
}
#endif

// Pixels [0, n) of one row, whatever their alpha.
template <BlendRounding R>
void mixedSpan(const uint32_t* in, uint32_t* out, int n, const Tint& t) {
  int i = 0;
#if defined(__SSE2__)
  // One tinted version serves colour and fade alike, because a channel times 255 through div255()
  // comes back unchanged.
  i = t.colour || t.a < 255 ? mixFours<R, true>(in, out, n, t) : mixFours<R, false>(in, out, n, t);
#endif
  for (; i < n; ++i) {
    uint32_t p = in[i];
    uint32_t a = p >> 24;
    if (t.a < 255) a = div255(a * t.a);
    // A faint pixel can fade to nothing: alpha 1 under a tint alpha of 128 gives 0. The frame
    // pixel then stays as it is, its alpha included.
    if (a == 0) continue;
    if (t.colour) p = (p & 0xFF000000u) | t.colourOf(p);
    out[i] = a == 255 ? p : mix<R>(p, a, out[i]);
  }
}

// Pixels [0, n) of one row that are all opaque.
template <BlendRounding R>
void opaqueSpan(const uint32_t* in, uint32_t* out, int n, const Tint& t) {
  // A colour tint needs each pixel multiplied, which neither the copy nor the fade below does.
  if (t.colour) {
    mixedSpan<R>(in, out, n, t);
    return;
  }
  if (t.a == 255) {
    std::memcpy(out, in, static_cast<size_t>(n) * 4);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  i = fadeFours<R>(in, out, n, t.a);
#endif
  // The alpha is within mix()'s range of 1 to 254: 255 was copied above and blendPicture() returns
  // early on 0.
  for (; i < n; ++i) out[i] = mix<R>(in[i], t.a, out[i]);
}

template <BlendRounding R>
void blendRows(const SDL_Surface& picture, const BlendRuns* runs, int sx, int sy, int w, int h,
               SDL_Surface& frame, int x, int y, const Tint& t) {
  for (int j = 0; j < h; ++j) {
    const uint32_t* in = rowOf(picture, sy + j);
    auto* out = const_cast<uint32_t*>(rowOf(frame, y + j)) + x;  // the pixel under column sx
    if (!runs) {
      mixedSpan<R>(in + sx, out, w, t);
      continue;
    }
    // Runs in a row are ordered and do not overlap, so a binary search on their ends works. With
    // runs [0, 10) and [20, 30) and sx = 10, it lands on the second.
    const BlendRuns::Run* r = runs->rowBegin(sy + j);
    const BlendRuns::Run* end = runs->rowEnd(sy + j);
    // The first run that ends past the left edge.
    r = std::upper_bound(r, end, sx,
                         [](int col, const BlendRuns::Run& run) { return col < run.end; });
    for (; r != end && r->begin < sx + w; ++r) {
      // Trims the run to the visible columns: with sx = 12 and w = 10, run [5, 15) becomes [12,
      // 15), three pixels written from the start of out.
      const int b = std::max(r->begin, sx), e = std::min(r->end, sx + w);
      if (r->opaque)
        opaqueSpan<R>(in + b, out + (b - sx), e - b, t);
      else
        mixedSpan<R>(in + b, out + (b - sx), e - b, t);
    }
  }
}

// A surface flagged SDL_RLEACCEL is refused because its pixel memory may hold encoded runs instead
// of plain rows.
bool isArgb(const SDL_Surface& s) {
  return s.format && s.format->format == SDL_PIXELFORMAT_ARGB8888 && s.pixels &&
         !(s.flags & SDL_RLEACCEL);
}

}  // namespace

// Alphas 0, 255, 255, 128, 0 give an opaque run [1, 3) and a translucent run [3, 4). The picture
// must hold readable 32-bit pixels with alpha on top, and the table is a snapshot: if the alphas
// change, it has to be built again.
BlendRuns::BlendRuns(const SDL_Surface& picture) {
  rowStart_.reserve(static_cast<size_t>(std::max(picture.h, 0)) + 1);
  for (int y = 0; y < picture.h; ++y) {
    // Pushed for rows without runs too, so that their rowBegin() equals their rowEnd().
    rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
    const uint32_t* row = rowOf(picture, y);
    int x = 0;
    while (x < picture.w) {
      const uint32_t a = row[x] >> 24;
      if (a == 0) {
        ++x;
        continue;
      }
      const bool opaque = a == 255;
      const int begin = x;
      while (x < picture.w) {
        const uint32_t b = row[x] >> 24;
        if (b == 0 || (b == 255) != opaque) break;
        ++x;
      }
      runs_.push_back({begin, x, opaque});
    }
  }
  // The closing entry gives the last row its rowEnd(), and height() counts on it.
  rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
}

bool blendFill(SDL_Surface& frame, const SDL_Rect& r, Color4B c) {
  if (!isArgb(frame)) return false;
  const uint32_t a = c.a, ia = 255 - a;
  const uint32_t rb = ((uint32_t(c.r) << 16) | c.b) * a, g = (uint32_t(c.g) << 8) * a;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), keep = _mm_set1_epi16(static_cast<int16_t>(ia));
  const auto ca = static_cast<int16_t>(a);
  // Products above 32767 wrap to negative in the cast, but the low 16 bits are what the lane
  // arithmetic uses. The alpha lanes are 0, since alpha is set to 255 after packing.
  const __m128i add =
      _mm_set_epi16(0, static_cast<int16_t>(c.r * ca), static_cast<int16_t>(c.g * ca),
                    static_cast<int16_t>(c.b * ca), 0, static_cast<int16_t>(c.r * ca),
                    static_cast<int16_t>(c.g * ca), static_cast<int16_t>(c.b * ca));
  const __m128i half = _mm_set1_epi16(128);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  auto two = [&](__m128i d) {
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(d, keep), add);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), half), 8);
  };
#endif
  for (int y = r.y; y < r.y + r.h; ++y) {
    auto* row = const_cast<uint32_t*>(rowOf(frame, y)) + r.x;
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= r.w; x += 4) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      const __m128i out =
          _mm_packus_epi16(two(_mm_unpacklo_epi8(d, zero)), two(_mm_unpackhi_epi8(d, zero)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_or_si128(out, opaque));
    }
#endif
    for (; x < r.w; ++x) {
      const uint32_t d = row[x];
      uint32_t vrb = (d & 0xFF00FFu) * ia + rb;  // each channel below 2^16: no carry between them
      uint32_t vg = (d & 0xFF00u) * ia + g;
      // Rounds to nearest in both fields at once: frame 100 under colour 200 at alpha 128 has v =
      // 38300, and (38300 + 149 + 128) / 256 gives 150. A field peaks at 65407, so none spills
      // into its neighbour.
      vrb = ((vrb + ((vrb >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
      vg = ((vg + ((vg >> 8) & 0xFF00u) + 0x8000u) >> 8) & 0xFF00u;
      row[x] = 0xFF000000u | vrb | vg;
    }
  }
  return true;
}

bool blendShrunk(const SDL_Surface& picture, SDL_Surface& frame, const SDL_Rect& to) {
  if (!isArgb(picture) || !isArgb(frame)) return false;
  // A target that is empty or reaches outside the frame is skipped whole, not clipped. The result
  // is still true, since false speaks only of the surface formats.
  if (to.w <= 0 || to.h <= 0 || to.x < 0 || to.y < 0 || to.x + to.w > frame.w ||
      to.y + to.h > frame.h)
    return true;
  // Samples at the middle of each target pixel: 9 columns shrunk to 4 pick 1, 3, 5 and 7. The
  // 64-bit product avoids overflow.
  auto sample = [](int i, int n, int size) {
    return static_cast<int>((2 * int64_t(i) + 1) * (size - 1) / (2 * int64_t(n)));
  };
  std::vector<int> column(static_cast<size_t>(to.w));
  for (int i = 0; i < to.w; ++i) column[static_cast<size_t>(i)] = sample(i, to.w, picture.w);
  for (int j = 0; j < to.h; ++j) {
    const uint32_t* in = rowOf(picture, sample(j, to.h, picture.h));
    auto* out = const_cast<uint32_t*>(rowOf(frame, to.y + j)) + to.x;
    for (int i = 0; i < to.w; ++i) {
      const uint32_t p = in[column[static_cast<size_t>(i)]];
      const uint32_t a = p >> 24;
      if (a == 0) continue;
      if (a == 255) {
        out[i] = p;
        continue;
      }
      const uint32_t d = out[i], keep = 255 - a;
      auto channel = [&](int shift) {
        return (div255((p >> shift & 0xFFu) * a) + div255((d >> shift & 0xFFu) * keep)) << shift;
      };
      // The parts are rounded down separately: 200 at alpha 128 over 100 gives 100 + 49 = 149. A
      // channel cannot exceed a + keep = 255, so nothing carries, and an opaque frame stays
      // opaque.
      out[i] = (a + div255((d >> 24) * keep)) << 24 | channel(16) | channel(8) | channel(0);
    }
  }
  return true;
}

bool blendPicture(const SDL_Surface& picture, const BlendRuns* runs, const SDL_Rect* from,
                  SDL_Surface& frame, int x, int y, const SDL_Rect& clip, Color4B tint,
                  BlendRounding rounding) {
  if (!isArgb(picture) || !isArgb(frame)) return false;
  // A table of another height cannot belong to this picture and could be indexed past its end, so
  // every pixel is tested instead.
  if (runs && runs->height() != picture.h) runs = nullptr;
  // The source rectangle within the picture, moving the destination as SDL does.
  int sx = 0, sy = 0, w = picture.w, h = picture.h;
  if (from) {
    sx = from->x, sy = from->y, w = from->w, h = from->h;
    // sx is zeroed last because w and x still need it: from x = -3 with width 10 drawn at 50
    // becomes 7 columns drawn at 53.
    if (sx < 0) w += sx, x -= sx, sx = 0;
    if (sy < 0) h += sy, y -= sy, sy = 0;
    w = std::min(w, picture.w - sx);
    h = std::min(h, picture.h - sy);
  }
  // Then the destination within the clip and the frame.
  const int cx0 = std::max(clip.x, 0), cy0 = std::max(clip.y, 0);
  const int cx1 = std::min(clip.x + clip.w, frame.w), cy1 = std::min(clip.y + clip.h, frame.h);
  // Again x changes last. With a left edge of 20, x = 15 and w = 10, five columns are dropped, sx
  // moves on by 5 and x becomes 20.
  if (x < cx0) w -= cx0 - x, sx += cx0 - x, x = cx0;
  if (y < cy0) h -= cy0 - y, sy += cy0 - y, y = cy0;
  w = std::min(w, cx1 - x);
  h = std::min(h, cy1 - y);
  if (w <= 0 || h <= 0 || tint.a == 0) return true;
  const Tint t(tint);
  // The rounding becomes a template argument here, so the choice is made once per call and not for
  // each pixel.
  if (rounding == BlendRounding::Encoded)
    blendRows<BlendRounding::Encoded>(picture, runs, sx, sy, w, h, frame, x, y, t);
  else
    blendRows<BlendRounding::Unencoded>(picture, runs, sx, sy, w, h, frame, x, y, t);
  return true;
}

}  // namespace eng
