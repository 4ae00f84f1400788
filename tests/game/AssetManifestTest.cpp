// The built asset tree against assets/manifest.txt: every listed name exists and reads as what
// its name says, sheets hold their frames, digit sheets and fonts keep their cell layout, pictures
// fit where the screens put them, and every asset name written in the game code is in the manifest.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Holds the asset directory to three sources: the manifest, the names quoted in the game code, and
// size tables written out below. Helpers turn a name into a format complaint, a decoded size or a
// sheet's frame rectangles, and answer with empty or zero values when a file cannot be read. The
// tests turn those values into failures, stopping where later checks would be meaningless and
// otherwise going on to report every bad name. Both root paths are macros that the build must
// define.
const fs::path kAssets = PELNOR_ASSET_DIR;
const fs::path kSource = PELNOR_SOURCE_DIR;

struct Manifest {
  std::vector<std::string> files;                            // plain asset names
  std::map<std::string, std::vector<std::string>> frames;   // sheet plist -> frame names
};

// A missing manifest gives an empty Manifest rather than an error, so tests that loop over it need
// their own check that it was filled.
Manifest readManifest() {
  Manifest m;
  std::ifstream in(kSource / "assets/manifest.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto colon = line.find(':');
    // The first colon splits sheet from frame: "tz/res.plist:tz_bg.png" adds tz_bg.png under the
    // key tz/res.plist. A line without a colon is a plain file.
    if (colon == std::string::npos) m.files.push_back(line);
    else m.frames[line.substr(0, colon)].push_back(line.substr(colon + 1));
  }
  return m;
}

