// Every key of the stored settings, defined once: the names exactly as the game
// spells them, odd spellings included, their types and defaults, and the builders of the composed
// keys. Only data: which component writes or reads a key, and when, is
// up to those components, which go through Prefs.
//
// The constants are named after the keys themselves ("rewardvideo" and "RewardVideo" are two
// different keys, and so are keys::rewardvideo and keys::RewardVideo), so a search for a key's
// text finds its definition and every use.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ts::keys {

// ---- Value ranges --------------------------------------------------------------------------

inline constexpr int kModeCity = 1;  // mode numbers, as stored in "ModeNo"
inline constexpr int kModeSnow = 2;
inline constexpr int kModeVillage = 3;
inline constexpr int kFirstMode = kModeCity;
inline constexpr int kLastMode = kModeVillage;

// How many trains and levels the game's content holds: the lengths of "trains" and "levels" in
// the content manifest of the running engine's data folder (DATA/content.json), read when first
// asked after an engine is made. A folder without a manifest, or no engine, has the counts the
// committed scenes were generated with; a manifest that cannot be read says so in the log once
// and has them too.
int TrainCount();  // train index 0..TrainCount() - 1
int LevelCount();  // level index 0..LastLevel(); the gameplay shows index + 1
int LastLevel();
// The most entries the manifest's tables may hold: past it the file is taken for damaged.
inline constexpr int kMostContentEntries = 1000;

// ---- Progress keys -------------------------------------------------------------------------

inline constexpr const char* score = "score";      // int: the player's cash balance
inline constexpr const char* cash = "cash";        // int: a second money counter, never spent
inline constexpr const char* levelno = "levelno";  // int: level index to play next (0-based)
inline constexpr const char* vehicle = "vehicle";  // int: chosen train index (see TrainCount)
inline constexpr const char* ModeNo = "ModeNo";    // int: route environment 1..3
// int: highest open level index of mode 1, 2, 3 (see UnlockLevelNo)
inline constexpr const char* unlocklevelno1 = "unlocklevelno1";
inline constexpr const char* unlocklevelno2 = "unlocklevelno2";
inline constexpr const char* unlocklevelno3 = "unlocklevelno3";
// int: highest open level index when levels are not kept per mode
inline constexpr const char* unlocklevelno = "unlocklevelno";
// string "true"/"false": the level being played was opened by a rewarded video
inline constexpr const char* RewardVideo = "RewardVideo";
// int: which kind of rewarded video was requested last (1 cash or train, 2 double reward)
inline constexpr const char* rewardvideo = "rewardvideo";
inline constexpr const char* watchvideo = "watchvideo";  // int: 2 = a locked level's video asked
// int: 1 = the snow mode was opened by a video
inline constexpr const char* watchvideindia = "watchvideindia";
// int: which panel the train selection opens on (0 trains, 1 modes)
inline constexpr const char* ModeOn = "ModeOn";
inline constexpr const char* toMode = "toMode";  // int: 1 = jump straight to the mode panel
inline constexpr const char* like = "like";      // int: 1 = the player accepted the rating prompt
// int: completion counter of the GameCompleteScript path; -1 freezes it
inline constexpr const char* rateuscounter = "rateuscounter";
// string "true"/"false": level opened by video, for the GameCompleteScript path
inline constexpr const char* video_unlock = "video_unlock";

// ---- Settings keys (the settings panel writes their defaults on first use) -------------------

inline constexpr const char* sounds = "sounds";              // int: 0 effects on, 1 off
inline constexpr const char* music = "music";                // int: 0 music and radio on, 1 off
inline constexpr const char* tiltsens = "tiltsens";          // float: tilt-sensitivity slider
inline constexpr const char* transmission = "transmission";  // int: 1 automatic, 2 manual
inline constexpr const char* shadows = "shadows";            // int: 0 off (quality 3), 1 on (4)

// ---- Composed keys: fixed text and plain decimal numbers, no separator, no leading zeros ------

// "vehicle" + train + "lock" (int, 1 = train owned): VehicleLock(3) is "vehicle3lock".
std::string VehicleLock(int train);
// "vehicle" + train + "video" (int): rewarded videos watched toward the train.
std::string VehicleVideo(int train);
// "UnlockSingleVehicle" + train (int, written 1, read by nothing): the train was unlocked by
// videos.
std::string UnlockSingleVehicle(int train);
// "mode" + mode + "unlocklevelno" + level (int, written 1, read by nothing): the level was reached.
// ModeLevelReached(2, 7) is "mode2unlocklevelno7".
std::string ModeLevelReached(int mode, int level);
// "unlocklevelno" + mode: the progress key of a mode, UnlockLevelNo(1) is "unlocklevelno1".
std::string UnlockLevelNo(int mode);

// ---- Keys of our own, beside the game's: the first level's hints and the level records -------

