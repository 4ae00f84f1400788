// The progress operations over g_userData, the declared keys and the named savers.
#include "shell/Progress.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "shell/Games.h"
#include "shell/Helpers.h"
#include "shell/ProgressKeys.h"
#include "shell/UserData.h"

namespace Progress {

namespace {
// Counts nested Transactions. With a caller's Transaction open, finishLevel raises this from 1 to
// 2 and back to 1, so nothing is flushed until the caller's own ends.
int g_openTransactions = 0;

// Durable now, or when the outermost transaction ends.
void commit() {
  if (g_openTransactions == 0) flushProgress();
}
}  // namespace

Transaction::Transaction() { ++g_openTransactions; }

Transaction::~Transaction() {
  // Flushes on reaching 0 whether or not anything was written in between.
  if (--g_openTransactions == 0) flushProgress();
}

int coins() { return g_userData.allScore; }

namespace {
// The balance after adding `amount`, kept inside 0 .. kMaxCoins so no sum overflows.
int coinsAfter(int amount) {
  // Summed as long long because int could overflow before the clamp: 1,000,000,000 plus
  // 2,000,000,000 is past the int range, and here ends as kMaxCoins. A negative amount stops at 0,
  // so 50 with -80 gives 0.
  return static_cast<int>(
      std::clamp<long long>(static_cast<long long>(g_userData.allScore) + amount, 0, kMaxCoins));
}
// Keeps memory and the stored key in step but does not flush; the caller commits or holds a
// Transaction.
void storeCoins(int balance) {
  g_userData.allScore = balance;
  writeInt(keys::AllScore, balance);
}
}  // namespace

void addCoins(int amount) {
  storeCoins(coinsAfter(amount));
  commit();
}

bool spendCoins(int amount) {
  // Tested before anything is written, so a refusal leaves no trace. Spending exactly the balance
  // is allowed: 50 from 50 leaves 0.
  if (g_userData.allScore < amount) return false;
  storeCoins(g_userData.allScore - amount);
  commit();
  return true;
}

int passNum(int type) {
  const GameInfo* game = g_findGame(type);
  // The row's passNum is a pointer to a g_userData member, null for a game without a global level
  // number.
  return game && game->passNum ? g_userData.*(game->passNum) : 0;
}

namespace {
// Raises a numbered game's open level past `passNum`; written, not flushed.
bool openPast(const GameInfo& game, int passNum) {
  // A reference, so the changes below land in g_userData itself. With 5 open, finishing 3 leaves 5
  // and finishing 5 gives 6. At a limit of 200, finishing 200 gives 201, which is cut back to 200,
  // and the result is false.
  int& open = g_userData.*(game.passNum);
  const int before = open;
  if (passNum >= open) open = passNum + 1;
  open = std::min(open, game.passNumMax);
  writeInt(*game.passNumKey, open);
  return open > before;
}

// A verse pass: its best stars kept and, when won as the newest open pass, the next one opened;
// written, not flushed.
bool recordStagePass(int chapter, int pass, int stars, bool won) {
  // Chapter and pass are 1-based and the vectors 0-based. A number outside them returns false
  // before anything changes.
  if (chapter < 1 || chapter > static_cast<int>(g_userData.stages.size())) return false;
  StageSavaData& stage = g_userData.stages[chapter - 1];
  if (pass < 1 || pass > static_cast<int>(stage.questions.size())) return false;
  QuestionSaveData& q = stage.questions[pass - 1];
  // The chapter total is the sum of the best stars, so only the gain is added: a pass going from 1
  // to 3 adds 2, and a later 2 changes nothing. Stars count even when the pass was not won.
  if (stars > q.starNum) {
    stage.starNum += stars - q.starNum;
    q.starNum = stars;
  }
  const int before = stage.enableQuestionNum;
  stage.enableQuestionNum =
      openAfterPass(stage.enableQuestionNum, pass, static_cast<int>(stage.questions.size()), won);
  // Receives only the numbers, so the new stars and open count must already be in g_userData.
  g_savePassUserData(chapter, pass);
  return stage.enableQuestionNum > before;
}
}  // namespace

// Only opens the level: unlike finishLevel it adds no coins and puts nothing in the book.
bool unlockAfter(int type, int passNum) {
  const GameInfo* game = g_findGame(type);
  if (!game || !game->passNum) return false;
  // The coins go with it, as they did when each game saved its own keys.
  writeInt(keys::AllScore, g_userData.allScore);
  const bool opened = openPast(*game, passNum);
  commit();
  return opened;
}

// With 10 passes, winning pass 10 while 10 is open gives 11, and no later win can raise that.
// Replaying pass 3 with 5 open leaves 5.
int openAfterPass(int enable, int pass, int chapterSize, bool won) {
  return won && pass == enable && pass <= chapterSize ? pass + 1 : enable;
}

bool finishLevel(const LevelFinish& f) {
  const GameInfo* game = g_findGame(f.type);
  if (!game) return false;
  // Lives until the return value has been computed, so the coins, the book and the opened level
  // share its flush.
  Transaction one;
  storeCoins(coinsAfter(f.coins));
  // What a won level teaches enters the book in the same flush.
  if (f.won) {
    // Done before recordFinish, so bookRecord still sees the open counts from before this finish.
    // A game with a global number passes that and its stars; a verse game passes chapter and pass.
    const bool global = game->passNum != nullptr;
    writeFinishToBook(f.type, global ? game->globalPassNum(f.chapter, f.pass) : f.chapter,
                      global ? f.stars : f.pass);
  }
  return game->progress->recordFinish(*game, f);
}

const LevelProgress kNumbered{
    .openChapterCount = [](const GameInfo& g) { return g.chapterOf(g_userData.*g.passNum); },
    .openLevelCount =
        [](const GameInfo& g, int chapter) {
          // Pass 0 stands for the number just before the chapter's first level: if that is 20 and
          // level 23 is open, the count is 3. The difference is not limited to the chapter's size
          // here.
          return g_userData.*g.passNum - g.globalPassNum(chapter, 0);
        },
    .recordFinish =
        [](const GameInfo& g, const LevelFinish& f) {
          // A lost level stops at the first test, so the open level is neither changed nor
          // written.
          return f.won && openPast(g, g.globalPassNum(f.chapter, f.pass));
        }};

const LevelProgress kStages{
    .openChapterCount = [](const GameInfo& g) { return g.chapterCount(); },
    .openLevelCount =
        [](const GameInfo&, int chapter) {
          if (chapter < 1 || chapter > static_cast<int>(g_userData.stages.size())) return 0;
          // One more than the chapter's size once its last pass has been won.
          return g_userData.stages[chapter - 1].enableQuestionNum;
        },
    .recordFinish =
        [](const GameInfo&, const LevelFinish& f) {
          return recordStagePass(f.chapter, f.pass, f.stars, f.won);
        }};

int xxlStars(int passNum) { return readInt(keys::XxlLevelStars, passNum); }

namespace {
// Null for an unknown type, which callers test before using bookShape, whose last branch takes any
// other type as XXL.
const ProgressKey* bookKey(int type) {
  switch (type) {
    case GAME_TYPE_XXL:
      return &keys::BookXxl;
    case GAME_TYPE_PPL:
      return &keys::BookPpl;
    case GAME_TYPE_TZ:
      return &keys::BookTz;
    default:
      return nullptr;
  }
}
const book::Shape& bookShape(int type) {
  return type == GAME_TYPE_PPL  ? book::pplShape()
         : type == GAME_TYPE_TZ ? book::tzShape()
                                : book::xxlShape();
}
}  // namespace

book::Record bookRecord(int type) {
  const ProgressKey* key = bookKey(type);
  if (!key) return book::Record(book::xxlShape());
  const std::string text = readString(*key);
  std::ostringstream log;
  book::Record r = book::Record::parse(bookShape(type), text, log);
  // The same stored text is read by every screen that shows progress: its faults are told once.
  static std::map<const ProgressKey*, std::string> told;
  // Compared by text, so a key is reported again only when its faulty text has changed.
  if (!log.str().empty() && told[key] != text) {
    told[key] = text;
    std::fputs(log.str().c_str(), stderr);
  }
  std::vector<book::Item> before;
  if (type == GAME_TYPE_XXL) {
    before = book::xxlFinishedBefore(g_userData.xxlPassNum);
  } else if (type == GAME_TYPE_PPL) {
    // Parallel lists, one entry per chapter in the order of g_userData.stages.
    std::vector<int> open, sizes;
    for (const StageSavaData& s : g_userData.stages) {
      open.push_back(s.enableQuestionNum);
      sizes.push_back(static_cast<int>(s.questions.size()));
    }
    before = book::pplFinishedBefore(open, sizes);
  } else {
    const GameInfo* tz = g_findGame(GAME_TYPE_TZ);
    before = book::tzFinishedBefore(tz ? tz->passNumMax : 0,
                                    [](int n) { return readString(keys::PlayDataSummary, n); });
  }
  // Added after the stored items, so the stored order of first finishing stays in front.
  for (const book::Item& i : before) r.add(i);
  return r;
}

void writeFinishToBook(int type, int a, int b) {
  const ProgressKey* key = bookKey(type);
  if (!key) return;
  // Starts from the full record, so finishes deduced from older progress are stored along with the
  // new one.
  book::Record r = bookRecord(type);
  if (type == GAME_TYPE_XXL) {
    // Clamped first, then written only if better: with 2 stored, 5 is written as 3 and 1 is
    // ignored.
    const int stars = std::clamp(b, keys::XxlLevelStars.min, keys::XxlLevelStars.max);
    if (stars > xxlStars(a)) writeInt(keys::XxlLevelStars, stars, a);
    // The XXL book text lists levels alone; their stars have their own key.
    b = 0;
  } else if (type == GAME_TYPE_TZ) {
    b = std::clamp(b, 1, 3);  // a crossword solved is worth at least one star
  }
  r.add({a, b});
  writeString(*key, r.dump());
}

void setSoundOn(bool on) {
  g_bBGMusic = on;
  writeBool(keys::Audio, on);
  commit();
}

SoundSettings soundSettings() {
  return {readBool(keys::MusicOn), readBool(keys::EffectsOn), readInt(keys::MusicVolume),
          readInt(keys::EffectsVolume)};
}

void setSoundSettings(const SoundSettings& s) {
  g_soundSettings = s;
  // Clamped in the global and written from there, so memory and storage agree: 130 becomes 100, -5
  // becomes 0.
  g_soundSettings.musicVolume = std::clamp(s.musicVolume, 0, 100);
  g_soundSettings.effectsVolume = std::clamp(s.effectsVolume, 0, 100);
  writeBool(keys::MusicOn, g_soundSettings.musicOn);
  writeBool(keys::EffectsOn, g_soundSettings.effectsOn);
  writeInt(keys::MusicVolume, g_soundSettings.musicVolume);
  writeInt(keys::EffectsVolume, g_soundSettings.effectsVolume);
  flushProgress();
}

std::string languageChoice() {
  const std::string v = readString(keys::Language);
  // Any other stored text counts as no choice, the same filter setLanguageChoice applies on
  // writing.
  return v == "CN" || v == "TW" ? v : std::string();
}

void setLanguageChoice(const std::string& language) {
  writeString(keys::Language, language == "CN" || language == "TW" ? language : std::string());
  flushProgress();
}

void setGoodMark() {
  g_userData.goodMarkFlag = true;
  writeBool(keys::GoodMark, true);
  commit();
}

WindowPlace windowPlace() {
  return {readInt(keys::WindowX), readInt(keys::WindowY), readInt(keys::WindowW),
          readInt(keys::WindowH), readBool(keys::WindowFullscreen)};
}

void saveWindowPlace(const WindowPlace& p) {
  // Held to the range readInt accepts, so the next read needs no repair: a width of 20000 is
  // stored as 16384.
  writeInt(keys::WindowX, std::clamp(p.x, keys::WindowX.min, keys::WindowX.max));
  writeInt(keys::WindowY, std::clamp(p.y, keys::WindowY.min, keys::WindowY.max));
  writeInt(keys::WindowW, std::clamp(p.w, keys::WindowW.min, keys::WindowW.max));
  writeInt(keys::WindowH, std::clamp(p.h, keys::WindowH.min, keys::WindowH.max));
  writeBool(keys::WindowFullscreen, p.fullscreen);
  flushProgress();
}

PlayState playState(int passNum) {
  return {readString(keys::PlayData, passNum), readString(keys::PlayDataSummary, passNum)};
}

namespace {
// A null `letters` leaves the stored letters alone, while a pointer to an empty string overwrites
// them. That is how saving without letters differs from clearing.
void writePlayState(int passNum, const std::string* letters, const std::string& summary) {
  writeBool(keys::DataExisted, true);
  writeInt(keys::TzPassNum, g_userData.tzPassNum);
  writeInt(keys::AllScore, g_userData.allScore);
  if (letters) writeString(keys::PlayData, *letters, passNum);
  writeString(keys::PlayDataSummary, summary, passNum);
  commit();
}
}  // namespace

void savePlayState(int passNum, const std::string& letters, const std::string& summary) {
  writePlayState(passNum, letters.empty() ? nullptr : &letters, summary);
}

void clearPlayState(int passNum, const std::string& summary) {
  const std::string none;
  writePlayState(passNum, &none, summary);
}

}  // namespace Progress
