// The game's constant data, written as the rows of the game's own tables.
#include "game/game_tables.h"

#include "tracker/state.h"

GameTables game;

namespace {

// These sizes bound every loop below; the loops count from 1 because the game tables are indexed
// from 1, so each C array is read at its index minus one.
constexpr int kSlots = 13;
constexpr int kCharacters = 7;
constexpr int kCategories = 7;

// EXP each move slot requires; columns are categories 1 to 7.
constexpr int16_t kRequirement[kSlots][kCategories] = {
    {30, 0, 0, 0, 0, 0, 10},          // 1
    {40, 0, 0, 0, 0, 0, 11},          // 2
    {0, 0, 0, 0, 20, 0, 30},          // 3
    {130, 100, 50, 0, 0, 0, 75},      // 4
    {190, 0, 0, 0, 0, 40, 100},       // 5
    {0, 140, 0, 0, 110, 0, 125},      // 6
    {0, 0, 0, 0, 0, 0, 175},          // 7
    {240, 190, 100, 50, 0, 0, 205},   // 8
    {290, 240, 0, 0, 160, 0, 235},    // 9
    {340, 290, 0, 0, 210, 0, 265},    // 10
    {390, 340, 0, 0, 260, 0, 295},    // 11
    {0, 0, 0, 0, 310, 90, 325},       // 12
    {440, 0, 0, 0, 0, 0, 430},        // 13
};

// Largest EXP kept per character (rows) and category (columns).
constexpr int16_t kCap[kCharacters][kCategories] = {
    {440, 340, 100, 50, 310, 90, 430},  // 1
    {390, 340, 100, 50, 260, 40, 295},  // 2
    {390, 340, 100, 50, 260, 40, 295},  // 3
    {390, 340, 100, 50, 260, 40, 295},  // 4
    {340, 290, 100, 50, 210, 40, 265},  // 5
    {340, 290, 100, 50, 210, 40, 265},  // 6
    {340, 290, 100, 50, 210, 40, 265},  // 7
};

// Category reached by attack buttons 1, 2 and 3 after the previous category
// (7 is also the state at the start of a turn).
constexpr int8_t kTransition[kCategories][3] = {
    {2, 6, 7},  // 1
    {3, 5, 7},  // 2
    {4, 6, 7},  // 3
    {1, 5, 7},  // 4
    {2, 6, 7},  // 5
    {3, 5, 7},  // 6
    {1, 5, 7},  // 7
};

// Per character: EXP one use earns, and number of moves.
constexpr int8_t kExpPerUse[kCharacters] = {1, 3, 2, 3, 3, 4, 1};
// Each character's move count matches its names below: slots past the count hold empty names, as
// character 5's ten moves leave slots 11 to 13 empty.
constexpr int8_t kMoveCount[kCharacters] = {13, 11, 11, 11, 10, 10, 10};

// Attack buttons performing each move, steps 1 to 5; 0 after the last.
constexpr float kInput[kSlots][5] = {
    {1, 3, 0, 0, 0},  // 1
    {1, 1, 3, 0, 0},  // 2
    {2, 3, 0, 0, 0},  // 3
    {1, 1, 1, 3, 0},  // 4
    {1, 2, 3, 0, 0},  // 5
    {2, 1, 3, 0, 0},  // 6
    {3, 3, 0, 0, 0},  // 7
    {1, 1, 1, 1, 3},  // 8
    {1, 1, 2, 3, 0},  // 9
    {1, 2, 1, 3, 0},  // 10
    {2, 1, 1, 3, 0},  // 11
    {2, 2, 3, 0, 0},  // 12
    {3, 1, 3, 0, 0},  // 13
};

// Move names; rows are move slots, columns characters 1 to 7.
const char* const kName[kSlots][kCharacters] = {
    {"Raijin", "Screamer", "Ukigimo", "Head Hunter", "Rico Rocket", "Adams Apple", "Leg Cutter"},
    {"Senretsu", "Cyclone Kick", "Mufu", "Twin Sonic", "Death Drive", "Gunholic", "Wave Cutter"},
    {"Hagan", "Breakthrough", "Jinrai", "Rhythm Shock", "Banderas", "Hell Blast", "Leg Spin"},
    {"Hoten", "Double Shock", "Shinrai", "Dynamic", "Dragon Fist", "Nut Crack", "Hammerhead"},
    {"Tenbu", "Sky Attack", "Renken", "Astral", "Fire Bomb", "Sky Walker", "Grand Arm"},
    {"Ryujin", "Bright Spark", "Hakai", "Bracer", "Pile Crusher", "Devil Blast", "Divider"},
    {"Koho", "Sting Kick", "Ougi", "Justice", "Spin Strike", "Banfrau", "Flying Arm"},
    {"Fukei", "Anemo Zap", "Willow Wind", "Angel", "Death Roll", "True Dream", "Tornado Arm"},
    {"Chikei", "Terra Charge", "Rare Earth", "Land Break", "Flame Lariat", "Holy Gate", "Reycount"},
    {"Kakei", "Thermo Thump", "Hell Fire", "Prominence", "Hell Splash", "Dear Friend", "Dark Beast"},
    {"Suikei", "Aqua Frost", "Tsunami Ice", "Tornado", "", "", ""},
    {"Kokei", "", "", "", "", "", ""},
    {"Yamikei", "", "", "", "", "", ""},
};

// Button icons of the image font.
constexpr char kButton1 = static_cast<char>(131);
constexpr char kButton2 = static_cast<char>(132);
constexpr char kButton3 = static_cast<char>(133);

// Character 7's starting EXP in categories 1 to 7.
constexpr int16_t kPresetExp[kCategories] = {230, 180, 90, 40, 150, 80, 195};
constexpr int8_t kPresetNextMove = 8;
// preset_late_character writes -1 into move_learned for each of these slots.
constexpr int kPresetLearned = 7;  // move slots 1 to 7 learned

}  // namespace