std::string readBytes(const fs::path& p, size_t max = SIZE_MAX) {
  std::ifstream in(p, std::ios::binary);
  std::string s;
  char buf[4096];
  while (s.size() < max) {
    in.read(buf, sizeof buf);
    // The last read is usually short and sets the fail bit but still delivers bytes, so the loop
    // goes by the byte count and not the stream state.
    if (in.gcount() <= 0) break;
    s.append(buf, size_t(in.gcount()));
  }
  // Reading goes in 4096-byte blocks and can pass max, so a request for 16 bytes is trimmed here.
  return s.substr(0, std::min(s.size(), max));
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What the file's first bytes must be for its kind of name; empty when the kind has no signature.
std::string kindProblem(const std::string& name) {
  std::string head = readBytes(kAssets / name, 16);
  // A file shorter than the signature compares unequal, so empty and cut-off files are reported
  // too.
  auto starts = [&](const std::string& sig) { return head.compare(0, sig.size(), sig) == 0; };
  if (endsWith(name, ".png") && !starts("\x89PNG\r\n\x1a\n")) return "not a PNG";
  if (endsWith(name, ".jpg") && !starts("\xFF\xD8\xFF")) return "not a JPEG";
  // An MP3 may open with an ID3 tag or directly with a frame, whose sync is eleven set bits: 0xFF,
  // then a byte with its top three bits set. 0xFB passes, as 0xFB & 0xE0 is 0xE0.
  if (endsWith(name, ".mp3") &&
      !(starts("ID3") || (head.size() > 1 && uint8_t(head[0]) == 0xFF && (uint8_t(head[1]) & 0xE0) == 0xE0)))
    return "not an MP3";
  // These two names have no extension, so they are matched whole. The explicit length 16 keeps the
  // NUL that ends the SQLite header in the comparison.
  if ((name == "sccg" || name == "xxl") && !starts(std::string("SQLite format 3\0", 16)))
    return "not an SQLite database";
  // XML has no fixed first bytes to test, so the whole file is parsed and its root structure
  // checked.
  if (endsWith(name, ".plist") || endsWith(name, ".xml")) {
    pugi::xml_document doc;
    if (!doc.load_file((kAssets / name).c_str())) return "not well-formed XML";
    if (!doc.child("plist").child("dict")) return "not a property-list dictionary";
  }
  return {};
}

struct PicSize {
  int w = 0, h = 0;
};

// Decodes the whole picture, not just its header. A missing or undecodable file gives 0 x 0, which
// callers detect by a width of 0.
PicSize pictureSize(const std::string& name) {
  SDL_Surface* s = IMG_Load((kAssets / name).c_str());
  if (!s) return {};
  PicSize p{s->w, s->h};
  SDL_FreeSurface(s);
  return p;
}

// Frame rectangles of a sheet, by name, from its property list.
std::map<std::string, SDL_Rect> sheetFrames(const std::string& plist, std::string& texture) {
  std::map<std::string, SDL_Rect> out;
  pugi::xml_document doc;
  if (!doc.load_file((kAssets / plist).c_str())) return out;
  pugi::xml_node top = doc.child("plist").child("dict");
  for (pugi::xml_node k = top.child("key"); k; k = k.next_sibling("key")) {
    // In a property list a key's value is the element right after it, so each lookup steps from
    // key to next sibling.
    pugi::xml_node v = k.next_sibling();
    if (std::string(k.text().get()) == "metadata") {
      for (pugi::xml_node mk = v.child("key"); mk; mk = mk.next_sibling("key"))
        if (std::string(mk.text().get()) == "textureFileName") texture = mk.next_sibling().text().get();
    }
    if (std::string(k.text().get()) != "frames") continue;
    for (pugi::xml_node fk = v.child("key"); fk; fk = fk.next_sibling("key")) {
      pugi::xml_node fd = fk.next_sibling("dict");
      for (pugi::xml_node pk = fd.child("key"); pk; pk = pk.next_sibling("key")) {
        if (std::string(pk.text().get()) != "frame") continue;
        // Zeroed first so that text sscanf cannot match leaves an empty rectangle, which the
        // bounds test rejects. "{{2,4},{30,40}}" gives x 2, y 4, w 30, h 40.
        SDL_Rect r{};
        std::sscanf(pk.next_sibling().text().get(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h);
        out[fk.text().get()] = r;
      }
    }
  }
  return out;
}

class AssetManifest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
  static void TearDownTestSuite() { IMG_Quit(); }
  // googletest builds a new fixture object for each test, so each one reads the manifest afresh
  // and cannot disturb another's copy.
  Manifest m = readManifest();
};

TEST_F(AssetManifest, EveryListedFileExistsAndReadsAsItsKind) {
  // Without this floor an absent or truncated manifest would leave the loop little or nothing to
  // check, and the test would pass.
  ASSERT_GT(m.files.size(), 150u) << "manifest missing or cut short";
  for (const auto& name : m.files) {
    if (!fs::exists(kAssets / name)) {
      ADD_FAILURE() << name << " is missing from " << kAssets;
      continue;
    }
    EXPECT_EQ(kindProblem(name), "") << name;
    // The signature covers only the first bytes; decoding also catches a picture that is damaged
    // further in.
    if (endsWith(name, ".png") || endsWith(name, ".jpg")) {
      EXPECT_GT(pictureSize(name).w, 0) << name << " does not decode";
    }
  }
}

TEST_F(AssetManifest, SheetsHoldEveryListedFrameInsideTheirTexture) {
  // The loop visits only sheets the manifest mentions, so these two are required by name.
  ASSERT_EQ(m.frames.count("res2.plist"), 1u);
  ASSERT_EQ(m.frames.count("tz/res.plist"), 1u);
  for (const auto& [plist, names] : m.frames) {
    std::string texture;
    auto frames = sheetFrames(plist, texture);
    ASSERT_FALSE(frames.empty()) << plist << " has no frames";
    // The texture name is relative to its property list: for tz/res.plist the folder tz is put in
    // front, while for res2.plist the parent is empty and the name stays as it is.
    std::string texPath = (fs::path(plist).parent_path() / texture).string();
    PicSize tex = pictureSize(texPath);
    ASSERT_GT(tex.w, 0) << plist << ": texture " << texPath << " is missing or unreadable";
    for (const auto& n : names) {
      auto it = frames.find(n);
      if (it == frames.end()) {
        ADD_FAILURE() << plist << " lacks frame " << n;
        continue;
      }
      const SDL_Rect& r = it->second;
      // A frame may touch the right or bottom edge, hence <=: x 100 with width 28 fits a texture
      // 128 wide, but not one 127 wide.
      EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= tex.w && r.y + r.h <= tex.h)
          << plist << ":" << n << " lies outside " << texPath;
    }
  }
}

// Character maps are cut into fixed cells by the labels: their size is part of the format.
TEST_F(AssetManifest, DigitSheetsHaveOneCellPerCharacter) {
  struct Case {
    const char* name;
    int cellW, cellH, count;
  } cases[] = {
      {"num.png", 48, 60, 12},  // '.', '/', '0' .. '9'
      {"shuzi.png", 15, 21, 10},
      {"shuzi2.png", 26, 50, 10},
  };
  // The cells form a single row, so num.png must be exactly 48 * 12 = 576 wide and 60 high.
  for (const auto& c : cases) {
    PicSize s = pictureSize(c.name);
    EXPECT_EQ(s.w, c.cellW * c.count) << c.name;
    EXPECT_EQ(s.h, c.cellH) << c.name;
  }
}

