// Three puzzles of the shipped collection, of two themes, both sides to
// move and three difficulty bands.
#pragma once

namespace korvel::testing {

inline constexpr const char* ThreePuzzles = R"([Event "Korvel puzzle"]
[Round "9"]
[GameType "25"]
[FEN "W:Wh6,f4,c1:Ba7,a5,d4,h4"]
[Theme "other"]
[Difficulty "1"]

1. h6-g7 d4-e3 2. f4xd2 *

[Event "Korvel puzzle"]
[Round "6"]
[GameType "25"]
[FEN "B:Wa7,d4,a3,c3,f2:Bb8,c7,e5,g5,h4"]
[Theme "other"]
[Difficulty "2"]

1... e5-f4 2. d4-e5 f4xd6 *

[Event "Korvel puzzle"]
[Round "21"]
[GameType "25"]
[FEN "W:Wa5,b4,h4,g3:Bc7,e7,b6,e5"]
[Theme "breakthrough"]
[Difficulty "4"]

1. h4-g5 e7-d6 2. g5-h6 b6-c5 3. h6-g7 c5xa3 4. g7-h8 *
)";

}  // namespace korvel::testing