// Copies each constant array into the 1-based game tables, so running it twice writes the same
// values.
void init_move_tables() {
  for (int slot = 1; slot <= kSlots; ++slot) {
    for (int cat = 1; cat <= kCategories; ++cat) {
      // Zero entries are copied as they are; for example, slot 3 needs 20 EXP in category 5 and 30
      // in category 7.
      game.move_requirement(slot, cat) = kRequirement[slot - 1][cat - 1];
    }
    for (int step = 1; step <= 5; ++step) {
      game.move_input(slot, step) = kInput[slot - 1][step - 1];
    }
  }
  for (int ch = 1; ch <= kCharacters; ++ch) {
    for (int cat = 1; cat <= kCategories; ++cat) {
      // Caps are per character: characters 2 to 4 share one row of values, and characters 5 to 7
      // share another.
      game.category_exp_cap(ch, cat) = kCap[ch - 1][cat - 1];
    }
    game.exp_per_use(ch) = kExpPerUse[ch - 1];
    game.move_count(ch) = kMoveCount[ch - 1];
    // kName is stored slot by slot, so it is read with the indices swapped: character 2, slot 1 is
    // kName[0][1], Screamer.
    for (int slot = 1; slot <= kSlots; ++slot) {
      game.move_name(ch, slot) = kName[slot - 1][ch - 1];
    }
  }
  // Worked through: from a turn's starting state 7, button 1 leads to category 1, a second button
  // 1 leads to 2, and button 3 leads back to 7; button 3 leads to 7 from every category.
  for (int prev = 1; prev <= kCategories; ++prev) {
    for (int button = 1; button <= 3; ++button) {
      game.category_transition(prev, button) = kTransition[prev - 1][button - 1];
    }
  }
  // Digit d becomes the one-character string '0'+d, so digit_text(7) is "7".
  for (int d = 0; d <= 9; ++d) game.digit_text(d) = std::string(1, static_cast<char>('0' + d));

  // Each label is two characters, a button glyph and a digit; category 7 puts a space before its
  // glyph, so it is two characters too.
  game.category_label(1) = {kButton1, '1'};
  game.category_label(2) = {kButton1, '2'};
  game.category_label(3) = {kButton1, '3'};
  game.category_label(4) = {kButton1, '4'};
  game.category_label(5) = {kButton2, '1'};
  game.category_label(6) = {kButton2, '2'};
  game.category_label(7) = {' ', kButton3};
}

// Gives character 7 a fixed start: EXP in every category from kPresetExp, move 8 as the next move,
// and slots 1 to 7 marked learned. Other characters, and character 7's other fields, are not
// touched.
void preset_late_character() {
  constexpr int c = 7;
  for (int cat = 1; cat <= kCategories; ++cat) {
    progress.category_exp(c, cat) = kPresetExp[cat - 1];
  }
  progress.next_move(c) = kPresetNextMove;
  for (int slot = 1; slot <= kPresetLearned; ++slot) progress.move_learned(c, slot) = -1;
}
