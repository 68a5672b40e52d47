// The game in progress kept on disk, so that a crash or a kill loses nothing.
//
// A running program keeps its game in a hidden file of its own beside the
// saved games, games/.recovery-<id>.kvg (the game's .kvg text, settings and
// all, then a line with both clocks), replaced whole at every change
// (durablefile.h); hidden, so that the saved games' listings and the Open
// dialog do not show the game twice. While it runs, the program holds a lock
// (flock) on games/.recovery-<id>.lock. The system lets go of a lock when its
// process ends, however it ends, so a recovery file whose lock can be taken
// was left by a program that did not end normally; one whose lock is held
// belongs to a program still running, and two programs never share one. The
// id is the process id, with a suffix when that name is taken.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "notation/gamedata.h"

namespace korvel {

// This program's recovery file.
class RecoveryFile {
public:
    RecoveryFile() = default;
    // Lets go of the lock and leaves the file: a game whose program did not
    // end through Remove is found again at the next start.
    ~RecoveryFile();
    RecoveryFile(const RecoveryFile&) = delete;
    RecoveryFile& operator=(const RecoveryFile&) = delete;

    // Replaces the recovery file beneath root's games folder (made when it
    // is missing) with text. The first write claims the file; one that an
    // ended program left under the same name is first kept as an auto-save,
    // as RescueAbandonedGames would. Throws IoError.
    void Write(const std::string& root, const std::string& text);
    // Removes the file and its lock: the game was left the normal way.
    void Remove();
    // The file written, "" before the first write and after Remove.
    const std::string& Path() const { return path_; }

private:
    bool StillLocked() const;
    int lock_ = -1;
    int owner_ = 0;  // the process that took the lock
    std::string folder_;
    std::string id_;
    std::string path_;
};

// A game found in a recovery file left behind.
struct RecoveredGame {
    std::string savedAs;  // the numbered auto-save that now holds it
    GameFileRead read;    // the game as read back; !read.Ok when it is none
    // Both clocks as they stood at its last ply; a file written before the
    // clocks were kept has none.
    bool hasClocks = false;
    std::int32_t whiteClock = 0;
    std::int32_t blackClock = 0;
};

// The text of a recovery file: the game's .kvg text (KvgText, settings
// and all), then a line with both clocks, in milliseconds.
std::string RecoveryText(const std::string& kvgText, std::int32_t whiteClock, std::int32_t blackClock);
// A recovery file's text read back: the game and its clocks. A text without
// the clocks' line (an older program's) reads as the .kvg text it is.
RecoveredGame ReadRecoveryText(std::string_view text);

// A recovery file that an ended program left, held (locked) so that no other
// program takes it while its game is offered. Released without Keep (a kill
// while the player is asked), it stays on disk and is found again at the next
// start.
class AbandonedGame {
public:
    AbandonedGame(std::string root, std::string folder, std::string id, int lock, std::string text,
                  std::int64_t written);
    ~AbandonedGame();
    AbandonedGame(AbandonedGame&& other) noexcept;
    AbandonedGame& operator=(AbandonedGame&& other) noexcept;
    AbandonedGame(const AbandonedGame&) = delete;
    AbandonedGame& operator=(const AbandonedGame&) = delete;

    // The game as read back (game.savedAs is set by Keep).
    RecoveredGame game;
    std::int64_t written = 0;  // when the file was last written, in ns

    // Keeps the game as the next numbered auto-save (its .kvg text, without
    // the clocks) and removes the recovery file and its lock. Returns the
    // auto-save's name; "" when it cannot be kept now (a full disk): the file
    // then stays for the next start.
    std::string Keep();

private:
    void Release();
    std::string root_, folder_, id_;
    int lock_ = -1;
    std::string text_;
};

// The recovery files beneath root's games folder whose programs ended
// without removing them, the most recently written first, each held until
// kept. Files without a ply are removed at once. Files of running programs
// are not touched; a lock whose recovery file is gone, or is no regular file
// (a symbolic link), is removed, and a symbolic link in place of a lock is
// replaced by a lock of this program's.
std::vector<AbandonedGame> FindAbandonedGames(const std::string& root);

// Finds the games as FindAbandonedGames does and keeps each one at once as
// the next numbered auto-save before its file is removed, so that the game is
// never lost whatever the player answers. Returns the games kept, the most
// recently written first; one that cannot be kept now (a full disk) stays for
// the next start and is not returned.
std::vector<RecoveredGame> RescueAbandonedGames(const std::string& root);

}  // namespace korvel