TEST_F(AssetManifest, LevelFontHasEveryDigitOnItsPage) {
  std::istringstream fnt(readBytes(kAssets / "level/prim30.fnt"));
  std::string line, page;
  std::set<int> ids;
  int scaleW = 0, scaleH = 0;
  std::smatch mm;
  while (std::getline(fnt, line)) {
    if (std::regex_search(line, mm, std::regex("^page id=0 file=\"([^\"]+)\""))) page = mm[1];
    if (std::regex_search(line, mm, std::regex("scaleW=(\\d+) scaleH=(\\d+)")))
      scaleW = std::stoi(mm[1]), scaleH = std::stoi(mm[2]);
    // Fields must come in this order with one space between them. A glyph line laid out otherwise
    // is not counted, and if it was a digit the loop below reports it missing.
    if (std::regex_search(line, mm,
                          std::regex("^char id=(\\d+) x=(\\d+) y=(\\d+) width=(\\d+) height=(\\d+)"))) {
      ids.insert(std::stoi(mm[1]));
      // The limits are still 0 until the line with scaleW has been read, so that line has to come
      // before the glyphs.
      EXPECT_LE(std::stoi(mm[2]) + std::stoi(mm[4]), scaleW) << line;
      EXPECT_LE(std::stoi(mm[3]) + std::stoi(mm[5]), scaleH) << line;
    }
  }
  // Glyph ids are character codes, so the digits are 48 to 57.
  for (int d = '0'; d <= '9'; ++d) EXPECT_TRUE(ids.count(d)) << "no glyph for " << char(d);
  ASSERT_FALSE(page.empty());
  PicSize p = pictureSize("level/" + page);
  // Glyph positions were checked against the size the font declares; this ties that size to the
  // real picture.
  EXPECT_EQ(p.w, scaleW);
  EXPECT_EQ(p.h, scaleH);
}

TEST_F(AssetManifest, ParticleTextureIsThere) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((kAssets / "mylizi.plist").c_str()));
  std::string texture;
  for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k; k = k.next_sibling("key"))
    if (std::string(k.text().get()) == "textureFileName") texture = k.next_sibling().text().get();
  EXPECT_EQ(texture, "s1.png");
  EXPECT_GT(pictureSize(texture).w, 0);
}