// int: 1 once the first level's hint for that control has been shown to this player
inline constexpr const char* hintspeedlever = "hintspeedlever";
inline constexpr const char* hintslowdown = "hintslowdown";
inline constexpr const char* hintdoors = "hintdoors";
inline constexpr const char* hintjunction = "hintjunction";
// "mode" + mode + "stars" + level (int 1..3, missing until the level is first completed there):
// the most stars earned on that level in that environment. ModeStars(2, 7) is "mode2stars7".
std::string ModeStars(int mode, int level);
// "mode" + mode + "besttime" + level (int, whole seconds, missing until first completed): the
// quickest completion of that level in that environment.
std::string ModeBestTime(int mode, int level);

// ---- The tables: every key with its type and default, for tests and tools to walk -------------

enum class ValueType { Int, Float, String };

enum class Group {
  Progress,  // the default is what a reader gets while the key is missing
  Settings,  // the default is what the settings panel writes when the key is missing
};

struct KeyDef {
  const char* name;  // a plain key, or for a family its pattern ("vehicle{train}lock")
  ValueType type;
  int intDefault;                  // when type is Int
  float floatDefault;              // when type is Float
  std::string_view stringDefault;  // when type is String
  Group group;
  bool readByGame;  // false: written as a record only (nothing reads it back)
};

namespace detail {
constexpr KeyDef Int(const char* name, int value, Group group = Group::Progress, bool read = true) {
  return {name, ValueType::Int, value, 0.0f, "", group, read};
}
constexpr KeyDef Float(const char* name, float value, Group group) {
  return {name, ValueType::Float, 0, value, "", group, true};
}
constexpr KeyDef String(const char* name, std::string_view value) {
  return {name, ValueType::String, 0, 0.0f, value, Group::Progress, true};
}
}  // namespace detail

// The plain keys, progress keys first, then the settings keys.
inline constexpr std::array<KeyDef, 23> kPlainKeys = {{
    detail::Int(score, 0),
    detail::Int(cash, 0),
    detail::Int(levelno, 0),
    detail::Int(vehicle, 0),
    detail::Int(ModeNo, 0),
    detail::Int(unlocklevelno1, 0),
    detail::Int(unlocklevelno2, 0),
    detail::Int(unlocklevelno3, 0),
    detail::Int(unlocklevelno, 0),
    detail::String(RewardVideo, ""),
    detail::Int(rewardvideo, 0, Group::Progress, false),
    detail::Int(watchvideo, 0, Group::Progress, false),
    detail::Int(watchvideindia, 0),
    detail::Int(ModeOn, 0),
    detail::Int(toMode, 0),
    detail::Int(like, 0),
    detail::Int(rateuscounter, 0),
    detail::String(video_unlock, ""),
    detail::Int(sounds, 0, Group::Settings),
    detail::Int(music, 0, Group::Settings),
    detail::Float(tiltsens, 1.0f, Group::Settings),
    detail::Int(transmission, 1, Group::Settings),
    detail::Int(shadows, 0, Group::Settings),
}};

// Which numbers a family's pattern takes.
enum class Index {
  Train,      // {train}: 0..TrainCount()-1
  ModeLevel,  // {mode}: kFirstMode..kLastMode, {level}: 0..LastLevel()
};

struct KeyFamily {
  KeyDef key;  // key.name is the pattern
  Index index;
};

inline constexpr std::array<KeyFamily, 4> kKeyFamilies = {{
    {detail::Int("vehicle{train}lock", 0), Index::Train},
    {detail::Int("vehicle{train}video", 0), Index::Train},
    {detail::Int("UnlockSingleVehicle{train}", 0, Group::Progress, false), Index::Train},
    {detail::Int("mode{mode}unlocklevelno{level}", 0, Group::Progress, false), Index::ModeLevel},
}};

// Our own keys, kept apart from the game's tables above so that those stay as the game defines
// them; the program's tools walk both.
inline constexpr std::array<KeyDef, 4> kOwnPlainKeys = {{
    detail::Int(hintspeedlever, 0),
    detail::Int(hintslowdown, 0),
    detail::Int(hintdoors, 0),
    detail::Int(hintjunction, 0),
}};

inline constexpr std::array<KeyFamily, 2> kOwnKeyFamilies = {{
    {detail::Int("mode{mode}stars{level}", 0), Index::ModeLevel},
    {detail::Int("mode{mode}besttime{level}", 0), Index::ModeLevel},
}};

// The definition of a plain key, or nullptr when `name` is not one (composed keys included).
const KeyDef* FindPlain(std::string_view name);

// Every concrete key of a family over its whole range, in index order
// (TrainCount() keys, or 3 * LevelCount() for the mode-level family).
std::vector<std::string> Expand(const KeyFamily& family);

}  // namespace ts::keys
