// Where an index outside its table can come from. The program itself only
// ever stores indices that lie inside their tables; other values get in only
// through three fields of a damaged tracker.dat. The tables indexed by those
// fields carry these notes, so that the report of such an index says where
// to look.
#pragma once

inline constexpr const char kFromKeyBinding[] = "a key binding in tracker.dat";
inline constexpr const char kFromSelectedCharacter[] = "the selected character in tracker.dat";
inline constexpr const char kFromNextMove[] = "a next move in tracker.dat";