// Sizes the screens rely on: backgrounds fill the screen, tiles fit their cell pitch, the selection
// mark sits inside the face, star sprites are cut as 24 x 24 frames, keys fit the keyboard pitch.
TEST_F(AssetManifest, PicturesFitWhereTheScreensPutThem) {
  struct Case {
    const char* name;  // file, or "sheet:frame"
    // Equal minimum and maximum demand an exact size. Minimums can come from content: 690 x 1000
    // text at (15, 220) needs 15 + 690 = 705 by 220 + 1000 = 1220.
    int minW, minH, maxW, maxH;
    const char* why;
  } cases[] = {
      {"start.png", 720, 1280, 720, 1280, "full-screen background"},
      {"abg1.jpg", 720, 1280, 720, 1280, "full-screen background"},
      {"abg2.jpg", 720, 1280, 720, 1280, "full-screen background"},
      {"abg3.jpg", 720, 1280, 720, 1280, "full-screen background"},
      {"gm_bg.png", 720, 1280, 720, 1280, "full-screen background"},
      {"f_bg.jpg", 720, 1280, 720, 1280, "result panel reaches y 1240"},
      {"finish_bg.png", 720, 1280, 720, 1280, "result panel reaches y 1220"},
      {"agreement.jpg", 705, 1220, 720, 1280, "holds a 690 x 1000 text at (15, 220)"},
      {"credits.jpg", 705, 1220, 720, 1280, "holds a 690 x 1000 text at (15, 220)"},
      {"tz/res.plist:tz_bg.png", 720, 1280, 720, 1280, "full-screen background"},
      {"h1.jpg", 720, 1280, 720, 1280, "tutorial covers the screen"},
      {"kong0.png", 84, 84, 87, 87, "face: the selection mark sits at (42, 42); rows are 87 apart"},
      {"kongNormal.png", 42, 42, 87, 87, "verse tiles are 87 apart"},
      {"xxl_block.png", 42, 42, 85, 80, "idiom tiles are 85 x 80 apart"},
      {"xxl_ci_bg.png", 120, 40, 140, 54, "answer slots are 140 x 54 apart"},
      {"tz/res.plist:kong0.png", 42, 42, 68, 65, "crossword cells are 68 x 65 apart"},
      {"tz/res.plist:optionItem.png", 42, 42, 72, 72, "keys are 72 apart"},
      {"tz/res.plist:btn_touch.png", 42, 42, 72, 72, "keys are 72 apart"},
      {"s2.png", 24, 24, 24, 24, "shown as a 24 x 24 frame"},
      {"star_pos.png", 24, 24, 24, 24, "shown as a 24 x 24 frame"},
      {"level/lock_level.png", 60, 60, 150, 150, "level buttons are 150 apart"},
      {"level/unlock_level.png", 60, 60, 150, 150, "level buttons are 150 apart"},
      {"item_bg.png", 600, 100, 710, 120, "verse rows are 710 x 120"},
      {"bg_item_enable.png", 500, 80, 610, 98, "chapter rows are 610 x 98"},
      {"bg_item_enable_ppl.png", 500, 150, 610, 168, "verse chapter rows are 610 x 168"},
      {"shi1.png", 500, 150, 610, 168, "drawn over a verse chapter row"},
      {"timu_bg.png", 720, 600, 720, 1280, "frame around the whole board"},
      {"mean_bg.png", 720, 300, 720, 330, "holds a 700 x 280 text at (20, 20)"},
      {"wa_say.png", 470, 220, 560, 300, "holds a 420 x 130 text below two lines"},
  };
  for (const auto& c : cases) {
    std::string n = c.name;
    PicSize s;
    if (auto colon = n.find(':'); colon != std::string::npos) {
      std::string texture;
      auto frames = sheetFrames(n.substr(0, colon), texture);
      auto it = frames.find(n.substr(colon + 1));
      // A frame that is not found leaves s at 0 x 0, which is below every minimum in the table and
      // so fails with the row's reason.
      if (it != frames.end()) s = {it->second.w, it->second.h};
    } else {
      s = pictureSize(n);
    }
    EXPECT_TRUE(s.w >= c.minW && s.h >= c.minH && s.w <= c.maxW && s.h <= c.maxH)
        << n << " is " << s.w << " x " << s.h << ": " << c.why;
  }
}

// Every quoted asset name in the game code must be in the manifest; names built with %d must
// match at least one listed name.
TEST_F(AssetManifest, EveryNameInTheGameCodeIsListed) {
  std::set<std::string> known(m.files.begin(), m.files.end());
  // Frames are added by bare name, since the pattern below takes any quoted name without its
  // sheet. The sheets' own names are not added here; code that quotes one needs it as a plain
  // manifest line.
  for (const auto& [plist, names] : m.frames) known.insert(names.begin(), names.end());
  // The whole literal must be a name with one of these extensions, so text with spaces and names
  // without an extension are passed over. The scan works on raw text and also sees literals inside
  // comments.
  const std::regex literal("\"([A-Za-z0-9_/%]+\\.(png|jpg|mp3|plist|fnt|xml))\"");
  size_t seen = 0;
  for (const auto& e : fs::recursive_directory_iterator(kSource / "game")) {
    if (!e.is_regular_file()) continue;
    auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::string text = readBytes(e.path());
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
      std::string name = (*it)[1];
      ++seen;
      // Only %d and %ld count as number slots; a name with any other conversion is looked up as
      // written.
      if (name.find("%d") == std::string::npos && name.find("%ld") == std::string::npos) {
        EXPECT_TRUE(known.count(name)) << name << " (in " << e.path().filename() << ") is not in the manifest";
        continue;
      }
      // The dot is escaped so it matches only itself, and digits replace the slot: "abg%d.jpg"
      // becomes ^abg[0-9]+\.jpg$, which matches abg1.jpg.
      std::string pattern = std::regex_replace(name, std::regex("\\."), "\\.");
      pattern = std::regex_replace(pattern, std::regex("%l?d"), "[0-9]+");
      std::regex re("^" + pattern + "$");
      bool any = false;
      for (const auto& k : known) any = any || std::regex_match(k, re);
      EXPECT_TRUE(any) << name << " (in " << e.path().filename() << ") matches nothing in the manifest";
    }
  }
  // Counts occurrences, not distinct names, and goes into the test report without being checked.
  RecordProperty("asset_names_in_code", int(seen));
}

}  // namespace
