#include "convert_command.h"

#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "game/draws.h"
#include "text/durablefile.h"
#include "text/gamefile.h"
#include "text/ioerror.h"
#include "text/pdn.h"
#include "text/pdngames.h"
#include "text/record.h"

namespace korvel {

const char* const ConvertHelp =
    "  korvel-engine convert [--force] [--game N] IN OUT\n"
    "                                        write the games of IN as OUT, in the\n"
    "                                        format of OUT's name (.kvg or .pdn),\n"
    "                                        whole or not at all; every game of a\n"
    "                                        PDN file goes to a .pdn OUT, a .kvg OUT\n"
    "                                        takes one (--game N, from 1). An OUT\n"
    "                                        that exists is replaced only with\n"
    "                                        --force, and never when it is IN, a\n"
    "                                        link, read-only or not a plain file\n";

namespace {

struct Refusal {
    std::string message;
};

bool EndsWithIgnoringCase(const std::string& text, std::string_view end) {
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        const char c = text[text.size() - end.size() + i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != end[i]) return false;
    }
    return true;
}

int ParseGameNumber(std::string_view text) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string_view::npos ||
        std::stoi(std::string(text)) < 1)
        throw Refusal{"--game must be a game number from 1, got '" + std::string(text) + "'"};
    return std::stoi(std::string(text));
}

// Refuses an output name that would cost a file the user has: the input
// itself, anything already there without --force, and with it anything
// that replacing would not treat as the user expects (the target of a link,
// the other names of a hard link, a file kept read-only).
void CheckOutput(const std::string& in, const std::string& out, bool force) {
    struct stat outStatus;
    if (::lstat(out.c_str(), &outStatus) != 0) return;  // nothing there (or the write names the fault)
    struct stat inStatus, target;
    if (::stat(in.c_str(), &inStatus) == 0 && ::stat(out.c_str(), &target) == 0 &&
        inStatus.st_dev == target.st_dev && inStatus.st_ino == target.st_ino)
        throw Refusal{out + ": this is the input file itself; give the output another name"};
    if (S_ISDIR(outStatus.st_mode)) throw Refusal{out + ": it is a folder, not a file"};
    if (!force) throw Refusal{out + ": the file exists already; give --force to replace it"};
    if (S_ISLNK(outStatus.st_mode))
        throw Refusal{out + ": it is a symbolic link; it is not replaced, give the name it points to"};
    if (!S_ISREG(outStatus.st_mode)) throw Refusal{out + ": it is not a regular file; it is not replaced"};
    if ((outStatus.st_mode & 0222) == 0) throw Refusal{out + ": the file is read-only; it is not replaced"};
    if (outStatus.st_nlink > 1)
        throw Refusal{out + ": the file has other names (hard links), which would keep the old game; it is not "
                            "replaced"};
}

std::string GameLabel(std::size_t index, std::size_t count) {
    return count > 1 ? "game " + std::to_string(index + 1) + ": " : "";
}

}  // namespace

int RunConvertCommand(const std::vector<std::string_view>& args) {
    try {
        bool force = false;
        int chosen = 0;  // 0: every game
        std::vector<std::string> names;
        for (std::size_t i = 1; i < args.size(); ++i) {
            const std::string_view arg = args[i];
            if (arg == "--force") {
                force = true;
            } else if (arg == "--game") {
                if (i + 1 >= args.size()) throw Refusal{"--game needs a number"};
                chosen = ParseGameNumber(args[++i]);
            } else if (arg.size() > 1 && arg[0] == '-') {
                throw Refusal{"unknown option '" + std::string(arg) + "'"};
            } else {
                names.emplace_back(arg);
            }
        }
        if (names.size() != 2) throw Refusal{"convert needs IN and OUT"};
        const std::string& in = names[0];
        const std::string& out = names[1];
        if (in.empty()) throw Refusal{"IN is empty: no file name given"};
        if (out.empty()) throw Refusal{"OUT is empty: no file name given"};
        const bool pdn = EndsWithIgnoringCase(out, ".pdn");
        if (!pdn && !EndsWithIgnoringCase(out, ".kvg")) throw Refusal{out + ": the name must end in .kvg or .pdn"};
        CheckOutput(in, out, force);

        std::vector<tgamefileread> games;
        try {
            games = ReadGamesInFile(in);
        } catch (const IoError& error) {
            throw Refusal{in + ": " + error.what()};
        }
        for (std::size_t k = 0; k < games.size(); ++k) {
            const tgamefileread& read = games[k];
            if (chosen != 0 && k + 1 != static_cast<std::size_t>(chosen)) continue;
            if (!read.Ok)
                throw Refusal{in + ": " + GameLabel(k, games.size()) +
                              (read.Line > 0 ? "line " + std::to_string(read.Line) + ": " : "") + read.Problem};
        }
        if (chosen > static_cast<int>(games.size()))
            throw Refusal{in + ": the file holds " + std::to_string(games.size()) + " game" +
                          (games.size() == 1 ? "" : "s") + ", no game " + std::to_string(chosen)};
        if (chosen == 0 && !pdn && games.size() > 1)
            throw Refusal{in + ": the file holds " + std::to_string(games.size()) +
                          " games and a .kvg file one; choose it with --game N"};

        std::string text;
        for (std::size_t k = 0; k < games.size(); ++k) {
            if (chosen != 0 && k + 1 != static_cast<std::size_t>(chosen)) continue;
            tgamefile game = std::move(games[k].Game);
            // A game the rules ended is written with its result, which PDN
            // would otherwise leave open.
            game.Result = FinalResult(game);
            if (!pdn) {
                text = KvgText(game);
                break;
            }
            const std::string gameText = PdnText(game, PdnHeaderOf(game));
            text = text.empty() ? gameText : PdnTextWithGameAppended(text, gameText);
        }

        try {
            const std::size_t slash = out.rfind('/');
            const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : out.substr(0, slash);
            PreparedFile file(folder, out.substr(slash == std::string::npos ? 0 : slash + 1), text);
            // Without --force the name is taken only while it is free, so a
            // file made there meanwhile is not replaced either.
            if (force)
                file.Replace(out);
            else if (!file.TakeFreeName(out))
                throw Refusal{out + ": the file exists already; give --force to replace it"};
        } catch (const IoError& error) {
            throw Refusal{out + ": " + error.what()};
        }
        return 0;
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "korvel-engine: %s\n", refusal.message.c_str());
        return 2;
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "korvel-engine: %s\n", error.what());
        return 2;
    }
}

}  // namespace korvel
